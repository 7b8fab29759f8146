#pragma once

#include "UtilsBuildNumber.h"

// The launcher's build: 47 of 20/07/2006.
inline constexpr BuildInfo CuvostartBuild {47, 20, 7, 2006};

#pragma once

#include "UtilsBuildNumber.h"

// The relay client's build: 47 of 20/07/2006.
inline constexpr BuildInfo ZelvarBuild {47, 20, 7, 2006};

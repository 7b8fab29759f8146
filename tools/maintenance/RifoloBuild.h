#pragma once

#include "UtilsBuildNumber.h"

// The maintenance program's build: 50 of 14/02/2007.
inline constexpr BuildInfo RifoloBuild {50, 14, 2, 2007};

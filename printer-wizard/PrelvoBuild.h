#pragma once

#include "UtilsBuildNumber.h"

// The printer wizard's build: 74 of 25/09/2008.
inline constexpr BuildInfo PrelvoBuild {74, 25, 9, 2008};

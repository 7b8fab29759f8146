#pragma once

#include "UtilsBuildNumber.h"

// The handheld data loader's build: 97 of 29/11/2012.
inline constexpr BuildInfo TessapodBuild {97, 29, 11, 2012};

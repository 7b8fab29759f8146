#pragma once

#include "UtilsBuildNumber.h"

// The handheld server's build: 96 of 14/08/2012, shown by its windows and its about
// box as "Numero build 96, data 14/08/2012".
inline constexpr BuildInfo ServerBuild {96, 14, 8, 2012};

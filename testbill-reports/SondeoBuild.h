#pragma once

#include "UtilsBuildNumber.h"

// The test-bill program's build: the back office's, whose test bills it reports.
inline constexpr BuildInfo SondeoBuild = BackOfficeBuild;

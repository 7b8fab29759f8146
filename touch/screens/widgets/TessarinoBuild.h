#pragma once

#include "UtilsBuildNumber.h"

// Number and date of the touch program's build, shown by its message box and its
// splash screen.
inline constexpr BuildInfo TessarinoBuild {98, 25, 3, 2013};

#pragma once

namespace quorlo {

class TFRM_TBBROWSE;

// Puts the structure tab and the import/export tab into the window (their own
// library, when it is part of the build; else the two pages stay empty).
void InstallaSchede(TFRM_TBBROWSE &window);

} // namespace quorlo

#include "QuorloTabs.h"

namespace quorlo {

void InstallaSchede(TFRM_TBBROWSE &) { }

} // namespace quorlo

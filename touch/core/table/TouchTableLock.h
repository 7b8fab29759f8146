#pragma once

#include "TDmModificaTavolo.h"

// The table lock as the touch program takes it: always the sale-station side (0) of the
// shared lock row, so a table held by the handheld import is refused at once and only
// another program's record lock on the row is waited for (at most 5000 ms).
class TouchTableLock {
public:
    static constexpr TDmModificaTavolo::Lato LatoCassa = TDmModificaTavolo::Lato::Cassa;

    explicit TouchTableLock(TDmModificaTavolo &lock)
        : m_lock(lock)
    {
    }

    // Claims the table (and the second table of a join or move, -1 for none).
    [[nodiscard]] bool BloccaTavolo(int tavolo, int secondoTavolo = -1);
    // The same, saying who refused it; a database failure is raised.
    [[nodiscard]] TDmModificaTavolo::Esito Blocca(int tavolo, int secondoTavolo = -1);
    // Writes -1 into the sale-station fields; never refused by the other side.
    bool SbloccaTavolo();

private:
    TDmModificaTavolo &m_lock;
};

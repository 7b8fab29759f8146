#pragma once

#include "TestBillStore.h"

namespace desk {

// The back office's test-bill module: the shared store of the test-bill copies, created
// by the start-up only when [Personalizzazioni] SalvaSondeo is on, and found among the
// data modules by its own type.
class TDmSondeo : public TestBillStore {
    Q_OBJECT
public:
    using TestBillStore::TestBillStore;
};

} // namespace desk

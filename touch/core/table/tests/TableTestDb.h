#pragma once

// The table tests work on the order module's fixture: the demo schema, the station's
// temporary database and a TDmTouchTables with fixed settings.
#include "OrderTestDb.h"

using TableTestDb = OrderTestDb;
using TableOrderSettings = FixedOrderSettings;
using TableOrderUi = ScriptedOrderUi;

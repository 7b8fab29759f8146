#pragma once

#include "RoomsScreenSettings.h"

#include <memory>

class Database;
class DmRoomsScreenData;
class TDmModificaTavolo;
class TDmSaleTouch;
class TDmTouchLookup;
class TDmTouchTables;
class TouchIniOrderSettings;
class TouchOrderDialogs;
class TWnSaleTouch;
class NoRoomsUi;
struct TouchOrderDatabases;

// The rooms screen with the data modules it reads (touch look-ups, order module,
// table numbering, rooms module), over the program's open databases.
class RoomsScreenModules {
public:
    RoomsScreenModules(const TouchOrderDatabases &databases, const RoomsScreenSettings &settings);
    ~RoomsScreenModules();

    TWnSaleTouch &screen() const { return *m_screen; }
    TDmTouchTables &tables() const { return *m_tables; }
    TDmSaleTouch &rooms() const { return *m_rooms; }

private:
    std::unique_ptr<TouchIniOrderSettings> m_orderSettings;
    std::unique_ptr<TouchOrderDialogs> m_orderUi;
    std::unique_ptr<NoRoomsUi> m_roomsUi;
    std::unique_ptr<TDmTouchLookup> m_lookup;
    std::unique_ptr<TDmTouchTables> m_tables;
    std::unique_ptr<TDmModificaTavolo> m_numeri;
    std::unique_ptr<TDmSaleTouch> m_rooms;
    std::unique_ptr<DmRoomsScreenData> m_data;
    std::unique_ptr<TWnSaleTouch> m_screen;
};

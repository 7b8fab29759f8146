#pragma once

#include "RoomsScreenSettings.h"

#include <memory>

class DmRoomsScreenData;
class TDmSaleTouch;
class TDmTouchTables;
class TWnSaleTouch;

// The rooms screen over the program's order module and rooms module (not owned; they
// must outlive it), with the table buttons' hint showing each table's open order.
class RoomsScreenModules {
public:
    RoomsScreenModules(
        TDmTouchTables &tables, TDmSaleTouch &rooms, const RoomsScreenSettings &settings);
    ~RoomsScreenModules();

    TWnSaleTouch &screen() const { return *m_screen; }
    TDmTouchTables &tables() const { return m_tables; }
    TDmSaleTouch &rooms() const { return m_rooms; }

private:
    TDmTouchTables &m_tables;
    TDmSaleTouch &m_rooms;
    std::unique_ptr<DmRoomsScreenData> m_data;
    std::unique_ptr<TWnSaleTouch> m_screen;
};

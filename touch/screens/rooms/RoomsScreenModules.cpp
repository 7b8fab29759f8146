/*
 * Builds the data object over the two modules and then the screen on top of it; teardown drops the
 * screen first, because it was built on that data.
 */
#include "RoomsScreenModules.h"

#include "DmRoomsScreenData.h"
#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "TWnSaleTouch.h"

RoomsScreenModules::RoomsScreenModules(
    TDmTouchTables &tables, TDmSaleTouch &rooms, const RoomsScreenSettings &settings)
    : m_tables(tables)
    , m_rooms(rooms)
{
    m_data = std::make_unique<DmRoomsScreenData>(m_rooms, m_tables);
    m_screen = std::make_unique<TWnSaleTouch>(*m_data, settings);
}

RoomsScreenModules::~RoomsScreenModules()
{
    m_screen.reset();
}

#include "RoomsScreenModules.h"

#include "DmRoomsScreenData.h"
#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "TWnSaleTouch.h"
#include "TableHint.h"

RoomsScreenModules::RoomsScreenModules(
    TDmTouchTables &tables, TDmSaleTouch &rooms, const RoomsScreenSettings &settings)
    : m_tables(tables)
    , m_rooms(rooms)
{
    m_data = std::make_unique<DmRoomsScreenData>(m_rooms, m_tables);
    m_screen = std::make_unique<TWnSaleTouch>(*m_data, settings);
    // The table buttons' hint shows the table's open order.
    TDmTouchTables *t = &m_tables;
    SetTableHintText([t](int tavolo, const QString &nome, QString &hint) {
        t->GetHintTavolo(tavolo, nome, hint);
    });
}

RoomsScreenModules::~RoomsScreenModules()
{
    SetTableHintText({});
    m_screen.reset();
}

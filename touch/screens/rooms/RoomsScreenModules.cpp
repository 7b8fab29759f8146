#include "RoomsScreenModules.h"

#include "DmRoomsScreenData.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TWnSaleTouch.h"
#include "TableHint.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "TouchOrderDialogs.h"
#include "TouchRoomsUi.h"

RoomsScreenModules::RoomsScreenModules(const TouchOrderDatabases &databases, const RoomsScreenSettings &settings)
    : m_orderSettings(std::make_unique<TouchIniOrderSettings>())
    , m_orderUi(std::make_unique<TouchOrderDialogs>())
    , m_roomsUi(std::make_unique<NoRoomsUi>())
{
    m_lookup = std::make_unique<TDmTouchLookup>(databases.cuvo, *m_orderSettings);
    m_tables = std::make_unique<TDmTouchTables>(databases, *m_lookup, *m_orderSettings, *m_orderUi);
    m_numeri = std::make_unique<TDmModificaTavolo>(databases.cuvo);
    m_rooms = std::make_unique<TDmSaleTouch>(*databases.cuvo, *m_numeri, TouchIni::GetCassa(), *m_roomsUi);
    m_data = std::make_unique<DmRoomsScreenData>(*m_rooms, *m_tables);
    m_screen = std::make_unique<TWnSaleTouch>(*m_data, settings);
    // The table buttons' hint shows the table's open order.
    TDmTouchTables *tables = m_tables.get();
    SetTableHintText([tables](int tavolo, const QString &nome, QString &hint) {
        tables->GetHintTavolo(tavolo, nome, hint);
    });
}

RoomsScreenModules::~RoomsScreenModules()
{
    SetTableHintText({});
    m_screen.reset();
}

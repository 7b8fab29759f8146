/*
 * Answers the questions of the rooms screen by passing them to two data modules and copying table
 * rows into plain row structures. The rows returned are values, so later cursor moves do not
 * change them. The modules' cursors are shared state, however: Sale and TavoliSala both move
 * TtSala, and Tavolo reads from TtTavoloApp after a lookup. A caller must not count on a cursor
 * position surviving these calls.
 */
#include "DmRoomsScreenData.h"

#include "Dataset.h"
#include "MemTable.h"
#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "Table.h"

namespace {
// NULL becomes 0, so in the row structures a 0 can also mean that the column had no value.
int toInt(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Reads the row the dataset stands on, so the caller must have positioned it. Taking the base
// Dataset lets TavoliSala and Tavolo share one column mapping.
TavoloRow readTavolo(Dataset &ds)
{
    TavoloRow r;
    r.id = toInt(ds.value(QStringLiteral("ID")));
    // A name of blanks only becomes empty, and CaptionTavolo then shows the ID instead.
    r.idAlternativo = ds.value(QStringLiteral("ID_ALTERNATIVO")).toString().trimmed();
    r.idSala = toInt(ds.value(QStringLiteral("ID_SALA")));
    r.nrPosti = toInt(ds.value(QStringLiteral("NR_POSTI")));
    r.nrPostiUnione = toInt(ds.value(QStringLiteral("NR_POSTI_UNIONE")));
    r.idTavoloUnione = toInt(ds.value(QStringLiteral("ID_TAVOLO_UNIONE")));
    r.flStato = ds.value(QStringLiteral("FL_STATO")).toString();
    r.flParcheggiato = ds.value(QStringLiteral("FL_PARCHEGGIATO")).toString();
    r.nrCoperti = toInt(ds.value(QStringLiteral("NR_COPERTI")));
    // Kept as a QVariant so that NULL stays distinct; TestoTipoConto tests for it.
    r.flTipoConto = ds.value(QStringLiteral("FL_TIPOCONTO"));
    r.ddNomePrenotazione = ds.value(QStringLiteral("DD_NOME_PRENOTAZIONE")).toString();
    return r;
}
} // namespace

DmRoomsScreenData::DmRoomsScreenData(TDmSaleTouch &rooms, TDmTouchTables &tables)
    : m_rooms(rooms)
    , m_tables(tables)
{
}

QList<SalaRow> DmRoomsScreenData::Sale()
{
    QList<SalaRow> sale;
    Table &sala = m_tables.TtSala();
    // Refreshed before the walk so that the rooms are read anew; the loop leaves the cursor at the
    // end of the table.
    sala.refresh();
    for (sala.first(); !sala.eof(); sala.next())
        sale.append({toInt(sala.value(QStringLiteral("ID"))),
            sala.value(QStringLiteral("DESCRIZIONE")).toString(),
            sala.value(QStringLiteral("FL_SALAERRORI")).toString()});
    return sale;
}

QList<TavoloRow> DmRoomsScreenData::TavoliSala(int sala)
{
    QList<TavoloRow> tavoli;
    Table &cursor = m_tables.TtSala();
    // CaricaCdsTavoli takes no room number: the room is the one this cursor stands on, so the key
    // must be found first. An unknown room returns an empty list and loads nothing.
    if (!cursor.findKey({sala}))
        return tavoli;
    m_tables.CaricaCdsTavoli();
    MemTable &cds = m_tables.CdsTavoli();
    for (cds.first(); !cds.eof(); cds.next())
        tavoli.append(readTavolo(cds));
    return tavoli;
}

std::optional<TavoloRow> DmRoomsScreenData::Tavolo(int tavolo)
{
    // The lookup must come first, since the row is then read from TtTavoloApp; a table that is not
    // found gives nullopt.
    if (!m_tables.FindTavoloApp(tavolo))
        return std::nullopt;
    return readTavolo(m_tables.TtTavoloApp());
}

QList<StatoTavolo> DmRoomsScreenData::StatiTavoli()
{
    return m_rooms.StatiTavoli();
}

int DmRoomsScreenData::GetSalaTavolo(int tavolo)
{
    return m_tables.GetSalaTavolo(tavolo);
}

QString DmRoomsScreenData::GetSalaErrori(int sala)
{
    // The module answers through the reference; if it writes nothing, the caller gets an empty
    // string.
    QString flag;
    m_tables.GetSalaErrori(sala, flag);
    return flag;
}

int DmRoomsScreenData::GetNrPostiUnione(int tavolo)
{
    return m_rooms.GetNrPostiUnione(tavolo);
}

int DmRoomsScreenData::GetTavoloPrincipale(int tavolo)
{
    return m_rooms.GetTavoloPrincipale(tavolo);
}

QString DmRoomsScreenData::GetNomeTavolo(int tavolo)
{
    QString nome;
    m_tables.GetNomeTavolo(tavolo, nome);
    return nome;
}

bool DmRoomsScreenData::FindTavolo(int &tavolo, const QString &text)
{
    return m_tables.FindTavolo(tavolo, text);
}

int DmRoomsScreenData::GetNrTavoliSala(int sala)
{
    return m_rooms.GetNrTavoliSala(sala);
}

int DmRoomsScreenData::GetNrTavoliOccupatiSala(int sala)
{
    return m_rooms.GetNrTavoliOccupatiSala(sala);
}

int DmRoomsScreenData::GetNrTavoliSalaErrori(int sala)
{
    return m_rooms.GetNrTavoliSalaErrori(sala);
}

int DmRoomsScreenData::GetNrTavoliContoSala(int sala)
{
    return m_rooms.GetNrTavoliContoSala(sala);
}

bool DmRoomsScreenData::IsCompattaTavoli()
{
    return m_tables.IsCompattaTavoli();
}

bool DmRoomsScreenData::ExistMenuGiorno()
{
    return m_rooms.ExistMenuGiorno();
}

bool DmRoomsScreenData::ExistComandeAperte()
{
    return m_rooms.ExistComandeAperte();
}

void DmRoomsScreenData::PulisciSale()
{
    m_rooms.PulisciSale();
}

bool DmRoomsScreenData::StampaDocumentoInCorso()
{
    return m_tables.stampaDocumentoInCorso;
}

void DmRoomsScreenData::SetContiDivisi(bool on)
{
    m_tables.contiDivisi = on;
}

void DmRoomsScreenData::GetHintTavolo(int tavolo, const QString &nome, QString &hint)
{
    m_tables.GetHintTavolo(tavolo, nome, hint);
}

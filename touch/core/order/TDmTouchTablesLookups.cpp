// Look-ups of the order module over the master tables: each refreshes its table,
// positions the module's own cursor on the key and reads a few fields.
#include "Database.h"
#include "DbError.h"
#include "EditScope.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TableLookup.h"
#include "TouchOrderUi.h"
#include "UtilsCurrency.h"

#include <QSqlQuery>
#include <QtGlobal>
#include <cmath>

using namespace TouchOrder;

namespace {

// The match is exact: a null or empty field, a lower-case "s" or an "S" with a trailing blank all
// count as no.
bool isS(const QVariant &v)
{
    return v.toString() == QLatin1String("S");
}

} // namespace

// Positions one of the module's table objects on a key and tells whether a row is there. The table
// stays narrowed to that key afterwards, which is what lets a caller read the fields straight
// after a true result. A later seek on the same table moves the row away, so read the values
// needed before calling another look-up that uses it.
bool TDmTouchTables::seek(Table &table, const QVariant &key)
{
    // An edit still open on this table is dropped, not posted. A look-up called between edit and
    // post on the same table would therefore lose the values set so far.
    if (table.isEditing())
        table.cancel();
    // With the key as both lower and upper bound only its own row can remain, so an empty table
    // after this means that the key does not exist.
    table.refreshRange({key}, {key});
    table.first();
    return !table.isEmpty();
}

// The general settings sit in a single row with key 1, read through m_cliente. The customers
// proper are in m_clienti and are reached by FindCliente.
bool TDmTouchTables::seekCliente()
{
    return seek(*m_cliente, 1);
}

// Positions again on every call, so a setting is read afresh rather than from where the cursor was
// left. The field name goes through QLatin1String and must stay plain Latin-1 text.
QVariant TDmTouchTables::parametro(const char *campo)
{
    seekCliente();
    return m_cliente->value(QLatin1String(campo));
}

// ---- parameter row

double TDmTouchTables::GetConvLireEuro()
{
    return parametro("CONVLIREEURO").toDouble();
}

int TDmTouchTables::GetClienteHotel()
{
    return parametro("CT_CLIENTE_HOTEL").toInt();
}

QString TDmTouchTables::GetRappConvenzionato()
{
    return parametro("RAPPCONVENZIONATO").toString();
}

QString TDmTouchTables::GetCodiceBadge()
{
    seekCliente();
    return m_cliente->fieldByName(QStringLiteral("CODICEBADGE")).asString();
}

QString TDmTouchTables::GetUltimaRigaDocumento()
{
    try {
        return parametro("DD_ULTIMA_RIGA_DOC").toString();
    } catch (const std::exception &e) {
        // The document goes out without its closing line rather than not at all.
        qWarning("TDmTouchTables.GetUltimaRigaDocumento: %s", e.what());
        return QString();
    }
}

bool TDmTouchTables::IsCompattaTavoli()
{
    try {
        return isS(parametro("FL_COMPATTATAVOLI"));
    } catch (const std::exception &e) {
        // Only the rooms map's layout: the tables keep their own places.
        qWarning("TDmTouchTables.IsCompattaTavoli: %s", e.what());
        return false;
    }
}

double TDmTouchTables::GetMaggServizio()
{
    return parametro("PC_MAGG_SERVIZIO").toDouble();
}

// Unlike the getters that go through parametro, this can answer from a row read earlier, so a
// change made to the flag in the meantime shows only after another look-up has refreshed the row.
bool TDmTouchTables::IsStampaElemNoPrezzo()
{
    // Read where the cursor stands; only a cursor not yet on the row is positioned.
    if (m_cliente->isEmpty() || m_cliente->value(QStringLiteral("ID")).toInt() != 1)
        seekCliente();
    return isS(m_cliente->value(QStringLiteral("FL_STAMPA_ELEM_NO_PREZ")));
}

// The caller's string is overwritten in both cases: on false it comes back empty, not with its
// former content.
bool TDmTouchTables::GetMenuStandard(QString &menu)
{
    menu = parametro("MENUSTANDARD").toString();
    return !menu.isEmpty();
}

// The table's own cover article wins over the general one in CODICECOPERTO. With 12 on the table
// and 5 in the settings the result is 12; with 0 or null on the table, or no such table, it is 5.
int TDmTouchTables::GetArticoloCoperto(int tavolo)
{
    if (seek(*m_tavolo, tavolo)) {
        const int articolo = m_tavolo->value(QStringLiteral("CT_ARTICOLO_COPERTO")).toInt();
        if (articolo != 0)
            return articolo;
    }
    return parametro("CODICECOPERTO").toInt();
}

// Answers for the table alone, without the fall-back to the general setting that
// GetArticoloCoperto has, so a caller can tell whether the table has a cover article of its own.
bool TDmTouchTables::GetArticoloCopertoTavolo(int &articolo, int tavolo)
{
    articolo = 0;
    if (!seek(*m_tavolo, tavolo))
        return false;
    articolo = m_tavolo->value(QStringLiteral("CT_ARTICOLO_COPERTO")).toInt();
    return articolo > 0;
}

// ---- badges

bool TDmTouchTables::FindBadge(int badge)
{
    // A true result leaves m_badge on the badge's row, and the getters below read their fields
    // from there.
    return seek(*m_badge, badge);
}

double TDmTouchTables::GetImportoBadge(int badge)
{
    // 0 stands both for an unknown badge and for one with nothing on it. GetDatiBadge separates
    // the two through its return value.
    return FindBadge(badge) ? m_badge->value(QStringLiteral("IMPORTO")).toDouble() : 0;
}

QString TDmTouchTables::GetNomeBadge(int badge)
{
    return FindBadge(badge) ? m_badge->value(QStringLiteral("NOME")).toString() : QString();
}

// All three outputs are set on either path, so nothing from an earlier badge is left in the
// caller's variables when the badge is unknown: the date is then a null QDate and the numbers are
// 0.
bool TDmTouchTables::GetDatiBadge(int &cliente, QDate &scadenza, int badge, double &importo)
{
    if (!FindBadge(badge)) {
        cliente = 0;
        scadenza = QDate();
        importo = 0;
        return false;
    }
    cliente = m_badge->value(QStringLiteral("CLIENTE")).toInt();
    scadenza = m_badge->fieldByName(QStringLiteral("DATASCADENZA")).asDate();
    importo = m_badge->value(QStringLiteral("IMPORTO")).toDouble();
    return true;
}

// When the badge is unknown, cliente and ultimaStrisciata are reset but nome keeps what the caller
// passed in, so test the result before using the name.
bool TDmTouchTables::GetStrisciataBadge(
    int &cliente, QDate &ultimaStrisciata, int badge, QString &nome)
{
    if (!FindBadge(badge)) {
        cliente = 0;
        ultimaStrisciata = QDate();
        return false;
    }
    cliente = m_badge->value(QStringLiteral("CLIENTE")).toInt();
    ultimaStrisciata = m_badge->fieldByName(QStringLiteral("DD_ULTIMASTRISCIATA")).asDate();
    nome = m_badge->value(QStringLiteral("NOME")).toString();
    return true;
}

int TDmTouchTables::GetClienteBadge(int badge)
{
    return FindBadge(badge) ? m_badge->value(QStringLiteral("CLIENTE")).toInt() : 0;
}

QString TDmTouchTables::GetMenuBadge(int badge)
{
    return FindBadge(badge) ? m_badge->value(QStringLiteral("ID_MENU")).toString() : QString();
}

// ---- customers

bool TDmTouchTables::FindCliente(int cliente)
{
    return seek(*m_clienti, cliente);
}

QString TDmTouchTables::GetRapportoCliente(int cliente)
{
    return FindCliente(cliente) ? m_clienti->value(QStringLiteral("RAPPORTO")).toString()
                                : QString();
}

QString TDmTouchTables::GetStrisciataGgCliente(int cliente)
{
    return FindCliente(cliente) ? m_clienti->value(QStringLiteral("FT_STRISCIATAGG")).toString()
                                : QString();
}

// Percentage and amount are independent fields and both may be filled; how they combine is left to
// the caller. An unknown customer gives 0 for both, the same as one without a discount.
void TDmTouchTables::GetScontoCliente(int cliente, double &percentuale, double &importo)
{
    percentuale = 0;
    importo = 0;
    if (!FindCliente(cliente))
        return;
    percentuale = m_clienti->value(QStringLiteral("SCONTO_DOCUMENTO")).toDouble();
    importo = m_clienti->value(QStringLiteral("SCONTO_DOC_IMP")).toDouble();
}

QString TDmTouchTables::GetDescrizioneCliente(int cliente)
{
    return FindCliente(cliente) ? m_clienti->value(QStringLiteral("DESCRIZIONE")).toString()
                                : QString();
}

bool TDmTouchTables::GetDisponibilitaCliente(double &disponibile, QString &nome, int cliente)
{
    disponibile = 0;
    nome.clear();
    if (!FindCliente(cliente))
        return false;
    // What the customer can spend is the balance plus the credit allowed: -30 with a credit of 50
    // leaves 20. The sum may be negative and is returned as such.
    disponibile = m_clienti->value(QStringLiteral("LIQUIDITA")).toDouble()
        + m_clienti->value(QStringLiteral("FIDO")).toDouble();
    nome = m_clienti->value(QStringLiteral("RAGIONESOCIALE")).toString();
    return true;
}

// The outputs are cleared before the search, so an unknown customer yields empty texts and a
// liquidity of 0 rather than the data of the previous one.
void TDmTouchTables::GetIntestazioneCliente(
    QString &nome, QString &indirizzo, int cliente, double &liquidita, QString &codiceFiscale)
{
    nome.clear();
    indirizzo.clear();
    codiceFiscale.clear();
    liquidita = 0;
    if (!FindCliente(cliente))
        return;
    const auto text
        = [this](const char *f) { return m_clienti->value(QLatin1String(f)).toString(); };
    nome = text("RAGIONESOCIALE");
    // The parts are joined by two blanks even where one is empty. CAP is held as a number and
    // loses its leading zeros, so it is padded to five digits: 184 becomes "00184", and a null CAP
    // prints as "00000".
    indirizzo = text("VIA") + QStringLiteral("  ") + text("COMUNE") + QStringLiteral("  ")
        + QStringLiteral("%1").arg(
            m_clienti->value(QStringLiteral("CAP")).toInt(), 5, 10, QLatin1Char('0'))
        + QStringLiteral("  ") + text("PROVINCIA");
    // The header has room for one tax code: PIVA is taken when filled, CD_CODICE_FISCALE
    // otherwise.
    codiceFiscale = !text("PIVA").isEmpty() ? text("PIVA") : text("CD_CODICE_FISCALE");
    liquidita = m_clienti->value(QStringLiteral("LIQUIDITA")).toDouble();
}

// With nuovo false, cliente is the key of the row to update; with nuovo true it is an output, set
// only once the new row is stored. The two paths also fail differently: an exception during an
// update goes on to the caller, while one during an insert is caught, shown to the user and turned
// into false.
bool TDmTouchTables::SalvaDatiCliente(const QString &nome, const QString &partitaIva, bool nuovo,
    int &cliente, int cap, const QString &provincia, const QString &comune, const QString &via,
    const QString &codiceFiscale)
{
    Table &t = *m_clienti;
    // Shared by update and insert so that both write the same fields. The ID is left out, since
    // only a new row may set it.
    const auto fill = [&] {
        t.setValue(QStringLiteral("PIVA"), partitaIva);
        t.setValue(QStringLiteral("CD_CODICE_FISCALE"), codiceFiscale);
        t.setValue(QStringLiteral("RAGIONESOCIALE"), nome);
        t.setValue(QStringLiteral("VIA"), via);
        t.setValue(QStringLiteral("COMUNE"), comune);
        t.setValue(QStringLiteral("PROVINCIA"), provincia);
        // A postcode of 0 or less means none was given and is stored as null.
        t.setValue(QStringLiteral("CAP"), cap > 0 ? QVariant(cap) : QVariant());
    };
    if (!nuovo) {
        if (!FindCliente(cliente))
            return true;
        {
            EditScope scope(t);
            t.edit();
            fill();
            t.post();
        }
        m_dbs.cuvo->flushTable(QStringLiteral("Tab_cli"));
        return true;
    }
    // The new ID is the highest plus one; the key refuses an ID another station took
    // meanwhile, and the next one is tried.
    QString error;
    // Each attempt asks for the maximum again, so it also sees the IDs that other stations have
    // stored since the last one. The limit of 20 keeps a collision that never clears from looping
    // for good.
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            EditScope scope(t);
            QSqlQuery q = m_dbs.cuvo->exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM Tab_cli"));
            // With 41 as the highest ID the new one is 42. On an empty table MAX gives one row
            // holding null, which reads as 0 and so makes the first ID 1.
            const int id = q.next() ? q.value(QStringLiteral("ULTIMO")).toInt() + 1 : 1;
            // Narrows the table to the new ID before the append, so the row added lies inside the
            // current range. It also cancels an edit still open on the table.
            seek(t, id);
            t.append();
            t.setValue(QStringLiteral("ID"), id);
            fill();
            t.post();
            m_dbs.cuvo->flushTable(QStringLiteral("Tab_cli"));
            cliente = id;
            return true;
        } catch (const KeyViolationError &e) {
            // Only a taken key leads to another attempt; the message is kept in case this was the
            // last one.
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            // Another try would not help here, so the counter is pushed past the limit and the
            // loop ends.
            attempt = 20;
        }
    }
    // Reached after 20 taken keys or after the first failure of another kind; error holds the
    // latest message and cliente is unchanged.
    m_ui.ShowMessage(TouchMessageKind::Errore,
        QStringLiteral("Errore in TDmTouchTables.SalvaDatiCliente: il nuovo cliente non è stato "
                       "salvato.\n\r%1")
            .arg(error));
    return false;
}

// ---- articles, variants, tills, meal tickets

bool TDmTouchTables::FindArticolo(int articolo)
{
    return seek(*m_arti, articolo);
}

int TDmTouchTables::GetRepartoArticolo(int articolo)
{
    return FindArticolo(articolo) ? m_arti->value(QStringLiteral("CT_REPARTO")).toInt() : 0;
}

QString TDmTouchTables::GetDescrizioneArticolo(int articolo)
{
    return FindArticolo(articolo) ? m_arti->value(QStringLiteral("DESCRIZIONE")).toString()
                                  : QString();
}

// Looks at the first sector only: the second and third, and the two flags that force a sector,
// play no part in this answer.
bool TDmTouchTables::HasSettoreStampa(int articolo)
{
    return FindArticolo(articolo) && m_arti->value(QStringLiteral("SETTORESTAMPA")).toInt() != 0;
}

bool TDmTouchTables::IsForzaSettoreBar(int articolo)
{
    return FindArticolo(articolo) && isS(m_arti->value(QStringLiteral("FL_FORZA_SETT_BAR")));
}

bool TDmTouchTables::IsForzaSettorePizza(int articolo)
{
    return FindArticolo(articolo) && isS(m_arti->value(QStringLiteral("FL_FORZA_SETT_PIZZA")));
}

// The order of the tests sets the priority: the bar flag beats the pizza flag, and both beat the
// article's own sectors. A forced article takes what the till says even if that is 0. Without a
// flag, sectors 3 and 5 give 0, while 3 alone gives 3.
int TDmTouchTables::GetSettoreStampaArticolo(int articolo)
{
    if (!FindArticolo(articolo))
        return 0;
    if (isS(m_arti->value(QStringLiteral("FL_FORZA_SETT_BAR"))))
        return GetSettoreStampaCassa(0);
    if (isS(m_arti->value(QStringLiteral("FL_FORZA_SETT_PIZZA"))))
        return GetSettoreStampaCassa(1);
    // An article printed on several sectors has no single one.
    if (m_arti->value(QStringLiteral("SETTORESTAMPA2")).toInt() != 0
        || m_arti->value(QStringLiteral("SETTORESTAMPA3")).toInt() != 0)
        return 0;
    return m_arti->value(QStringLiteral("SETTORESTAMPA")).toInt();
}

// Reads the sector from the row of the current till, m_cassa: 0 asks for the bar, 1 for the pizza.
// Any other value, or a till without a row, gives 0.
int TDmTouchTables::GetSettoreStampaCassa(int which)
{
    if (!seek(*m_cass, m_cassa))
        return 0;
    if (which == 0)
        return m_cass->value(QStringLiteral("SETTORE_STAMPA_BAR")).toInt();
    if (which == 1)
        return m_cass->value(QStringLiteral("SETTORE_STAMPA_PIZZA")).toInt();
    return 0;
}

int TDmTouchTables::GetRaggruppamentoArticolo(int articolo)
{
    return FindArticolo(articolo) ? m_arti->value(QStringLiteral("RAGGRUPPAMENTO")).toInt() : 0;
}

int TDmTouchTables::GetRepartoVariante(int variante)
{
    return seek(*m_varianti, variante) ? m_varianti->value(QStringLiteral("CT_REPARTO")).toInt()
                                       : 0;
}

// Sets *found on every path, so the pointer must not be null. It is needed because a returned 0
// may mean either a missing variant or a factor of 0.
double TDmTouchTables::varianteFattore(int variante, bool *found)
{
    // Without a refresh: a cursor already on the variant is read as it stands.
    const bool onIt
        = !m_varianti->isEmpty() && m_varianti->value(QStringLiteral("ID")).toInt() == variante;
    *found = onIt || seek(*m_varianti, variante);
    return *found ? m_varianti->value(QStringLiteral("NR_FATT_MOLT")).toDouble() : 0;
}

// A factor of 1 changes nothing and 0 means none is set, so neither counts. Both 0.5 and 1.5 do.
bool TDmTouchTables::HasFattoreMoltVariante(int variante)
{
    bool found = false;
    const double f = varianteFattore(variante, &found);
    return found && f != 0 && f != 1;
}

// Accepts only factors strictly between 0 and 1: 0.5 is returned with true, while 1 and 1.5 give
// false and set fattore to 0.
bool TDmTouchTables::GetFattoreRiduzioneVariante(double &fattore, int variante)
{
    bool found = false;
    const double f = varianteFattore(variante, &found);
    if (found && f > 0 && f < 1) {
        fattore = f;
        return true;
    }
    fattore = 0;
    return false;
}

// Goes through the child rows of an article line in row order and stops at the first variant that
// reduces; later ones are not combined with it. False with divisore 0 means that no child reduces
// or that the reading failed.
bool TDmTouchTables::GetDivisoreVarianti(int &divisore, int rigaArticolo)
{
    divisore = 0;
    try {
        QSqlQuery q = m_dbs.temp->exec(
            QStringLiteral("Select * from M_COMANDA_TOUCH where NR_PROGR_PADRE = "
                           ":NR_PROGR_PADRE and FL_FIGLIO = 'S' order by NR_PROGRESSIVO"),
            {{QStringLiteral("NR_PROGR_PADRE"), rigaArticolo}});
        while (q.next()) {
            // Only variants carry a factor; a message's ID names no variant.
            if (q.value(QStringLiteral("FT_CATEGORIA")).toInt() != 2)
                continue;
            double fattore = 0;
            if (GetFattoreRiduzioneVariante(
                    fattore, q.value(QStringLiteral("ID_ELEMENTO")).toInt())) {
                // Turns the factor into a whole divisor: 0.5 gives 2, and 0.33 gives 3.03, hence
                // 3. Under the default rounding mode halves go to the even number, so 0.4 gives
                // 2.5 and then 2. A factor near 1, such as 0.7, ends as 1 and still returns true.
                divisore = int(std::nearbyint(1.0 / fattore));
                return true;
            }
        }
    } catch (const std::exception &e) {
        // The order file then groups the line on its own; the order still goes out.
        qWarning("TDmTouchTables.GetDivisoreVarianti: riga %d: %s", rigaArticolo, e.what());
        divisore = 0;
    }
    return false;
}

QString TDmTouchTables::GetDescrizioneTicket(int tipo)
{
    return seek(*m_ticket, tipo) ? m_ticket->value(QStringLiteral("DESCRIZIONE")).toString()
                                 : QString();
}

double TDmTouchTables::GetImportoTicket(int tipo)
{
    if (!seek(*m_ticket, tipo))
        return 0;
    return double(
        UtilsCurrency::RoundCurrency(m_ticket->value(QStringLiteral("IMPORTO1")).toDouble()));
}

// ---- tables

bool TDmTouchTables::FindTavoloId(int tavolo)
{
    return seek(*m_tavolo, tavolo);
}

int TDmTouchTables::GetSalaTavolo(int tavolo)
{
    return FindTavoloId(tavolo) ? m_tavolo->value(QStringLiteral("ID_SALA")).toInt() : 0;
}

// Three kinds of answer: 0 for an unknown table, -1 for a known table with no joined seats
// recorded, otherwise the number of seats.
int TDmTouchTables::GetPostiUnioneTavolo(int tavolo)
{
    if (!FindTavoloId(tavolo))
        return 0;
    const int posti = m_tavolo->value(QStringLiteral("NR_POSTI_UNIONE")).toInt();
    return posti == 0 ? -1 : posti;
}

// Takes both numbers from one positioning, so they belong to the same reading of the row. Two
// zeros come back for an unknown table.
void TDmTouchTables::GetOperazioneTavolo(int &operazione, int &frazionamento, int tavolo)
{
    operazione = 0;
    frazionamento = 0;
    if (!FindTavoloId(tavolo))
        return;
    operazione = m_tavolo->value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    frazionamento = m_tavolo->value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
}

int TDmTouchTables::GetProgressivoTavolo(int tavolo)
{
    return FindTavoloId(tavolo) ? m_tavolo->value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt() : 0;
}

QString TDmTouchTables::GetStatoTavolo(int tavolo)
{
    return FindTavoloId(tavolo) ? m_tavolo->value(QStringLiteral("FL_STATO")).toString()
                                : QString();
}

QString TDmTouchTables::GetIdAlternativoTavolo(int tavolo)
{
    return FindTavoloId(tavolo) ? m_tavolo->value(QStringLiteral("ID_ALTERNATIVO")).toString()
                                : QString();
}

// Searches by text through the database and does not move m_tavolo. No match gives -1, not the 0
// that the numeric getters above use for a missing row.
int TDmTouchTables::GetIdTavolo(const QString &text)
{
    return FindTableByText(*m_dbs.cuvo, text).value_or(-1);
}

bool TDmTouchTables::IsArrivoPartenzaTavolo(int tavolo)
{
    return FindTavoloId(tavolo) && isS(m_tavolo->value(QStringLiteral("FL_ARRIVO_PARTENZA")));
}

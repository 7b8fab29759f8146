// Table queries and the evasion, join, split and free-table operations of the
// handhelds.
#include "TDmOperazioniPalmare.h"

#include "ComandaAnagrafiche.h"
#include "ComandaParser.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "EditScope.h"
#include "ImportTesto.h"
#include "MemTable.h"
#include "OperationError.h"
#include "OperazioniSql.h"
#include "ServerLog.h"
#include "SystemClock.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "Table.h"
#include "TableStates.h"
#include "TfrmScontrino.h"
#include "UIniParams.h"

#include <QDateTime>
#include <algorithm>
#include <stdexcept>

using namespace OperazioniSql;

namespace {

// Answers the handhelds' questions about tables and carries out their changes: serving an order's
// lines, joining, splitting and freeing tables. Queries go to the database directly, while
// T_tavolo rows are changed through one shared Table object, by modificaTavolo, inside a
// transaction that the caller has opened. A join, split or free checks the tables, writes,
// commits, flushes the tables to disk and only then notifies the table windows, from the list kept
// in the import module. In these operations an exception ends in errore and becomes a false
// result; the queries and the handheld flags let it through to their caller.
constexpr TDmModificaTavolo::Lato LatoPalmari = TDmModificaTavolo::Lato::Palmari;
// The longest table list taken from one join or split text; listaTavoli drops what follows without
// an error.
constexpr int MaxTavoliLista = 50;

QString dataOra()
{
    const QDateTime adesso = SystemClock::now();
    return ServerLog::dateText(adesso) + QLatin1Char(' ') + ServerLog::timeText(adesso);
}

} // namespace

// The parser keeps working with the ComandaAnagrafiche object passed here, so m_anagrafiche has to
// stay declared before m_parser in the class: members are built in that order and destroyed in the
// reverse one.
TDmOperazioniPalmare::TDmOperazioniPalmare(TDmImportComande &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_ttTavolo(std::make_unique<Table>(&dm.DBIMPORTCOMANDE(), QStringLiteral("T_tavolo")))
    , m_anagrafiche(std::make_unique<ComandaAnagrafiche>(dm.DBIMPORTCOMANDE()))
    , m_parser(std::make_unique<ComandaParser>(*m_anagrafiche))
{
    // Opened once and kept open for the life of the object, which is why modificaTavolo has to
    // refresh it before each use.
    m_ttTavolo->open();
}

// Defined here and not in the header, where Table, the parser and the receipt form are only
// forward declared: a unique_ptr needs the complete type to delete its object.
TDmOperazioniPalmare::~TDmOperazioniPalmare() = default;

Database &TDmOperazioniPalmare::db()
{
    return m_dm.DBIMPORTCOMANDE();
}

// The one way this class changes a T_tavolo row. It opens no transaction itself, so call it with
// one open; `modifica` gets the table already on the row and in edit mode, and should only set or
// read fields, since the post follows here. False means that no row has this ID and that
// `modifica` was not called.
bool TDmOperazioniPalmare::modificaTavolo(int tavolo, const std::function<void(Table &)> &modifica)
{
    // Other stations change T_tavolo too: the callbacks compute from the fields they read, such as
    // seat counts, so the row must be current.
    m_ttTavolo->refresh();
    if (!m_ttTavolo->locate(QStringLiteral("ID"), {tavolo}))
        return false;
    // edit() takes the row's record lock: a sale station holding the row refuses it.
    EditScope scope(*m_ttTavolo);
    m_ttTavolo->edit();
    modifica(*m_ttTavolo);
    // Stamped after the callback and before the post, so the stamp is written together with the
    // change it belongs to.
    StampAudit(*m_ttTavolo);
    m_ttTavolo->post();
    return true;
}

QString TDmOperazioniPalmare::TestoNumero(double valore)
{
    // Not the machine's locale: the handhelds read the comma of the Italian settings.
    QString testo = QString::number(valore, 'g', 15);
    // The number format writes a point in any locale, so one replacement is enough: 1.5 becomes
    // "1,5" and 2 stays "2". Fifteen digits also hide binary noise, as a sum of 0.1 and 0.2 gives
    // "0,3".
    testo.replace(QLatin1Char('.'), QLatin1Char(','));
    return testo;
}

namespace {
// A table in the handhelds' table list: "P|" parked, else "L|" free, "O|" with an
// order, "R|" booked, "U|" joined, "I|" any other state (the bill printed included).
const char *codiceStatoTavolo(const QString &stato, const QString &parcheggiato)
{
    // Parking wins over the state, and only an exact "N" counts as not parked: an empty field
    // gives "P|" as well.
    if (parcheggiato != QLatin1String("N"))
        return "P|";
    switch (TableStateCode(stato)) {
    case TableState::Libero:
        return "L|";
    case TableState::Comanda:
        return "O|";
    case TableState::Riservato:
        return "R|";
    case TableState::Unito:
        return "U|";
    default:
        return "I|";
    }
}
} // namespace

// The entries follow each other without a separator of their own, because the state code ends in
// "|". Table 1 free and table 2 with an order give "R1L|2O|".
QString TDmOperazioniPalmare::GetStatoTavoli()
{
    QString testo = QStringLiteral("R");
    QSqlQuery q = db().exec(
        QStringLiteral("select ID, FL_STATO, FL_PARCHEGGIATO from T_tavolo order by ID"));
    while (q.next()) {
        testo += QString::number(q.value(QStringLiteral("ID")).toInt())
            + QLatin1String(codiceStatoTavolo(q.value(QStringLiteral("FL_STATO")).toString(),
                q.value(QStringLiteral("FL_PARCHEGGIATO")).toString()));
    }
    return testo;
}

// The link from a table to its open order. Callers must treat 0 as no order, and a number above 0
// still needs esisteTestata, since the number on the table does not prove that the order's header
// row is there.
int TDmOperazioniPalmare::GetOperazioneTavolo(int tavolo)
{
    return intero(
        primo(db(), QStringLiteral("select NR_OP_PROGRESSIVO from T_tavolo where ID = :T"),
            {{QStringLiteral("T"), tavolo}}));
}

// Looks for the order's header in TempVenditat; like the other order queries here, it counts only
// the row with FRAZIONAMENTO 0.
bool TDmOperazioniPalmare::esisteTestata(int progressivo)
{
    return esiste(db(),
        QStringLiteral("select 1 from TempVenditat where PROGRESSIVO = :P and FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), progressivo}});
}

bool TDmOperazioniPalmare::haRighe(int progressivo)
{
    return esiste(db(),
        QStringLiteral("select 1 from TempVenditad where PROGRESSIVO = :P and FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), progressivo}});
}

// Appends one token group per order line: the article, then its variants, then its messages.
// Article 25 ordered twice, with variant 7, gives "A25+2|V007|". The text is only added to, so
// GetComandaTavolo can call this again for each joined table.
void TDmOperazioniPalmare::aggiungiRighe(
    int progressivo, bool evase, QString &testo, QList<int> *collegati)
{
    const QVariantMap chiave {{QStringLiteral("P"), progressivo}};
    const bool gestioneHotel = GetServerGestioneHotel(m_dm.Settings());
    QSqlQuery righe = db().exec(
        QStringLiteral("select RIGA, ARTICOLO, QTAORDINATA, NR_QTAEVASA from TempVenditad "
                       "where PROGRESSIVO = :P and FRAZIONAMENTO = 0 order by RIGA"),
        chiave);
    while (righe.next()) {
        const int riga = righe.value(QStringLiteral("RIGA")).toInt();
        const int articolo = intero(righe.value(QStringLiteral("ARTICOLO")));
        // With hotel management on, an article number above 999 is not an article but a link to
        // another table: 1012 stands for table 12. Such a line writes no token, and the `continue`
        // skips its variants and messages too. With a null `collegati` the link is dropped, so
        // links are followed one level deep and two tables that point at each other cannot loop.
        if (articolo > 999 && gestioneHotel) {
            if (collegati)
                collegati->append(articolo - 1000);
            continue;
        }
        const double quantita = righe.value(QStringLiteral("QTAORDINATA")).toDouble();
        const double evasa = righe.value(QStringLiteral("NR_QTAEVASA")).toDouble();
        testo += QLatin1Char('A') + QString::number(articolo);
        // A quantity of 1 is implied and left out: "A25|" is one piece, "A25+0,5|" is half.
        if (quantita != 1)
            testo += QLatin1Char('+') + TestoNumero(quantita);
        // The served quantity is sent only on request and only when above 0. Three ordered and one
        // served give "A25+3-1|".
        if (evase && evasa > 0)
            testo += QLatin1Char('-') + TestoNumero(evasa);
        testo += QLatin1Char('|');

        // A copy of the key with the line number added; `chiave` itself stays as the lines' query
        // needs it.
        QVariantMap chiaveRiga = chiave;
        chiaveRiga.insert(QStringLiteral("R"), riga);
        QSqlQuery varianti
            = db().exec(QStringLiteral("select ID_VARIANTE from W_Varianti where PROGRESSIVO = :P "
                                       "and FRAZIONAMENTO = 0 and RIGA = :R order by ID_VARIANTE"),
                chiaveRiga);
        while (varianti.next())
            testo += QStringLiteral("V%1|").arg(
                intero(varianti.value(QStringLiteral("ID_VARIANTE"))), 3, 10, QLatin1Char('0'));
        QSqlQuery messaggi = db().exec(
            QStringLiteral("select w.ID_MESSAGGIO, m.TIPOLOGIA from W_Messaggi w, T_messaggi m "
                           "where w.PROGRESSIVO = :P and w.FRAZIONAMENTO = 0 and w.RIGA = :R "
                           "and m.ID = w.ID_MESSAGGIO order by w.ID_MESSAGGIO"),
            chiaveRiga);
        while (messaggi.next()) {
            // A message of type "I" is sent as the fixed token "I000|", without its ID; the others
            // carry theirs, so message 12 gives "M012|".
            if (messaggi.value(QStringLiteral("TIPOLOGIA")).toString() == QLatin1String("I"))
                testo += QStringLiteral("I000|");
            else
                testo += QStringLiteral("M%1|").arg(
                    intero(messaggi.value(QStringLiteral("ID_MESSAGGIO"))), 3, 10,
                    QLatin1Char('0'));
        }
    }
}

QString TDmOperazioniPalmare::GetComandaTavolo(int tavolo, bool evase)
{
    const QString chiudere = QStringLiteral("TCHIUDERE");
    const int progressivo = GetOperazioneTavolo(tavolo);
    // All three checks are needed: the table may have no order number, the number may have no
    // header, and a header may have no lines. In each case the handheld gets the closing answer
    // instead of an empty order.
    if (progressivo <= 0 || !esisteTestata(progressivo) || !haRighe(progressivo))
        return chiudere;
    // Three digits is a minimum width, not a limit: table 7 gives "T007|", table 1234 gives
    // "T1234|".
    QString testo = QStringLiteral("T%1|").arg(tavolo, 3, 10, QLatin1Char('0'));
    QList<int> collegati;
    aggiungiRighe(progressivo, evase, testo, &collegati);
    // The linked tables' lines are added after the main table's own, with no "T" token between
    // them, so the handheld reads one single order. A linked table without an open order adds
    // nothing.
    for (int collegato : collegati) {
        const int suo = GetOperazioneTavolo(collegato);
        if (suo > 0 && esisteTestata(suo) && haRighe(suo))
            aggiungiRighe(suo, evase, testo, nullptr);
    }
    return testo;
}

// Unlike the order queries above, this one searches by NTAVOLO and not by the number on T_tavolo;
// the sort decides which row counts when the table has several.
double TDmOperazioniPalmare::GetImportoTavolo(int tavolo)
{
    return primo(db(),
        QStringLiteral("select IMPORTO from TempVenditat where NTAVOLO = :T "
                       "order by PROGRESSIVO, FRAZIONAMENTO"),
        {{QStringLiteral("T"), tavolo}})
        .toDouble();
}

// The number becomes part of a column name, FL_P1 to FL_P5, so the range check comes before the
// transaction and the row edit. Handheld 3 sets FL_P3. A table without a row is no error: the
// transaction then commits without a change.
void TDmOperazioniPalmare::flagPalmare(int palmare, int tavolo, const char *valore)
{
    if (palmare < 1 || palmare > 5)
        throw OperationError(
            QStringLiteral("TDmImportComande.BloccaTavoloPalmare: palmare %1 non valido (1-5)")
                .arg(palmare));
    Transaction tx(db());
    modificaTavolo(tavolo, [&](Table &t) {
        t.setValue(QStringLiteral("FL_P%1").arg(palmare), QLatin1String(valore));
    });
    tx.commit();
    m_ttTavolo->flush();
}

void TDmOperazioniPalmare::BloccaTavoloPalmare(int palmare, int tavolo)
{
    flagPalmare(palmare, tavolo, "S");
}

void TDmOperazioniPalmare::SbloccaTavoloPalmare(int palmare, int tavolo)
{
    flagPalmare(palmare, tavolo, "N");
}

void TDmOperazioniPalmare::listaFile(const QString &riga) const
{
    m_dm.Log(ListaMonitor::LbFile, riga);
}

void TDmOperazioniPalmare::listaMonitor(const QString &riga) const
{
    m_dm.Log(ListaMonitor::LbMonitor, riga);
}

// The common end of a failed operation: it logs the handheld's number, the operation and the
// exception text, then shows the warning if one is set. It does not throw on, so the catch blocks
// that call it must still return false themselves.
void TDmOperazioniPalmare::errore(int numero, const QString &operazione, const std::exception &e)
{
    m_dm.ScriviErrore(
        numero, operazione, QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
    // A server that went away needs no maintenance run: the connection notice says so.
    if (m_avviso && !m_dm.DBIMPORTCOMANDE().connectionLost())
        m_avviso(TDmImportComande::testoAvviso());
}

// The tables a committed join or split changed: written to disk, listed as the changed
// ones and announced to the table windows.
void TDmOperazioniPalmare::annunciaTavoli(const QList<int> &tavoli)
{
    m_ttTavolo->flush();
    // The list is shared by all operations; without this the tables of an earlier request would be
    // announced again.
    m_dm.SvuotaTavoliInseriti();
    for (int tavolo : tavoli)
        m_dm.AggiungiTavoloInserito(tavolo);
    notificaTavoliInseriti();
}

// Walks the shared list of changed tables, which the operation must have filled beforehand. The
// callers come here after their commit, so a window that reads its table again finds the new
// state.
void TDmOperazioniPalmare::notificaTavoliInseriti()
{
    MemTable &lista = m_dm.CDSTavInseriti();
    lista.first();
    while (!lista.eof()) {
        m_dm.NotifyTableWindows(lista.fieldByName(QStringLiteral("TAVOLO")).asInteger());
        lista.next();
    }
}

// Writes the served quantities sent by a handheld onto the open order's lines. The lines are
// matched by position: the first line of the text belongs to RIGA 1, the second to RIGA 2, and the
// article must agree as well. Lines that do not match are passed over, so true means that the text
// was processed, not that a row was changed.
bool TDmOperazioniPalmare::DoComandeEvasione(const QString &palmare, const QString &testo)
{
    listaFile(palmare + QStringLiteral(">>EVASIONE ") + testo);
    // A reference to the parser's own list and not a copy: ParseComanda fills it further down, so
    // it is emptied first of the lines of an earlier text.
    Transazioni &righe = m_parser->CdsTransazioni();
    righe.clear();
    try {
        listaMonitor(QString());
        listaMonitor(QStringLiteral("Data e Ora EVASIONE: ") + dataOra());
        m_dm.SvuotaTavoliInseriti();
        m_anagrafiche->caricaMessaggiLivello();
        m_parser->ParseComanda(testo);

        // While a live sale station holds a table, the handheld waits.
        const QList<int> tenuti = m_dm.ModificaTavolo().TavoliBloccati();
        // Any held table stops the request, not just the one named in the text; the log names the
        // first of them.
        if (!tenuti.isEmpty()) {
            listaMonitor(QStringLiteral("Tavolo ") + QString::number(tenuti.first())
                + QStringLiteral(" aperto da Tessaro"));
            return false;
        }
        // The table is taken from the first line alone and holds for the whole text.
        int tavolo = CifreTesto(righe.isEmpty() ? QString() : righe.first().tavolo);
        // The order of a joined table is kept under the table that heads the join. If table 7 has
        // state "U" and ID_TAVOLO_UNIONE 3, the lines of table 3's order are updated, so this has
        // to come before the order number is read.
        QSqlQuery riga = db().exec(
            QStringLiteral("select FL_STATO, ID_TAVOLO_UNIONE from T_tavolo where ID = :T"),
            {{QStringLiteral("T"), tavolo}});
        if (riga.next() && riga.value(QStringLiteral("FL_STATO")).toString() == QLatin1String("U"))
            tavolo = intero(riga.value(QStringLiteral("ID_TAVOLO_UNIONE")));
        const int progressivo = GetOperazioneTavolo(tavolo);

        Transaction tx(db());
        if (esisteTestata(progressivo)) {
            int posizione = 0;
            for (const RigaTransazione &letta : std::as_const(righe)) {
                ++posizione;
                const int articolo = CifreTesto(letta.articolo);
                const double quantita = letta.quantitaNumero();
                if (quantita <= 0)
                    continue;
                const QVariantMap chiave {{QStringLiteral("P"), progressivo},
                    {QStringLiteral("R"), posizione}, {QStringLiteral("A"), articolo}};
                QSqlQuery linea = db().exec(
                    QStringLiteral("select QTAORDINATA, DT_EVASIONE from TempVenditad "
                                   "where PROGRESSIVO = :P and FRAZIONAMENTO = 0 and RIGA = :R "
                                   "and ARTICOLO = :A"),
                    chiave);
                if (!linea.next())
                    continue;
                // A line is complete when the served quantity equals the ordered one, and it gets
                // its date only once. With 3 ordered, sending 2 stores 2 without a date, sending 3
                // stores 3 and the date, and sending 3 again keeps the first date. The quantity
                // sent replaces the stored one, it is not added to it.
                const bool completa
                    = linea.value(QStringLiteral("QTAORDINATA")).toDouble() == quantita
                    && linea.value(QStringLiteral("DT_EVASIONE")).isNull();
                QVariantMap valori = chiave;
                valori.insert(QStringLiteral("Q"), quantita);
                QString set = QStringLiteral("NR_QTAEVASA = :Q");
                if (completa) {
                    set += QStringLiteral(", DT_EVASIONE = :D");
                    // Bound only in this case, together with the text that names :D, so that the
                    // parameters match the statement.
                    valori.insert(QStringLiteral("D"), SystemClock::now());
                }
                db().exec(QStringLiteral("update TempVenditad set %1 where PROGRESSIVO = :P "
                                         "and FRAZIONAMENTO = 0 and RIGA = :R and ARTICOLO = :A")
                              .arg(set),
                    valori);
            }
        }
        tx.commit();
        db().flushTable(QStringLiteral("TempVenditad"));
        listaMonitor(QStringLiteral("OK"));
        return true;
    } catch (const std::exception &e) {
        errore(TDmImportComande::GetNumeroPalmare(palmare), QStringLiteral("DoComandeEvasione"), e);
        return false;
    }
}

QList<int> TDmOperazioniPalmare::listaTavoli(const QString &testo) const
{
    // "12|7|" splits into "12", "7" and an empty rest. The last part is always dropped, so "12|7"
    // gives only table 12, and an empty text gives an empty list, which the callers refuse.
    QStringList parti = testo.split(QLatin1Char('|'));
    // Only the numbers followed by "|" count.
    parti.removeLast();
    QList<int> tavoli;
    for (const QString &parte : parti) {
        if (tavoli.size() == MaxTavoliLista)
            break;
        tavoli.append(interoTesto(parte));
    }
    return tavoli;
}

bool TDmOperazioniPalmare::tavoliInTransazione(const QString &palmare, const QString &operazione,
    const std::function<bool(QList<int> &annuncio)> &lavoro)
{
    try {
        Transaction tx(db());
        QList<int> annuncio;
        // Leaving here destroys the transaction without a commit, which takes back the rows that
        // `lavoro` had already changed.
        if (!lavoro(annuncio))
            return false;
        tx.commit();
        annunciaTavoli(annuncio);
        return true;
    } catch (const std::exception &e) {
        errore(TDmImportComande::GetNumeroPalmare(palmare), operazione, e);
        return false;
    }
}

namespace {
// The seats a table brings: those of its join when it heads one (a count above 0; an
// empty value or 0 means none), else its own.
int postiDelTavolo(Table &t)
{
    const int unione = t.fieldByName(QStringLiteral("NR_POSTI_UNIONE")).asInteger();
    return unione > 0 ? unione : std::max(0, t.fieldByName(QStringLiteral("NR_POSTI")).asInteger());
}
} // namespace

// The first table of the list heads the join and the others are attached to it. A head with 4
// seats joined by free tables of 4 and 6 seats ends with NR_POSTI_UNIONE 14. Of the head only that
// count changes; its state and its order stay as they are.
bool TDmOperazioniPalmare::DoUnioneTavoli(const QString &testo, const QString &palmare)
{
    listaFile(palmare + QStringLiteral(" UNIONE ") + testo);
    const QList<int> tavoli = listaTavoli(testo);
    if (tavoli.isEmpty())
        return false;
    return tavoliInTransazione(
        palmare, QStringLiteral("DoUnioneTavoli"), [&](QList<int> &annuncio) {
            const int principale = tavoli.first();
            bool ok = true;
            int posti = 0;
            for (int i = 1; i < tavoli.size() && ok; ++i) {
                // The first refusal ends the join: nothing of it stays written.
                const QVariant stato
                    = primo(db(), QStringLiteral("select FL_STATO from T_tavolo where ID = :T"),
                        {{QStringLiteral("T"), tavoli.at(i)}});
                // Only a free table can be attached. A table without a row gives an invalid value
                // and refuses the join in the same way.
                if (!stato.isValid() || stato.toString() != QLatin1String("L")) {
                    ok = false;
                    break;
                }
                modificaTavolo(tavoli.at(i), [&](Table &t) {
                    t.setValue(QStringLiteral("ID_TAVOLO_UNIONE"), principale);
                    t.setValue(QStringLiteral("FL_STATO"), QStringLiteral("U"));
                    // The seats must be read before the next line empties NR_POSTI_UNIONE, or a
                    // table that headed a join of its own would bring only its own seats.
                    posti += postiDelTavolo(t);
                    t.setValue(QStringLiteral("NR_POSTI_UNIONE"), QVariant());
                });
            }
            if (ok) {
                // The head is written last, when the seats of all the attached tables are known.
                // If it already heads a join, postiDelTavolo returns that larger count and the new
                // seats are added to it.
                ok = modificaTavolo(principale, [&](Table &t) {
                    t.setValue(QStringLiteral("NR_POSTI_UNIONE"), postiDelTavolo(t) + posti);
                });
            }
            annuncio = tavoli;
            return ok;
        });
}

// Takes the seats of the detached tables off their head. With 4 own seats and a count of 14,
// freeing 6 leaves 8; freeing 4 more leaves 4, which is the head's own number, so the count is
// emptied and the join is over. A head without a row clears `ok`, and the caller then gives up the
// whole split.
void TDmOperazioniPalmare::riduciPrincipale(
    int principale, int postiLiberati, bool &ok, QList<int> &lista)
{
    const bool trovato = modificaTavolo(principale, [&](Table &t) {
        // Back to its own seats at most: never fewer, whatever the row held.
        const int rimasti = postiDelTavolo(t) - postiLiberati;
        if (rimasti <= t.fieldByName(QStringLiteral("NR_POSTI")).asInteger())
            t.setValue(QStringLiteral("NR_POSTI_UNIONE"), QVariant());
        else
            t.setValue(QStringLiteral("NR_POSTI_UNIONE"), rimasti);
    });
    if (!trovato)
        ok = false;
    lista.append(principale);
}

// The list names attached tables, not their heads. Consecutive tables of the same head form a
// group whose seats are summed, and the head is written once per group: with tables 5 and 6
// attached to 3, and 8 attached to 2, table 3 is reduced when 8 is read and table 2 after the
// loop. One table not in state "U" undoes it all.
bool TDmOperazioniPalmare::DoDivisioneTavoli(const QString &testo, const QString &palmare)
{
    listaFile(palmare + QStringLiteral(" DIVISIONE ") + testo);
    QList<int> lista = listaTavoli(testo);
    if (lista.isEmpty())
        return false;
    return tavoliInTransazione(
        palmare, QStringLiteral("DoDivisioneTavoli"), [&](QList<int> &annuncio) {
            bool ok = true;
            int principale = 0;
            int liberati = 0;
            // The loop runs over a copy, because riduciPrincipale appends the heads to `lista`
            // while the loop is still going. The longer list is what gets announced, so the heads'
            // windows are notified too.
            const QList<int> tavoli = lista;
            for (int tavolo : tavoli) {
                QSqlQuery riga = db().exec(
                    QStringLiteral("select FL_STATO, ID_TAVOLO_UNIONE from T_tavolo where ID = :T"),
                    {{QStringLiteral("T"), tavolo}});
                if (!riga.next()
                    || riga.value(QStringLiteral("FL_STATO")).toString() != QLatin1String("U")) {
                    ok = false;
                    break;
                }
                const int suo = intero(riga.value(QStringLiteral("ID_TAVOLO_UNIONE")));
                // A change of head closes the group before it; 0 means that no group is open yet.
                if (principale != 0 && suo != principale) {
                    riduciPrincipale(principale, liberati, ok, lista);
                    principale = 0;
                    liberati = 0;
                    if (!ok)
                        break;
                }
                principale = suo;
                modificaTavolo(tavolo, [&](Table &t) {
                    t.setValue(QStringLiteral("ID_TAVOLO_UNIONE"), QVariant());
                    t.setValue(QStringLiteral("FL_STATO"), QStringLiteral("L"));
                    liberati += t.fieldByName(QStringLiteral("NR_POSTI")).asInteger();
                });
            }
            // The last group has no following table to close it, so its head is reduced here.
            if (ok && principale != 0)
                riduciPrincipale(principale, liberati, ok, lista);
            annuncio = lista;
            return ok;
        });
}

// The part of freeing a table that SetLiberaTavolo and the fiscal receipt share. The caller must
// hold the handheld side of the table lock and an open transaction, and must commit, flush and
// notify itself when this returns true. False means that the table is held by a sale station or
// has no open order, and nothing has been written by then.
bool TDmOperazioniPalmare::liberaInTransazione(int tavolo, const QString &testo)
{
    if (m_dm.ModificaTavolo().TavoloBloccato(tavolo)) {
        listaMonitor(QStringLiteral("Tavolo nr. ") + testo + QStringLiteral(" aperto da Tessaro"));
        return false;
    }
    const int progressivo = GetOperazioneTavolo(tavolo);
    if (progressivo <= 0 || !esisteTestata(progressivo))
        return false;
    const QVariantMap chiave {{QStringLiteral("P"), progressivo}};
    // Deletes the open order for good. When the sale is to be kept, its rows must already be
    // copied to the closed-sale tables, as the receipt request does before it calls this.
    for (const char *tabella : {"W_Varianti", "W_Messaggi", "TempVenditad", "TempVenditat"})
        db().exec(QStringLiteral("delete from %1 where PROGRESSIVO = :P and FRAZIONAMENTO = 0")
                      .arg(QLatin1String(tabella)),
            chiave);
    // Clears the order's fields only; LiberaTavolo also empties the booking and sets the handheld
    // flags.
    modificaTavolo(tavolo, [](Table &t) {
        for (const char *campo :
            {"NR_OP_PROGRESSIVO", "NR_OP_FRAZIONAMENTO", "NR_COPERTI", "FL_TIPOCONTO"})
            t.setValue(QLatin1String(campo), QVariant());
        t.setValue(QStringLiteral("FL_STATO"), QStringLiteral("L"));
        t.setValue(QStringLiteral("FL_PARCHEGGIATO"), QStringLiteral("N"));
    });
    m_dm.SvuotaTavoliInseriti();
    m_dm.AggiungiTavoloInserito(tavolo);
    return true;
}

bool TDmOperazioniPalmare::SetLiberaTavolo(const QString &testo)
{
    listaFile(QStringLiteral("L ") + testo);
    listaMonitor(QString());
    listaMonitor(QStringLiteral("L ") + testo);
    listaMonitor(dataOra());
    const int tavolo = interoTesto(testo);
    bool ok = false;
    TDmModificaTavolo &blocco = m_dm.ModificaTavolo();
    try {
        // The lock is waited for before the transaction opens.
        if (blocco.BloccaTavolo(LatoPalmari, tavolo, TDmModificaTavolo::NessunTavolo)) {
            // Opened in an inner block, so on an exception the transaction is undone before the
            // catch below releases the lock and another station can reach the table.
            Transaction tx(db());
            ok = liberaInTransazione(tavolo, testo);
            if (ok)
                tx.commit();
        }
    } catch (const std::exception &e) {
        blocco.SbloccaTavolo(LatoPalmari);
        // The request carries no handheld name here, so the error is logged under number 0.
        errore(0, QStringLiteral("SetLiberaTavolo"), e);
        return false;
    }
    // Reached also when the lock was refused, so a request ends with this side released in every
    // case.
    blocco.SbloccaTavolo(LatoPalmari);
    if (ok) {
        flushTavoloLiberato();
        notificaTavoliInseriti();
        listaMonitor(QStringLiteral("OK"));
    }
    return ok;
}

// The same five tables that liberaInTransazione writes; a table added there belongs here too.
void TDmOperazioniPalmare::flushTavoloLiberato()
{
    for (const char *tabella :
        {"W_Varianti", "W_Messaggi", "TempVenditad", "TempVenditat", "T_tavolo"})
        db().flushTable(QLatin1String(tabella));
}

// Menus of the day and set menus, loyalty points, stock figures, the last closed bill of
// a table, the message tests and the row log of the order module.
#include "DataMenu.h"
#include "Database.h"
#include "DbRow.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TouchCodeTables.h"
#include "UFloatUtils.h"

#include <QSqlQuery>
#include <cmath>

using namespace TouchOrder;

namespace {

// Answers the order module's questions about menus, points and stock, mostly with one query each,
// and takes sold quantities off the stock. Missing rows generally come back as 0 or false rather
// than as an error. isStockManaged is the gate for the stock figure, the last load and stock
// changes: other articles are turned away there. AggiornaGiacenzaOperazione reads the lines of a
// sale and passes them one by one to AggiornaGiacenza inside a single transaction. The set menu
// figures depend on the row m_menuT stands on.
const int kMessaggio = 3;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The article's stock (NR_GIACENZA); 0 without the article.
int giacenzaArticolo(Database &cuvo, int articolo)
{
    QSqlQuery q
        = cuvo.exec(s("SELECT NR_GIACENZA FROM Tab_arti WHERE ID = :ID"), {{s("ID"), articolo}});
    return q.next() ? q.value(QStringLiteral("NR_GIACENZA")).toInt() : 0;
}

} // namespace

// ---- menus

void TDmTouchTables::GetArticoloLegato(int &articolo, QString &descrizione, const QDate &data)
{
    // The article goes in as the daily menu's own article and comes out as the one linked to it on
    // that date. Without a link both arguments keep their values.
    QSqlQuery q = m_dbs.cuvo->exec(s("SELECT CT_ARTICOLO_LEGATO FROM A_MenuD_GG WHERE DT_VALIDITA "
                                     "= :DATA AND ID_ARTICOLO = :ART"),
        {{s("DATA"), data}, {s("ART"), articolo}});
    if (!q.next())
        return;
    articolo = q.value(QStringLiteral("CT_ARTICOLO_LEGATO")).toInt();
    // Runs after articolo has been replaced, so the description is that of the linked article.
    descrizione = GetDescrizioneArticolo(articolo);
}

bool TDmTouchTables::IsArticoloMenuGiorno(int articolo)
{
    // Asks in the other direction from GetArticoloLegato: whether any entry of the menu date
    // points to this article. Without a menu date the answer is false.
    bool found = false;
    const QDateTime data = LeggiDataMenu(&found);
    if (!found)
        return false;
    QSqlQuery q
        = m_dbs.cuvo->exec(s("SELECT COUNT(*) AS QUANTI FROM A_MenuD_GG WHERE DT_VALIDITA = :DATA "
                             "AND CT_ARTICOLO_LEGATO = :ART"),
            {{s("DATA"), data.date()}, {s("ART"), articolo}});
    return q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0;
}

double TDmTouchTables::GetPrezzoMenu(const QString &articolo)
{
    // The price is that of the menu m_menuT stands on, so the caller must have placed it. A result
    // of 0 may mean no menu, an article outside it or a price of 0.
    if (m_menuT->isEmpty())
        return 0;
    QSqlQuery q
        = m_dbs.cuvo->exec(s("SELECT PREZZO FROM MenuD WHERE IDMENU = :MENU AND APF = :ART"),
            {{s("MENU"), m_menuT->value(s("ID"))}, {s("ART"), articolo.trimmed().toInt()}});
    return q.next() ? q.value(QStringLiteral("PREZZO")).toDouble() : 0;
}

double TDmTouchTables::GetQtaMenu(const QString &articolo)
{
    if (m_menuT->isEmpty())
        return 0;
    // Same look-up as GetPrezzoMenu; text that is not a number searches for article 0.
    QSqlQuery q = m_dbs.cuvo->exec(s("SELECT QN FROM MenuD WHERE IDMENU = :MENU AND APF = :ART"),
        {{s("MENU"), m_menuT->value(s("ID"))}, {s("ART"), articolo.trimmed().toInt()}});
    return q.next() ? q.value(QStringLiteral("QN")).toDouble() : 0;
}

// ---- points

void TDmTouchTables::CalcolaPunti(int cliente, int &guadagnati, int &spesi, double importo)
{
    // Read with a query, so the work table's cursor stays where it is.
    double piu = 0;
    // Positive and negative points are summed apart, so points spent do not reduce those earned.
    // Lines of 5 points times 2 and -30 times 1 give 10 and -30.
    double meno = 0;
    QSqlQuery q = m_dbs.temp->exec(s("SELECT PUNTI, QTA_ORDINATA FROM M_COMANDA_TOUCH"));
    const DbRow row(q);
    while (q.next()) {
        const double punti = row.value(QStringLiteral("PUNTI")).toDouble();
        const double qta = row.value(QStringLiteral("QTA_ORDINATA")).toDouble();
        if (punti > 0)
            piu += punti * qta;
        else if (punti < 0)
            meno += punti * qta;
    }
    const double rapporto = GetRappPuntiEuro(cliente);
    if (rapporto > 0) {
        // Rounded once, on the whole sum: an amount of 20 at ratio 1 plus 10 line points gives 30.
        // The spent points keep their minus sign and lose their fraction towards zero, so -2.7
        // becomes -2.
        guadagnati = UFloatUtils::RoundHalfDown(importo * rapporto + piu);
        spesi = int(std::trunc(meno));
    } else {
        // An unknown customer has ratio 0 and ends here too, so neither figure keeps an old value.
        guadagnati = 0;
        spesi = 0;
    }
}

int TDmTouchTables::GetSaldoPunti(int cliente)
{
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT SALDOPUNTI FROM Tab_cli WHERE ID = :ID"), {{s("ID"), cliente}});
    return q.next() ? int(q.value(QStringLiteral("SALDOPUNTI")).toDouble()) : 0;
}

double TDmTouchTables::GetRappPuntiEuro(int cliente)
{
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT RAPP_PUNTI_EURO FROM Tab_cli WHERE ID = :ID"), {{s("ID"), cliente}});
    return q.next() ? q.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble() : 0;
}

// ---- stock

// Articles whose product type has GIACENZA "S" keep a stock.
bool TDmTouchTables::isStockManaged(int articolo, QString *descrizione)
{
    // The inner join also leaves out articles whose product type does not exist; they count as
    // having no stock.
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT A.DESCRIZIONE FROM Tab_arti A JOIN TAB_TIPR T ON T.ID = A.TIPOPRODOTTO "
          "WHERE A.ID = :ID AND T.GIACENZA = 'S'"),
        {{s("ID"), articolo}});
    if (!q.next())
        return false;
    // Callers that need only the answer pass null, as AggiornaGiacenza does. The text is left
    // alone when the result is false.
    if (descrizione)
        *descrizione = q.value(QStringLiteral("DESCRIZIONE")).toString();
    return true;
}

bool TDmTouchTables::GetGiacenzaArticolo(int articolo, QString &descrizione, int &giacenza)
{
    // On false giacenza is not written, so the caller must test the result before using it.
    if (!isStockManaged(articolo, &descrizione))
        return false;
    giacenza = giacenzaArticolo(*m_dbs.cuvo, articolo);
    return true;
}

bool TDmTouchTables::GetDatiUltimoCarico(
    const QString &articolo, QString &descrizione, QDateTime &data, double &quantita)
{
    const int id = articolo.trimmed().toInt();
    if (!isStockManaged(id, &descrizione))
        return false;
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT DATAUC, QUANTITAUC FROM Tab_arti WHERE ID = :ID"), {{s("ID"), id}});
    if (q.next()) {
        data = q.value(QStringLiteral("DATAUC")).toDateTime();
        quantita = q.value(QStringLiteral("QUANTITAUC")).toDouble();
    }
    // True means that the article keeps a stock, not that a load was ever recorded: with empty
    // columns the date is invalid and the quantity 0.
    return true;
}

// The limit is strict and applies to the sale's entry time: a sale entered exactly at data is not
// counted.
double TDmTouchTables::GetQtaVendutaDal(int articolo, const QDateTime &data)
{
    // Each line belongs to one part of a sale: joining on the number alone would count
    // the lines of a split sale once per part.
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT SUM(D.QTAORDINATA) AS VENDUTO FROM Venditad D JOIN Venditat T "
          "ON D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = T.FRAZIONAMENTO "
          "WHERE T.DATAINSERIMENTO > :DATAULTAGG AND D.ARTICOLO = :ARTICOLO"),
        {{s("DATAULTAGG"), data}, {s("ARTICOLO"), articolo}});
    return q.next() ? q.value(QStringLiteral("VENDUTO")).toDouble() : 0;
}

int TDmTouchTables::GetQtaSuTavoli(int articolo)
{
    // The same sum over the Temp tables, with no date limit. The join on both keys again keeps
    // split orders from being counted twice.
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT SUM(D.QTAORDINATA) AS VENDUTO FROM TempVenditad D JOIN TempVenditat T "
          "ON D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = T.FRAZIONAMENTO "
          "WHERE D.ARTICOLO = :ARTICOLO"),
        {{s("ARTICOLO"), articolo}});
    return q.next() ? int(q.value(QStringLiteral("VENDUTO")).toDouble()) : 0;
}

void TDmTouchTables::AggiornaGiacenza(int articolo, int quantita, bool aggiungi)
{
    if (!isStockManaged(articolo, nullptr))
        return;
    const int giacenza = giacenzaArticolo(*m_dbs.cuvo, articolo);
    // Taking away stops at 0, while adding has no limit. With 3 in stock, taking 5 gives 0, and
    // adding 5 afterwards gives 5.
    const int nuova = aggiungi ? giacenza + quantita : std::max(giacenza - quantita, 0);
    m_dbs.cuvo->exec(s("UPDATE Tab_arti SET NR_GIACENZA = :G WHERE ID = :ID"),
        {{s("G"), nuova}, {s("ID"), articolo}});
}

void TDmTouchTables::AggiornaGiacenzaOperazione(int operazione, int frazionamento, bool testBills)
{
    // Only the source of the lines changes with testBills; the stock is updated in cuvo either
    // way.
    Database *righe = testBills ? m_dbs.prova : m_dbs.cuvo;
    QSqlQuery q
        = righe->exec(s("SELECT ARTICOLO, QTAORDINATA FROM Venditad WHERE PROGRESSIVO = :OP AND "
                        "FRAZIONAMENTO = :FRAZ ORDER BY RIGA"),
            {{s("OP"), operazione}, {s("FRAZ"), frazionamento}});
    std::vector<std::pair<int, int>> linee;
    const DbRow row(q);
    while (q.next())
        linee.emplace_back(row.value(QStringLiteral("ARTICOLO")).toInt(),
            int(std::lround(row.value(QStringLiteral("QTAORDINATA")).toDouble())));
    // Nothing is committed until the last line is done. Each call reads the stock again, so an
    // article on two lines is reduced twice: 10 less 2 gives 8, less 3 gives 5.
    inCuvoTransaction([&] {
        for (const auto &[articolo, qta] : linee)
            AggiornaGiacenza(articolo, qta, false);
    });
}

// ---- order elements and the row log

bool TDmTouchTables::IsMessaggioCancella(const QString &message, int kind)
{
    // The kind is tested as well as the text, so an article with the same wording does not count
    // as a cancel message.
    return kind == kMessaggio && isMessaggioCancella(message);
}

void TDmTouchTables::ScriviLogComanda(int operazione)
{
    // Tested first, so that the lines are not even read when the log is off.
    if (!m_scriviFileLog)
        return;
    for (const Line &line : selectLines(QString(), {}, QString()))
        scriviLogRiga(line, operazione);
}

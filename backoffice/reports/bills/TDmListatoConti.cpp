/*
 * Reads the closed sales of a period and adds to each its covers, its booking and what the bill
 * holds beyond the booked menu. OpenBillsQuery leads: it picks the database, turns the request
 * into a condition, fills m_rows and then completes those rows, so the later steps depend on the
 * sales being read first. Covers and bookings come by one of two paths, through the same condition
 * when the sales are in the main database, or through lists of sale numbers when they are test
 * bills from the other one. Both paths fill the same hashes, which are then merged into the rows.
 */
#include "TDmListatoConti.h"

#include "CopertiVendite.h"
#include "Database.h"
#include "DbError.h"
#include "DbRow.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// Sale numbers bound as a list, a statement per slice.
constexpr int kSlice = 500;

// Three ids give ":P0, :P1, :P2", with the values added to params under the same names without the
// colon. The names start again at P0 on each call, so two lists in one statement would overwrite
// each other, and a caller's own parameter must not be named P and a number. The callers pass at
// least one id, so the brackets of IN are not left empty.
QString inList(const QList<int> &ids, QVariantMap &params)
{
    QStringList names;
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        names << QLatin1Char(':') + name;
        params.insert(name, ids[i]);
    }
    return names.join(QStringLiteral(", "));
}

// The sale number fills the high 32 bits and the part the low 32, so two parts of a sale have
// different keys. The step through quint32 keeps a negative part from spreading its sign over the
// sale number.
quint64 saleKey(int progressivo, int frazionamento)
{
    return (quint64(quint32(progressivo)) << 32) | quint32(frazionamento);
}

// The distinct sale numbers of the rows, in slices.
QList<QList<int>> saleSlices(const QList<ListatoContiRow> &rows)
{
    // Parts of a divided bill share a sale number, so repeats are dropped while the listing's
    // order is kept. 1200 distinct numbers give slices of 500, 500 and 200.
    QList<int> ids;
    QSet<int> seen;
    for (const ListatoContiRow &r : rows)
        if (!seen.contains(r.PROGRESSIVO)) {
            seen.insert(r.PROGRESSIVO);
            ids << r.PROGRESSIVO;
        }
    QList<QList<int>> slices;
    for (int from = 0; from < ids.size(); from += kSlice)
        slices << ids.mid(from, kSlice);
    return slices;
}

} // namespace

// The range is checked before the table is read, so 4, a larger number or a negative one gives an
// empty text, for which selection adds no condition.
QString BillsDocumentKind(int tipoDocumento)
{
    static const char *kinds[] = {"SC", "RI", "FA", "CP"};
    return tipoDocumento >= 0 && tipoDocumento < 4 ? QLatin1String(kinds[tipoDocumento])
                                                   : QString();
}

// The order of the items has to match the table in BillsDocumentKind: position 2 is "Fatture" here
// and "FA" there. The whole text is compared with its case, so "fatture" gives 4.
int DocumentKindIndex(const QString &text)
{
    const QStringList items = {QStringLiteral("Scontrini"), QStringLiteral("Ricevute"),
        QStringLiteral("Fatture"), QStringLiteral("Conti Prova")};
    const int i = int(items.indexOf(text));
    return i < 0 ? 4 : i;
}

TDmListatoConti::TDmListatoConti(Database &main, Database *prova, bool saveTestBills)
    : m_main(main)
    , m_prova(prova)
    , m_saveTestBills(saveTestBills)
{
}

// If one of the three conditions fails, test bills are read from the main database like any other
// kind, by their document date.
bool TDmListatoConti::ChooseBillsDatabase(const TDatiStampaListatoConti &dati) const
{
    return dati.TipoDocumento == 3 && m_saveTestBills && m_prova;
}

void TDmListatoConti::OpenBillsQuery(const TDatiStampaListatoConti &dati)
{
    m_rows.clear();
    m_desks.clear();
    // Has to be set before selection runs, which takes the date column from it.
    m_testBills = ChooseBillsDatabase(dati);
    try {
        const Selection sel = selection(dati);
        readSales(m_testBills ? *m_prova : m_main, sel, dati.Ordinamento);
        QSqlQuery q = m_main.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM TAB_CASS"));
        while (q.next())
            m_desks.insert(q.value(QStringLiteral("ID")).toInt(),
                q.value(QStringLiteral("DESCRIZIONE")).toString());
        readCoversAndBookings(sel);
    } catch (const DbError &e) {
        // A failure after the sales were read would leave rows without covers or bookings;
        // clearing them leaves either a complete listing or none.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmListatoConti"), QStringLiteral("OpenBillsQuery"),
            QStringLiteral("lettura dei conti non riuscita"), e);
    }
}

TDmListatoConti::Selection TDmListatoConti::selection(const TDatiStampaListatoConti &dati) const
{
    // The condition serves two statements, in readSales and in readSaleCoversAndBookings. Venditat
    // is the one table in the outer FROM of both, so its columns can stand without a table name.
    // The values of the request are bound and do not enter the text.
    Selection s;
    s.date = m_testBills ? QStringLiteral("DATAINSERIMENTO") : QStringLiteral("DATAEMISSIONEDOC");
    // Both ends are included, so DataFine must carry the last moment wanted: with 31 May at 00:00,
    // a bill of that day at noon is left out.
    s.where = QStringLiteral("%1 >= :DATAINIZIO AND %1 <= :DATAFINE").arg(s.date);
    s.params = {{QStringLiteral("DATAINIZIO"), dati.DataInizio},
        {QStringLiteral("DATAFINE"), dati.DataFine}};
    if (dati.Cassa != 0) {
        s.where += QStringLiteral(" AND CASSA = :CASSA");
        s.params.insert(QStringLiteral("CASSA"), dati.Cassa);
    }
    // In test-bill mode the kind is 3, so the sales of the other database are filtered on "CP" as
    // well.
    const QString kind = BillsDocumentKind(dati.TipoDocumento);
    if (!kind.isEmpty()) {
        s.where += QStringLiteral(" AND TIPODOCUMENTO = :TIPO");
        s.params.insert(QStringLiteral("TIPO"), kind);
    }
    if (dati.Operatore > 0) {
        s.where += QStringLiteral(" AND OPERATORE = :OPERATORE");
        s.params.insert(QStringLiteral("OPERATORE"), dati.Operatore);
    }
    return s;
}

void TDmListatoConti::readSales(Database &db, const Selection &s, int ordinamento)
{
    // The date column is renamed to DATADOC, so the loop reads it under one name in both modes.
    QString sql = QStringLiteral(
        "SELECT PROGRESSIVO, FRAZIONAMENTO, TIPOCONTO, CASSA, NTAVOLO, IMPORTO, IMPORTOSCONTATO, "
        "MAGGIORAZIONEIMP, "
        "IMPORTONETTO, IMPBADGE, IMPBUONO, IMPTICKET, IMPCARTACREDITO, IMPCONTANTI, RESTO, "
        "TIPODOCUMENTO, %1 AS DATADOC, CLIENTEBADGE, NUMEROBADGE FROM Venditat WHERE %2")
                      .arg(s.date, s.where);
    // The desk leads in both orders, which keeps each desk's bills together, and the sale number
    // settles equal dates or amounts. Any value but 1 sorts by date.
    sql += ordinamento == 1 ? QStringLiteral(" ORDER BY CASSA, IMPORTO, PROGRESSIVO")
                            : QStringLiteral(" ORDER BY CASSA, %1, PROGRESSIVO").arg(s.date);
    QSqlQuery q = db.exec(sql, s.params);
    const DbRow c(q);
    while (q.next()) {
        ListatoContiRow r;
        r.PROGRESSIVO = c.integer(QStringLiteral("PROGRESSIVO"));
        r.FRAZIONAMENTO = c.integer(QStringLiteral("FRAZIONAMENTO"));
        r.TIPOCONTO = c.text(QStringLiteral("TIPOCONTO"));
        r.CASSA = c.integer(QStringLiteral("CASSA"));
        r.NTAVOLO = c.integer(QStringLiteral("NTAVOLO"));
        r.IMPORTO = c.number(QStringLiteral("IMPORTO"));
        // A surcharge of 5 with a discount of 2 gives 3; a discount alone gives a negative number.
        r.CLK_MAGGSCONTO = c.number(QStringLiteral("MAGGIORAZIONEIMP"))
            - c.number(QStringLiteral("IMPORTOSCONTATO"));
        r.IMPORTONETTO = c.number(QStringLiteral("IMPORTONETTO"));
        r.IMPBADGE = c.number(QStringLiteral("IMPBADGE"));
        r.IMPBUONO = c.number(QStringLiteral("IMPBUONO"));
        r.IMPTICKET = c.number(QStringLiteral("IMPTICKET"));
        r.IMPCARTACREDITO = c.number(QStringLiteral("IMPCARTACREDITO"));
        // 50 in cash with 12 of change leaves 38.
        r.IMPCONTANTISENZARESTO
            = c.number(QStringLiteral("IMPCONTANTI")) - c.number(QStringLiteral("RESTO"));
        r.TIPODOCUMENTO = c.text(QStringLiteral("TIPODOCUMENTO"));
        r.DATA = c.timestamp(QStringLiteral("DATADOC"));
        r.CLIENTEBADGE = c.integer(QStringLiteral("CLIENTEBADGE"));
        r.NUMEROBADGE = c.integer(QStringLiteral("NUMEROBADGE"));
        m_rows << r;
    }
}

// The keys are booking IDs on the path of the main database and sale numbers on that of test
// bills, but the result is keyed by sale number in both cases. The column goes into the statement
// as text, so it must be a fixed name and not input.
QHash<int, TDmListatoConti::Booking> TDmListatoConti::readBookingRows(
    const QString &column, const QList<int> &keys)
{
    // The first booking of each sale, in slices of bound keys.
    QHash<int, Booking> bookings;
    for (int from = 0; from < keys.size(); from += kSlice) {
        QVariantMap p;
        const QString list = inList(keys.mid(from, kSlice), p);
        QSqlQuery q = m_main.exec(QStringLiteral("SELECT ID, NR_OPERAZIONE, NR_TICKET, DD_NOME, "
                                                 "CT_SERVIZIO FROM M_Prenotazioni_T WHERE %1 IN "
                                                 "(%2) ORDER BY NR_OPERAZIONE, ID")
                                      .arg(column, list),
            p);
        const DbRow col(q);
        while (q.next()) {
            const int sale = col.integer(QStringLiteral("NR_OPERAZIONE"));
            // The rows come by sale number and then ID, so the first one met has the sale's lowest
            // ID and the later ones are passed over.
            if (bookings.contains(sale))
                continue;
            Booking b;
            b.ticket = col.text(QStringLiteral("NR_TICKET"));
            b.nome = col.text(QStringLiteral("DD_NOME"));
            // A service that is not a whole number has no menu: its column stays empty.
            bool ok = false;
            // " 12 " gives 12, while an empty text or "12A" leaves servizio unset.
            const int servizio = col.text(QStringLiteral("CT_SERVIZIO")).trimmed().toInt(&ok);
            if (ok)
                b.servizio = servizio;
            bookings.insert(sale, b);
        }
    }
    return bookings;
}

void TDmListatoConti::readCoversAndBookings(const Selection &sel)
{
    if (m_rows.isEmpty())
        return;
    // Without this record, or with NULL in it, there is no cover article: the covers stay unset,
    // but the bookings are still read.
    QSqlQuery c = m_main.exec(QStringLiteral("SELECT CODICECOPERTO FROM Cliente WHERE ID = 1"));
    std::optional<int> coperto;
    if (c.next() && !c.value(QStringLiteral("CODICECOPERTO")).isNull())
        coperto = c.value(QStringLiteral("CODICECOPERTO")).toInt();
    // The first cover line of each sale (each part of a divided bill its own), and the
    // sale's first booking.
    QHash<quint64, CoverLine> covers;
    QHash<int, Booking> bookings;
    if (!m_testBills)
        readSaleCoversAndBookings(sel, coperto, covers, bookings);
    else
        readTestBillCoversAndBookings(coperto, covers, bookings);
    // In the listing's order, so that the parts of a divided bill add up to its covers.
    CopertiVendite::Riparto riparto;
    for (ListatoContiRow &r : m_rows) {
        // A cover line belongs to one part of a bill, so the part is in the key, whereas a booking
        // is found by the sale number alone.
        const auto it = covers.constFind(saleKey(r.PROGRESSIVO, r.FRAZIONAMENTO));
        if (it != covers.cend())
            r.LKP_COPERTO
                = riparto.Coperti(CopertiVendite::DaRiga(r.TIPOCONTO, it->qta, it->conteggiata));
    }
    if (bookings.isEmpty())
        return;
    // Comes last because the extra is worked out from the covers set in the loop above.
    applyBookings(bookings);
}

// Runs the condition of readSales again instead of binding sale numbers, so sel must be the
// selection that filled m_rows. A sale entered between the two statements only adds hash entries
// that no row looks up.
void TDmListatoConti::readSaleCoversAndBookings(const Selection &sel, std::optional<int> coperto,
    QHash<quint64, CoverLine> &covers, QHash<int, Booking> &bookings)
{
    // The sales are in this database: each sale looks up its own cover line and
    // booking by its key, so the cost follows the listing and not the history. The
    // article is no index condition (+): the lines are reached from the sale.
    QVariantMap p = sel.params;
    // Without a cover article the two columns are still there as NULL, so the loop below needs no
    // second form.
    QString cover = QStringLiteral("NULL AS QTAORDINATA, NULL AS QTACONTEGGIATA");
    if (coperto) {
        const QString line = QStringLiteral(
            "(SELECT D.%1 FROM Venditad D WHERE D.PROGRESSIVO = T.PROGRESSIVO AND "
            "D.FRAZIONAMENTO = T.FRAZIONAMENTO AND +D.ARTICOLO = :COPERTO ORDER BY D.RIGA "
            "LIMIT 1) AS %1");
        // Both subqueries have the same condition and order, so the quantity and the share come
        // from the same line, the one with the lowest RIGA.
        cover = line.arg(QStringLiteral("QTAORDINATA")) + QStringLiteral(", ")
            + line.arg(QStringLiteral("QTACONTEGGIATA"));
        p.insert(QStringLiteral("COPERTO"), *coperto);
    }
    // MIN picks one booking for each sale and gives NULL where there is none. Just its ID is read
    // here; readBookingRows fetches the rest.
    QSqlQuery q = m_main.exec(
        QStringLiteral("SELECT T.PROGRESSIVO, T.FRAZIONAMENTO, %1, (SELECT MIN(B.ID) FROM "
                       "M_Prenotazioni_T B WHERE B.NR_OPERAZIONE = T.PROGRESSIVO) AS "
                       "PRENOTAZIONE FROM Venditat T WHERE %2")
            .arg(cover, sel.where),
        p);
    const DbRow col(q);
    QList<int> booked;
    while (q.next()) {
        const int sale = col.integer(QStringLiteral("PROGRESSIVO"));
        if (!col.isNull(QStringLiteral("QTAORDINATA")))
            covers.insert(saleKey(sale, col.integer(QStringLiteral("FRAZIONAMENTO"))),
                {q.value(QStringLiteral("QTAORDINATA")),
                    q.value(QStringLiteral("QTACONTEGGIATA"))});
        if (!col.isNull(QStringLiteral("PRENOTAZIONE")))
            booked << col.integer(QStringLiteral("PRENOTAZIONE"));
    }
    // The parts of a divided bill bring the same booking ID more than once. std::unique drops only
    // neighbouring repeats, hence the sort: 8, 3, 8 becomes 3, 8.
    std::sort(booked.begin(), booked.end());
    booked.erase(std::unique(booked.begin(), booked.end()), booked.end());
    bookings = readBookingRows(QStringLiteral("ID"), booked);
}

// The sales are in m_prova but their cover lines and bookings in m_main, so the condition on
// Venditat cannot be used again; the numbers already in m_rows are the link.
void TDmListatoConti::readTestBillCoversAndBookings(
    std::optional<int> coperto, QHash<quint64, CoverLine> &covers, QHash<int, Booking> &bookings)
{
    // Test bills: their numbers are looked up in this database in slices.
    const QList<QList<int>> slices = saleSlices(m_rows);
    if (coperto) {
        for (const QList<int> &slice : slices) {
            QVariantMap p {{QStringLiteral("COPERTO"), *coperto}};
            const QString list = inList(slice, p);
            QSqlQuery q = m_main.exec(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, "
                                                     "QTAORDINATA, QTACONTEGGIATA FROM "
                                                     "Venditad WHERE PROGRESSIVO IN (%1) AND "
                                                     "ARTICOLO = :COPERTO ORDER BY "
                                                     "PROGRESSIVO, FRAZIONAMENTO, RIGA")
                                          .arg(list),
                p);
            const DbRow col(q);
            while (q.next()) {
                const quint64 key = saleKey(col.integer(QStringLiteral("PROGRESSIVO")),
                    col.integer(QStringLiteral("FRAZIONAMENTO")));
                // The order by RIGA makes the first row of a key its first cover line. The slices
                // share no number, so a key cannot come back in a later one.
                if (!covers.contains(key))
                    covers.insert(key,
                        {q.value(QStringLiteral("QTAORDINATA")),
                            q.value(QStringLiteral("QTACONTEGGIATA"))});
            }
        }
    }
    // Joined again into one list, because readBookingRows does its own slicing.
    QList<int> sales;
    for (const QList<int> &slice : slices)
        sales << slice;
    bookings = readBookingRows(QStringLiteral("NR_OPERAZIONE"), sales);
}

void TDmListatoConti::applyBookings(const QHash<int, Booking> &bookings)
{
    // The menu price of each booked service: the first MenuD row of that article.
    QList<int> services;
    // A service shared by several bookings is asked for once, and bookings without a service are
    // passed over.
    for (const Booking &b : std::as_const(bookings))
        if (b.servizio && !services.contains(*b.servizio))
            services << *b.servizio;
    QHash<int, double> prices;
    for (int from = 0; from < services.size(); from += kSlice) {
        QVariantMap p;
        const QString list = inList(services.mid(from, kSlice), p);
        QSqlQuery q = m_main.exec(
            QStringLiteral("SELECT APF, PREZZO FROM MenuD WHERE APF IN (%1) ORDER BY APF, IDMENU")
                .arg(list),
            p);
        while (q.next()) {
            const int apf = q.value(QStringLiteral("APF")).toInt();
            // The rows of an article come by IDMENU, so the price under the lowest one is kept.
            if (!prices.contains(apf))
                prices.insert(apf, q.value(QStringLiteral("PREZZO")).toDouble());
        }
    }
    for (ListatoContiRow &r : m_rows) {
        // Looked up by sale number, so the parts of a divided bill all get the same ticket and
        // name.
        const auto it = bookings.constFind(r.PROGRESSIVO);
        if (it == bookings.cend())
            continue;
        r.NR_TICKET = it->ticket;
        r.DD_NOME = it->nome;
        // With a bill of 30, 2 covers and a menu price of 12 the extra is 30 - 24 = 6; it is
        // negative when the bill is below the menus. Unset covers count as 0, which makes the
        // whole amount extra. Without a price the row keeps its ticket and name but no extra.
        if (it->servizio && prices.contains(*it->servizio))
            r.CLK_EXTRA = r.IMPORTO - r.LKP_COPERTO.value_or(0) * prices.value(*it->servizio);
    }
}

/*
 * Fills the database that the invoicing tests share and reads results back in a form that is easy
 * to compare. The set-up writes the venue, its customers and the numerator, then hands over to the
 * test's own seed(). Sales and payments are added with direct inserts, so the tests control the
 * rows without going through the code under test.
 */
#include "InvoicingFixture.h"

#include "Database.h"
#include "Query.h"

// seed() comes last, so a test's rows can refer to the customers and change what was set up here.
void InvoicingTest::SetUpDb()
{
    db->exec(QStringLiteral("INSERT INTO Cliente (ID, RAPPCONVENZIONATO, FL_NUM_FATT_UNICO) "
                            "VALUES (1, 'C', 'N')"));
    struct Customer {
        int id;
        const char *name;
        const char *rapporto;
        double iva, sconto;
    };
    // VAT rates and discounts differ between the customers, so that mixing up two of them shows in
    // the amounts.
    for (const Customer &c : {Customer {5, "Ditta Cinque", "C", 10, 2},
             Customer {6, "Ditta Sei", "C", 22, 0}, Customer {7, "Ditta Sette", "C", 4, 5},
             Customer {8, "Ditta Otto", "C", 10, 0}, Customer {9, "Privato Nove", "P", 10, 0}})
        db->exec(QStringLiteral("INSERT INTO Tab_cli (ID, DESCRIZIONE, RAPPORTO, IVA, SCONTO) "
                                "VALUES (:ID, :D, :R, :IVA, :SCONTO)"),
            {{QStringLiteral("ID"), c.id}, {QStringLiteral("D"), QString::fromLatin1(c.name)},
                {QStringLiteral("R"), QString::fromLatin1(c.rapporto)},
                {QStringLiteral("IVA"), c.iva}, {QStringLiteral("SCONTO"), c.sconto}});
    // The numerator starts at 0 for 2026, for final and provisional numbers alike.
    db->exec(
        QStringLiteral("INSERT INTO T_numfatture (ID, IDPROVVISORIO, ANNO) VALUES (0, 0, 2026)"));
    seed();
}

// Customers, amounts and the badge number left at 0 are stored as NULL, as for a sale that does
// not use that means of payment. With a badge customer 7 and 10.00, for example, both voucher
// columns are NULL. The receipt number is not converted, so a 0 stays 0.
void InvoicingTest::addSale(const Sale &s)
{
    auto orNull = [](double v) { return v == 0 ? QVariant() : QVariant(v); };
    auto idOrNull = [](int v) { return v == 0 ? QVariant() : QVariant(v); };
    db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAEMISSIONEDOC, "
                            "TIPODOCUMENTO, NUMERORICEVUTA, CLIENTEBADGE, IMPBADGE, CLIENTEBUONO, "
                            "IMPBUONO, NUMEROBADGE) VALUES (:P, 1, :AT, :DOC, :RIC, :CBADGE, "
                            ":IBADGE, :CBUONO, :IBUONO, :BADGE)"),
        {{QStringLiteral("P"), s.progressivo}, {QStringLiteral("AT"), s.at},
            {QStringLiteral("DOC"), s.document}, {QStringLiteral("RIC"), s.receipt},
            {QStringLiteral("CBADGE"), idOrNull(s.badgeCustomer)},
            {QStringLiteral("IBADGE"), orNull(s.badgeAmount)},
            {QStringLiteral("CBUONO"), idOrNull(s.voucherCustomer)},
            {QStringLiteral("IBUONO"), orNull(s.voucherAmount)},
            {QStringLiteral("BADGE"), idOrNull(s.badge)}});
}

void InvoicingTest::addPayment(
    int customer, const QDateTime &at, double cash, int invoice, const TicketBlock &block)
{
    // The ticket amount is derived from the block: 2 tickets of 5.29 give an IMPTICKET of 10.58.
    // The invoice rows written below carry the cash part alone.
    db->exec(QStringLiteral(
                 "INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, CONTANTI, IMPTICKET, "
                 "NUMEROTICKET1, TICKETIMPUNITARIO1, DITTATICKET1, NR_FATTURATICKET1, "
                 "NR_FATTURADITTE) VALUES (:C, :AT, :CASH, :TICKETS, :N, :V, :D, :F, :INV)"),
        {{QStringLiteral("C"), customer}, {QStringLiteral("AT"), at},
            {QStringLiteral("CASH"), cash},
            {QStringLiteral("TICKETS"), block.count * block.faceValue},
            {QStringLiteral("N"), block.count}, {QStringLiteral("V"), block.faceValue},
            {QStringLiteral("D"), block.issuer}, {QStringLiteral("F"), block.invoiceNumber},
            {QStringLiteral("INV"), invoice}});
    const QVariantMap key {{QStringLiteral("A"), at.date().year()}, {QStringLiteral("N"), invoice},
        {QStringLiteral("C"), customer}, {QStringLiteral("CASH"), cash},
        {QStringLiteral("R"), qRound(cash)}};
    db->exec(QStringLiteral("INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, CLIENTE, "
                            "LORDOIVA1, IVA1, FT_TIPOSTAMPA) VALUES (:A, :N, :C, :CASH, 10, "
                            "'C')"),
        key);
    db->exec(QStringLiteral("INSERT INTO M_FatturaDVersa (ANNO, NUMEROFATTURA, NR_RIGA, "
                            "CLIENTE, IMPORTO, IVA) VALUES (:A, :N, :R, :C, :CASH, 10)"),
        key);
}

// The statement has to name its column V. With no row the result is an invalid QVariant, which
// toInt() turns into 0, so a missing row and a stored 0 look the same after that conversion.
QVariant InvoicingTest::scalar(const QString &sql, const QVariantMap &params)
{
    Query q(db.get());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.value(QStringLiteral("V"));
}

// The order of the lines is that of the SELECT, so a test expecting several rows should sort them
// in SQL.
QStringList InvoicingTest::rows(const QString &sql, const QStringList &columns)
{
    Query q(db.get());
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString &c : columns) {
            const QVariant v = q.value(c);
            // NULL is tested first, because a null value can still carry a type and would
            // otherwise print as 0.00 or an empty date. ANNO is kept out of the two decimals since
            // it can arrive as a double: 2026, not 2026.00.
            if (v.isNull())
                values << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QDate)
                values << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::Double && c != QLatin1String("ANNO"))
                values << QString::number(v.toDouble(), 'f', 2);
            else
                values << v.toString();
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

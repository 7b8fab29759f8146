/*
 * Tests the close of a sale by running the registration chain against SQLite test databases and
 * reading back the rows it leaves. Each test adds lines to a working order, usually saves them as
 * the open order of table 5, fills a bill header and passes it to ChiusuraOperazioneNorm, which
 * writes results back into that header. The checks cover sale rows, drawn numbers, stock, badge
 * credit, printing and operator messages. For failures, a trigger is installed once the starting
 * state is ready, and a snapshot taken before the close is compared with one taken after it.
 */
#include "DbError.h"
#include "ESalvaComanda.h"
#include "FixedRegistrationSettings.h"
#include "SaleRegistrationChain.h"
#include "SqlHelpers.h"
#include "TableTestDb.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A SQLite trigger that makes a write fail with the reason given: evento says which
// ("BEFORE INSERT ON Venditat", with a WHEN clause where only some rows fail).
QString guasto(const char *evento, const char *ragione = "guasto")
{
    // The trigger has a fixed name, so a database can hold one of them at a time. Both texts are
    // pasted into the SQL, so a reason with a single quote would break the statement. RAISE(ABORT)
    // undoes just the statement that failed and leaves an open transaction open; undoing the
    // earlier steps of a close is therefore up to the code under test.
    return QStringLiteral("CREATE TRIGGER guasto %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
        .arg(QLatin1String(evento), QLatin1String(ragione));
}

// The SQL texts below write this table and customer as the literals 5 and 300, so a change to
// these constants has to be made there too.
const int kTavolo = 5;
const int kBadge = 77;
const int kCliente = 300;

// Googletest builds a new fixture for each test and each parameter set, so databases, counters and
// settings start afresh and numbers such as 111 can be expected exactly.
class SaleRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter stands at 10, so the first sale of till 1 takes 11 and gets the number 111.
        // The expected 111, 112 and 113 in the tests all rest on this row.
        db.insert(db.cuvo(), "TAB_NUMV",
            {{"CASSA", 1}, {"PROGRESSIVOVENDITA", 10}, {"NR_OPNONSTAMPATE", 0}});
        // The table starts free, with state L and no order number; a normal close has to bring it
        // back to exactly this.
        db.insert(
            db.cuvo(), "T_tavolo", {{"ID", kTavolo}, {"FL_STATO", "L"}, {"NR_OP_PROGRESSIVO", 0}});
        // Product type 7 is what makes articles 1 and 2 stock-managed. Article 3 is left out, and
        // the stock test adds it for itself.
        db.insert(db.cuvo(), "TAB_TIPR", {{"ID", 7}, {"GIACENZA", "S"}});
        db.exec(
            db.cuvo(), "UPDATE Tab_arti SET TIPOPRODOTTO = 7, NR_GIACENZA = 10 WHERE ID IN (1, 2)");
        // This is the rate the invoice case expects in the sale header; the other document cases
        // expect 0 there.
        db.exec(db.cuvo(), "UPDATE TAB_CASS SET IVA = 10 WHERE ID = 1");
        // The C marks the relation of affiliated customers. Customer 300 starts with P, so its
        // badge credit is charged until the badge test changes it to C.
        db.exec(db.cuvo(),
            "UPDATE Cliente SET RAPPCONVENZIONATO = 'C', CT_CLIENTE_HOTEL = 999 WHERE ID = 1");
        // The starting credit of 50 and balance of 100 points are the base of the sums checked
        // later, such as 50 - 12.5 = 37.5 and 100 + 14 - 5 = 109.
        db.insert(db.cuvo(), "Tab_cli",
            {{"ID", kCliente}, {"RAPPORTO", "P"}, {"LIQUIDITA", 50.0}, {"FT_STRISCIATAGG", "S"},
                {"RAPP_PUNTI_EURO", 0.1}, {"SALDOPUNTI", 100}});
        db.insert(db.cuvo(), "Badge", {{"BADGE", kBadge}, {"CLIENTE", kCliente}});
        // Tests change settings after this point and expect the chain to follow, so it has to work
        // on the fixture's own settings object.
        vendita = std::make_unique<SaleRegistrationChain>(db, settings, true);
    }

    // Kind 1 is an article, 2 a variant and 3 a message. A variant or message is added right after
    // the article it belongs to, with quantity 0, so the order of calls decides what it is
    // attached to.
    void add(const QString &code, int kind, double qty, double price)
    {
        addOrderElement(db.dm(), course, code, kind, qty, price);
    }

    // Two pizzas with a variant priced 2.00 for both and a message, one beer; saved as the
    // table's open order. Returns its number.
    int openOrder()
    {
        add("1", 1, 2, 6);
        add("10", 2, 0, 1.0);
        add("20", 3, 0, 0);
        add("2", 1, 1, 4);
        return saveOrder();
    }
    // The lines added so far saved as the table's open order. Returns its number.
    int saveOrder()
    {
        // The header starts without a number, and SalvaComanda puts the drawn one into it. The
        // lines also stay in the working order after the save, which is why a test can close
        // straight away without loading the order again.
        TFieldsVenditat header;
        InitFieldsVenditat(header, false);
        header.OPERATORE = 7;
        QString stato;
        vendita->store.SalvaComanda(header, kTavolo, stato, false, false);
        return header.PROGRESSIVO;
    }

    // A numero of 0 asks the close to draw a new number; any other value closes that order or
    // sale. The amounts are fixed and not added up from the lines: 20 in cash on 16 leaves 4 of
    // change. No customer is set, so an FA bill needs one from the caller.
    TFieldsVenditat bill(int numero, const QString &tipo)
    {
        TFieldsVenditat b;
        InitFieldsVenditat(b, false);
        b.PROGRESSIVO = numero;
        b.PROGRESSIVO_PRECHIUSURA = numero;
        b.TIPODOCUMENTO = tipo;
        b.OPERATORE = 7;
        b.IMPORTO = 16;
        b.IMPORTONETTO = 16;
        b.IMPCONTANTI = 20;
        b.RESTO = 4;
        b.DD_TIPO_CONTO = "NO";
        b.NUMEROTICKET2 = 3;
        b.TICKETIMPUNITARIO2 = 5.29;
        b.DITTATICKET2 = 12;
        return b;
    }

    QVariant one(Database &d, const QString &sql, const QVariantMap &p = {})
    {
        return SqlHelpers::primo(d, sql, p);
    }
    // The table name is pasted in because SQL cannot bind one. Rows are counted by sale number
    // alone, whatever their FRAZIONAMENTO or till.
    int count(Database &d, const QString &table, int numero)
    {
        return one(d, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PROGRESSIVO = :P").arg(table),
            {{"P", numero}})
            .toInt();
    }
    // Without a matching row the record is empty, and its fields then read as 0 or an empty
    // string. Tests that expect such values check isEmpty first, or a missing row could pass for a
    // correct one.
    QSqlRecord row(Database &d, const QString &sql, const QVariantMap &p = {})
    {
        QSqlQuery q = d.exec(sql, p);
        return q.next() ? q.record() : QSqlRecord();
    }
    // A NULL stock also reads as 0 here.
    int giacenza(int articolo)
    {
        return one(db.cuvo(), "SELECT NR_GIACENZA FROM Tab_arti WHERE ID = :A", {{"A", articolo}})
            .toInt();
    }
    // The state a failed close must leave untouched.
    QStringList snapshot(int numero)
    {
        // The tables are compared by their number of rows for this sale, and the counters, table
        // state, credit, points, stock and last swipe by value. Everything becomes text so that
        // one list comparison shows which entry differs.
        QStringList out;
        for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi",
                 "Venditat", "Venditad", "M_Varianti"})
            out << QStringLiteral("%1=%2").arg(t).arg(count(db.cuvo(), t, numero));
        // Tab_numr gains a row when a receipt number is drawn, so its total shows whether one was
        // used up. The invoice counter in Tab_numf is not part of the list; the invoice test
        // checks it separately.
        for (const char *sql : {"SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = 1",
                 "SELECT COUNT(*) FROM Tab_numr",
                 "SELECT FL_STATO || NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5",
                 "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300",
                 "SELECT SALDOPUNTI FROM Tab_cli WHERE ID = 300",
                 "SELECT NR_GIACENZA FROM Tab_arti WHERE ID = 1",
                 "SELECT DD_ULTIMASTRISCIATA FROM Badge"})
            out << one(db.cuvo(), QString::fromLatin1(sql)).toString();
        return out;
    }

    // Members are destroyed in reverse order, so the chain, declared after the database and
    // settings it was built with, goes before them.
    TableTestDb db;
    FixedRegistrationSettings settings;
    std::unique_ptr<SaleRegistrationChain> vendita;
    int course = 0;
};

// One document type with printing on or off, and what the saved header must then hold.
struct DocumentCase {
    const char *tipo;
    bool stampa;
    int numeroRicevuta; // 0: none
    int numeroFattura;
    double iva;
    bool inVenditat; // false: filed in the test-bill database
    // "N" for a fiscal receipt: printed once the printer confirms it.
    const char *documentoStampato;
};

class DocumentCases : public SaleRegistrationTest,
                      public ::testing::WithParamInterface<DocumentCase> { };

TEST_P(DocumentCases, ClosesTheTableOrderIntoOneSale)
{
    const DocumentCase c = GetParam();
    // With this setting on, a test bill (CP) is filed in its own database, which the CP case
    // relies on.
    settings.salvaSondeo = true;
    // The last invoice is 41, so the FA case must get 42, while the other types have to leave the
    // invoice number at 0.
    db.insert(db.cuvo(), "Tab_numf", {{"PROGRESSIVO", 41}});
    const int numero = openOrder();
    ASSERT_EQ(numero, 111); // till 1, counter 11
    QStringList stampati;
    // The callback stands in for the printer and notes its arguments, for example "111 RI 0 NO",
    // where 0 is preConto false. It has to be in place before the close, which calls it.
    vendita->reg.StampaDocumento
        = [&](int n, const QString &tipo, bool preConto, long double, const QString &conto) {
              stampati << QStringLiteral("%1 %2 %3 %4").arg(n).arg(tipo).arg(preConto).arg(conto);
          };

    TFieldsVenditat b = bill(numero, c.tipo);
    // An invoice is issued to its customer.
    if (QLatin1String(c.tipo) == QLatin1String("FA"))
        b.CLIENTEINTESTA = 300;
    // The second flag is off for a normal close; the park-and-print test turns it on. The 3.5 is
    // the subtotal and must come back in SUBTOTALE.
    vendita->reg.ChiusuraOperazioneNorm(c.stampa, false, 3.5, b, kTavolo, QString());

    // The close fills in the caller's header: it keeps the order's number, sets the hand-entered
    // flag and stamps the insertion time.
    EXPECT_EQ(b.PROGRESSIVO, numero);
    EXPECT_EQ(b.FL_DIGITATA_A_MANO, "S");
    EXPECT_TRUE(b.DATAINSERIMENTO.isValid());
    EXPECT_EQ(vendita->reg.NumeroVendita(), numero);
    EXPECT_EQ(stampati,
        c.stampa ? QStringList {QStringLiteral("%1 %2 0 NO").arg(numero).arg(c.tipo)}
                 : QStringList());
    // The open order is gone and the table is free.
    for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"})
        EXPECT_EQ(count(db.cuvo(), t, numero), 0) << t;
    const QSqlRecord tavolo
        = row(db.cuvo(), "SELECT FL_STATO, NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5");
    EXPECT_EQ(tavolo.value(QStringLiteral("FL_STATO")).toString(), "L");
    EXPECT_EQ(tavolo.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt(), 0);
    // Stock of both stock-managed articles, whatever the document.
    EXPECT_EQ(giacenza(1), 8);
    // The order took two of article 1 and one of article 2 from 10 each, which leaves 8 and 9.
    EXPECT_EQ(giacenza(2), 9);
    // Saving the order had already moved the counter to 11. The close reuses that number, so the
    // counter must not move again.
    EXPECT_EQ(
        one(db.cuvo(), "SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = 1").toInt(), 11);

    // The sale must be in exactly one of the two databases, so the other one is checked for
    // leftovers in all three sale tables.
    Database &sale = c.inVenditat ? db.cuvo() : db.prova();
    Database &other = c.inVenditat ? db.prova() : db.cuvo();
    for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
        EXPECT_EQ(count(other, t, numero), 0) << t;
    const QSqlRecord h = row(sale,
        "SELECT * FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1", {{"P", numero}});
    // Several checks below expect 0 or an empty string, which a missing row would also give, so
    // the test stops here if there is none.
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.value("NTAVOLO").toInt(), kTavolo);
    EXPECT_EQ(h.value("CASSA").toInt(), 1);
    EXPECT_EQ(h.value("OPERATORE").toInt(), 7);
    EXPECT_DOUBLE_EQ(h.value("IMPORTONETTO").toDouble(), 16);
    EXPECT_DOUBLE_EQ(h.value("IMPCONTANTI").toDouble(), 20);
    EXPECT_DOUBLE_EQ(h.value("RESTO").toDouble(), 4);
    EXPECT_DOUBLE_EQ(h.value("SUBTOTALE").toDouble(), 3.5);
    EXPECT_EQ(h.value("NUMEROTICKET2").toInt(), 3);
    EXPECT_DOUBLE_EQ(h.value("TICKETIMPUNITARIO2").toDouble(), 5.29);
    EXPECT_EQ(h.value("DITTATICKET2").toInt(), 12);
    EXPECT_EQ(h.value("TIPODOCUMENTO").toString(), c.tipo);
    EXPECT_EQ(h.value("TIPOCONTO").toString(), "NO");
    EXPECT_EQ(h.value("NUMERORICEVUTA").toInt(), c.numeroRicevuta);
    EXPECT_EQ(h.value("NUMEROFATTURA").toInt(), c.numeroFattura);
    EXPECT_DOUBLE_EQ(h.value("IVA").toDouble(), c.iva);
    // N means the sale is not closed for good, so it can still be recalled and closed again.
    EXPECT_EQ(h.value("FL_CHIUSURA").toString(), "N");
    EXPECT_EQ(h.value("DOCUMENTOSTAMPATO").toString(), c.documentoStampato);
    // The issue date is filled exactly when the document was to be printed.
    EXPECT_EQ(h.value("DATAEMISSIONEDOC").isNull(), !c.stampa);
    EXPECT_EQ(h.value("FL_DIGITATA_A_MANO").toString(), "S");
    EXPECT_EQ(h.value("STATORECORD").toString(), "M");
    EXPECT_TRUE(h.value("DATA_CHIUSURA").isNull());

    QSqlQuery d = sale.exec(
        "SELECT RIGA, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, DESCRIZIONE, FL_VARIANTIMESSAGGI, "
        "CT_CAMERIERE FROM Venditad WHERE PROGRESSIVO = :P ORDER BY RIGA",
        {{"P", numero}});
    QStringList righe;
    while (d.next())
        righe << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(d.value(QStringLiteral("RIGA")).toInt())
                     .arg(d.value(QStringLiteral("ARTICOLO")).toInt())
                     .arg(d.value(QStringLiteral("QTAORDINATA")).toDouble())
                     .arg(d.value(QStringLiteral("PREZZOUNITARIO")).toDouble())
                     .arg(d.value(QStringLiteral("DESCRIZIONE")).toString().trimmed())
                     .arg(d.value(QStringLiteral("FL_VARIANTIMESSAGGI")).toString())
                     .arg(d.value(QStringLiteral("CT_CAMERIERE")).toInt());
    // The close regroups the order first: drinks (grouping 1) before pizzas (grouping 2).
    EXPECT_EQ(righe.join(QLatin1Char('|')).toStdString(), "1 2 1 4 Birra  7|2 1 2 6 Pizza S 7");
    const QSqlRecord v
        = row(sale, "SELECT RIGA, ID_VARIANTE, PREZZO, FRAZIONAMENTO FROM M_Varianti");
    EXPECT_EQ(v.value(QStringLiteral("RIGA")).toInt(), 2);
    EXPECT_EQ(v.value(QStringLiteral("ID_VARIANTE")).toInt(), 10);
    EXPECT_DOUBLE_EQ(
        v.value(QStringLiteral("PREZZO")).toDouble(), 1.0); // per unit: 2.00 over two pizzas
    EXPECT_EQ(v.value(QStringLiteral("FRAZIONAMENTO")).toInt(), 1);
}

// A receipt takes number 1 whether it is printed or not, and an invoice takes 42. SC takes neither
// number, and CP goes to the test-bill database. The generated names, such as RIStampato, have to
// be unique within the suite, so a second case with the same type and printing flag would need
// another naming rule.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentCases,
    ::testing::Values(DocumentCase {"RI", true, 1, 0, 0, true, "S"},
        DocumentCase {"RI", false, 1, 0, 0, true, ""},
        DocumentCase {"FA", true, 0, 42, 10, true, "S"},
        DocumentCase {"SC", true, 0, 0, 0, true, "N"},
        DocumentCase {"CP", true, 0, 0, 0, false, "S"}),
    [](const auto &info) {
        return std::string(info.param.tipo) + (info.param.stampa ? "Stampato" : "NonStampato");
    });

TEST_F(SaleRegistrationTest, ANewSaleNumberSkipsNumbersInUseOnAnyTill)
{
    // Till 11 counter 1 wrote 111 already: till 1 counter 11 gives the same digits.
    db.insert(db.cuvo(), "Venditat", {{"PROGRESSIVO", 111}, {"FRAZIONAMENTO", 1}, {"CASSA", 11}});
    add("3", 1, 1, 1.5);
    // Number 0 and table 0 make this a counter sale, so the close itself has to draw the number.
    TFieldsVenditat b = bill(0, "RI");
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, 0, QString());
    EXPECT_EQ(b.PROGRESSIVO, 112);
    // The counter passed 11, whose number 111 was taken, and stops at 12, so the next sale starts
    // from 13.
    EXPECT_EQ(
        one(db.cuvo(), "SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = 1").toInt(), 12);
    // The other till's sale must still be there as it was, not overwritten by the new one.
    EXPECT_EQ(one(db.cuvo(), "SELECT CASSA FROM Venditat WHERE PROGRESSIVO = 111").toInt(), 11);
    EXPECT_EQ(vendita->reg.GetUltimoProgressivo(), 112);
    // Receipts count on from the last one.
    add("3", 1, 1, 1.5);
    TFieldsVenditat second = bill(0, "RI");
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, second, 0, QString());
    EXPECT_EQ(second.PROGRESSIVO, 113);
    QString tipo;
    // Sale 112 took receipt 1, so sale 113 holds receipt 2: sale numbers and receipt numbers run
    // separately.
    EXPECT_EQ(vendita->reg.GetNumeroDocumento(113, tipo), 2);
    EXPECT_EQ(tipo, "RI");
    // An unknown sale gives 0 and also empties tipo, which still holds RI from the call before.
    EXPECT_EQ(vendita->reg.GetNumeroDocumento(999, tipo), 0);
    EXPECT_EQ(tipo, "");
}

TEST_F(SaleRegistrationTest, WithOneNumberingASaleInvoiceComesAfterTheCustomerInvoices)
{
    // The back office's customer invoices reached 57 while the sale invoices stood at 41.
    db.insert(db.cuvo(), "Tab_numf", {{"PROGRESSIVO", 41}});
    db.insert(db.cuvo(), "T_numfatture", {{"ID", 57}, {"IDPROVVISORIO", 0}, {"ANNO", 2026}});
    // An open provisional run holding 58 to 60 keeps its numbers too.
    struct Case {
        const char *unica;
        int provvisorio;
        int expected;
    };
    // N ignores the customer invoices: 41 + 1 = 42. S goes on from the highest number in use: 57 +
    // 1 = 58, or 60 + 1 = 61 when a provisional run reaches 60.
    for (const Case &c : {Case {"N", 0, 42}, Case {"S", 0, 58}, Case {"S", 60, 61}}) {
        db.exec(db.cuvo(),
            QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = '%1'")
                .arg(QLatin1String(c.unica)));
        db.exec(db.cuvo(),
            QStringLiteral("UPDATE T_numfatture SET IDPROVVISORIO = %1").arg(c.provvisorio));
        // Each draw is stored in Tab_numf, so the counter goes back to 41 for the next case to
        // start from the same place.
        db.exec(db.cuvo(), "UPDATE Tab_numf SET PROGRESSIVO = 41");
        EXPECT_EQ(vendita->reg.GetNuovoNumeroDocumento(QStringLiteral("FA")), c.expected)
            << c.unica;
        EXPECT_EQ(one(db.cuvo(), "SELECT PROGRESSIVO FROM Tab_numf").toInt(), c.expected);
    }
    // Receipts have a numbering of their own.
    EXPECT_EQ(vendita->reg.GetNuovoNumeroDocumento(QStringLiteral("RI")), 1);
}

TEST_F(SaleRegistrationTest, ARecalledSaleIsClosedAgainInPlace)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    b.NUMEROBADGE = kBadge;
    b.CLIENTEBADGE = kCliente;
    b.IMPBADGE = 10;
    // The first close charges the badge with 10, taking the credit from 50 to 40.
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    EXPECT_DOUBLE_EQ(one(db.cuvo(), "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), 40);

    // The recall loads the sale into the working order, so the lines just closed are cleared
    // first; otherwise the count below could mix both sets.
    db.dm().SvuotaComanda();
    TFieldsVenditat recalled;
    InitFieldsVenditat(recalled, false);
    ASSERT_TRUE(vendita->reg.RichiamaOperazione(recalled, numero, course, false));
    EXPECT_EQ(recalled.PROGRESSIVO, numero);
    EXPECT_EQ(recalled.TIPODOCUMENTO, "RI");
    // The order's message is not among the recalled elements, because a closed sale keeps articles
    // and variants but no messages.
    EXPECT_EQ(one(db.temp(), "SELECT COUNT(*) FROM M_COMANDA_TOUCH").toInt(),
        3); // two articles, one variant
    // The badge payment is given back by the recall and charged again by the close.
    EXPECT_DOUBLE_EQ(one(db.cuvo(), "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), 50);

    // The recalled header carries its number, so the close replaces the old rows: there must be
    // two lines, not four. The credit goes from 50 to 40 once more.
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, recalled, kTavolo, QString());
    EXPECT_EQ(recalled.PROGRESSIVO, numero);
    EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
    EXPECT_EQ(count(db.cuvo(), "Venditad", numero), 2);
    EXPECT_EQ(count(db.cuvo(), "M_Varianti", numero), 1);
    // No second receipt number for the same sale.
    EXPECT_EQ(one(db.cuvo(), "SELECT MAX(PROGRESSIVO) FROM Tab_numr").toInt(), 1);
    EXPECT_EQ(one(db.cuvo(), "SELECT NUMERORICEVUTA FROM Venditat").toInt(), 1);
    EXPECT_DOUBLE_EQ(one(db.cuvo(), "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), 40);

    TFieldsVenditat missing;
    // A sale that does not exist is answered with false and a message to the operator, not with an
    // exception.
    EXPECT_FALSE(vendita->reg.RichiamaOperazione(missing, 4242, course, true));
    EXPECT_EQ(db.ui.messages.last(), "1:ATTENZIONE!!!\n\rComanda nr. 4242 inesistente");
}

// With the order's opening time standing for the operation, the sale takes the open
// order's insertion time, and its document the same time, 00.00.01 for a bare date.
TEST_F(SaleRegistrationTest, TheOpenOrdersTimeStandsForTheOperationWhenAsked)
{
    settings.dataOperazioneComePrenotazione = true;
    const struct {
        QTime apertura;
        QTime emissione;
    } cases[] = {{QTime(0, 0), QTime(0, 0, 1)}, {QTime(20, 15), QTime(20, 15)}};
    for (const auto &c : cases) {
        // Each pass needs its own open order, because the close of the pass before has deleted the
        // last one.
        const int numero = openOrder();
        const QDate giorno(2026, 3, 5);
        // Setting the time after the save gives the open order a known value, clearly different
        // from the moment the test runs.
        db.exec(db.cuvo(), "UPDATE TempVenditat SET DATAINSERIMENTO = :D WHERE PROGRESSIVO = :P",
            {{"D", QDateTime(giorno, c.apertura)}, {"P", numero}});
        TFieldsVenditat b = bill(numero, "RI");
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
        const QSqlRecord r = row(db.cuvo(),
            "SELECT DATAINSERIMENTO, DATAEMISSIONEDOC FROM Venditat WHERE PROGRESSIVO = :P",
            {{"P", numero}});
        // The sale keeps midnight as it is; the extra second goes to the document's issue time
        // alone.
        EXPECT_EQ(r.value("DATAINSERIMENTO").toDateTime(), QDateTime(giorno, c.apertura))
            << c.apertura.toString().toStdString();
        EXPECT_EQ(r.value("DATAEMISSIONEDOC").toDateTime(), QDateTime(giorno, c.emissione))
            << c.apertura.toString().toStdString();
        // The working order is emptied so that the next pass does not save these lines again with
        // its own.
        db.dm().SvuotaComanda();
    }
}

TEST_F(SaleRegistrationTest, BadgeCreditLastSwipeAndPointsAfterTheClose)
{
    settings.gestionePunti = true;
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    b.NUMEROBADGE = kBadge;
    b.CLIENTEBADGE = kCliente;
    b.IMPBADGE = 12.5;
    b.PUNTI_GUADAGNATI = 14;
    // Spent points are given as a negative number and simply added: 100 + 14 - 5 = 109.
    b.PUNTI_SPESI = -5;
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), 37.5);
    EXPECT_EQ(one(db.cuvo(), "SELECT SALDOPUNTI FROM Tab_cli WHERE ID = 300").toInt(), 109);
    // The balance from before this sale stays available after the stored one has moved on to 109.
    EXPECT_EQ(vendita->reg.SaldoPuntiPrecedente(), 100);
    // The last swipe takes the day of the insertion time that the close wrote into the header.
    EXPECT_EQ(
        one(db.cuvo(), "SELECT DD_ULTIMASTRISCIATA FROM Badge").toDate(), b.DATAINSERIMENTO.date());
    EXPECT_EQ(giacenza(1), 8);

    // An affiliated customer's credit is not charged; its sale gets the closing date.
    db.exec(db.cuvo(), "UPDATE Tab_cli SET RAPPORTO = 'C'");
    add("3", 1, 1, 1.5);
    TFieldsVenditat c = bill(0, "RI");
    c.NUMEROBADGE = kBadge;
    c.CLIENTEBADGE = kCliente;
    c.IMPBADGE = 5;
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, c, 0, QString());
    EXPECT_DOUBLE_EQ(
        one(db.cuvo(), "SELECT LIQUIDITA FROM Tab_cli WHERE ID = 300").toDouble(), 37.5);
    EXPECT_FALSE(one(db.cuvo(), "SELECT DATA_CHIUSURA FROM Venditat WHERE PROGRESSIVO = :P",
        {{"P", c.PROGRESSIVO}})
                     .isNull());
}

TEST_F(SaleRegistrationTest, ParkAndPrintKeepsTheOpenOrderAndTheStock)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    // The second flag parks the order: the sale is written and printed, but the open order, its
    // message and the stock of 10 remain, and the table goes to state C instead of being freed.
    vendita->reg.ChiusuraOperazioneNorm(true, true, 0, b, kTavolo, QString());
    EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
    EXPECT_EQ(count(db.cuvo(), "TempVenditat", numero), 1);
    EXPECT_EQ(count(db.cuvo(), "W_Messaggi", numero), 1); // the open order's message stays
    EXPECT_EQ(one(db.cuvo(), "SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString(), "C");
    EXPECT_EQ(giacenza(1), 10);
}

// The stock the lines take off, taken off together, leaves what one line after another
// leaves: never below 0, and a line that gives stock back counted after those before it.
TEST_F(SaleRegistrationTest, TheLinesStockIsTakenOffAsLineAfterLine)
{
    db.exec(db.cuvo(), "UPDATE Tab_arti SET NR_GIACENZA = 1 WHERE ID = 1");
    db.exec(db.cuvo(), "UPDATE Tab_arti SET NR_GIACENZA = NULL WHERE ID = 2");
    // Article 3 is not stock-managed in the shared setup, so this test gives it the product type
    // and a stock.
    db.exec(db.cuvo(), "UPDATE Tab_arti SET TIPOPRODOTTO = 7, NR_GIACENZA = 10 WHERE ID = 3");
    // Pizza: 3 with a variant, then 1 given back with a message: 0 after the first line,
    // 1 after the second. Beer from no stock. Water: 2 and 3 off 10.
    add("1", 1, 3, 6);
    add("10", 2, 0, 1.0);
    add("1", 1, -1, 6);
    add("20", 3, 0, 0);
    add("2", 1, 2, 4);
    add("3", 1, 2, 1.5);
    add("11", 2, 0, 0);
    add("3", 1, 3, 1.5);
    const int numero = saveOrder();
    TFieldsVenditat b = bill(numero, "RI");
    vendita->reg.ChiusuraOperazioneNorm(false, false, 0, b, kTavolo, QString());
    // The five article lines must be stored separately, the two pizza lines and the two water
    // lines included; variants and messages are not lines of their own.
    ASSERT_EQ(count(db.cuvo(), "Venditad", numero), 5);
    // Line by line, 1 - 3 stops at 0 and the pizza given back makes 1. Subtracting the total of 2
    // in one go would give -1, cut to 0, and lose the returned piece.
    EXPECT_EQ(giacenza(1), 1);
    EXPECT_EQ(giacenza(2), 0);
    EXPECT_EQ(giacenza(3), 5);
}

TEST_F(SaleRegistrationTest, ATestBillPaidWithTicketsBecomesAnUnprintedReceipt)
{
    settings.salvaSondeo = true;
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "CP");
    // Ticket money is what turns this test bill into a receipt. Although test bills are set to be
    // saved, nothing may reach their database.
    b.IMPTICKET = 10;
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    const QSqlRecord h
        = row(db.cuvo(), "SELECT TIPODOCUMENTO, NR_OPNONSTAMPATE, NUMERORICEVUTA FROM Venditat");
    EXPECT_EQ(h.value(QStringLiteral("TIPODOCUMENTO")).toString(), "RI");
    EXPECT_EQ(h.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt(), 1);
    EXPECT_EQ(b.NR_OPNONSTAMPATE, 1);
    EXPECT_EQ(count(db.prova(), "Venditat", numero), 0);

    // Printed later: it gets its receipt number then.
    TFieldsVenditat again = b;
    // The copied header still carries the sale number and the not-printed mark of 1, so this close
    // finds the same sale and has to bring the mark back to 0.
    again.TIPODOCUMENTO = "RI";
    add("1", 1, 1, 6);
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, again, kTavolo, QString());
    const QSqlRecord p = row(db.cuvo(), "SELECT NR_OPNONSTAMPATE, NUMERORICEVUTA FROM Venditat");
    EXPECT_EQ(p.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt(), 0);
    EXPECT_EQ(p.value(QStringLiteral("NUMERORICEVUTA")).toInt(), 1);
    EXPECT_EQ(again.NR_OPNONSTAMPATE, 0);
}

// A test bill closed with its copy kept, recalled and closed again as a receipt: the
// copy goes. The sale is registered whatever happens to the copy; one that cannot be
// removed stays whole and the operator is told, since it would still be recalled and
// reported.
TEST_F(SaleRegistrationTest, ARealDocumentRemovesTheTestBillCopyOrSaysItCouldNot)
{
    settings.salvaSondeo = true;
    for (const bool bloccata : {false, true}) {
        SCOPED_TRACE(bloccata ? "the copy cannot be deleted" : "the copy can be deleted");
        const int numero = openOrder();
        TFieldsVenditat b = bill(numero, "CP");
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
        ASSERT_EQ(count(db.prova(), "Venditat", numero), 1);
        ASSERT_EQ(count(db.prova(), "Venditad", numero), 2);
        // The trigger is set in the second pass alone, as it would stay in the database and block
        // the deletion that the first pass expects.
        if (bloccata)
            db.exec(db.prova(), guasto("BEFORE DELETE ON Venditad"));

        db.dm().SvuotaComanda();
        TFieldsVenditat recalled;
        InitFieldsVenditat(recalled, false);
        ASSERT_TRUE(vendita->reg.RichiamaOperazione(recalled, numero, course, true));
        // Changing the type from CP to RI makes the recalled test bill a real sale, and that is
        // what calls for removing the copy.
        recalled.TIPODOCUMENTO = "RI";
        // Messages from earlier steps are dropped so that the joined text holds just what this
        // last close says.
        db.ui.messages.clear();
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, recalled, kTavolo, QString());
        EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
        const QString message = db.ui.messages.join('|');
        if (!bloccata) {
            for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
                EXPECT_EQ(count(db.prova(), t, numero), 0) << t;
            EXPECT_FALSE(message.contains("conto prova")) << message.toStdString();
            continue;
        }
        // The trigger blocks the lines but not the header, so a header still present shows that
        // the copy is deleted as a whole or not at all.
        EXPECT_EQ(count(db.prova(), "Venditat", numero), 1);
        EXPECT_EQ(count(db.prova(), "Venditad", numero), 2);
        EXPECT_TRUE(message.contains(
            QStringLiteral("copia del conto prova nr. %1 non eliminata").arg(numero)))
            << message.toStdString();
        EXPECT_TRUE(message.contains("guasto")) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("La vendita nr. %1 è registrata.").arg(numero)))
            << message.toStdString();
    }
}

TEST_F(SaleRegistrationTest, AClosedForGoodSaleIsRefused)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    b.FL_CHIUSURA = "S";
    const QStringList before = snapshot(numero);
    // This refusal comes as a message and a normal return, unlike the invoice without a customer,
    // which throws RefusedError.
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    EXPECT_EQ(db.ui.messages.last(),
        QStringLiteral(
            "1:ATTENZIONE!!!\n\rComanda nr. %1 chiusa definitivamente\n\rModifiche non registrate")
            .arg(numero));
    EXPECT_EQ(snapshot(numero), before);
}

// An invoice is issued to its customer: without one the close is refused before any
// number is drawn, printing or not; with a heading, badge or voucher customer it goes.
TEST_F(SaleRegistrationTest, AnInvoiceWithoutItsCustomerIsRefusedWithNoNumber)
{
    db.insert(db.cuvo(), "Tab_numf", {{"PROGRESSIVO", 41}});
    const int numero = openOrder();
    const QStringList before = snapshot(numero);
    QStringList stampati;
    vendita->reg.StampaDocumento = [&](int n, const QString &, bool, long double, const QString &) {
        stampati << QString::number(n);
    };
    for (const bool stampa : {true, false}) {
        TFieldsVenditat b = bill(numero, "FA");
        EXPECT_THROW(vendita->reg.ChiusuraOperazioneNorm(stampa, false, 0, b, kTavolo, QString()),
            RefusedError);
        EXPECT_EQ(snapshot(numero), before) << stampa;
        // The snapshot does not cover the invoice counter, so it is read here: a refused invoice
        // must not leave a gap in the numbering.
        EXPECT_EQ(one(db.cuvo(), "SELECT PROGRESSIVO FROM Tab_numf").toInt(), 41) << stampa;
    }
    EXPECT_TRUE(stampati.isEmpty());

    TFieldsVenditat b = bill(numero, "FA");
    // The badge customer alone is enough. The invoice then gets 42, directly after 41, which
    // confirms that the two refusals used no number.
    b.CLIENTEBADGE = 300;
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    EXPECT_EQ(
        one(db.cuvo(), "SELECT NUMEROFATTURA FROM Venditat WHERE PROGRESSIVO = :P", {{"P", numero}})
            .toInt(),
        42);
    EXPECT_EQ(stampati, QStringList {QString::number(numero)});
}

// The voucher row: what badge and meal tickets pay beyond the net amount.
TEST_F(SaleRegistrationTest, VoucherRowCarriesWhatBadgeAndTicketsPayBeyondTheNet)
{
    // The 2 in IVA is a reference to a rate, not a percentage: the voucher rows below carry 22.
    db.insert(db.cuvo(), "Tab_arti", {{"ID", 40}, {"DESCRIZIONE", "Buono pasto"}, {"IVA", 2}});
    const int numero = openOrder();
    // Each voucher row becomes nine values joined by spaces, and the loop bound must match the
    // number of selected columns. In "5 5 Buono pasto 1 9.87 1 N N 22" the row is number 5, after
    // the order's four elements, and is its own parent.
    const auto vouchers = [&] {
        QStringList out;
        QSqlQuery q = db.temp().exec(
            "SELECT NR_PROGRESSIVO, NR_PROGR_PADRE, DD_DESCRIZIONE_ELEMENTO, QTA_ORDINATA, "
            "IM_PREZZO_UNITARIO, FT_CATEGORIA, FL_FIGLIO, FL_RECORDESPORTATO, PC_IVA "
            "FROM M_COMANDA_TOUCH WHERE ID_ELEMENTO = '40' ORDER BY NR_PROGRESSIVO");
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 9; ++i)
                f << q.value(i).toString().trimmed();
            out << f.join(QLatin1Char(' '));
        }
        return out;
    };
    // The product is worked out in double and only then widened, so its rounding noise survives.
    // Writing 15.87L here would take away what the covered-up-to-noise case tests.
    const long double ticket
        = 3 * 5.29; // three tickets of 5.29, in doubles as the bill has them: 15.87 + noise
    // The cases build on one another, since each starts with the voucher row the one before left.
    // Examples: 10 + 15.87 - 16 = 9.87, then 10 + 6 - 16 = 0 removes that row, and 20 - 16 = 4
    // adds one numbered 6, as 5 is not reused.
    const struct {
        int articolo;
        long double badge, ticket, netto, importo;
        QStringList rows; // the order's voucher rows afterwards
    } cases[] = {
        {0, 20, 0, 16, 0, {}}, // no voucher article: nothing
        {40, 10, ticket, 16, 9.87L, {"5 5 Buono pasto 1 9.87 1 N N 22"}},
        {40, 10, 6, 16, 0, {}}, // exactly covered: the row above goes
        {40, 20, 0, -16, 4, {"6 6 Buono pasto 1 4 1 N N 22"}}, // a negative net counts as its size
        {40, 0, ticket, 15.87L, 0, {}}, // covered up to binary noise
        {40, 0, 0, 16, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(double(c.importo));
        settings.articoloBuono = c.articolo;
        // Starting from -1 shows that SetRigaBuono really writes the 0 when nothing is left over.
        long double importo = -1;
        vendita->reg.SetRigaBuono(importo, c.badge, c.ticket, c.netto);
        EXPECT_DOUBLE_EQ(double(importo), double(c.importo));
        EXPECT_EQ(vouchers().join(QLatin1Char('|')).toStdString(),
            c.rows.join(QLatin1Char('|')).toStdString());
    }

    // The voucher row is one more line of the closed sale; EliminaRigaBuono takes it out.
    long double importo = 0;
    // The voucher article is still 40 from the last case above; with 0 no row would be added.
    vendita->reg.SetRigaBuono(importo, 10, ticket, 16);
    ASSERT_EQ(vouchers().size(), 1);
    vendita->reg.EliminaRigaBuono();
    EXPECT_TRUE(vouchers().isEmpty());
    vendita->reg.SetRigaBuono(importo, 10, ticket, 16);
    TFieldsVenditat b = bill(numero, "RI");
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    const QSqlRecord r = row(db.cuvo(),
        "SELECT QTAORDINATA, PREZZOUNITARIO, IVA, DESCRIZIONE FROM Venditad WHERE "
        "PROGRESSIVO = :P AND ARTICOLO = 40",
        {{"P", numero}});
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("QTAORDINATA")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("PREZZOUNITARIO")).toDouble(), 9.87);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("IVA")).toDouble(), 22);
    EXPECT_EQ(r.value(QStringLiteral("DESCRIZIONE")).toString().trimmed(), "Buono pasto");
}

// Once the sale is committed a document that fails, or a missing document output, is
// told to the operator: the close still counts as done and its last steps run.
TEST_F(SaleRegistrationTest, ADocumentThatFailsLeavesTheSaleRegistered)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    // The close calls this callback after the commit, so its exception can no longer undo the
    // sale.
    vendita->reg.StampaDocumento = [](int, const QString &, bool, long double, const QString &) {
        throw OperationError(QStringLiteral("stampante spenta"));
    };
    EXPECT_NO_THROW(vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString()));
    EXPECT_EQ(db.ui.messages.last(),
        QStringLiteral(
            "1:Errore nella stampa del documento della vendita nr. %1\n\rstampante spenta\n\r"
            "La vendita è registrata.")
            .arg(numero));
    EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
    // The messages are cleared even though printing failed, which shows that the steps after the
    // print still ran.
    EXPECT_EQ(count(db.cuvo(), "W_Messaggi", numero), 0);
    EXPECT_EQ(vendita->reg.NumeroVendita(), numero);

    // An empty callback means that no document output is set up, which has its own message instead
    // of an error text.
    vendita->reg.StampaDocumento = nullptr;
    add("2", 1, 1, 4);
    TFieldsVenditat banco = bill(0, "RI");
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, banco, 0, QString());
    EXPECT_GT(banco.PROGRESSIVO, numero);
    EXPECT_EQ(db.ui.messages.last(),
        QStringLiteral(
            "0:ATTENZIONE!!! Nessuna stampa dei documenti configurata.\n\rLa vendita nr. %1 è "
            "registrata ma il documento non è stato stampato.")
            .arg(banco.PROGRESSIVO));
    EXPECT_EQ(count(db.cuvo(), "Venditat", banco.PROGRESSIVO), 1);
}

// The sale's messages that cannot be cleared after the close are told to the operator;
// the sale stays registered.
TEST_F(SaleRegistrationTest, MessagesLeftAfterTheCloseAreToldToTheOperator)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    // The close clears the sale's own messages in a late step, after the commit. This row, with
    // FRAZIONAMENTO 1, gives that step something to delete.
    db.insert(db.cuvo(), "W_Messaggi",
        {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ID_MESSAGGIO", 20}});
    // The WHEN clause limits the failure to that late step. Without it the trigger would also hit
    // the open order's message, which is deleted inside the close, and the whole sale would be
    // undone.
    db.exec(db.cuvo(),
        guasto("BEFORE DELETE ON W_Messaggi WHEN OLD.FRAZIONAMENTO = 1", "disco guasto"));
    EXPECT_NO_THROW(vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString()));
    ASSERT_FALSE(db.ui.messages.isEmpty());
    const QString told = db.ui.messages.last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("1:TDmRegistraVendita.ChiusuraOperazioneNorm: "
                                               "Messaggi della vendita nr. %1 non eliminati")
                                    .arg(numero)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("disco guasto"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("La vendita nr. %1 è registrata.").arg(numero)));
    EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
}

// Deleting a sale takes its header, lines and variants together, or none of them.
TEST_F(SaleRegistrationTest, ASaleThatCannotBeDeletedWhollyKeepsEveryRow)
{
    const int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
    // The number of lines is noted before the attempt, so the check afterwards compares with what
    // was really there.
    const int righe = count(db.cuvo(), "Venditad", numero);
    ASSERT_GT(righe, 0);
    // Blocking the variants alone shows that a failure in one of the three tables also keeps the
    // rows of the other two.
    db.exec(db.cuvo(), guasto("BEFORE DELETE ON M_Varianti", "disco guasto"));
    try {
        vendita->reg.EliminaVendita(numero);
        ADD_FAILURE() << "a half-deleted sale passed for deleted";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("disco guasto")));
    }
    EXPECT_EQ(count(db.cuvo(), "Venditat", numero), 1);
    EXPECT_EQ(count(db.cuvo(), "Venditad", numero), righe);
}

TEST_F(SaleRegistrationTest, AHeaderThatCannotBeSavedKeepsTheDatabasesReason)
{
    TFieldsVenditat b = bill(openOrder(), "RI");
    db.exec(db.cuvo(), guasto("BEFORE INSERT ON Venditat", "disco guasto"));
    try {
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
        ADD_FAILURE() << "the close did not fail";
    } catch (const DbError &e) {
        const QString text = e.message();
        // The text must open with the failing step and still contain the database's own reason; a
        // wrapper that dropped the reason would pass the first check but not the second.
        EXPECT_TRUE(text.startsWith(QStringLiteral(
            "TDmRegistraVendita.SalvaTestataVendita: Errore nella memorizzazione della testata di "
            "vendita\n\r")))
            << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("disco guasto"))) << e.what();
    }
}

// The sale a failed close works on.
enum class Closed {
    Counter, // a counter sale of its own
    TableOrder, // the table's open order
    Recalled, // the table's sale, closed and recalled before
};

struct FailureCase {
    const char *name;
    const char *evento; // the write that fails (guasto)
    Closed closed;
    // A part of the error text that the exception has to contain.
    const char *message;
};

class FailureCases : public SaleRegistrationTest,
                     public ::testing::WithParamInterface<FailureCase> { };

TEST_P(FailureCases, AFailedCloseLeavesEverythingAsItWas)
{
    const FailureCase c = GetParam();
    int numero = openOrder();
    TFieldsVenditat b = bill(numero, "RI");
    b.NUMEROBADGE = kBadge;
    b.CLIENTEBADGE = kCliente;
    b.IMPBADGE = 10;
    // The sale is closed and recalled before the trigger exists, since both steps write to tables
    // that some cases block. The recall also gives back the 10 of badge credit, so the snapshot
    // holds 50.
    if (c.closed == Closed::Recalled) {
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
        db.dm().SvuotaComanda();
        InitFieldsVenditat(b, false);
        ASSERT_TRUE(vendita->reg.RichiamaOperazione(b, numero, course, false));
    } else if (c.closed == Closed::Counter) {
        // A counter sale of its own: the new number must not be used up either.
        b.PROGRESSIVO = 0;
        // The open order already took 111, so the failing counter sale would get 112. Watching 112
        // shows that no rows of it remain.
        numero = 112;
    }
    const QStringList before = snapshot(numero);
    // The table's order is watched as well, because the failed counter sale must not touch it
    // either.
    const QStringList beforeOpen = snapshot(111);
    // Everything the case needs is in place by now; from here on the chosen write fails.
    db.exec(db.cuvo(), guasto(c.evento));
    int stampe = 0;
    // Set after the preparing close, so that a print of that one is not counted.
    vendita->reg.StampaDocumento
        = [&](int, const QString &, bool, long double, const QString &) { ++stampe; };
    try {
        vendita->reg.ChiusuraOperazioneNorm(true, false, 0, b, kTavolo, QString());
        ADD_FAILURE() << "the close did not fail";
    } catch (const std::exception &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QLatin1String(c.message)), -1) << e.what();
    }
    EXPECT_EQ(snapshot(numero), before);
    EXPECT_EQ(snapshot(111), beforeOpen);
    // The caller's header goes back too: a counter sale has 0 again, so a second attempt draws a
    // number afresh and does not carry one that was never saved.
    EXPECT_EQ(b.PROGRESSIVO, c.closed == Closed::Counter ? 0 : numero);
    // Printing comes after the commit, so a close that fails before it must not have printed
    // anything.
    EXPECT_EQ(stampe, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailureCases,
    ::testing::Values(FailureCase {"NewHeader", "BEFORE INSERT ON Venditat", Closed::Counter,
                          "Errore nella memorizzazione della testata di vendita"},
        FailureCase {"RecalledHeader", "BEFORE UPDATE ON Venditat", Closed::Recalled,
            "Errore nella memorizzazione della testata di vendita"},
        FailureCase {
            "Lines", "BEFORE INSERT ON Venditad WHEN NEW.RIGA = 2", Closed::Counter, "guasto"},
        FailureCase {"Variants", "BEFORE INSERT ON M_Varianti", Closed::Recalled, "guasto"},
        FailureCase {"Badge", "BEFORE UPDATE ON Tab_cli", Closed::Recalled, "guasto"},
        // The open order is deleted inside the close: a failure there, or after it, keeps it.
        FailureCase {
            "OpenOrderDeletion", "BEFORE DELETE ON W_Varianti", Closed::TableOrder, "guasto"},
        FailureCase {
            "BadgeAfterOpenOrder", "BEFORE UPDATE ON Tab_cli", Closed::TableOrder, "guasto"},
        // A table that cannot be set free keeps its order, not a closed sale on an
        // occupied table without one.
        FailureCase {"TableFreed", "BEFORE UPDATE ON T_tavolo", Closed::TableOrder, "guasto"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

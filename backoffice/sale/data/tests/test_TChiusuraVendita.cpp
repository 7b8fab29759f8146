#include "Database.h"
#include "DbError.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "IniFile.h"
#include "SaleDocumentPrinter.h"
#include "SystemClock.h"
#include "TChiusuraVendita.h"
#include "TDmConteggio.h"
#include "TDmModificaTavolo.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"
#include "TVenditaComanda.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class ChiusuraTest : public VenditaTest {
protected:
    // The back-office INI of dir: the documents printer on COM1, no single VAT rate.
    static void iniStampante(const QTemporaryDir &dir)
    {
        QFile f(dir.filePath("Cuvodesk.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=COM1\r\n"
                "NumeroRigheTesto=40\r\n[Vendita]\r\nAliquotaUnica=0\r\n");
    }
    // The documents printer on a fake port, read from the back-office INI of a temporary
    // folder; the timer never fires on its own, the test sends the lines.
    struct Stampante {
        QTemporaryDir dir;
        FakePort port;
        QTimer timer;
    };
    void caricaStampante(Stampante &s)
    {
        ASSERT_NO_FATAL_FAILURE(iniStampante(s.dir));
        s.timer.setInterval(3600 * 1000);
        IniFile ini(s.dir.filePath("Cuvodesk.ini"));
        documenti->LoadDocPrinterSettings(ini, &s.port);
    }
    // Sends the queued document's lines; what reached the port, which starts empty again.
    QByteArray stampato(FakePort &port)
    {
        SaleDocumentPrinter &printer = documenti->printer();
        for (int i = 0; printer.busy() && i < 10000; ++i)
            printer.SendNextDocumentLine();
        const QByteArray out = port.all();
        port.writes.clear();
        return out;
    }
    void SetUpVenue() override
    {
        numeri = std::make_unique<TDmModificaTavolo>(&db());
        documenti = std::make_unique<desk::DeskSaleDocuments>(db());
    }
    void TearDown() override
    {
        chiusura.reset();
        comandaPtr.reset();
        documenti.reset();
        numeri.reset();
        VenditaTest::TearDown();
    }
    TChiusuraVendita &chiudi(desk::TDmSondeo *sondeo = nullptr)
    {
        chiusura = std::make_unique<TChiusuraVendita>(dm(), *numeri, sondeo, documenti.get());
        return *chiusura;
    }
    // A counter sale of 2 x 7.00, 2.50 and 5.00 with a variant (+2.00) on the first line
    // and a message: 25.50.
    TVenditaComanda &vendita()
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        comandaPtr = std::make_unique<TVenditaComanda>(dm(), s, &prompter);
        TVenditaComanda &c = *comandaPtr;
        EXPECT_TRUE(c.NuovaOperazione());
        for (auto [articolo, qta] : {std::pair {50, 2.0}, {70, 1.0}, {60, 1.0}}) {
            c.NuovaRiga();
            c.TB_VENDITAD().setValue("ARTICOLO", articolo);
            c.TB_VENDITAD().setValue("QTAORDINATA", qta);
            c.PostRiga();
        }
        c.TB_VENDITAD().first();
        c.NuovaVariante(1);
        c.PostVariante();
        c.NuovoMessaggio(3);
        c.PostMessaggio();
        return c;
    }
    void paga(TVenditaComanda &c, const char *campo, double importo)
    {
        c.TB_VENDITAT().edit();
        c.TB_VENDITAT().setValue(campo, importo);
        c.CampoTotaleCambiato(campo);
        c.TB_VENDITAT().post();
    }
    int conta(const char *tabella, int p, Database *in = nullptr)
    {
        Database &d = in ? *in : db();
        QSqlQuery q = d.exec(
            QStringLiteral("SELECT COUNT(*) AS V FROM %1 WHERE PROGRESSIVO = :P").arg(tabella),
            {{"P", p}});
        return q.next() ? q.value("V").toInt() : -1;
    }
    QVariant chiusa(int p, const char *campo, int fraz = 1)
    {
        return scalar(QStringLiteral("SELECT %1 AS V FROM Venditat WHERE PROGRESSIVO = :P AND "
                                     "FRAZIONAMENTO = :F")
                          .arg(campo),
            {{"P", p}, {"F", fraz}});
    }
    int contatore(const char *tabella)
    {
        return scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM %1").arg(tabella)).toInt();
    }

    std::unique_ptr<TDmModificaTavolo> numeri;
    std::unique_ptr<desk::DeskSaleDocuments> documenti;
    std::unique_ptr<TVenditaComanda> comandaPtr;
    std::unique_ptr<TChiusuraVendita> chiusura;
};

// Cash with change, a card over the net amount, and the invoice's rate of the till: the
// closed sale holds the payments, the lines with their variant, the document's next number,
// and the open order with its message is gone.
TEST_P(ChiusuraTest, CashWithChangeAndCardCloseIntoTheClosedSaleWithTheNextNumber)
{
    struct Caso {
        const char *campo;
        double importo, contanti, resto;
        TChiusuraVendita::Documento doc;
        const char *tipo, *numero, *contatore;
    } casi[] = {
        {"IMPCONTANTI", 30.0, 30.0, 4.5, TChiusuraVendita::Ricevuta, "RI", "NUMERORICEVUTA",
            "Tab_numr"},
        {"IMPCARTACREDITO", 30.0, 0.0, 4.5, TChiusuraVendita::Fattura, "FA", "NUMEROFATTURA",
            "Tab_numf"},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.campo);
        TVenditaComanda &c = vendita();
        const int p = c.progressivo();
        paga(c, k.campo, k.importo);
        EXPECT_DOUBLE_EQ(c.TB_VENDITAT().value("IMPCONTANTI").toDouble(), k.contanti);
        EXPECT_DOUBLE_EQ(c.TB_VENDITAT().value("RESTO").toDouble(), k.resto);
        const int prima = contatore(k.contatore);

        TChiusuraVendita &z = chiudi();
        z.ConfermaDocumento(c.TB_VENDITAT(), k.doc, "NO");
        const TChiusuraVendita::Risultato r = z.ChiudiConto(p, TChiusuraVendita::StampaEChiudi);
        EXPECT_TRUE(r.registrata);
        EXPECT_EQ(r.parti, 1);
        EXPECT_EQ(r.numero, prima + 1);
        EXPECT_EQ(contatore(k.contatore), prima + 1);

        EXPECT_EQ(chiusa(p, "TIPODOCUMENTO").toString(), k.tipo);
        EXPECT_EQ(chiusa(p, k.numero).toInt(), prima + 1);
        EXPECT_EQ(chiusa(p, "DOCUMENTOSTAMPATO").toString(), "S");
        EXPECT_EQ(chiusa(p, "DATAEMISSIONEDOC").toDateTime().date(), SystemClock::today());
        EXPECT_DOUBLE_EQ(chiusa(p, "IMPORTONETTO").toDouble(), 25.5);
        EXPECT_DOUBLE_EQ(chiusa(p, k.campo).toDouble(), k.importo);
        EXPECT_DOUBLE_EQ(chiusa(p, "RESTO").toDouble(), k.resto);
        EXPECT_EQ(conta("Venditad", p), 3);
        EXPECT_EQ(
            scalar("SELECT FRAZIONAMENTO AS V FROM M_Varianti WHERE PROGRESSIVO = :P", {{"P", p}})
                .toInt(),
            1);
        for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"})
            EXPECT_EQ(conta(t, p), 0) << t;
    }
    // The invoice took the till's rate.
    const double iva = scalar("SELECT IVA AS V FROM TAB_CASS WHERE ID = 1").toDouble();
    EXPECT_DOUBLE_EQ(scalar("SELECT IVA AS V FROM Venditat WHERE TIPODOCUMENTO = 'FA' AND "
                            "PROGRESSIVO = :P",
                         {{"P", comandaPtr->progressivo()}})
                         .toDouble(),
        iva);
}

TEST_P(ChiusuraTest, NegativeChangeStopsTheConfirmationAndOtherOutcomesKeepTheOrder)
{
    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    paga(c, "IMPCONTANTI", 20.0);
    TChiusuraVendita &z = chiudi();
    try {
        z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::Ricevuta, "NO");
        ADD_FAILURE() << "a negative change was accepted";
    } catch (const ERestoNegativo &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "ATTENZIONE!!!\n\rImporto a debito!");
    }
    EXPECT_TRUE(c.TB_VENDITAT().value("TIPODOCUMENTO").toString().isEmpty());
    for (auto esito : {TChiusuraVendita::Rettifica, TChiusuraVendita::CambiaDocumento})
        EXPECT_FALSE(z.ChiudiConto(p, esito).registrata);
    EXPECT_EQ(conta("TempVenditad", p), 3);
    EXPECT_EQ(conta("Venditat", p), 0);
}

// A closed row that cannot be written (here the closed header's key is taken) leaves the
// open order, no closed line and no spent receipt number.
TEST_P(ChiusuraTest, AFailedInsertWritesNothingAndKeepsTheOpenOrder)
{
    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, TIPODOCUMENTO) VALUES (:P, 1, 'XX')",
        {{"P", p}});
    const int prima = contatore("Tab_numr");
    TChiusuraVendita &z = chiudi();
    z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::Ricevuta, "NO");
    EXPECT_THROW(z.ChiudiConto(p, TChiusuraVendita::StampaEChiudi), DbError);
    EXPECT_EQ(conta("Venditat", p), 1);
    EXPECT_EQ(chiusa(p, "TIPODOCUMENTO").toString(), "XX");
    EXPECT_EQ(conta("Venditad", p), 0);
    EXPECT_EQ(conta("M_Varianti", p), 0);
    EXPECT_EQ(contatore("Tab_numr"), prima);
    EXPECT_EQ(conta("TempVenditat", p), 1);
    EXPECT_EQ(conta("TempVenditad", p), 3);
    EXPECT_EQ(conta("W_Varianti", p), 1);
    EXPECT_EQ(conta("W_Messaggi", p), 1);
}

// A test bill is kept in the test-bill database when test bills are saved, dropped
// otherwise; with a voucher it becomes a receipt to print later with the till's next
// deferred number.
TEST_P(ChiusuraTest, TestBillsGoToTheTestBillDatabaseOrBecomeDeferredReceipts)
{
    for (bool salva : {true, false}) {
        SCOPED_TRACE(salva);
        desk::TDmSondeo sondeo(&prova(), salva);
        TVenditaComanda &c = vendita();
        const int p = c.progressivo();
        TChiusuraVendita &z = chiudi(&sondeo);
        z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::ContoProva, "NO");
        const TChiusuraVendita::Risultato r = z.ChiudiConto(p, TChiusuraVendita::NonStampare);
        EXPECT_TRUE(r.registrata);
        EXPECT_EQ(r.parti, 1);
        EXPECT_EQ(conta("Venditat", p), 0);
        EXPECT_EQ(conta("TempVenditat", p), 0);
        EXPECT_EQ(conta("Venditat", p, &prova()), salva ? 1 : 0);
        EXPECT_EQ(conta("Venditad", p, &prova()), salva ? 3 : 0);
        EXPECT_EQ(conta("M_Varianti", p, &prova()), salva ? 1 : 0);
    }

    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    paga(c, "IMPBUONO", 25.5);
    const int nonStampate
        = scalar("SELECT NR_OPNONSTAMPATE AS V FROM TAB_NUMV WHERE CASSA = 1").toInt();
    TChiusuraVendita &z = chiudi();
    z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::ContoProva, "NO");
    EXPECT_TRUE(z.ChiudiConto(p, TChiusuraVendita::NonStampare).registrata);
    EXPECT_EQ(chiusa(p, "TIPODOCUMENTO").toString(), "RI");
    EXPECT_EQ(chiusa(p, "NR_OPNONSTAMPATE").toInt(), nonStampate + 1);
    EXPECT_EQ(chiusa(p, "NUMERORICEVUTA").toInt(), 0);
    EXPECT_EQ(scalar("SELECT NR_OPNONSTAMPATE AS V FROM TAB_NUMV WHERE CASSA = 1").toInt(),
        nonStampate + 1);
}

// The parts of a divided bill are closed as 1 to k in part order, not their order header.
TEST_P(ChiusuraTest, ThePartsOfADividedBillCloseAsOneToK)
{
    const int p = nuovoNumero();
    ordine(p, 0, {{50, 1, 7.0}});
    ordine(p, 0, {{60, 1, 5.0}}, 3);
    ordine(p, 0, {{70, 1, 2.5}, {70, 1, 2.5}}, 5);
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P", {{"P", p}});
    const TChiusuraVendita::Risultato r = chiudi().RegistraVendita(p, false);
    EXPECT_EQ(r.parti, 2);
    EXPECT_EQ(r.ultimaParte, 2);
    EXPECT_EQ(conta("Venditat", p), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM Venditad WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO = 2",
                  {{"P", p}})
                  .toInt(),
        2);
    EXPECT_EQ(conta("Venditad", p), 3);
    EXPECT_EQ(conta("TempVenditad", p), 0);
}

// A line that reached a divided or step-by-step bill's order after its parts (a handheld
// line landed while the bill was parked) is in no part: the last close keeps it, with its
// variant, as a new open order of the table instead of dropping it. Lines every part took,
// and an order of no such kind, leave nothing open.
TEST_P(ChiusuraTest, TheLastPartKeepsTheLinesNoPartTookAsTheTablesOrder)
{
    struct Caso {
        const char *tipo;
        // Part 0's line 1 as its parts took it (QTACONTEGGIATA, QTACONSUMATA).
        double conteggiata, consumata;
        bool arrivata;
    } const casi[]
        = {{"DI", 1, 0, true}, {"SC", 0, 2, true}, {"DI", 1, 0, false}, {"NO", 0, 0, true}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + (c.arrivata ? " con riga arrivata" : ""));
        const int p = nuovoNumero();
        ordine(p, 9,
            c.arrivata ? QList<std::tuple<int, double, double>> {{50, 2, 7.0}, {70, 1, 2.5}}
                       : QList<std::tuple<int, double, double>> {{50, 2, 7.0}});
        exec("UPDATE TempVenditat SET TIPOCONTO = :T, CASSA = 1 WHERE PROGRESSIVO = :P",
            {{"T", c.tipo}, {"P", p}});
        exec("UPDATE TempVenditad SET QTACONTEGGIATA = :C, QTACONSUMATA = :S WHERE PROGRESSIVO "
             "= :P AND RIGA = 1",
            {{"C", c.conteggiata}, {"S", c.consumata}, {"P", p}});
        if (c.arrivata)
            exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE) VALUES "
                 "(:P, 0, 2, 1)",
                {{"P", p}});
        ordine(p, 9, {{50, 1, 7.0}}, 1);
        ordine(p, 9, {{50, 1, 7.0}}, 2);
        exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P", {{"P", p}});

        const TChiusuraVendita::Risultato r = chiudi().RegistraVendita(p, false);
        EXPECT_TRUE(r.registrata);
        EXPECT_EQ(conta("Venditat", p), 2);
        EXPECT_EQ(conta("TempVenditat", p), 0);
        EXPECT_EQ(conta("TempVenditad", p), 0);
        const bool tenuta = c.arrivata && QByteArray(c.tipo) != "NO";
        EXPECT_EQ(r.ordineRighe != 0, tenuta);
        if (!tenuta)
            continue;
        EXPECT_EQ(scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                         "FRAZIONAMENTO = 0 AND TIPOCONTO = 'NO'",
                      {{"P", r.ordineRighe}})
                      .toInt(),
            9);
        EXPECT_EQ(scalar("SELECT ARTICOLO AS V FROM TempVenditad WHERE PROGRESSIVO = :P AND "
                         "FRAZIONAMENTO = 0 AND RIGA = 1",
                      {{"P", r.ordineRighe}})
                      .toInt(),
            70);
        EXPECT_EQ(conta("TempVenditad", r.ordineRighe), 1);
        EXPECT_EQ(scalar("SELECT ID_VARIANTE AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                         "RIGA = 1",
                      {{"P", r.ordineRighe}})
                      .toInt(),
            1);
        exec("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", r.ordineRighe}});
        exec("DELETE FROM W_Varianti WHERE PROGRESSIVO = :P", {{"P", r.ordineRighe}});
        exec("DELETE FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", r.ordineRighe}});
    }
}

// The document goes to the documents printer after the commit; a printer that cannot
// print leaves the sale registered once, with the reason.
TEST_P(ChiusuraTest, TheDocumentPrintsAfterTheCommitAndAPrintFailureKeepsTheSale)
{
    Stampante stampante;
    ASSERT_NO_FATAL_FAILURE(caricaStampante(stampante));
    FakePort &port = stampante.port;
    QTimer &timer = stampante.timer;
    auto chiudiRicevuta = [&] {
        TVenditaComanda &c = vendita();
        const int p = c.progressivo();
        TChiusuraVendita &z = chiudi();
        z.setStampante(&port, &timer);
        z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::Ricevuta, "NO");
        return std::pair {p, z.ChiudiConto(p, TChiusuraVendita::StampaEChiudi)};
    };
    const auto [p1, r1] = chiudiRicevuta();
    ASSERT_TRUE(r1.stampato) << r1.erroreStampa.toStdString();
    SaleDocumentPrinter &printer = documenti->printer();
    EXPECT_TRUE(printer.busy());

    // The printer is still busy with the first: the second sale is closed and numbered
    // once, and the operator reads why its document did not print.
    const auto [p2, r2] = chiudiRicevuta();
    EXPECT_TRUE(r2.registrata);
    EXPECT_FALSE(r2.stampato);
    EXPECT_TRUE(r2.erroreStampa.contains("in stampa")) << r2.erroreStampa.toStdString();
    EXPECT_EQ(conta("Venditat", p2), 1);
    EXPECT_EQ(chiusa(p2, "NUMERORICEVUTA").toInt(), r1.numero + 1);
    EXPECT_EQ(conta("TempVenditat", p2), 0);

    const QByteArray out = stampato(port);
    EXPECT_FALSE(printer.busy());
    EXPECT_TRUE(out.contains("TIRAMIS")) << out.toStdString();
    EXPECT_TRUE(out.contains("25,50")) << out.toStdString();
    EXPECT_TRUE(out.contains("RICEVUTA n. " + QByteArray::number(r1.numero)));
    EXPECT_EQ(chiusa(p1, "NUMERORICEVUTA").toInt(), r1.numero);

    // The document that did not print is reprinted from the closed sale with the number it
    // was given; nothing is numbered or written twice.
    port.writes.clear();
    const int contatorePrima = contatore("Tab_numr");
    const TChiusuraVendita::Risultato rr = chiusura->RistampaDocumento(p2, 1);
    ASSERT_TRUE(rr.stampato) << rr.erroreStampa.toStdString();
    EXPECT_EQ(rr.numero, r2.numero);
    const QByteArray ristampa = stampato(port);
    EXPECT_TRUE(ristampa.contains("RICEVUTA n. " + QByteArray::number(r2.numero)))
        << ristampa.toStdString();
    EXPECT_EQ(contatore("Tab_numr"), contatorePrima);
    EXPECT_EQ(conta("Venditat", p2), 1);
    EXPECT_EQ(conta("Venditad", p2), 3);
    // A sale that is not there prints nothing.
    EXPECT_FALSE(chiusura->RistampaDocumento(p2, 7).registrata);
}

// A set-menu sale closes with the menu's articles at the menu's price, whatever the order's
// lines were; the payments are worked out on that price and the menu counts as sold.
TEST_P(ChiusuraTest, ASetMenuSaleClosesWithTheMenusArticlesAndPrice)
{
    exec("INSERT INTO MenuT (ID, DESCRIZIONE, FLAGU) VALUES ('M9', 'MENU PROVA', '1')");
    exec("INSERT INTO MenuD (IDMENU, APF, QN, PREZZO) VALUES ('M9', 50, 1, 12), "
         "('M9', 70, 2, 3)");
    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    c.TB_VENDITAT().edit();
    c.TB_VENDITAT().setValue("MENU", "M9");
    c.TB_VENDITAT().post();
    paga(c, "IMPCARTACREDITO", 5.0);

    TChiusuraVendita &z = chiudi();
    z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::Ricevuta, "NO");
    ASSERT_TRUE(z.ChiudiConto(p, TChiusuraVendita::StampaEChiudi).registrata);

    EXPECT_DOUBLE_EQ(chiusa(p, "IMPORTO").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(chiusa(p, "IMPORTONETTO").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(chiusa(p, "SUBTOTALE").toDouble(), 13.0);
    EXPECT_DOUBLE_EQ(chiusa(p, "IMPCONTANTI").toDouble(), 13.0);
    EXPECT_DOUBLE_EQ(chiusa(p, "RESTO").toDouble(), 0.0);
    QSqlQuery q = db().exec("SELECT RIGA, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, STATORECORD FROM "
                            "Venditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 ORDER BY RIGA",
        {{"P", p}});
    QList<std::tuple<int, int, double, double>> righe;
    while (q.next()) {
        righe.append({q.value("RIGA").toInt(), q.value("ARTICOLO").toInt(),
            q.value("QTAORDINATA").toDouble(), q.value("PREZZOUNITARIO").toDouble()});
        EXPECT_EQ(q.value("STATORECORD").toString(), "M");
    }
    const QList<std::tuple<int, int, double, double>> attese
        = {{1, 50, 1.0, 12.0}, {2, 70, 2.0, 3.0}};
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(scalar("SELECT FLAGU AS V FROM MenuT WHERE ID = 'M9'").toString(), "0");
    EXPECT_EQ(conta("TempVenditad", p), 0);
}

// A test bill prints from the open order (only its date set) and closes without a second
// print; a parked receipt is numbered and printed on the open order, which stays open, and
// F4's close later registers it with that number, printing nothing more.
TEST_P(ChiusuraTest, ATestBillPrintsFromTheOpenOrderAndAParkedReceiptKeepsItsNumber)
{
    Stampante stampante;
    ASSERT_NO_FATAL_FAILURE(caricaStampante(stampante));
    FakePort &port = stampante.port;
    QTimer &timer = stampante.timer;

    desk::TDmSondeo sondeo(&prova(), true);
    {
        TVenditaComanda &c = vendita();
        const int p = c.progressivo();
        TChiusuraVendita &z = chiudi(&sondeo);
        z.setStampante(&port, &timer);
        z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::ContoProva, "NO");
        const TChiusuraVendita::Risultato r = z.ChiudiConto(p, TChiusuraVendita::StampaEChiudi);
        EXPECT_TRUE(r.stampato) << r.erroreStampa.toStdString();
        EXPECT_TRUE(r.registrata);
        const QByteArray out = stampato(port);
        EXPECT_TRUE(out.contains("CONTO")) << out.toStdString();
        EXPECT_TRUE(out.contains("TIRAMIS")) << out.toStdString();
        EXPECT_EQ(conta("Venditat", p, &prova()), 1);
        EXPECT_EQ(conta("TempVenditat", p), 0);
    }

    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    TChiusuraVendita &z = chiudi();
    z.setStampante(&port, &timer);
    z.ConfermaDocumento(c.TB_VENDITAT(), TChiusuraVendita::Ricevuta, "NO");
    const TChiusuraVendita::Risultato park = z.ChiudiConto(p, TChiusuraVendita::Parcheggia);
    EXPECT_FALSE(park.registrata);
    EXPECT_TRUE(park.stampato) << park.erroreStampa.toStdString();
    EXPECT_TRUE(stampato(port).contains("RICEVUTA n. " + QByteArray::number(park.numero)));
    EXPECT_EQ(
        scalar("SELECT NUMERORICEVUTA AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}})
            .toInt(),
        park.numero);
    EXPECT_EQ(conta("Venditat", p), 0);

    const int contatorePrima = contatore("Tab_numr");
    const TChiusuraVendita::Risultato r = z.RegistraVendita(p, false);
    EXPECT_TRUE(r.registrata);
    EXPECT_FALSE(r.stampato);
    EXPECT_TRUE(port.writes.isEmpty());
    EXPECT_EQ(chiusa(p, "NUMERORICEVUTA").toInt(), park.numero);
    EXPECT_EQ(chiusa(p, "DOCUMENTOSTAMPATO").toString(), "S");
    EXPECT_EQ(contatore("Tab_numr"), contatorePrima);
}

// A part printed before the sale is closed (the first part of a step-by-step bill, as a
// receipt) shows its lines' variants, read from the open order.
TEST_P(ChiusuraTest, AStepByStepPartPrintedOpenShowsItsVariants)
{
    Stampante stampante;
    ASSERT_NO_FATAL_FAILURE(caricaStampante(stampante));
    FakePort &port = stampante.port;
    QTimer &timer = stampante.timer;

    TVenditaComanda &c = vendita();
    const int p = c.progressivo();
    const QString variante = scalar("SELECT DESCRIZIONE AS V FROM W_Varianti WHERE PROGRESSIVO "
                                    "= :P AND FRAZIONAMENTO = 0 AND RIGA = 1",
        {{"P", p}})
                                 .toString()
                                 .trimmed();
    ASSERT_FALSE(variante.isEmpty());
    TDmConteggio conteggio(dm());
    conteggio.AvviaScalare(p);
    conteggio.NuovaParteScalare(p, 1);
    exec("UPDATE TempVenditad SET QTACONTEGGIATA = 1 WHERE PROGRESSIVO = :P AND FRAZIONAMENTO "
         "= 0 AND RIGA = 1",
        {{"P", p}});
    conteggio.RicalcolaScalare(p, 1);
    conteggio.CopiaParteScalare(p, 1);
    exec("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE PROGRESSIVO = :P AND "
         "FRAZIONAMENTO = 1",
        {{"P", p}});
    TChiusuraVendita &z = chiudi();
    z.setStampante(&port, &timer);
    const TChiusuraVendita::Risultato r = z.StampaParte(p, 1);
    ASSERT_TRUE(r.stampato) << r.erroreStampa.toStdString();
    const QString out = QString::fromLatin1(stampato(port));
    EXPECT_TRUE(out.contains("RICEVUTA n. " + QString::number(r.numero))) << out.toStdString();
    EXPECT_TRUE(out.contains(variante.left(12), Qt::CaseInsensitive))
        << variante.toStdString() << "\n"
        << out.toStdString();
    // The line's price with its variant, once: 7,00 + 2,00.
    EXPECT_TRUE(out.contains("9,00")) << out.toStdString();
    conteggio.Scarta();
}

} // namespace

POS_INSTANTIATE_ON_ENGINES(ChiusuraTest);

/*
 * Drives the bill window and its small dialogs as a user would, by clicks and keystrokes, and
 * checks both what they show and what they hand back. Each test gets its own program folder and
 * test databases from the fixture. Because a modal call does not return until its dialog closes, a
 * test registers a handler with whenShown first and then makes the call; a handler that opens a
 * further dialog registers the next handler before its click. The first test checks sizes instead,
 * showing the dialogs without running them modally.
 */
#include "ContoDialogs.h"
#include "ContoTestDb.h"
#include "MessageLogSink.h"
#include "ModalResult.h"
#include "ProgramFolder.h"
#include "ScreenFit.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TKeyboard.h"
#include "TLEDLabel.h"
#include "TSearchSource.h"
#include "TWnBadge.h"
#include "TWnChiusura.h"
#include "TWnContanti.h"
#include "TWnConto.h"
#include "TWnDettCartaCredito.h"
#include "TWnIntestaCli.h"
#include "TWnMessageDlg.h"
#include "TWnRicercaComanda.h"
#include "TWnSconto.h"
#include "TWnScontoMaggiorazione.h"
#include "TWnSearch.h"
#include "TWnTicket.h"
#include "TWnTipoBanchetto.h"
#include "TWnTotale.h"
#include "TestSupport.h"
#include "TfmDateAP.h"
#include "TouchButtons.h"
#include "TouchDisplayText.h"
#include "TouchFolder.h"
#include "WidgetDump.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using ModalDriver::click;
using ModalDriver::whenShown;

namespace {

using ScreenFit::shot;

// A touch dialog fits the smallest touch screen and every button it shows can be
// touched; the keyboard's own keys are the keyboard's.
void adattoAlTocco(QWidget *w, const QString &name)
{
    // The window has to be laid out before its sizes mean anything, hence the wait for it to
    // settle.
    w->show();
    EXPECT_TRUE(TestSupport::settle(w));
    EXPECT_LE(w->width(), 800) << name.toStdString();
    EXPECT_LE(w->height(), 600) << name.toStdString();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        // Buttons hidden by the current settings are skipped, as nobody can touch them.
        if (!b->isVisible() || qobject_cast<TKeyboard *>(b->parentWidget()))
            continue;
        // EXPECT rather than ASSERT, so one run reports all the buttons that are too small, each
        // with the dialog's name and its caption.
        EXPECT_GE(b->height(), 48) << name.toStdString() << " " << b->text().toStdString();
        EXPECT_LE(b->geometry().bottom(), w->height())
            << name.toStdString() << " " << b->text().toStdString();
    }
    shot(w, name + QStringLiteral(".png"));
    WidgetDump::save(w, QStringLiteral("bill-%1.txt").arg(name));
    w->hide();
}

// Presses the pad's keys in the order given, looking each one up by its caption: {"5", "0", "OK"}
// enters 50 and confirms.
void tasti(TMdWnTastNum *pad, const QStringList &keys)
{
    for (const QString &k : keys)
        click(pad->Key(k));
}

class BillDialogs : public ::testing::Test {
protected:
    // Members are built in the order declared, folder before t, and this body runs after both.
    // They are destroyed in reverse, so the folder outlives the databases.
    BillDialogs() { ProgramFolder::setPath(folder.path()); }
    // The program folder with its INI files, then the databases.
    TouchFolder folder;
    ContoTestDb t;
};

} // namespace

TEST_F(BillDialogs, EveryDialogFitsEightHundredBySixHundredWithTouchSizedButtons)
{
    // The settings are changed before the bill is opened and the window built, so that both see
    // them.
    t.settings.gestioneHotelSemplificata = false;
    t.settings.gestioneBanchetti = true;
    t.settings.calcolaMancia = true;
    t.settings.clienteBuono = 7;
    // The bill window is measured in both layouts. The compact one joins discount and surcharge
    // under one "Sconto/Magg." button and hides the surcharge button.
    for (const bool compatta : {false, true}) {
        t.settings.risoluzione800x600 = compatta;
        t.apertura.tipiDocumento = 15 + 16;
        TDmConto &conto = t.apri(t.ordine(false));
        TWnConto w(conto);
        w.ImpostaPulsanti();
        w.VisualizzaImporti();
        adattoAlTocco(&w, compatta ? QStringLiteral("conto-800x600") : QStringLiteral("conto"));
        EXPECT_EQ(w.BtnSconto->text(), compatta ? "Sconto/Magg." : "Sconto");
        // adattoAlTocco has hidden the window again, so isVisible would be false for any child.
        // isVisibleTo tells whether the button would appear with its window.
        EXPECT_EQ(w.BtnMaggiorazione->isVisibleTo(&w), !compatta);
    }

    TWnContanti contanti;
    contanti.Imposta(18, "Contanti", "Importo Contanti:", 18);
    adattoAlTocco(&contanti, "contanti");
    TWnDettCartaCredito carta({{1, "Bancomat"}, {2, "Carta di credito"}, {3, "American Express"}});
    carta.ImpostaCarta(0, 2, "Carta di Credito", "Importo Carta di Credito:", 18);
    adattoAlTocco(&carta, "carta");
    TWnSconto sconto;
    sconto.ImpostaSconto(0, 10, "SCONTO", "Importo Sconto: ", 18);
    adattoAlTocco(&sconto, "sconto");
    TWnScontoMaggiorazione scontoMagg;
    scontoMagg.Imposta(1.8L, 2, 10, "NO", 18, 0);
    adattoAlTocco(&scontoMagg, "sconto-maggiorazione");
    TWnTipoBanchetto banchetto;
    adattoAlTocco(&banchetto, "banchetto");
    TWnTotale totale;
    totale.Imposta(1234.5L, 1936.27);
    adattoAlTocco(&totale, "totale");
    TWnRicercaComanda ricerca(t.db.cuvo(), &t.db.prova(), 1);
    adattoAlTocco(&ricerca, "ricerca-comanda");
    // The callback answers mrOk to whatever message the reader raises, so no message window opens
    // during the test.
    TDmBadge lettore(t.db.dm(), t.settings, [](TouchMessageKind, const QString &) { return mrOk; });
    TWnBadge badge(lettore, t.settings);
    ContoBadge b;
    b.offriRipeti = true;
    b.titolo = "Badge";
    b.etichetta = "Numero Badge:";
    badge.Imposta(b);
    adattoAlTocco(&badge, "badge");
    // Seven issuers with a key each, plus issuer 9, which is passed as ticketPerTagli and so
    // brings a panel with its eight face values. With voucher customer 7 as well, the dialog is
    // measured with its optional parts present.
    QList<DittaTicket> ditte;
    for (int id = 1; id <= 7; ++id)
        ditte << DittaTicket {id, QStringLiteral("Emittente %1").arg(id), {5.29L, 7, 8}};
    ditte << DittaTicket {9, "Tagli", {5, 5.29L, 6, 7, 8, 9, 10, 12}};
    TWnTicket ticket(ditte, 9, 7, ContoTicket(), 18);
    adattoAlTocco(&ticket, "ticket");
    TWnChiusura chiusura(t.db.dm(), t.settings);
    ContoChiusura c;
    c.tipo = "SC";
    c.tipoPrecedente = "SC";
    c.haDocumento = true;
    c.comandaTavolo = true;
    // The setting is switched on before chiusuraSale is constructed; four buttons are then
    // expected to show.
    t.settings.gestioneSale = true;
    TWnChiusura chiusuraSale(t.db.dm(), t.settings);
    chiusuraSale.Imposta(c);
    adattoAlTocco(&chiusuraSale, "chiusura");
    EXPECT_EQ(chiusuraSale.Pulsanti().visibili(), 4);
    TWnIntestaCli intesta;
    adattoAlTocco(&intesta, "intesta-cliente");
    TfmDateAP date;
    // Null dates make the dialog fall back on yesterday and today, so both fields are filled when
    // it is measured.
    date.Imposta({}, {});
    adattoAlTocco(&date, "date-arrivo-partenza");
}

// ---- the bill window, driven by touch

TEST_F(BillDialogs, CashAndReceiptOnTheBillWindow)
{
    TFieldsVenditat bill = t.ordine();
    ContoDialogs ui(t.db.dm(), t.settings, nullptr);
    TDmConto conto(t.db.dm(), *t.reg, t.settings, ui);
    TWnConto *finestra = nullptr;
    QString resto;
    // This handler runs while WnContoShow below is still waiting, so the variables it captures by
    // reference have to outlive that call.
    whenShown<TWnConto>([&](TWnConto *w) {
        finestra = w;
        EXPECT_EQ(w->LbSubTotEuro->text(), FormatImportoDisplay(true, 18));
        // Registered before the click on BtnContanti, because that click opens the pad and comes
        // back when the pad has closed.
        whenShown<TWnContanti>([](TWnContanti *pad) {
            EXPECT_EQ(pad->EtValue()->text(), "18");
            EXPECT_EQ(pad->EtTotaleEuro()->text(), "18,00");
            // The pad opens proposing the 18 due, and the first digit replaces it: 5 and 0 give
            // 50, not 1850.
            tasti(pad, {"5", "0", "OK"});
        });
        click(w->BtnContanti);
        // The change is read between the two clicks: the pad has closed, and the receipt has not
        // yet ended the window. 50 paid on 18 leaves 32.
        resto = w->LbRestoEuro->text();
        shot(w, "conto-resto.png");
        click(w->BtnRicevuta);
    });
    ContoEsito esito;
    const ModalResult result = WnContoShow(conto, bill, t.apertura, esito, nullptr);
    // The pointer serves to show that the handler ran; it is compared, not followed, as the window
    // belongs to the call that has returned.
    EXPECT_NE(finestra, nullptr);
    EXPECT_EQ(resto, FormatImportoDisplay(true, 32));
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(esito.chiuso);
    EXPECT_TRUE(esito.modificato);
    EXPECT_EQ(bill.IMPCONTANTI, 50);
    EXPECT_EQ(bill.RESTO, 32);
    // The change is checked in the stored header too, not just in the bill held in memory.
    EXPECT_DOUBLE_EQ(t.testata(bill.PROGRESSIVO).value("RESTO").toDouble(), 32);
}

TEST_F(BillDialogs, LeavingTheBillKeepsThePaymentsEntered)
{
    TFieldsVenditat bill = t.ordine(false);
    ContoDialogs ui(t.db.dm(), t.settings, nullptr);
    TDmConto conto(t.db.dm(), *t.reg, t.settings, ui);
    whenShown<TWnConto>([&](TWnConto *w) {
        whenShown<TWnDettCartaCredito>([](TWnDettCartaCredito *pad) {
            // A card pad opened with no card amount proposes the net.
            EXPECT_EQ(pad->EtValue()->text(), "18");
            // The card kind is chosen before the amount, and both have to reach the bill: kind 2
            // with 20.
            click(pad->Carta(2));
            tasti(pad, {"2", "0", "OK"});
        });
        click(w->BtnCartaCr);
        click(w->BtnUscita);
    });
    ContoEsito esito;
    // Leaving gives mrCancel and the bill is not closed, yet the payment typed stays in the
    // caller's record. The empty Venditat table shows that nothing was stored for it.
    EXPECT_EQ(WnContoShow(conto, bill, t.apertura, esito, nullptr), mrCancel);
    EXPECT_FALSE(esito.chiuso);
    EXPECT_EQ(bill.IMPCARTACREDITO, 20);
    EXPECT_EQ(bill.CT_CARTACREDITO, 2);
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM Venditat").toInt(), 0);
}

// ---- the small dialogs

TEST_F(BillDialogs, TheDiscountPadTakesAnAmountOrAPercentage)
{
    // Both variables are passed in and out, so each of the three runs below starts from the result
    // of the one before.
    long double importo = 0;
    double percentuale = 0;
    whenShown<TWnSconto>([](TWnSconto *pad) {
        // Touching the percentage selects it: the digits replace it.
        QTest::mouseClick(pad->EtPercent(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::keyClicks(pad->EtPercent(), "10");
        // A percentage and an amount exclude each other: with 10 typed as percentage, the amount
        // field is disabled.
        EXPECT_FALSE(pad->EtValue()->isEnabled());
        click(pad->Key("OK"));
    });
    ASSERT_EQ(ShowSconto(importo, percentuale, "SCONTO", "Importo Sconto: ", 33.33L), mrOk);
    EXPECT_EQ(percentuale, 10);
    // 10% of 33.33 is 3.333, and the comparison is exact, so the amount has to come back rounded
    // to cents as 3.33.
    EXPECT_EQ(importo, 333 / 100.0L);

    // The percentage taken away: no discount.
    whenShown<TWnSconto>([](TWnSconto *pad) {
        // The pad reopens with the 10% of the first run. Selecting that field and pressing C
        // empties it, which enables the amount again and brings both values back as 0.
        QTest::mouseClick(pad->EtPercent(), Qt::LeftButton);
        click(pad->Key("C"));
        EXPECT_TRUE(pad->EtValue()->isEnabled());
        click(pad->Key("OK"));
    });
    ASSERT_EQ(ShowSconto(importo, percentuale, "SCONTO", "Importo Sconto: ", 33.33L), mrOk);
    EXPECT_EQ(importo, 0);
    EXPECT_EQ(percentuale, 0);

    // Without a touch on the percentage the keys go to the amount: C and 5 give a discount of 5
    // and a percentage of 0.
    whenShown<TWnSconto>([](TWnSconto *pad) { tasti(pad, {"C", "5", "OK"}); });
    ASSERT_EQ(ShowSconto(importo, percentuale, "SCONTO", "Importo Sconto: ", 33.33L), mrOk);
    EXPECT_EQ(importo, 5);
    EXPECT_EQ(percentuale, 0);
}

TEST_F(BillDialogs, TheBanquetDialogGivesTheKindShown)
{
    // The same variable goes through three runs: 3 confirmed untouched stays 3, a touch on kind 4
    // gives 4, and kind 1 touched but cancelled leaves the 4.
    int tipo = 3;
    whenShown<TWnTipoBanchetto>([](TWnTipoBanchetto *d) {
        EXPECT_TRUE(d->Pulsante(3)->isDown());
        click(d->BtnOk());
    });
    EXPECT_EQ(ShowTipoBanchetto(tipo), mrOk);
    EXPECT_EQ(tipo, 3);
    whenShown<TWnTipoBanchetto>([](TWnTipoBanchetto *d) {
        click(d->Pulsante(4));
        click(d->BtnOk());
    });
    EXPECT_EQ(ShowTipoBanchetto(tipo), mrOk);
    EXPECT_EQ(tipo, 4);
    whenShown<TWnTipoBanchetto>([](TWnTipoBanchetto *d) {
        click(d->Pulsante(1));
        click(d->BtnAnnulla());
    });
    EXPECT_EQ(ShowTipoBanchetto(tipo), mrCancel);
    EXPECT_EQ(tipo, 4);
}

TEST_F(BillDialogs, TheTotalInLireHasNoDecimals)
{
    TWnTotale d;
    d.Imposta(1234.5L, 1936.27);
    // The expected texts use a point for thousands and a comma for decimals, so the test relies on
    // an Italian default locale.
    EXPECT_EQ(d.EtEuro()->text(), "1.234,50");
    EXPECT_EQ(d.EtLire()->text(), "2.390.325");
    // The same window is reused on purpose: the lire written by the first call have to disappear
    // when the rate is 0.
    d.Imposta(1234.5L, 0);
    EXPECT_TRUE(d.EtLire()->text().isEmpty());
}

TEST_F(BillDialogs, TheOrderRecallFindsTheLastDocumentPrintedAtTheTill)
{
    // Adds a printed document to the database given, with its number, issue time and till, the
    // values that tell the rows below apart.
    const auto vendita = [](Database &db, int numero, const QDateTime &data, int cassa) {
        db.exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, CASSA, DOCUMENTOSTAMPATO, "
                "DATAEMISSIONEDOC) "
                "VALUES (:P, 1, :C, 'S', :D)",
            {{"P", numero}, {"C", cassa}, {"D", data}});
    };
    const auto richiama = [&](bool prova) {
        // Starting at -1 makes the 0 expected for an empty archive a value that the dialog really
        // wrote.
        int numero = -1;
        whenShown<TWnRicercaComanda>([](TWnRicercaComanda *d) { click(d->BtnLastComanda()); });
        EXPECT_EQ(ShowRicercaComanda(numero, prova, t.db.cuvo(), &t.db.prova(), 1), mrOk);
        return numero;
    };
    EXPECT_EQ(richiama(false), 0);
    const QDateTime ieri = SystemClock::now().addDays(-1);
    vendita(t.db.cuvo(), 111, ieri, 1);
    vendita(t.db.cuvo(), 112, ieri.addSecs(60), 1);
    // This is the newest row of its database but belongs to till 2. The recall for till 1
    // therefore has to give 112, the later of 111 and 112.
    vendita(t.db.cuvo(), 213, ieri.addSecs(120), 2); // another till
    // Its time falls after 112, but it sits in the other database: it may turn up with prova true
    // and not otherwise.
    vendita(t.db.prova(), 150, ieri.addSecs(90), 1);
    EXPECT_EQ(richiama(false), 112);
    EXPECT_EQ(richiama(true), 150);
}

TEST_F(BillDialogs, TheHeadingNeedsAVatNumberOrATaxCode)
{
    QString nome, piva, cf, provincia, comune, indirizzo;
    // The starting values differ from those expected at the end, so true turning into false and -1
    // into 401 prove that the dialog wrote them.
    bool salva = true;
    int cap = -1;
    QString avviso;
    whenShown<TWnIntestaCli>([&](TWnIntestaCli *d) {
        QTest::keyClicks(d->EtIntesta(), "Studio Verdi");
        // With a name alone the first OK is refused. The handler for the warning has to be ready
        // before that click, which returns once the warning is closed.
        whenShown<TWnMessageDlg>([&](TWnMessageDlg *m) {
            avviso = m->messageText();
            click(m->okButton());
        });
        click(d->BtnOk());
        // A failing ASSERT leaves this handler, not the whole test.
        ASSERT_TRUE(d->isVisible());
        // The fields clean what is typed: the x is dropped from the VAT number, giving
        // 01234560377, "rssmra" comes back in capitals, and "40a1" becomes 401.
        QTest::keyClicks(d->EtPIva(), "0123456037x7");
        QTest::keyClicks(d->EdtCF(), "rssmra");
        QTest::keyClicks(d->EtCAP(), "40a1");
        click(d->BtnOk());
    });
    // A log that collects its rows in memory, marking each one E for an error or W for a warning.
    struct : MessageLogSink {
        void RegistraLog(const QString &text, bool isError, int) override
        {
            rows << text + (isError ? " E" : " W");
        }
        QStringList rows;
    } log;
    EXPECT_EQ(ShowIntestaCli(nome, piva, cf, salva, cap, provincia, comune, indirizzo, &log), mrOk);
    EXPECT_TRUE(avviso.startsWith("La P.IVA e il Cod.Fiscale sono obbligatori"))
        << avviso.toStdString();
    // The warning is logged as given, line break included.
    EXPECT_EQ(log.rows,
        QStringList({"La P.IVA e il Cod.Fiscale sono obbligatori\r\nSe inseriti verificarne la "
                     "correttezza W"}));
    EXPECT_TRUE(avviso.endsWith("Se inseriti verificarne la correttezza")) << avviso.toStdString();
    EXPECT_EQ(nome, "Studio Verdi");
    EXPECT_EQ(piva, "01234560377");
    EXPECT_EQ(cf, "RSSMRA");
    EXPECT_EQ(cap, 401);
    EXPECT_FALSE(salva);
}

TEST_F(BillDialogs, AHeadingTypedForTheSettableCustomerIsSavedAsANewCustomer)
{
    t.settings.clienteImpostabile = 300;
    // The customer search lists the voucher customers.
    t.db.exec(t.db.cuvo(), "UPDATE Tab_cli SET FLAGCLIENTEBUONO = 'S' WHERE ID = 300");
    ContoChiusura c;
    c.tipo = "FA";
    int scelta = -1;
    // Three windows nest here: the closing dialog opens the search, and confirming customer 300
    // there opens the heading. Each handler is registered before the click that opens its window,
    // so their order cannot be changed.
    whenShown<TWnChiusura>([&](TWnChiusura *d) {
        EXPECT_EQ(d->LbTitolo()->text(), "Chiusura fattura");
        whenShown<TWnSearch>([&](TWnSearch *ricerca) {
            // The list starts on the first customer, the settable one.
            whenShown<TWnIntestaCli>([](TWnIntestaCli *intesta) {
                QTest::keyClicks(intesta->EtIntesta(), "Studio Verdi");
                QTest::keyClicks(intesta->EtPIva(), "01234560377");
                // With this box ticked the heading is also stored as a customer.
                intesta->CBSalva()->setChecked(true);
                click(intesta->BtnOk());
            });
            click(ricerca->BtnOk());
        });
        click(d->BtnIntesta());
    });
    scelta = ShowChiusura(c, t.db.dm(), t.settings, nullptr);
    EXPECT_EQ(scelta, int(scIntesta));
    // The id handed back is that of the new row, not the settable customer 300 picked in the
    // search.
    EXPECT_GT(c.clienteIntesta, 303);
    // The row is read back by that id to show that the typed name and VAT number were saved under
    // it.
    QSqlQuery q = t.db.cuvo().exec(
        "SELECT RAGIONESOCIALE, PIVA FROM Tab_cli WHERE ID = :I", {{"I", c.clienteIntesta}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("RAGIONESOCIALE")).toString(), "Studio Verdi");
    EXPECT_EQ(q.value(QStringLiteral("PIVA")).toString(), "01234560377");
}

// An invoice is issued to a customer: "Stampa e chiudi" of an invoice without one asks
// for it first. The search cancelled leaves the dialog open; the customer chosen comes
// back as the heading of the print (choice 4). A receipt does not ask.
TEST_F(BillDialogs, AnInvoiceWithoutCustomerAsksForItBeforeItIsPrinted)
{
    // Flagged so that the search has customer 301 to offer; OK on the list as it opens picks it.
    t.db.exec(t.db.cuvo(), "UPDATE Tab_cli SET FLAGCLIENTEBUONO = 'S' WHERE ID = 301");
    ContoChiusura c;
    c.tipo = "FA";
    // Counts the searches opened. It goes on through the receipt below, where it has to stay at 2.
    int ricerche = 0;
    whenShown<TWnChiusura>([&](TWnChiusura *d) {
        whenShown<TWnSearch>([&](TWnSearch *ricerca) {
            ++ricerche;
            click(ricerca->BtnAnnulla());
        });
        click(d->BtnStampa());
        EXPECT_TRUE(d->isVisible()) << "a search cancelled draws no number";
        // Registered again for the second print, this time confirming the search.
        whenShown<TWnSearch>([&](TWnSearch *ricerca) {
            ++ricerche;
            click(ricerca->BtnOk());
        });
        click(d->BtnStampa());
    });
    EXPECT_EQ(ShowChiusura(c, t.db.dm(), t.settings, nullptr), int(scIntesta));
    EXPECT_EQ(ricerche, 2);
    EXPECT_EQ(c.clienteIntesta, 301);

    ContoChiusura ricevuta;
    ricevuta.tipo = "RI";
    whenShown<TWnChiusura>([&](TWnChiusura *d) { click(d->BtnStampa()); });
    EXPECT_EQ(ShowChiusura(ricevuta, t.db.dm(), t.settings, nullptr), int(scStampa));
    EXPECT_EQ(ricerche, 2);
    EXPECT_EQ(ricevuta.clienteIntesta, 0);
}

TEST_F(BillDialogs, TheTicketDialogCountsFaceValuesPerIssuer)
{
    // Issuer 12 comes first, so the dialog opens on it with its first face value, 5.29, already in
    // the edit.
    const QList<DittaTicket> ditte {{12, "Buonpastoitalia", {5.29L, 7}}, {13, "Pranzo", {6}}};
    ContoTicket ticket;
    whenShown<TWnTicket>([](TWnTicket *d) {
        // A description of more than 9 characters shows its first 8.
        EXPECT_EQ(d->Ditta(12)->text(), "Buonpast");
        EXPECT_EQ(d->Ditta(13)->text(), "Pranzo");
        EXPECT_EQ(d->EtTaglio()->text(), "5,29");
        // The quantity starts at 1, so two presses of + make 3. "Altro" then commits 5.29 x 3 to
        // the first detail row and leaves the dialog open.
        click(d->Tasto("+"));
        click(d->Tasto("+"));
        click(d->Tasto("Altro"));
        EXPECT_EQ(d->Dettaglio(0)->text(), "Buonpastoitalia\r\n5,29 X 3");
        click(d->Ditta(13));
        EXPECT_EQ(d->EtTaglio()->text(), "6,00");
        // The proposed 6.00 is cleared and 6.5 typed, a value that issuer 13 does not list. OK
        // commits it as the second row, with the quantity at 1 again, and closes.
        click(d->Tasto("C"));
        click(d->Tasto("6"));
        click(d->Tasto(","));
        click(d->Tasto("5"));
        click(d->Tasto("OK"));
    });
    ASSERT_EQ(ShowTicket(ticket, 1234.56L, ditte, 0, 0, nullptr), mrOk);
    // 3 x 5.29 = 15.87, plus 6.50, makes 22.37.
    EXPECT_EQ(ticket.totale, 2237 / 100.0L);
    EXPECT_EQ(ticket.ditta[0], 12);
    EXPECT_EQ(ticket.numero[0], 3);
    EXPECT_EQ(ticket.ditta[1], 13);
    EXPECT_EQ(ticket.valore[1], 6.5L);
    EXPECT_EQ(ticket.numero[1], 1);

    whenShown<TWnTicket>([](TWnTicket *d) {
        // The dialog reopens on the rows confirmed before: 1234.56 - 22.37 leaves 1212.19 to pay.
        EXPECT_EQ(d->LbDaPagare()->text().trimmed(), "1.212,19");
        click(d->Tasto("Annulla"));
    });
    EXPECT_EQ(ShowTicket(ticket, 1234.56L, ditte, 0, 0, nullptr), mrCancel);
}

// The demo's issuers on their keys: each caption drawn whole, word by word, inside its key
// ("Buonpasto" was cut to "uonpastc").
TEST_F(BillDialogs, TheIssuerKeysShowTheirNamesWhole)
{
    const QList<DittaTicket> ditte {{1, "Buonpasto", {5.29L}}, {2, "Pranzo Sereno", {7}},
        {3, "Ristomatica", {8}}, {4, "Qui! Ticket", {6}}};
    TWnTicket ticket(ditte, 0, 7, ContoTicket(), 18);
    ticket.show();
    ASSERT_TRUE(TestSupport::settle(&ticket));
    for (const DittaTicket &d : ditte) {
        TColor95Button *b = ticket.Ditta(d.id);
        // ASSERT, because the pointer is used just below.
        ASSERT_NE(b, nullptr);
        const QFontMetrics fm(b->captionFont());
        // Text wraps between words, so a single word wider than the caption area would be cut. The
        // words are therefore measured one by one.
        for (const QString &word : b->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_LE(fm.horizontalAdvance(word), b->captionArea().width())
                << b->text().toStdString();
        // The wrapped caption may take several lines, and together they have to fit the height of
        // the same area.
        EXPECT_LE(fm.boundingRect(b->captionArea(), Qt::AlignCenter | Qt::TextWordWrap, b->text())
                      .height(),
            b->captionArea().height())
            << b->text().toStdString();
    }
    // Nine characters are still shown whole; the cut to 8 starts at ten.
    EXPECT_EQ(ticket.Ditta(1)->text(), "Buonpasto");
    ticket.hide();
}

TEST_F(BillDialogs, TheBadgeDialogTellsTheCardReaderFromThePad)
{
    t.db.exec(t.db.cuvo(), "UPDATE Cliente SET CODICEBADGE = 123 WHERE ID = 1");
    // These characters mark the start and the end of what a card sends, which is how its input is
    // told from typed digits.
    t.settings.startCharControl = ";";
    t.settings.endCharControl = "?";
    TDmBadge lettore(t.db.dm(), t.settings, [](TouchMessageKind, const QString &) { return mrOk; });
    ContoBadge b;
    b.netto = 18;
    whenShown<TWnBadge>([](TWnBadge *d) {
        // A card reader types into the edit and ends with Enter.
        QTest::keyClicks(d->EtValue(), ";12300077?");
        QTest::keyClick(d->EtValue(), Qt::Key_Return);
    });
    ASSERT_EQ(ShowBadge(b, lettore, t.settings, nullptr), mrOk);
    EXPECT_EQ(b.numero, 77);
    // A card read this way takes the whole net of 18.
    EXPECT_EQ(b.importoBadge, 18);

    whenShown<TWnBadge>([](TWnBadge *d) {
        // The badge read before is proposed again, since b is passed on unchanged; C clears it
        // before 78 is typed.
        EXPECT_EQ(d->EtValue()->text(), "77");
        tasti(d, {"C", "7", "8", "OK"});
    });
    ASSERT_EQ(ShowBadge(b, lettore, t.settings, nullptr), mrOk);
    EXPECT_EQ(b.numero, 78);
    EXPECT_EQ(b.importoBadge, 8);
}

#include "CustomerDisplay.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "SaleDocumentPrinter.h"
#include "TChiusuraVendita.h"
#include "TDataForm.h"
#include "TDmBadge.h"
#include "TDmInserimentoArticoli.h"
#include "TDmModificaTavolo.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"
#include "TFRM_ARTICM.h"
#include "TFRM_BADGE.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"
#include "TFRM_VENDITA.h"
#include "TWnEsportaComanda.h"
#include "TWnInserimentoArticoli.h"
#include "TWnIntestaDocumento.h"
#include "TWnRicercaBadge.h"
#include "TWnRichiamaOp.h"
#include "TWnTicketSelf.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaComandi.h"
#include "VenditaErrori.h"
#include "VenditaFixture.h"
#include "WelcomePole.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <utility>

namespace {

// The closing of the form's sales with the venue's documents; printing once printsOn is
// called.
struct ChiusuraConDocumenti {
    ChiusuraConDocumenti(Database &db, TDmVendita &dm)
        : numeri(&db)
        , documenti(db)
        , chiusura(dm, numeri, nullptr, &documenti)
    {
    }
    // The documents printer as the INI sets it up, on the port, paced by the timer.
    void printsOn(const IniFile &ini, SerialPort &port, QTimer &timer)
    {
        documenti.LoadDocPrinterSettings(ini, &port);
        chiusura.setStampante(&port, &timer);
    }
    TDmModificaTavolo numeri;
    desk::DeskSaleDocuments documenti;
    TChiusuraVendita chiusura;
};

class VenditaFormTest : public VenditaTest {
protected:
    // The form shown on the screen.
    static void mostra(TFRM_VENDITA &f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // The form shown with a counter operation started and one line of article 50 (7.00).
    static void vendita(TFRM_VENDITA &f)
    {
        ASSERT_NO_FATAL_FAILURE(mostra(f));
        avvia(f);
        riga(f, 50);
    }
    // The form shown as the active window.
    static void attiva(TFRM_VENDITA &f)
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The form closed, both its questions (the operation in progress, the exit) answered
    // yes.
    void chiudi(TFRM_VENDITA &f)
    {
        prompter.answers = {true, true};
        f.close();
    }
    // Every bill the form closes is printed and closed by the module, without the dialog.
    static void stampaEChiude(TFRM_VENDITA &f, TChiusuraVendita &chiusura)
    {
        TFRM_VENDITA::Chiusura c;
        c.modulo = &chiusura;
        c.dialogo
            = [](const QString &, Dataset &, bool, int) { return TChiusuraVendita::StampaEChiudi; };
        f.setChiusura(c);
    }
    // A new operation, as the cashier starts it: Enter on "Op. :".
    static void avvia(TFRM_VENDITA &f)
    {
        f.CBOp->setFocus();
        QTest::keyClick(f.CBOp, Qt::Key_Return);
    }
    // The till's last printed operation recalled: "R" in "Op. :", then "Ultima op. stampata".
    static void richiamaUltima(TFRM_VENDITA &f)
    {
        f.CBOp->setCurrentIndex(1);
        ModalDriver::whenShown<TWnRichiamaOp>([](TWnRichiamaOp *d) { d->BtBnLastOp->click(); });
        f.AvviaOperazione();
        ASSERT_TRUE(f.comanda().richiamata());
    }
    // Keys typed to the widget with the focus, as a cashier types them, then Enter.
    static void digita(const char *testo)
    {
        for (const char *c = testo; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    std::unique_ptr<TFRM_VENDITA> form(desk::TDmSondeo *sondeo = nullptr)
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        auto f = std::make_unique<TFRM_VENDITA>(dm(), s, prompter, sondeo);
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        f->resize(screen.size().boundedTo(QSize(1024, 768)));
        return f;
    }
    // A picture of the form beside the test's build folder, to look at.
    static void grab(QWidget &w, const QString &name)
    {
        const QSize s = QApplication::primaryScreen()->size();
        const QString file = QDir::current().filePath(
            QStringLiteral("%1-%2x%3.png").arg(name).arg(s.width()).arg(s.height()));
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }
    static void riga(TFRM_VENDITA &f, int articolo)
    {
        f.DBGVendita->setFocus();
        QTest::keyClick(f.DBGVendita, Qt::Key_Insert);
        f.comanda().TB_VENDITAD().setValue("ARTICOLO", articolo);
        QTest::keyClick(f.DBGVendita, Qt::Key_Return);
    }
};

// The warnings Qt writes while it lives.
class AvvisiQt {
public:
    AvvisiQt() { s_prima = qInstallMessageHandler(&AvvisiQt::nota); }
    ~AvvisiQt() { qInstallMessageHandler(s_prima); }
    static QStringList avvisi;

private:
    static void nota(QtMsgType type, const QMessageLogContext &context, const QString &msg)
    {
        if (type == QtWarningMsg)
            avvisi << msg;
        if (s_prima)
            s_prima(type, context, msg);
    }
    static QtMessageHandler s_prima;
};
QStringList AvvisiQt::avvisi;
QtMessageHandler AvvisiQt::s_prima = nullptr;

// Lines typed as a cashier types them, the first straight into the empty grid: the code
// starts the line, Enter stores it; the next ones with Insert, a quantity typed in its
// cell. The grid's editors come and go without a word from Qt.
TEST_P(VenditaFormTest, ACodeTypedIntoTheEmptyLinesStartsTheFirstLine)
{
    AvvisiQt::avvisi.clear();
    AvvisiQt qt;
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(attiva(*f));
    avvia(*f);
    ASSERT_TRUE(f->comanda().inCorso());
    f->DBGVendita->setFocus();
    digita("50");
    Table &d = f->comanda().TB_VENDITAD();
    ASSERT_EQ(d.recordCount(), 1) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 50);
    EXPECT_EQ(d.state(), DatasetState::Browse);
    QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
    digita("70");
    f->DBGVendita->setCurrentIndex(f->DBGVendita->currentIndex().siblingAtColumn(3));
    digita("2");
    ASSERT_EQ(d.recordCount(), 2);
    d.last();
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 70);
    EXPECT_DOUBLE_EQ(d.value("QTAORDINATA").toDouble(), 2.0);
    EXPECT_EQ(f->DBEdit1->text(), "12,00");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    QStringList editori;
    for (const QString &a : AvvisiQt::avvisi)
        if (a.contains(QLatin1String("commitData")))
            editori << a;
    EXPECT_TRUE(editori.isEmpty()) << editori.join('\n').toStdString();
    chiudi(*f);
}

// A quantity still being typed in its cell when F2 is pressed is the line's: the receipt
// bills it, as the cashier sees it.
TEST_P(VenditaFormTest, AQuantityStillInItsCellIsBilledByF2)
{
    ChiusuraConDocumenti banco(db(), dm());
    auto f = form();
    stampaEChiude(*f, banco.chiusura);
    ASSERT_NO_FATAL_FAILURE(attiva(*f));
    avvia(*f);
    riga(*f, 50);
    const int p = f->comanda().progressivo();
    f->DBGVendita->setFocus();
    f->DBGVendita->setCurrentIndex(f->DBGVendita->currentIndex().siblingAtColumn(3)); // "Qtà"
    QTest::keyClick(QApplication::focusWidget(), '3');
    ASSERT_NE(QApplication::focusWidget(), f->DBGVendita) << "the cell's editor is open";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_DOUBLE_EQ(
        scalar("SELECT QTAORDINATA AS V FROM Venditad WHERE PROGRESSIVO = :P", {{"P", p}})
            .toDouble(),
        3.0);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT IMPORTO AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toDouble(),
        21.0);
}

TEST_P(VenditaFormTest, CounterSaleOfThreeLinesWithAVariantAndAMessage)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    EXPECT_TRUE(f->CBOp->isVisible());
    EXPECT_FALSE(f->PnNrTavolo->isVisible());
    EXPECT_FALSE(f->BbUscitaComanda->isEnabled()) << "counter mode";

    avvia(*f);
    ASSERT_TRUE(f->comanda().inCorso());
    EXPECT_FALSE(f->CBOp->isVisible());
    EXPECT_TRUE(f->SbAbortOp->isVisible());
    riga(*f, 50);
    riga(*f, 70);
    riga(*f, 75);
    EXPECT_EQ(f->sezione(), TFRM_VENDITA::SezRighe);
    EXPECT_TRUE(f->BbRicevuta->isEnabled());
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 3);

    f->comanda().TB_VENDITAD().first();
    f->DgVarianti->setFocus();
    EXPECT_EQ(f->sezione(), TFRM_VENDITA::SezVarianti);
    QTest::keyClick(f->DgVarianti, Qt::Key_Insert);
    f->comanda().TtWVarianti().setValue("ID_VARIANTE", 4);
    QTest::keyClick(f->DgVarianti, Qt::Key_Return);
    f->DgMessaggi->setFocus();
    QTest::keyClick(f->DgMessaggi, Qt::Key_Insert);
    f->comanda().TtWMessaggi().setValue("ID_MESSAGGIO", 1);
    QTest::keyClick(f->DgMessaggi, Qt::Key_Return);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();

    EXPECT_EQ(f->DBEdit1->text(), "12,20");
    EXPECT_EQ(f->DBEdImpNetto->text(), "12,20");
    EXPECT_EQ(f->DBTNumOp->text().toInt(), f->comanda().progressivo());
    QApplication::processEvents();
    grab(*f, "vendita-banco");

    // The counting columns are off the grid until a bill type shows them again.
    EXPECT_EQ(f->DBGVendita->tableModel()->columns().size(), 6);
    f->RipristinaColonne();
    EXPECT_EQ(f->DBGVendita->tableModel()->columns().size(), 10);
    f->NascondiColonna("QTARIMANENTE");
    EXPECT_EQ(f->DBGVendita->tableModel()->columnOfField("QTARIMANENTE"), -1);
    try {
        f->NascondiColonna("QTARIMANENTE");
        ADD_FAILURE() << "a missing column is refused";
    } catch (const EInvalidColumn &e) {
        EXPECT_STREQ(e.what(), "Colonna \"QTARIMANENTE\" non trovata");
    }
    f->AzzeraIntestazione();
    EXPECT_EQ(f->DBGVendita->tableModel()->columns().size(), 6);
    f->ImpostaSolaLettura(true);
    EXPECT_TRUE(f->DBGVendita->isReadOnly());
    EXPECT_FALSE(f->FIELD_DECOD1->isEnabled());
    f->ImpostaSolaLettura(false);
    EXPECT_TRUE(f->BTN_DECOD2->isEnabled());

    // A discount percent disables the other three edits.
    f->DBEdScPerc->setFocus();
    QTest::keyClicks(f->DBEdScPerc, "10");
    EXPECT_FALSE(f->DBEdScImp->isEnabled());
    EXPECT_FALSE(f->DBEdMaggImp->isEnabled());
    // The percent makes the net; "Sconto :" is the discount typed as an amount, which the
    // percent leaves as it was.
    QTest::keyClick(f->DBEdScPerc, Qt::Key_Return);
    EXPECT_EQ(f->DBEdImpNetto->text(), "10,98");
    EXPECT_EQ(f->DBEdScImp->text(), "");

    // Closing asks twice; No to either keeps the form (Alt+U leaves as the exit button).
    prompter.answers = {true, false};
    QTest::keyClick(f.get(), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->comanda().inCorso());
    prompter.answers = {false};
    f->close();
    EXPECT_TRUE(f->isVisible());
    const int p = f->comanda().progressivo();
    chiudi(*f);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        0);
}

// A counter sale paid in cash: too little cash is refused with the cash edit focused; with
// change the sale closes from F2 into a numbered receipt and the form offers a new operation.
// A close that cannot be written leaves the order open and says why.
TEST_P(VenditaFormTest, ACashSaleWithChangeClosesFromTheFormAsAReceipt)
{
    ChiusuraConDocumenti banco(db(), dm());
    auto f = form();
    QStringList dialoghi;
    TChiusuraVendita::Esito scelta = TChiusuraVendita::StampaEChiudi;
    TFRM_VENDITA::Chiusura c;
    c.modulo = &banco.chiusura;
    c.dialogo = [&](const QString &tipo, Dataset &, bool park, int) {
        dialoghi << tipo + (park ? "+park" : "");
        return scelta;
    };
    f->setChiusura(c);
    ASSERT_NO_FATAL_FAILURE(vendita(*f));
    riga(*f, 70); // 7.00 + 2.50
    const int p = f->comanda().progressivo();
    EXPECT_EQ(f->DBEdContanti->text(), "9,50");

    auto contanti = [&](const char *testo) {
        f->DBEdContanti->setFocus();
        f->DBEdContanti->selectAll();
        QTest::keyClicks(f->DBEdContanti, testo);
        QTest::keyClick(f->DBEdContanti, Qt::Key_Tab);
    };
    contanti("5");
    EXPECT_EQ(f->DBEdResto->text(), "-4,50");
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(prompter.errors, QStringList {"ATTENZIONE!!!\n\rImporto a debito!"});
    EXPECT_TRUE(f->DBEdContanti->hasFocus());
    EXPECT_TRUE(dialoghi.isEmpty());
    prompter.errors.clear();

    // "Rettifica" keeps the bill open, its header as it was: no program may take the
    // order for one whose receipt was issued.
    contanti("20");
    EXPECT_EQ(f->DBEdResto->text(), "10,50");
    const auto documento = [&] {
        return scalar("SELECT COALESCE(TIPODOCUMENTO, '-') AS V FROM TempVenditat WHERE "
                      "PROGRESSIVO = :P AND FRAZIONAMENTO = 0",
            {{"P", p}})
            .toString();
    };
    const QString prima = documento();
    EXPECT_NE(prima, "RI");
    scelta = TChiusuraVendita::Rettifica;
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(dialoghi, QStringList {"RI+park"});
    EXPECT_TRUE(f->comanda().inCorso());
    EXPECT_EQ(documento(), prima);
    scelta = TChiusuraVendita::CambiaDocumento;
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(documento(), prima);

    // A closed header already under this number: nothing written, the reason shown.
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (:P, 1)", {{"P", p}});
    scelta = TChiusuraVendita::StampaEChiudi;
    f->CBDocumento->setFocus();
    QTest::keyClick(f->CBDocumento, Qt::Key_Return);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().startsWith("Vendita non registrata"))
        << prompter.errors.first().toStdString();
    EXPECT_TRUE(f->comanda().inCorso());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        2);
    EXPECT_EQ(documento(), prima) << "a refused close leaves the header as it was";
    exec("DELETE FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}});
    prompter.errors.clear();

    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->comanda().inCorso());
    EXPECT_TRUE(f->CBOp->isVisible());
    EXPECT_TRUE(f->isVisible()) << "counter mode stays for the next sale";
    QSqlQuery q = db().exec("SELECT TIPODOCUMENTO, IMPCONTANTI, RESTO, NUMERORICEVUTA FROM "
                            "Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1",
        {{"P", p}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("TIPODOCUMENTO").toString(), "RI");
    EXPECT_DOUBLE_EQ(q.value("IMPCONTANTI").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(q.value("RESTO").toDouble(), 10.5);
    EXPECT_GT(q.value("NUMERORICEVUTA").toInt(), 0);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 2);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        0);
}

// A click into an amount of the totals or payments selects it whole, as Tab does: what
// the cashier types replaces it, wherever the click lands (before, inside or after the
// figures). A second click inside the edit places the cursor.
TEST_P(VenditaFormTest, AClickIntoAnAmountSelectsItSoTypingReplacesIt)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(vendita(*f));
    riga(*f, 70); // 7.00 + 2.50
    ASSERT_EQ(f->DBEdContanti->text(), "9,50");
    QLineEdit *contanti = f->DBEdContanti;
    const int y = contanti->height() / 2;
    for (const int x : {3, contanti->width() / 2, contanti->width() - 4}) {
        SCOPED_TRACE(x);
        f->DBEdCartaCr->setFocus();
        QTest::mouseClick(contanti, Qt::LeftButton, {}, QPoint(x, y));
        ASSERT_TRUE(contanti->hasFocus());
        EXPECT_EQ(contanti->selectedText(), contanti->text());
        QTest::keyClicks(contanti, "20");
        QTest::keyClick(contanti, Qt::Key_Tab);
        EXPECT_EQ(contanti->text(), "20,00");
        EXPECT_EQ(f->DBEdResto->text(), "10,50");
    }
    // The discount edits too.
    QTest::mouseClick(f->DBEdScPerc, Qt::LeftButton, {}, QPoint(3, f->DBEdScPerc->height() / 2));
    QTest::keyClicks(f->DBEdScPerc, "10");
    EXPECT_EQ(f->DBEdScPerc->text(), "10");
    QTest::keyClick(f->DBEdScPerc, Qt::Key_Escape);
    // Inside the edit that has the focus a click places the cursor as usual.
    f->DBEdCartaCr->setFocus();
    QTest::mouseClick(contanti, Qt::LeftButton, {}, QPoint(contanti->width() - 4, y));
    QTest::mouseClick(contanti, Qt::LeftButton, {}, QPoint(contanti->width() - 4, y));
    EXPECT_TRUE(contanti->selectedText().isEmpty());
}

// A card payment over the net amount leaves no cash and a change.
TEST_P(VenditaFormTest, ACardPaymentOverTheNetMakesTheCashZero)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(vendita(*f));
    f->DBEdCartaCr->setFocus();
    QTest::keyClicks(f->DBEdCartaCr, "10");
    QTest::keyClick(f->DBEdCartaCr, Qt::Key_Tab);
    EXPECT_EQ(f->DBEdContanti->text(), "");
    EXPECT_EQ(f->DBEdResto->text(), "3,00");
}

// The closing choices: a test bill offers "Non stampare" and no customer, focused as asked;
// a badge customer's receipt offers no customer button; "Intesta doc." puts the chosen
// customer on the header (unposted) and closes with OK.
TEST_P(VenditaFormTest, TheClosingChoicesFollowTheDocumentAndTheHeader)
{
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    h.setValue("CLIENTEBADGE", 0);
    {
        TFRM_CHIUSURASINGOLA d("CP", h, true, 2, dm(), {});
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.windowTitle(), "Confirm");
        EXPECT_TRUE(d.BtbnNo->isVisible());
        EXPECT_TRUE(d.BtBnPark->isVisible());
        EXPECT_FALSE(d.BtBnIntestaDoc->isVisible());
        EXPECT_TRUE(d.BtbnNo->hasFocus());
        d.BtbnNo->click();
        EXPECT_EQ(d.result(), TFRM_CHIUSURASINGOLA::No);
    }
    {
        TFRM_CHIUSURASINGOLA d("RI", h, false, 1, dm(), {});
        d.show();
        EXPECT_FALSE(d.BtbnNo->isVisible());
        EXPECT_FALSE(d.BtBnPark->isVisible());
        EXPECT_TRUE(d.BtBnIntestaDoc->isVisible());
    }
    h.setValue("CLIENTEBADGE", 2);
    {
        TFRM_CHIUSURASINGOLA d("RI", h, true, 1, dm(), {});
        d.show();
        EXPECT_FALSE(d.BtBnIntestaDoc->isVisible());
    }
    h.setValue("CLIENTEBADGE", 0);
    ModalDriver::whenShown<TWnIntestaDocumento>([&](TWnIntestaDocumento *w) {
        w->FIELD_DECOD1->setText("3");
        w->BitBtn1->click();
    });
    TFRM_CHIUSURASINGOLA d("FA", h, true, 1, dm(), [](QWidget *) { return 0; });
    d.show();
    d.BtBnIntestaDoc->click();
    EXPECT_EQ(d.result(), TFRM_CHIUSURASINGOLA::Ok);
    EXPECT_EQ(h.value("CLIENTEINTESTA").toInt(), 3);
    EXPECT_TRUE(h.isEditing());
    h.cancel();
}

// Each button of the closing dialog, and the dialog closed without a choice, gives what
// the close of the bill does.
TEST_P(VenditaFormTest, TheClosingDialogGivesWhatTheCloseDoes)
{
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    const struct {
        QPushButton *TFRM_CHIUSURASINGOLA::*button; // none: closed with Esc
        TChiusuraVendita::Esito esito;
    } casi[] = {{&TFRM_CHIUSURASINGOLA::BitBtn1, TChiusuraVendita::StampaEChiudi},
        {&TFRM_CHIUSURASINGOLA::BitBtn2, TChiusuraVendita::Rettifica},
        {&TFRM_CHIUSURASINGOLA::BtbnNo, TChiusuraVendita::NonStampare},
        {&TFRM_CHIUSURASINGOLA::BtBnPark, TChiusuraVendita::Parcheggia},
        {&TFRM_CHIUSURASINGOLA::BtBnAnnulla, TChiusuraVendita::CambiaDocumento},
        {nullptr, TChiusuraVendita::Rettifica}};
    for (const auto &c : casi) {
        ModalDriver::whenShown<TFRM_CHIUSURASINGOLA>([&](TFRM_CHIUSURASINGOLA *d) {
            if (c.button)
                (d->*c.button)->click();
            else
                d->reject();
        });
        EXPECT_EQ(TFRM_CHIUSURASINGOLA::ShowChiusuraSingola("CP", h, true, 1, dm(), {}), c.esito);
    }
    h.cancel();
}

// Enter in the closing dialog closes the bill as the caller's focus says (for a test bill
// the button [Vendita] FocusInCP names), else prints and closes, also from "Rettifica",
// "Cambia documento" and the customer button: never back to the bill. Esc corrects it.
TEST_P(VenditaFormTest, EnterInTheClosingDialogClosesTheBillAndEscCorrectsIt)
{
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    h.setValue("CLIENTEBADGE", 0);
    using D = TFRM_CHIUSURASINGOLA;
    using Fuoco = QWidget *(*)(D &);
    const struct {
        const char *tipo;
        int focus;
        Fuoco fuoco; // none: as the dialog opens
        int tasto;
        int risultato;
    } casi[] = {{"RI", 1, nullptr, Qt::Key_Return, D::Ok}, {"FA", 1, nullptr, Qt::Key_Enter, D::Ok},
        {"CP", 1, nullptr, Qt::Key_Return, D::Ok}, {"CP", 2, nullptr, Qt::Key_Return, D::No},
        {"CP", 3, nullptr, Qt::Key_Return, D::Ignore},
        {"RI", 1, [](D &d) -> QWidget * { return d.BitBtn2; }, Qt::Key_Return, D::Ok},
        {"RI", 1, [](D &d) -> QWidget * { return d.BtBnAnnulla; }, Qt::Key_Return, D::Ok},
        {"RI", 1, [](D &d) -> QWidget * { return d.BtBnIntestaDoc; }, Qt::Key_Return, D::Ok},
        {"RI", 1, nullptr, Qt::Key_Escape, D::Cancel},
        {"CP", 2, nullptr, Qt::Key_Escape, D::Cancel}};
    for (const auto &c : casi) {
        D d(c.tipo, h, true, c.focus, dm(), [](QWidget *) {
            ADD_FAILURE() << "Enter opened the customer search";
            return 0;
        });
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (c.fuoco)
            c.fuoco(d)->setFocus();
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        const std::string dove = std::string(c.tipo) + " " + w->objectName().toStdString();
        QTest::keyClick(w, Qt::Key(c.tasto));
        EXPECT_FALSE(d.isVisible()) << dove;
        EXPECT_EQ(d.result(), c.risultato) << dove << " key " << c.tasto;
    }
    h.cancel();
}

// With [Vendita] RicercaBadge "Intesta doc." searches a badge by number and puts its
// customer on the document; an abandoned search leaves the dialog open and the header as it
// was.
TEST_P(VenditaFormTest, WithTheBadgeSearchTheDocumentTakesTheBadgesCustomer)
{
    exec("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (9201, 3, 'Zanetti Anna')");
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    h.setValue("CLIENTEINTESTA", "1");
    TDmBadge badge(db());
    TFRM_CHIUSURASINGOLA d("RI", h, true, 1, dm(), {});
    d.setRicercaBadge(
        [this](QWidget *parent, int &numero) {
            return TWnRicercaBadge::SearchBadge(db(), numero, true, parent) == QDialog::Accepted;
        },
        &badge);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *w) {
        EXPECT_TRUE(w->RbBadge->isChecked());
        w->SpeedButton5->click();
    });
    d.BtBnIntestaDoc->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(h.value("CLIENTEINTESTA").toString(), "1");
    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *w) {
        QTest::keyClicks(w->EdRicerca, "9201");
        w->BTN_OK->click();
    });
    d.BtBnIntestaDoc->click();
    EXPECT_EQ(d.result(), TFRM_CHIUSURASINGOLA::Ok);
    EXPECT_EQ(h.value("CLIENTEINTESTA").toString(), "3");
    h.cancel();
}

// A badge typed at the counter pays within its customer's credit, nothing for a customer in
// debt, and its payment is debited at the close; a badge already swiped today offers the
// cancellation of the operation.
TEST_P(VenditaFormTest, ABadgePaysAtTheCounterAndIsDebitedAtTheClose)
{
    exec("UPDATE Cliente SET CODICEBADGE = 123, RAPPCONVENZIONATO = 'C' WHERE ID = 1");
    exec("INSERT INTO Tab_cli (ID, RAGIONESOCIALE, DESCRIZIONE, RAPPORTO, LIQUIDITA, FIDO, "
         "FT_STRISCIATAGG) VALUES (902, 'Mario Prepagato', 'Ditta Rossi', 'P', 20, 0, 'S'), "
         "(903, 'Luca Debitore', 'Ditta Bianchi', 'P', -8, 0, 'N')");
    exec("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (600, 902, 'MARIO'), "
         "(700, 903, 'LUCA')");
    TDmModificaTavolo numeri(&db());
    TChiusuraVendita chiusura(dm(), numeri, nullptr, nullptr);
    auto f = form();
    stampaEChiude(*f, chiusura);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    auto vendi = [&] {
        // Back from the badge dialog, the form is the active window again.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        avvia(*f);
        riga(*f, 50); // 7.00
    };
    auto badge = [&](const char *testo) {
        ModalDriver::whenShown<TFRM_BADGE>([&](TFRM_BADGE *d) {
            QTest::keyClicks(d->EdBadge, testo);
            d->BitBtn1->click();
        });
        f->BbBadge->click();
    };

    vendi();
    ASSERT_TRUE(f->comanda().inCorso());
    badge("123600");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->DBEdBadge->text(), "7,00");
    EXPECT_EQ(f->DBEdContanti->text(), "");
    const int p = f->comanda().progressivo();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_DOUBLE_EQ(
        scalar("SELECT IMPBADGE AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toDouble(),
        7.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT LIQUIDITA AS V FROM Tab_cli WHERE ID = 902").toDouble(), 13.0);

    // Swiped today already: declining the cancellation keeps the operation.
    vendi();
    prompter.answers = {false};
    badge("123600");
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.value(0).contains("OGGI HA GIA' UTILIZZATO IL BADGE Nr. 600"));
    EXPECT_TRUE(f->comanda().inCorso());

    // A customer in debt: the badge pays nothing, the cash all.
    badge(";123700?");
    EXPECT_EQ(f->DBEdBadge->text(), "");
    EXPECT_EQ(f->DBEdContanti->text(), "7,00");
    EXPECT_EQ(prompter.informations.size(), 1);

    // "Ricerca badge" finds the badge by its holder's name and hands it over with the
    // venue's prefix, as a swipe would.
    QString letto;
    ModalDriver::whenShown<TFRM_BADGE>([&](TFRM_BADGE *d) {
        ASSERT_TRUE(d->BbRicerca->isVisible());
        ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *r) {
            EXPECT_TRUE(r->RbNome->isChecked());
            QTest::keyClicks(r->EdRicerca, "luc");
            QTest::keyClick(r->EdRicerca, Qt::Key_Return);
        });
        d->BbRicerca->click();
        letto = d->EdBadge->text();
        d->BitBtn1->click();
    });
    f->BbBadge->click();
    EXPECT_EQ(letto, "123700");
    EXPECT_EQ(f->comanda().TB_VENDITAT().value("NUMEROBADGE").toInt(), 700);
}

// The badge dialog names the sale's set menu as it opens, and a badge typed or swiped
// ends with Enter: it is written into the header and the dialog closes with OK.
TEST_P(VenditaFormTest, TheBadgeDialogNamesItsMenuAndEnterConfirmsTheBadge)
{
    exec("UPDATE Cliente SET CODICEBADGE = 123");
    exec("INSERT INTO MenuT (ID, DESCRIZIONE, FLAGU) VALUES ('M9', 'MENU PROVA', '1')");
    exec("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (9301, 3, 'Zanetti Anna')");
    Table h(&db(), "TempVenditat");
    h.open();
    h.append();
    TDmBadge badge(db());
    TFRM_BADGE::Contesto c;
    c.dm = &dm();
    c.badge = &badge;
    c.prompter = &prompter;
    for (const char *testo : {"1239301", ";1239301?"}) {
        TFRM_BADGE d(c, "M9", true, h);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.LBL_DECOD1->text(), "menu prova");
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.EdBadge->hasFocus(); }, 10000));
        QTest::keyClicks(d.EdBadge, testo);
        QTest::keyClick(d.EdBadge, Qt::Key_Return);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
        EXPECT_FALSE(d.isVisible()) << testo;
        EXPECT_EQ(d.result(), QDialog::Accepted) << testo;
        EXPECT_EQ(h.value("NUMEROBADGE").toInt(), 9301) << testo;
        h.setValue("NUMEROBADGE", 0);
    }
    h.cancel();
}

// The number of the operation to recall ends with Enter, as OK: a number that is nowhere
// is refused and the dialog stays for another.
TEST_P(VenditaFormTest, EnterInTheRecallDialogLooksTheOperationUp)
{
    TWnRichiamaOp d(dm(), nullptr, prompter, 1);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.EdNumRic->hasFocus(); }, 10000));
    QTest::keyClicks(d.EdNumRic, "4242");
    QTest::keyClick(d.EdNumRic, Qt::Key_Return);
    EXPECT_EQ(prompter.messages, QStringList {"Operazione nr.: 4242 non trovata"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.numero(), 4242);
}

// A voucher customer pays the whole net amount; the same customer again leaves the amount
// as typed.
TEST_P(VenditaFormTest, AVoucherCustomerPaysTheWholeNetOnce)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(vendita(*f)); // 7.00
    auto buono = [&](const char *codice) {
        ModalDriver::whenShown<TWnIntestaDocumento>([&](TWnIntestaDocumento *d) {
            d->FIELD_DECOD1->setText(codice);
            d->BitBtn1->click();
        });
        f->BbBuono->click();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    };
    buono("2");
    EXPECT_EQ(f->DBEdBuono->text(), "7,00");
    EXPECT_EQ(f->DBEdContanti->text(), "");
    f->DBEdBuono->setFocus();
    f->DBEdBuono->selectAll();
    QTest::keyClicks(f->DBEdBuono, "5");
    QTest::keyClick(f->DBEdBuono, Qt::Key_Tab);
    EXPECT_EQ(f->DBEdContanti->text(), "2,00");
    buono("2");
    EXPECT_EQ(f->DBEdBuono->text(), "5,00");
    EXPECT_EQ(f->comanda().TB_VENDITAT().value("CLIENTEBUONO").toInt(), 2);
}

// Meal tickets at the counter: 5 x 7,00 and 2 x 5,29 of one issuer and 3 x 8,00 of another
// pay 69,58 in three slots, shown again in the same rows; a fifth pair is refused with a
// message and nothing is written.
TEST_P(VenditaFormTest, MealTicketsFillTheSlotsAndAFifthPairIsRefused)
{
    exec("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (801, 'Pasto Facile'), (802, 'Buon "
         "Pranzo')");
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(vendita(*f));
    auto riga = [](TWnTicketSelf *d, int ditta) {
        for (int r = 0; r < d->SG->rowCount(); ++r)
            if (d->SG->item(r, 12)->text().toInt() == ditta)
                return r;
        return -1;
    };
    ModalDriver::whenShown<TWnTicketSelf>([&](TWnTicketSelf *d) {
        const int a = riga(d, 801), b = riga(d, 802);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        d->SG->item(a, 1)->setText("7,00");
        d->SG->item(a, 2)->setText("5");
        d->SG->item(a, 3)->setText("5,29");
        d->SG->item(a, 4)->setText("2");
        d->SG->item(b, 1)->setText("8");
        d->SG->item(b, 2)->setText("3");
        EXPECT_EQ(d->SG->item(d->SG->rowCount() - 1, 10)->text(), "69,58");
        EXPECT_EQ(d->SG->item(b, 1)->text(), "8,00");
        d->BbOk->click();
    });
    f->BbTicket->click();
    Table &t = f->comanda().TB_VENDITAT();
    EXPECT_EQ(f->DBEdTicket->text(), "69,58");
    const struct {
        int ditta;
        double valore;
        int numero;
    } attesi[] = {{801, 7.0, 5}, {801, 5.29, 2}, {802, 8.0, 3}, {0, 0, 0}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(t.value(QStringLiteral("DITTATICKET%1").arg(n)).toInt(), attesi[n - 1].ditta);
        EXPECT_DOUBLE_EQ(
            t.value(QStringLiteral("TICKETIMPUNITARIO%1").arg(n)).toDouble(), attesi[n - 1].valore);
        EXPECT_EQ(t.value(QStringLiteral("NUMEROTICKET%1").arg(n)).toInt(), attesi[n - 1].numero);
    }

    ModalDriver::whenShown<TWnTicketSelf>([&](TWnTicketSelf *d) {
        const int a = riga(d, 801), b = riga(d, 802);
        EXPECT_EQ(d->SG->item(a, 3)->text(), "5,29");
        EXPECT_EQ(d->SG->item(b, 2)->text(), "3");
        d->SG->item(b, 3)->setText("4");
        d->SG->item(b, 4)->setText("1");
        d->SG->item(a, 5)->setText("1");
        d->SG->item(a, 6)->setText("1");
        d->BbOk->click();
        EXPECT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(d->isVisible()) << "the dialog stays for a correction";
        d->BitBtn1->click();
    });
    f->BbTicket->click();
    EXPECT_DOUBLE_EQ(t.value("IMPTICKET").toDouble(), 69.58);
    EXPECT_EQ(t.value("DITTATICKET4").toInt(), 0);
}

// A table's bill parked with its receipt printed stays open and the form closes; reopened,
// F4 closes it with the number it had, and the form closes again.
TEST_P(VenditaFormTest, AParkedTableBillIsClosedLaterWithF4)
{
    ChiusuraConDocumenti banco(db(), dm());
    TFRM_VENDITA::Chiusura c;
    c.modulo = &banco.chiusura;
    c.dialogo = [](const QString &, Dataset &, bool, int) { return TChiusuraVendita::Parcheggia; };
    auto f = form();
    f->setChiusura(c);
    f->Execute(7, TVenditaComanda::ModoTavolo);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    riga(*f, 20);
    const int p = f->comanda().progressivo();
    QTest::keyClick(f->DBGVendita, Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->isVisible());
    const int numero = scalar("SELECT NUMERORICEVUTA AS V FROM TempVenditat WHERE PROGRESSIVO = :P",
        {{"P", p}}).toInt();
    EXPECT_GT(numero, 0);
    // The tables view occupies the table with the order left open.
    int coperti = 0;
    dm().OccupaTavolo(7, coperti);

    auto g = form();
    g->setChiusura(c);
    g->Execute(7, TVenditaComanda::ModoTavolo);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    ASSERT_EQ(g->comanda().progressivo(), p);
    g->DBGVendita->setFocus();
    EXPECT_TRUE(g->BbChiudi->isEnabled());
    prompter.answers = {true};
    QTest::keyClick(g->DBGVendita, Qt::Key_F4);
    EXPECT_EQ(prompter.questions.value(0), "Confermi la chiusura del tavolo?");
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(scalar("SELECT NUMERORICEVUTA AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}})
                  .toInt(),
        numero);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        0);
}

// A handheld line waiting for the table while its bill is closed: the close is refused
// with the cashier told, nothing is written and the order stays open, and F10 leaves it
// open for the line to land on. With nothing waiting the same close goes through.
TEST_P(VenditaFormTest, ATableBillWithAHandheldLineWaitingIsRefusedAndStaysOpen)
{
    ChiusuraConDocumenti banco(db(), dm());
    TFRM_VENDITA::Chiusura c;
    c.modulo = &banco.chiusura;
    c.dialogo = [](const QString &, Dataset &, bool, int) { return TChiusuraVendita::NonStampare; };
    auto apri = [&] {
        auto f = form();
        f->setChiusura(c);
        f->Execute(7, TVenditaComanda::ModoTavolo);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    };
    auto f = apri();
    riga(*f, 20);
    const int p = f->comanda().progressivo();
    exec("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, QUANTITA) VALUES (1, 7, 50, 1)");
    QTest::keyClick(f->DBGVendita, Qt::Key_F2);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(EPalmariInAttesa::testo()))
        << prompter.errors.first().toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->comanda().inCorso());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM T_Errors WHERE ID_TAVOLO = 7").toInt(), 1);
    QTest::keyClick(f->DBGVendita, Qt::Key_F10);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        1);
    int coperti = 0;
    dm().OccupaTavolo(7, coperti);

    // The line has landed (taken off the waiting ones): the bill closes.
    exec("DELETE FROM T_Errors WHERE ID_TAVOLO = 7");
    prompter.errors.clear();
    auto g = apri();
    ASSERT_EQ(g->comanda().progressivo(), p);
    QTest::keyClick(g->DBGVendita, Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 1);
}

TEST_P(VenditaFormTest, TableModeOpensWithANewOrderAndF10LeavesItOpen)
{
    // The pole display shows the total at once in table mode, and the welcome after.
    WelcomePole pole;
    ASSERT_TRUE(pole.load());
    auto f = form();
    f->setDisplay({&pole.display, &pole.port, true});
    f->Execute(7, TVenditaComanda::ModoTavolo);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    ASSERT_TRUE(f->comanda().inCorso());
    EXPECT_TRUE(f->PnNrTavolo->isVisible());
    EXPECT_EQ(f->DBEdit4->text(), "7/7") << "the number and its alternative name";
    EXPECT_FALSE(f->CBOp->isVisible());
    riga(*f, 1);
    riga(*f, 20);
    QApplication::processEvents();
    grab(*f, "vendita-tavolo");
    const int p = f->comanda().progressivo();
    EXPECT_TRUE(pole.port.all().contains("Tot. Euro: 0,00 / ")) << pole.port.all().toStdString();
    pole.port.writes.clear();
    QTest::keyClick(f->DBGVendita, Qt::Key_F10);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(pole.port.all().contains("Buon appetito")) << pole.port.all().toStdString();
    EXPECT_EQ(
        scalar("SELECT NTAVOLO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        7);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        2);
}

// The header's tool buttons with their hints, clicked: "€" tells a table's amount per head,
// "Esc" leaves the table's order open and closes the counter sale, "Elimina (F11)" drops
// the operation in progress.
TEST_P(VenditaFormTest, TheHeadersToolButtonsDoWhatTheirKeysDo)
{
    auto tavolo = form();
    tavolo->Execute(7, TVenditaComanda::ModoTavolo);
    ASSERT_NO_FATAL_FAILURE(mostra(*tavolo));
    EXPECT_EQ(tavolo->BTN_ESC->toolTip(), "uscita dalla funzione");
    EXPECT_EQ(tavolo->SpeedButton9->toolTip(), "Guida in linea");
    EXPECT_EQ(tavolo->SbImpProcapite->parentWidget(), tavolo->PnNrTavolo);
    riga(*tavolo, 1);
    const int p = tavolo->comanda().progressivo();
    tavolo->SbImpProcapite->click();
    EXPECT_EQ(prompter.informations.size(), 1);
    tavolo->BTN_ESC->click();
    EXPECT_FALSE(tavolo->isVisible());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        1);

    auto banco = form();
    ASSERT_NO_FATAL_FAILURE(attiva(*banco));
    avvia(*banco);
    riga(*banco, 50);
    ASSERT_TRUE(banco->SbAbortOp->isVisible());
    prompter.answers = {true};
    banco->SbAbortOp->click();
    EXPECT_FALSE(banco->comanda().inCorso());
    EXPECT_TRUE(banco->CBOp->isVisible());
    EXPECT_TRUE(banco->isVisible());
    prompter.answers = {true, true};
    banco->BTN_ESC->click();
    EXPECT_FALSE(banco->isVisible());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
}

TEST_P(VenditaFormTest, RecallOfAClosedSaleAndOfATestBill)
{
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, IMPORTO, IMPORTONETTO, CASSA, "
         "DOCUMENTOSTAMPATO) VALUES (10021, 1, 14, 14, 1, 'S')");
    exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
         "PREZZOUNITARIO, DESCRIZIONE) VALUES (10021, 1, 1, 50, 2, 7, 'Pizza margherita')");
    prova().exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (10030, 1)");
    prova().exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                 "PREZZOUNITARIO, DESCRIZIONE) VALUES (10030, 1, 1, 72, 3, 4.5, 'Birra')");
    desk::TDmSondeo sondeo(&prova(), true);
    auto f = form(&sondeo);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));

    // The last printed operation of the till.
    ASSERT_NO_FATAL_FAILURE(richiamaUltima(*f));
    EXPECT_EQ(f->comanda().progressivo(), 10021);
    EXPECT_TRUE(f->BtnStampa->isVisible());
    EXPECT_FALSE(f->CBDocumento->isVisible());
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 1);
    QApplication::processEvents();
    grab(*f, "vendita-richiamo");

    // A number that is nowhere is refused and the dialog stays; then a test bill.
    auto g = form(&sondeo);
    g->show();
    g->CBOp->setCurrentIndex(1);
    ModalDriver::whenShown<TWnRichiamaOp>([](TWnRichiamaOp *d) {
        d->EdNumRic->setText("4242");
        d->BtbnNo->click();
        EXPECT_TRUE(d->isVisible());
        d->EdNumRic->setText("10030");
        d->BtbnNo->click();
    });
    g->AvviaOperazione();
    EXPECT_EQ(prompter.messages, QStringList {"Operazione nr.: 4242 non trovata"});
    ASSERT_TRUE(g->comanda().inCorso());
    EXPECT_NE(g->comanda().progressivo(), 10030);
    EXPECT_EQ(g->DBEdit1->text(), "13,50");
    EXPECT_FALSE(sondeo.EsisteContoProva(10030, 1));
    prompter.answers = {true, true};
    g->close();
}

// "Conferma modifiche" of a recalled sale asks and reprints its document with the number it
// was issued with; declining prints nothing.
TEST_P(VenditaFormTest, ARecalledSaleIsReprintedWithItsOwnNumber)
{
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, IMPORTO, IMPORTONETTO, CASSA, "
         "DOCUMENTOSTAMPATO, TIPODOCUMENTO, NUMERORICEVUTA) VALUES (10021, 1, 14, 14, 1, 'S', "
         "'RI', 77)");
    exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
         "PREZZOUNITARIO, DESCRIZIONE) VALUES (10021, 1, 1, 50, 2, 7, 'Pizza margherita')");
    QTemporaryDir dir;
    QFile ini(dir.filePath("Cuvodesk.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=COM1\r\n"
              "NumeroRigheTesto=40\r\n");
    ini.close();
    FakePort port;
    QTimer timer;
    timer.setInterval(3600 * 1000);
    ChiusuraConDocumenti banco(db(), dm());
    banco.printsOn(IniFile(dir.filePath("Cuvodesk.ini")), port, timer);
    auto f = form();
    TFRM_VENDITA::Chiusura c;
    c.modulo = &banco.chiusura;
    f->setChiusura(c);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    ASSERT_NO_FATAL_FAILURE(richiamaUltima(*f));

    prompter.answers = {false};
    f->BtnStampa->click();
    EXPECT_EQ(prompter.questions, QStringList {"Stampa Ricevuta"});
    EXPECT_FALSE(banco.documenti.printer().busy());

    prompter.answers = {true};
    f->BtnStampa->click();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    for (int i = 0; banco.documenti.printer().busy() && i < 10000; ++i)
        banco.documenti.printer().SendNextDocumentLine();
    EXPECT_TRUE(port.all().contains("RICEVUTA n. 77")) << port.all().toStdString();
    EXPECT_TRUE(port.all().contains("MARGHERITA")) << port.all().toStdString();
    EXPECT_EQ(
        scalar("SELECT NUMERORICEVUTA AS V FROM Venditat WHERE PROGRESSIVO = 10021").toInt(), 77);
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = 10021").toInt(), 1);
}

TEST_P(VenditaFormTest, QuickEntryAndSelectionByCategoryAppendLines)
{
    exec("INSERT INTO LegameCM (ID, DESCRIZIONE, CLASSMERCEOLOGICA) VALUES ('PIZ', 'Pizze', "
         "'050000')");
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    f->AvviaOperazione();
    ASSERT_TRUE(f->comanda().inCorso());

    // Quick entry: a letter in the quantity searches the descriptions; Enter appends the
    // highlighted article, a price typed by hand is the one passed.
    ModalDriver::whenShown<TWnInserimentoArticoli>([this](TWnInserimentoArticoli *d) {
        QTest::keyClick(d->EdQta, Qt::Key_Backspace);
        QTest::keyClicks(d->EdQta, "2");
        QTest::keyClicks(d->EdQta, "T");
        EXPECT_TRUE(d->RbDescrizione->isChecked());
        QTest::keyClicks(d->EdArticolo, "ira");
        EXPECT_EQ(d->EdPrezzo->text(), "5,00") << "Tiramisù";
        d->EdPrezzo->setText("4,50");
        QTest::keyClick(d->EdPrezzo, Qt::Key_Return);
        EXPECT_EQ(d->EdQta->text(), "1");
        d->EdQta->clear();
        QTest::keyClick(d->EdQta, Qt::Key_Return);
        EXPECT_EQ(prompter.errors.value(0), "ATTENZIONE!!! Occorre inserire la quantità");
        // The description is found whatever the letters' case the cashier types.
        for (const char *typed : {"tira", "TIRA", "tIRAMI"}) {
            d->EdArticolo->clear();
            d->EdQta->setText("1");
            d->EdQta->setFocus();
            QTest::keyClicks(d->EdQta, QString::fromLatin1(typed).left(1));
            QTest::keyClicks(d->EdArticolo, QString::fromLatin1(typed + 1));
            EXPECT_EQ(d->EdArticolo->text(), typed);
            EXPECT_EQ(d->EdPrezzo->text(), "5,00") << typed;
        }
        d->reject();
    });
    QTest::keyClick(f->DBGVendita, Qt::Key_F8);
    Table &d = f->comanda().TB_VENDITAD();
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 60);
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(d.value("QTAORDINATA").toDouble(), 2.0);

    // The pizzas of the category, the second and fourth ticked with the keys 2 and 4.
    f->FIELD_DECOD2->setText("PIZ");
    ModalDriver::whenShown<TFRM_ARTICM>([](TFRM_ARTICM *s) {
        EXPECT_EQ(s->LbCM->text(), "Class. merceologica:  Pizze");
        EXPECT_EQ(s->CLBCM[0]->count(), 4);
        s->CLBCM[0]->setFocus();
        QTest::keyClick(s->CLBCM[0], Qt::Key_2);
        QTest::keyClick(s->CLBCM[0], Qt::Key_4);
        s->BTN_OK->click();
    });
    f->BTN_DECOD2->click();
    ASSERT_EQ(d.recordCount(), 3);
    d.last();
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 53);
    EXPECT_EQ(d.value("RIGA").toInt(), 3);
    EXPECT_EQ(f->DBEdit1->text(), "24,00");
    chiudi(*f);
}

TEST_P(VenditaFormTest, CustomerDialogsStartWithTheSearchAndChangeOnlyWithOk)
{
    int ricerche = 0;
    int risposta = 0;
    auto ricerca = [&](QWidget *) {
        ++ricerche;
        return risposta;
    };
    // Code 0: the search opens at once; leaving it without a choice leaves "....".
    int cliente = 0;
    ModalDriver::whenShown<TWnIntestaDocumento>([&](TWnIntestaDocumento *d) {
        // The search opens from the dialog's first turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ricerche == 1; }, 5000)) << ricerche;
        EXPECT_EQ(d->LBL_DECOD1->text(), "....");
        risposta = 3;
        QTest::keyClick(d->FIELD_DECOD1, Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(d->LBL_DECOD1->text(), "studio notarile marchetti");
        d->BitBtn1->click();
    });
    EXPECT_EQ(TWnIntestaDocumento::ShowIntestaDocumento(dm(), ricerca, cliente), QDialog::Accepted);
    EXPECT_EQ(cliente, 3);
    // Cancel keeps the incoming code; a code shown is decoded without searching.
    ModalDriver::whenShown<TWnIntestaDocumento>([&](TWnIntestaDocumento *d) {
        EXPECT_EQ(d->windowTitle(), "Cliente del buono");
        EXPECT_EQ(d->LBL_DECOD1->text(), "mensa aziendale officine ferretti");
        d->FIELD_DECOD1->setText("1");
        d->BitBtn2->click();
    });
    cliente = 2;
    EXPECT_EQ(TWnIntestaDocumento::ShowClienteBuono(dm(), ricerca, cliente), QDialog::Rejected);
    EXPECT_EQ(cliente, 2);
    EXPECT_EQ(ricerche, 2);
}

TEST_P(VenditaFormTest, OrderExportOffersThePartialChoiceOnlyWhenSomeLinesWereSent)
{
    exec("UPDATE Cliente SET FL_ESPORTACOMANDA = 'S' WHERE ID = 1");
    auto f = form();
    QList<std::tuple<int, int, bool>> comande;
    QList<std::tuple<int, int, int>> righe;
    f->setEsportazione({[&](int p, int fr, bool tutto) {
                            comande.append({p, fr, tutto});
                        },
        [&](int p, int fr, int r) {
            righe.append({p, fr, r});
        }});
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    EXPECT_TRUE(f->BbEsportaTutto->isVisible());
    f->AvviaOperazione();
    riga(*f, 50);
    riga(*f, 70);
    const int p = f->comanda().progressivo();
    // Nothing sent yet: only the whole order.
    ModalDriver::whenShown<TWnEsportaComanda>([](TWnEsportaComanda *d) {
        EXPECT_FALSE(d->RbExportPart()->isEnabled());
        d->BtnOk()->click();
    });
    f->BbEsportaTutto->click();
    exec("UPDATE TempVenditad SET FL_RECORDESPORTATO = 'S' WHERE PROGRESSIVO = :P AND RIGA = 1",
        {{"P", p}});
    ModalDriver::whenShown<TWnEsportaComanda>([](TWnEsportaComanda *d) {
        EXPECT_TRUE(d->RbExportPart()->isEnabled());
        d->RbExportPart()->setChecked(true);
        d->BtnOk()->click();
    });
    f->BbEsportaTutto->click();
    ModalDriver::whenShown<TWnEsportaComanda>(
        [](TWnEsportaComanda *d) { d->BtnAnnulla()->click(); });
    f->BbEsportaTutto->click();
    EXPECT_EQ(comande, (QList<std::tuple<int, int, bool>> {{p, 0, true}, {p, 0, false}}));

    prompter.answers = {false, true};
    f->comanda().TB_VENDITAD().last();
    f->BbEsportaRiga->click();
    f->BbEsportaRiga->click();
    EXPECT_EQ(prompter.questions.value(0), "Confermi l'esportazione");
    EXPECT_EQ(righe, (QList<std::tuple<int, int, int>> {{p, 0, 2}}));
    chiudi(*f);
}

TEST_P(VenditaFormTest, ALetterTypedInTheGridsOpensTheirSearch)
{
    auto f = form();
    QStringList cercati;
    f->setRicerche({[&](const QString &t, QWidget *) {
                        cercati << "articolo:" + t;
                        return 52;
                    },
        [&](const QString &t, QWidget *) {
            cercati << "variante:" + t;
            return 5;
        },
        [&](const QString &t, QWidget *) {
            cercati << "messaggio:" + t;
            return 4;
        },
        nullptr});
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    f->AvviaOperazione();
    f->DBGVendita->setFocus();
    QTest::keyClicks(f->DBGVendita, "d");
    QTest::keyClick(f->DBGVendita, Qt::Key_Return);
    Table &d = f->comanda().TB_VENDITAD();
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 52);
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 8.5);
    f->DgVarianti->setFocus();
    QTest::keyClicks(f->DgVarianti, "g");
    QTest::keyClick(f->DgVarianti, Qt::Key_Return);
    f->DgMessaggi->setFocus();
    QTest::keyClicks(f->DgMessaggi, ",");
    QTest::keyClick(f->DgMessaggi, Qt::Key_Return);
    EXPECT_EQ(cercati, (QStringList {"articolo:d", "variante:g", "messaggio:,"}));
    EXPECT_EQ(f->comanda().TtWVarianti().value("ID_VARIANTE").toInt(), 5);
    EXPECT_EQ(f->comanda().TtWMessaggi().value("ID_MESSAGGIO").toInt(), 4);
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 10.5) << "with the variant's price";
    // The line of a modifiable article takes the letters as text instead.
    exec("UPDATE Tab_arti SET FL_MODIFICABILE = 'S' WHERE ID = 52");
    f->DBGVendita->setFocus();
    QTest::keyClicks(f->DBGVendita, "x");
    EXPECT_EQ(cercati.size(), 3);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();

    // The set-menu and waiter look-ups of the header, decoded after.
    QList<int> tabelle;
    f->setRicerche({nullptr, nullptr, nullptr, [&](int n, const QString &) {
                        tabelle << n;
                        return n == 29 ? QString("PZ01") : QString("2");
                    }});
    f->BTN_DECOD1->click();
    f->BTN_DECOD3->click();
    EXPECT_EQ(tabelle, (QList<int> {29, 38}));
    EXPECT_EQ(f->LBL_DECOD1->text(), "menù pizza");
    EXPECT_EQ(f->LBL_DECOD3->text(), "giulia bianchi");
    EXPECT_EQ(f->comanda().TB_VENDITAT().value("OPERATORE").toInt(), 2);
    chiudi(*f);
}

// Codes and quantities typed in the cells and confirmed with Enter, as a cashier types
// them: each key to the widget with the focus, the first opening the cell's editor.
TEST_P(VenditaFormTest, EnterKeepsWhatWasTypedInTheCell)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(attiva(*f));
    avvia(*f);
    ASSERT_TRUE(f->comanda().inCorso());
    auto qta = [&](const char *testo) {
        f->DBGVendita->setCurrentIndex(f->DBGVendita->currentIndex().siblingAtColumn(
            f->DBGVendita->tableModel()->columnOfField("QTAORDINATA")));
        digita(testo);
    };
    Table &d = f->comanda().TB_VENDITAD();
    f->DBGVendita->setFocus();
    QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
    digita("50");
    qta("3");
    QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
    digita("70");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    ASSERT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.state(), DatasetState::Browse);
    d.first();
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 50);
    EXPECT_DOUBLE_EQ(d.value("QTAORDINATA").toDouble(), 3.0);
    d.last();
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 70);
    EXPECT_DOUBLE_EQ(d.value("QTAORDINATA").toDouble(), 1.0);
    // A stored line's quantity changed the same way.
    qta("2");
    EXPECT_DOUBLE_EQ(d.value("QTAORDINATA").toDouble(), 2.0);
    EXPECT_EQ(f->DBEdit1->text(), "26,00");
    // Each line shows its total, also while a new line is being typed.
    auto totali = [&] {
        QStringList out;
        const int c = f->DBGVendita->tableModel()->columnOfField("IMPORTO");
        for (int r = 0; r < f->DBGVendita->model()->rowCount(); ++r)
            out << RigaVariantiDelegate::Testo(f->DBGVendita->model()->index(r, c));
        return out;
    };
    // The grid paints its cells with that text.
    EXPECT_NE(qobject_cast<RigaVariantiDelegate *>(f->DBGVendita->itemDelegate()), nullptr);
    EXPECT_EQ(totali(), (QStringList {"21,00", "5,00"}));
    f->DBGVendita->setFocus();
    QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
    ASSERT_TRUE(d.isEditing());
    EXPECT_EQ(totali().mid(0, 2), (QStringList {"21,00", "5,00"}));
    d.cancel();
    // A new variant row, then "+": the search's variant goes on that row.
    QStringList cercate;
    f->setRicerche({nullptr,
        [&](const QString &inizio, QWidget *) {
            cercate << inizio;
            return 4;
        },
        nullptr, nullptr});
    d.first();
    f->DgVarianti->setFocus();
    QTest::keyClick(f->DgVarianti, Qt::Key_Insert);
    QTest::keyClick(QApplication::focusWidget(), '+');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cercate, QStringList {"+"});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    ASSERT_EQ(f->comanda().TtWVarianti().recordCount(), 1);
    EXPECT_EQ(f->comanda().TtWVarianti().value("ID_VARIANTE").toInt(), 4);
    chiudi(*f);
}

// Lines typed before an operation is started are refused with a word on what to do; an
// operation cancelled in full leaves no row behind, nor does one started after it.
TEST_P(VenditaFormTest, LinesNeedAnOperationAndACancelledOneLeavesNoRow)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(attiva(*f));
    auto righe = [this] {
        return scalar("SELECT COUNT(*) AS V FROM TempVenditad").toInt()
            + scalar("SELECT COUNT(*) AS V FROM TempVenditat").toInt();
    };
    const int prima = righe();
    f->DBGVendita->setFocus();
    QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
    digita("50");
    ASSERT_FALSE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.errors.first(),
        "Nessuna operazione in corso.\n\rScegliere \"I\" in \"Op. :\" e premere Invio per "
        "iniziare una nuova vendita.");
    EXPECT_EQ(f->comanda().TB_VENDITAD().state(), DatasetState::Browse);
    EXPECT_EQ(righe(), prima);
    prompter.errors.clear();

    avvia(*f);
    riga(*f, 50);
    riga(*f, 70);
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 2);
    prompter.answers = {true};
    QTest::keyClick(f.get(), Qt::Key_F11);
    EXPECT_FALSE(f->comanda().inCorso());
    EXPECT_EQ(righe(), prima);
    // The next sale starts empty.
    avvia(*f);
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    chiudi(*f);
}

// A table's bill printing: the pole display shows its total as the document starts, and
// the form cannot be left until the document has gone; then it closes by itself.
TEST_P(VenditaFormTest, WhileTheDocumentPrintsTheFormStaysAndThePoleShowsTheTotal)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Cuvodesk.ini"));
    ini.writeString("Display Cliente", "PortaDisplay", "COM3");
    ini.writeString("Stampe documenti vendita", "CodStampante", "1");
    ini.writeString("Stampe documenti vendita", "PortaStampante", "COM1");
    FakePort polo, stampante;
    CustomerDisplay display;
    ASSERT_TRUE(display.LoadCustomerDisplaySettings(ini, &polo));
    QTimer timer;
    timer.setInterval(3600 * 1000);
    ChiusuraConDocumenti banco(db(), dm());
    banco.printsOn(ini, stampante, timer);
    exec("UPDATE Cliente SET PC_MAGG_SERVIZIO = 0 WHERE ID = 1");
    auto f = form();
    stampaEChiude(*f, banco.chiusura);
    f->setDisplay({&display, &polo, false});
    f->Execute(7, TVenditaComanda::ModoTavolo);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    riga(*f, 50);
    polo.writes.clear();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    ASSERT_TRUE(banco.documenti.printer().busy());
    EXPECT_TRUE(polo.all().contains("7,00")) << polo.all().toStdString();
    EXPECT_TRUE(f->isVisible());
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(
        prompter.messages, QStringList {"Attendere il termine della stampa prima di uscire!"});
    for (int i = 0; banco.documenti.printer().busy() && i < 10000; ++i)
        banco.documenti.printer().SendNextDocumentLine();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible()) << "closed once the document has gone";
}

// The amounts the form works out (the total, the net amount, the badge's and the tickets'
// share, the subtotal, the change) are only shown: the cashier's keys leave them and the
// order's header as they are. The discounts, surcharges and payments are typed.
TEST_P(VenditaFormTest, TheAmountsWorkedOutAreOnlyShown)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(vendita(*f));
    Table &t = f->comanda().TB_VENDITAT();
    const double importo = t.value("IMPORTO").toDouble();
    ASSERT_GT(importo, 0);
    for (QLineEdit *e : {f->DBEdit1, f->DBEdImpNetto, f->DBEdBadge, f->DBEdTicket, f->DBEdSubTotale,
             f->DBEdResto}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isReadOnly());
        const QString prima = e->text();
        e->setFocus();
        QTest::keyClicks(e, "9");
        EXPECT_EQ(e->text(), prima);
    }
    f->DBGVendita->setFocus();
    EXPECT_DOUBLE_EQ(t.value("IMPORTO").toDouble(), importo);
    for (QLineEdit *e : {f->DBEdScPerc, f->DBEdScImp, f->DBEdMaggPerc, f->DBEdMaggImp, f->DBEdBuono,
             f->DBEdCartaCr, f->DBEdContanti})
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    chiudi(*f);
}

// The sale and the dialogs it opens stand on the form base with keys of their own, and a
// form opened from any of them asks the cashier through the sale's prompter.
TEST_P(VenditaFormTest, TheSaleWindowsAreDataFormsWithKeysOfTheirOwn)
{
    auto f = form();
    TDmInserimentoArticoli articoli(&db());
    const std::unique_ptr<QWidget> finestre[] = {std::make_unique<TWnIntestaDocumento>(
                                                     dm(), [](QWidget *) { return 0; }, f.get()),
        std::make_unique<TFRM_ARTICM>(f->comanda(), QString(), f.get()),
        std::make_unique<TWnInserimentoArticoli>(
            articoli, [](int, const QString &, double, double) {}, prompter, f.get())};
    auto *vendita = qobject_cast<TDataForm *>(static_cast<QWidget *>(f.get()));
    ASSERT_NE(vendita, nullptr);
    EXPECT_TRUE(vendita->ownKeys());
    for (const std::unique_ptr<QWidget> &w : finestre) {
        SCOPED_TRACE(w->metaObject()->className());
        auto *d = qobject_cast<TDataForm *>(w.get());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->ownKeys());
        EXPECT_EQ(d->runPrompter(), &prompter);
        TDataForm aperta(d);
        EXPECT_EQ(aperta.runPrompter(), &prompter);
    }
}

// F8's quick entry opens beside the totals, whole on the screen, and stays whole when a
// letter typed in the quantity turns it to the description's wider edit.
TEST_P(VenditaFormTest, TheQuickEntryOpensWholeOnTheScreen)
{
    auto f = form();
    ASSERT_NO_FATAL_FAILURE(attiva(*f));
    avvia(*f);
    riga(*f, 50);
    QRect aperta;
    QRect perDescrizione;
    ModalDriver::whenShown<TWnInserimentoArticoli>([&](TWnInserimentoArticoli *w) {
        aperta = w->frameGeometry();
        QTest::keyClick(w->EdQta, Qt::Key_T);
        EXPECT_TRUE(w->RbDescrizione->isChecked());
        // Once the dialog has taken the wider edit in.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->width() >= w->layout()->minimumSize().width(); }, 10000));
        perDescrizione = w->frameGeometry();
        w->reject();
    });
    QTest::keyClick(f.get(), Qt::Key_F8);
    const QRect schermo = QApplication::primaryScreen()->availableGeometry();
    for (const QRect &dove : {aperta, perDescrizione}) {
        EXPECT_TRUE(schermo.contains(dove))
            << dove.x() << "," << dove.y() << " " << dove.width() << "x" << dove.height();
    }
    chiudi(*f);
}

// The demo venue as shipped: its badges read with the venue's prefix pay at the counter,
// and a badge's set menu already in the order is not added again.
TEST_P(VenditaFormTest, TheDemoBadgePaysAndItsSetMenuComesOnce)
{
    TDmModificaTavolo numeri(&db());
    TChiusuraVendita chiusura(dm(), numeri, nullptr, nullptr);
    auto f = form();
    stampaEChiude(*f, chiusura);
    ASSERT_NO_FATAL_FAILURE(mostra(*f));
    avvia(*f);
    const int p = f->comanda().progressivo();
    // The lunch menu typed in the menu field goes in on entering the lines.
    f->FIELD_DECOD1->setFocus();
    QTest::keyClicks(f->FIELD_DECOD1, "PR01");
    f->DBGVendita->setFocus();
    Table &d = f->comanda().TB_VENDITAD();
    const int righeMenu = d.recordCount();
    ASSERT_GT(righeMenu, 0);
    // Anna Galli's badge, whose set menu is the lunch menu, swiped as the reader sends it.
    ModalDriver::whenShown<TFRM_BADGE>([&](TFRM_BADGE *b) {
        QTest::keyClicks(b->EdBadge, ";1001002?");
        b->BitBtn1->click();
    });
    f->BbBadge->click();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->comanda().TB_VENDITAT().value("NUMEROBADGE").toInt(), 1002);
    EXPECT_EQ(f->comanda().TB_VENDITAT().value("CLIENTEBADGE").toInt(), 2);
    EXPECT_EQ(d.recordCount(), righeMenu) << "the set menu once";
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(
        scalar("SELECT NUMEROBADGE AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        1002);
}

// The number edits of the sale's dialogs (a customer's code, an operation's number, covers
// and bills): a letter typed is dropped, a paste holding one (Ctrl+V) is refused whole,
// and Tab and Shift+Tab leave the edit.
TEST_P(VenditaFormTest, TheSaleDialogsNumberEditsTakeDigitsAlone)
{
    auto f = form();
    TFRM_CONTOPERS coperti(prompter);
    TFRM_CONTODIV conti(prompter, 1025);
    TWnRichiamaOp richiamo(dm(), nullptr, prompter, 1);
    TWnIntestaDocumento intesta(
        dm(), [](QWidget *) { return 0; }, f.get());
    const struct {
        QWidget *dialog;
        QLineEdit *edit;
    } casi[] = {{&coperti, coperti.EdNumCop}, {&conti, conti.EdNumConti},
        {&richiamo, richiamo.EdNumRic}, {&intesta, intesta.FIELD_DECOD1}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.dialog->show();
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        const auto entra = [&] {
            c.edit->setFocus();
            return QTest::qWaitFor([&] { return c.edit->hasFocus(); }, 10000);
        };
        ASSERT_TRUE(entra());
        c.edit->selectAll();
        QTest::keyClicks(c.edit, "1a2");
        EXPECT_EQ(c.edit->text(), "12");
        QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.edit->text(), "12");
        for (const auto &[tasto, modi] : {std::pair {Qt::Key_Tab, Qt::NoModifier},
                 std::pair {Qt::Key_Backtab, Qt::ShiftModifier}}) {
            ASSERT_TRUE(entra());
            QTest::keyClick(c.edit, tasto, modi);
            EXPECT_NE(QApplication::focusWidget(), c.edit) << int(tasto);
        }
        c.dialog->hide();
    }
}

POS_INSTANTIATE_ON_ENGINES(VenditaFormTest);

} // namespace

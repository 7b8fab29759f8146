/*
 * Walks the wizard window as a technician would: controls on the current page are set, Avanti or
 * Indietro moves on, and the INI files are read to see what was stored. Answers on early pages
 * switch later pages on and off, so a test has to give them in page order. Where a walk ends in a
 * test print, the spy on the touch module must be in place before the print starts. The walks
 * cover changed answers, untouched defaults, leaving by Annulla or Chiudi, and a venue with two
 * sale INIs.
 */
#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "SectionDataset.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "TDmSettore.h"
#include "TDmTouchTables.h"
#include "TFmCom.h"
#include "TFmWzdMain.h"
#include "TempAliases.h"
#include "WizardWindowFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// Finds controls by the text a user sees and reads the INI files afresh, so the checks do not lean
// on the window's own state.
class WizardWalkTest : public WizardWindowFixture {
protected:
    // Returns null if no visible button has exactly this text, so a label reworded in the window
    // must be reworded in the tests too. isVisibleTo asks whether the button would show if the
    // page did, which also works before the window is displayed.
    QRadioButton *radio(int page, const QString &text)
    {
        for (QRadioButton *b : window->pageWidget(page)->findChildren<QRadioButton *>()) {
            if (b->text() == text && b->isVisibleTo(window->pageWidget(page)))
                return b;
        }
        return nullptr;
    }
    // Opens the file anew at each call, so it sees what the last page wrote. The default "<manca>"
    // keeps a missing key apart from an empty value.
    QString ini(const QString &file, const QString &section, const QString &key)
    {
        return IniFile(path(file)).readString(section, key, QStringLiteral("<manca>"));
    }
    // Does nothing unless PRELVO_SCREENSHOTS is set; its value is the folder for the pictures.
    void grab(const QString &name)
    {
        if (qEnvironmentVariableIsSet("PRELVO_SCREENSHOTS"))
            window->grab().save(qEnvironmentVariable("PRELVO_SCREENSHOTS") + '/' + name + ".png");
    }
};

TEST_F(WizardWalkTest, FromTheFirstPageToTheLastWritingEachPage)
{
    window->show();
    EXPECT_EQ(window->windowTitle(), "Prelvo - Numero build 74, data 25/09/2008");
    grab(QStringLiteral("00-benvenuto"));
    // The steps are asserted, because after a refused page the later checks would look at the
    // wrong one.
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::Fiscale);
    // The demo has a fiscal printer: its pages are on; the driver (0 in the file, 5 for
    // a new record) turns on the Plurex page, not the Fiskora ones.
    EXPECT_TRUE(window->pages().enabled(WizardPages::TipoInterfaccia));
    EXPECT_TRUE(window->pages().enabled(WizardPages::Plurex));
    EXPECT_FALSE(window->pages().enabled(WizardPages::Fiskora));
    grab(QStringLiteral("01-fiscale"));
    ASSERT_TRUE(window->Avanti());
    // Page 1.1: the ELA-Manager driver turns the Fiskora pages on and Plurex off.
    radio(WizardPages::TipoInterfaccia,
        QStringLiteral("Applicazione Olivetti ElaManager con CRF Olivetti PJ/EJ/PRT100F/Nettuna. "
                       "(Consigliato)"))
        ->click();
    EXPECT_FALSE(window->pages().enabled(WizardPages::Plurex));
    EXPECT_TRUE(window->pages().enabled(WizardPages::Fiskora));
    // The port from the COM list.
    window->selectCom = [](TFmCom &dialog) { return dialog.list().LocateCom(2); };
    // The "..." button asks for a port, and the selectCom hook answers in place of the dialog's
    // user. It has to be set before the click; its choice of COM 2 is the value checked in the
    // file below.
    for (QAbstractButton *b :
        window->pageWidget(WizardPages::TipoInterfaccia)->findChildren<QAbstractButton *>()) {
        if (b->text() == "...")
            b->click();
    }
    grab(QStringLiteral("02-interfaccia"));
    ASSERT_TRUE(window->Avanti());
    // Read after Avanti: the page's answers are in the file once it has been left. 8 is what the
    // chosen ElaManager button stores.
    EXPECT_EQ(ini("Tessarino.ini", "Scontrino", "DriverCassa"), "8");
    EXPECT_EQ(ini("Tessarino.ini", "Scontrino", "Com"), "2");
    EXPECT_EQ(window->currentPage(), WizardPages::ParametriVari);
    // Fiskora pages without a running fiscal printer: their errors are shown, the walk
    // goes on. The fiscal printer is taken off again on page 1 to keep the walk short.
    ASSERT_TRUE(window->Indietro());
    ASSERT_TRUE(window->Indietro());
    radio(WizardPages::Fiscale, QStringLiteral("No"))->click();
    EXPECT_FALSE(window->pages().enabled(WizardPages::TipoInterfaccia));
    ASSERT_TRUE(window->Avanti());
    // "No" takes pages 1.1 and 1.2 out of the walk but leaves the Fiskora pages on, as the driver
    // choice made earlier still stands. Two more steps lead past them.
    EXPECT_EQ(window->currentPage(), WizardPages::Fiskora) << "pages 1.1 and 1.2 skipped";
    ASSERT_TRUE(window->Avanti());
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::StampanteRFCP);
    EXPECT_EQ(ini("Tessarino.ini", "Generale", "VisualizzaScontrino"), "0");

    // Page 2: both printers.
    radio(WizardPages::StampanteRFCP, QStringLiteral("sia la Ricevuta/Fattura che il Contro prova"))
        ->click();
    grab(QStringLiteral("03-rfcp"));
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::RFModello);
    // Choosing both printers stores 3; the walk with untouched answers further down ends with 1.
    EXPECT_EQ(ini("Cuvodesk.ini", "Generale", "TipoStampaRicFat_CP"), "3");
    grab(QStringLiteral("04-modello"));
    ASSERT_TRUE(window->Avanti());
    // The field is looked up by its object name, which the window has to keep. The lookup gives
    // null if there is no such field.
    auto *porta
        = window->pageWidget(WizardPages::RFParametri)->findChild<QLineEdit *>("portaStampante");
    ASSERT_NE(porta, nullptr);
    porta->setText(QStringLiteral("file:stampe/ricevute.txt"));
    grab(QStringLiteral("05-parametri"));
    // Counts through the page numbers, so it needs them to be consecutive and the receipt pages in
    // between to be on. The check of currentPage after the loop shows that counter and window
    // stayed in step.
    for (int page = WizardPages::RFParametri; page < WizardPages::CPModello; ++page) {
        ASSERT_TRUE(window->Avanti()) << page;
        if (page == WizardPages::RFLayout)
            grab(QStringLiteral("06-impaginazione"));
    }
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe documenti vendita", "PortaStampante"),
        "file:stampe/ricevute.txt");
    // The test did not enter this value; it comes from the wizard's own offer.
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe documenti vendita", "IntervalloTimer"), "300");
    // The advanced page left as it shows itself: the line settings the printers read.
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe documenti vendita", "DataBits"), "da8");
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe documenti vendita", "Parity"), "paNone");
    EXPECT_EQ(window->currentPage(), WizardPages::CPModello);
    // Asks the window for its page instead of counting. A refused Avanti ends the test through the
    // ASSERT, where the loop would otherwise not end.
    while (window->currentPage() != WizardPages::Settori) {
        if (window->currentPage() == WizardPages::CPAvanzati) {
            // Even parity chosen for the bill printer; the data bits left as shown.
            for (QComboBox *c :
                window->pageWidget(WizardPages::CPAvanzati)->findChildren<QComboBox *>()) {
                // The parity box is recognised by its entry: findText gives -1 in the other boxes,
                // and hidden ones are passed over.
                const int even = c->findText(QStringLiteral("Parity paEven"));
                if (even >= 0 && c->isVisibleTo(window->pageWidget(WizardPages::CPAvanzati)))
                    c->setCurrentIndex(even);
            }
        }
        ASSERT_TRUE(window->Avanti());
    }
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe vendita CP", "StampaRichiestaFiscale"), "1");
    // The untouched data bits are written beside the changed parity, so changing one line setting
    // does not lose the other.
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe vendita CP", "DataBits"), "da8");
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe vendita CP", "Parity"), "paEven");

    // Group 3 as the demo has it, through the chosen sector's page.
    grab(QStringLiteral("07-settori"));
    ASSERT_TRUE(window->Avanti());
    ASSERT_TRUE(window->Avanti());
    grab(QStringLiteral("08-associazione"));
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::ConfigurazioneSettori);
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::ParametriSettore);
    // The spin boxes come in the order of their parents' child lists, and the first one is the
    // line spacing, as the check of LineSpacing shows. A box added before it would take its place
    // here.
    const QList<QSpinBox *> spacing
        = window->pageWidget(WizardPages::ParametriSettore)->findChildren<QSpinBox *>();
    ASSERT_FALSE(spacing.isEmpty());
    spacing.first()->setValue(3);
    grab(QStringLiteral("09-settore"));
    ASSERT_TRUE(window->Avanti());
    // Stored on leaving the sector's page, under the section of the sector that was chosen.
    EXPECT_EQ(ini("Cuvodesk.ini", "Settore1", "LineSpacing"), "3");
    // The demo's printer paths are long: written back whole.
    EXPECT_EQ(
        ini("Cuvodesk.ini", "Settore1", "Stampante"), path(QStringLiteral("stampe/Cucina.txt")));
    ASSERT_TRUE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::Fine);
    grab(QStringLiteral("10-fine"));
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampa Settori", "UsaStampaSettori"), "1");

    // Each file was copied once, before its first change.
    const QStringList backups = QDir(path(QStringLiteral("Backup/Ini"))).entryList(QDir::Files);
    // One backup per file despite the many pages that wrote to them. The list is sorted by name,
    // so Cuvodesk is first although Tessarino was changed earlier in the walk.
    ASSERT_EQ(backups.size(), 2) << backups.join(' ').toStdString();
    EXPECT_TRUE(backups.at(0).startsWith("Cuvodesk.ini."));
    EXPECT_TRUE(backups.at(1).startsWith("Tessarino.ini."));
}

// "Avanti" from the first page to the last, every answer left as the wizard offers it: the
// demo venue prints its receipts as before, on the same printer, byte for byte.
TEST_F(WizardWalkTest, WalkedThroughWithItsDefaultsTheDemoStillPrints)
{
    // The golden file holds Italian number formats. The old locale is kept so that the guard can
    // put it back, even after a failed ASSERT.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
    // Taken before the walk, since these are the values that must come through it unchanged.
    const QString porta = ini("Cuvodesk.ini", "Stampe documenti vendita", "PortaStampante");
    const QString driverCassa = ini("Tessarino.ini", "Scontrino", "DriverCassa");
    ASSERT_FALSE(porta.isEmpty());
    // Reads the control codes of printer model 1 as NAME=value texts, so a difference names its
    // field. Called before and after the walk; the list is empty if the record is missing.
    const auto modello = [this] {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM Stampanti WHERE ID = 1"));
        QStringList codes;
        if (q.next())
            for (const char *f : {"PRIMARIGA", "SESPANSO", "NESPANSO", "SCOMPRESSO", "NCOMPRESSO",
                     "STAGLIO", "SPAGINA"})
                codes << QStringLiteral("%1=%2").arg(
                    QLatin1String(f), q.value(QLatin1String(f)).toString());
        return codes;
    };
    const QStringList codici = modello();
    // Two empty lists would also be equal, so the first reading must have found the record.
    ASSERT_FALSE(codici.isEmpty());

    window->show();
    QStringList kinds;
    while (window->currentPage() != WizardPages::Fine) {
        if (window->currentPage() == WizardPages::RFModello) {
            QWidget *page = window->pageWidget(WizardPages::RFModello);
            // Hidden labels are left out, so kinds ends up with just the description shown for the
            // selected model.
            for (QLabel *l : page->findChildren<QLabel *>())
                if (l->isVisibleTo(page) && l->text().startsWith(QLatin1String("M - ")))
                    kinds << l->text();
        }
        // A refused page is reported with its number and the messages shown, which is the quickest
        // hint at the answer that stopped the walk.
        ASSERT_TRUE(window->Avanti()) << window->currentPage() << "\n"
                                      << prompter.messages.join('\n').toStdString();
    }
    // The demo's model is known for what it is.
    EXPECT_EQ(kinds, QStringList {QStringLiteral("M - modulo continuo")});
    EXPECT_EQ(ini("Cuvodesk.ini", "Generale", "TipoStampaRicFat_CP"), "1");
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe documenti vendita", "PortaStampante"), porta);
    EXPECT_EQ(ini("Tessarino.ini", "Scontrino", "DriverCassa"), driverCassa);
    // Walking past the model page must not rewrite the printer's codes in the database.
    EXPECT_EQ(modello(), codici);

    // Messages shown during the walk are dropped, so the check below speaks of the test print
    // alone.
    prompter.messages.clear();
    QSignalSpy finished(touch.get(), &prelvo::TDmTouchTables::documentoFinito);
    touch->StampaDocumentoProva(99999, prelvo::TDmTouchTables::Ricevuta);
    ASSERT_TRUE(touch->Occupato() || !finished.isEmpty())
        << prompter.messages.join('\n').toStdString();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
    EXPECT_EQ(finished.first().first().toString(), QString());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    // This is the golden file that the test print without a wizard walk is compared with as well,
    // so a change to it touches both tests.
    TestSupport::expectGolden(golden(QStringLiteral("ricevuta_prova_demo.prn")),
        TestSupport::maskDates(read(QStringLiteral("stampe/documenti.txt"))));
}

TEST_F(WizardWalkTest, ChiudiPostsARecordLeftInEditAndAnnullaAsks)
{
    window->show();
    ASSERT_TRUE(window->Avanti());
    while (window->currentPage() != WizardPages::ParametriSettore)
        ASSERT_TRUE(window->Avanti()) << window->currentPage();
    // The value is changed without a following Avanti, so the sector's record is still being
    // edited when the window is closed.
    window->pageWidget(WizardPages::ParametriSettore)
        ->findChildren<QSpinBox *>()
        .first()
        ->setValue(4);
    // The answer has to be ready before Annulla asks. "No" leaves the window open with the edit
    // pending.
    prompter.answer = false;
    window->Annulla();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.messages.last(), "?: Si desidera abbandonare la procedura?");
    // Chiudi does not go through Avanti, yet the 4 reaches the file: closing stores the pending
    // record.
    window->Chiudi();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ini("Cuvodesk.ini", "Settore1", "LineSpacing"), "4");
}

TEST_F(WizardWalkTest, BothSaleInisKeepTheWizardOnTheWelcomePage)
{
    write(QStringLiteral("Tessaro.ini"), "");
    // The fixture's window was built before the second INI appeared. It goes first because it was
    // given the TDmFileIni that the next line replaces.
    window.reset();
    fileIni = std::make_unique<TDmFileIni>(venue);
    // Drops what the fixture's own start may have shown, so value(0) is the first message of the
    // new window.
    prompter.messages.clear();
    window = std::make_unique<TFmWzdMain>(
        TFmWzdMain::Modules {db, *fileIni, *com, *touch, driver.get(), prompter, {}});
    // value(0) gives an empty text when there is no message, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(prompter.messages.value(0),
        "e: Ini non determinabile in TDmFileIni.GetIniTessaro: presenti sia Tessaro.ini che "
        "Tessarino.ini");
    // The window can be built, but Avanti is refused with a second message and the page stays the
    // same.
    EXPECT_FALSE(window->Avanti());
    EXPECT_EQ(window->currentPage(), WizardPages::Benvenuto);
    EXPECT_EQ(prompter.messages.last(),
        "e: Sono presenti contemporaneamente Tessaro.ini e Tessarino.ini.\rLa procedura supporta "
        "solo un programma per volta. Contattare l'assistenza tecnica.");
}

} // namespace

// The test-bill printer chosen on the demo, as a technician does it: the wizard keeps the
// demo's paper for it, and its test print is one page of the sample lines.
TEST_F(WizardWalkTest, TheTestBillPrinterChosenOnTheDemoPrintsItsTestOnOnePage)
{
    window->show();
    ASSERT_TRUE(window->Avanti());
    // Without a fiscal printer page 1.1 is skipped, which shortens the way to page 2.
    radio(WizardPages::Fiscale, QStringLiteral("No"))->click();
    while (window->currentPage() != WizardPages::StampanteRFCP)
        ASSERT_TRUE(window->Avanti());
    radio(WizardPages::StampanteRFCP, QStringLiteral("sia la Ricevuta/Fattura che il Contro prova"))
        ->click();
    while (window->currentPage() != WizardPages::CPParametri)
        ASSERT_TRUE(window->Avanti());
    auto *porta
        = window->pageWidget(WizardPages::CPParametri)->findChild<QLineEdit *>("portaStampante");
    ASSERT_NE(porta, nullptr);
    // The port is "file:" followed by the full path, where the first walk used one relative to the
    // venue.
    porta->setText(QStringLiteral("file:") + path(QStringLiteral("stampe/conti.txt")));
    while (window->currentPage() != WizardPages::CPImpaginazione)
        ASSERT_TRUE(window->Avanti());
    // Both values are already in the file while the layout page is still the current one, so they
    // do not depend on leaving it.
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe vendita CP", "MargineAlto"), "2");
    EXPECT_EQ(ini("Cuvodesk.ini", "Stampe vendita CP", "NumeroRigheTesto"), "60");

    // Set up before the click, which starts the print on this same touch module.
    QSignalSpy finished(touch.get(), &prelvo::TDmTouchTables::documentoFinito);
    QPushButton *test = nullptr;
    // Takes the visible button with this text; a hidden one of the same name is not what a
    // technician could press.
    for (QPushButton *b :
        window->pageWidget(WizardPages::CPImpaginazione)->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("Stampa di prova")
            && b->isVisibleTo(window->pageWidget(WizardPages::CPImpaginazione)))
            test = b;
    }
    ASSERT_NE(test, nullptr);
    test->click();
    // The signal may have come during the click, and then there is nothing left to wait for.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000))
        << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(finished.first().first().toString(), QString());
    const QByteArray printed = read(QStringLiteral("stampe/conti.txt"));
    // The page count is part of the printed text, so a layout running over onto a second page
    // would show up in both checks.
    EXPECT_TRUE(printed.contains("Pagina 1 su 1")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Pagina 2")) << printed.toStdString();
}

/*
 * Checks the screen that sends reports and header lines to a fiscal printer, from the commands
 * built out of the operator's choices to what a simulated printer receives. Commands travel either
 * as files in an exchange folder or through a driver component, and the form picks the way from
 * the ini file and from whether the folder exists. The ini file and the folder must therefore be
 * ready before the form is built, and Activate called before its pages are used. Errors reach the
 * tests through a handler that fills a list, which is expected to stay empty.
 */
#include "Dataset.h"
#include "DatasetGrid.h"
#include "ElamiTipi.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "FiscalPrompter.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TKvoElaExecute.h"
#include "TKvoElami.h"
#include "TfmUtyScontrini.h"
#include "UtyScontriniReports.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// One choice is changed step by step, so a later expectation also depends on the fields set
// earlier: the dates and the closure range are still in force when the mode changes to file
// exchange.
TEST(UtyScontriniCommands, ReportsByPageAndDriver)
{
    UtyScontriniChoice c;
    c.reportZ = true;
    c.reportDates = true;
    c.dateFrom = "01/03/2026";
    c.dateTo = "31/03/2026";
    c.daily = true;
    c.reportNZ = true;
    c.nzFrom = "5";
    c.nzTo = "9";
    EXPECT_EQ(UtyScontriniCommands(c),
        (QList<UtyScontriniCommand> {{ecRapportoFiscaleZ, ""},
            {ecRapportoFiscaleDate,
                "<DATEFROM>01/03/2026</DATEFROM><DATETO>31/03/2026</DATETO><ATTRIBUTE>1</"
                "ATTRIBUTE>"},
            {ecRapportoFiscaleNZ, "<NZFROM>5</NZFROM><NZTO>9</NZTO>"}}));
    // The same choices now become plain fields, each closed by a semicolon, and the dates lose
    // their slashes: 01/03/2026 is written 01032026. The last date field is 1 with daily off,
    // whereas the driver's ATTRIBUTE was 1 with it on.
    c.fileExchange = true;
    c.daily = false;
    EXPECT_EQ(UtyScontriniCommands(c),
        (QList<UtyScontriniCommand> {{ecRapportoFiscaleZ, ""},
            {ecRapportoFiscaleDate, "01032026;31032026;1;"}, {ecRapportoFiscaleNZ, "5;9;"}}));
    // The management page ignores the fiscal choices.
    c.managementPage = true;
    // The reports are positions in the list, not printer codes: 2 gives code 3 but 8 gives code
    // 10, so a code cannot be had by adding one to the position.
    c.reports = {2, 8};
    EXPECT_EQ(UtyScontriniCommands(c),
        (QList<UtyScontriniCommand> {{ecRapportoGestionaleX, "3"}, {ecRapportoGestionaleX, "10"}}));
    // Resetting the counters keeps the codes and their order and changes only the command, from
    // the X report to the Z report.
    c.resetCounters = true;
    EXPECT_EQ(UtyScontriniCommands(c),
        (QList<UtyScontriniCommand> {{ecRapportoGestionaleZ, "3"}, {ecRapportoGestionaleZ, "10"}}));
}

namespace {

// Questions, notices and errors go into one list in the order they arrive, so a test can count
// what the operator would have seen.
struct ScriptedFiscalPrompter : FiscalPrompter {
    QStringList messages;
    bool ChiediConferma(const QString &t) override
    {
        messages << t;
        // Every confirmation is refused, so nothing that asks first goes ahead on the operator's
        // consent.
        return false;
    }
    void Informazione(const QString &t) override { messages << t; }
    void Errore(const QString &t) override { messages << t; }
};

class UtyScontriniScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
        // This is a static setting, so each test replaces the folder left by the one before with
        // its own temporary one.
        ProgramFolder::setPath(dir.path());
        iniName = QDir(dir.path()).filePath("Cuvodesk.ini");
    }
    QString exchangeIn() const { return QDir(dir.path()).filePath("ee/EE_IN"); }
    // The ini file gets the parent folder, while the jobs are looked for in its EE_IN subfolder.
    // The folder has to exist, because a path that leads nowhere makes the form use the driver
    // component. The management flag decides which report page can be reached.
    void useExchange(bool management)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("ee/EE_IN"));
        IniFile ini(iniName);
        ini.writeString("ELA EXECUTE Path", "Path", QDir(dir.path()).filePath("ee"));
        ini.writeBool("ELA EXECUTE CRF Info", "Modo", management);
    }

    QTemporaryDir dir;
    QString iniName;
    QStringList errors;
};

// The form over the driver component, a simulated printer answering its job files.
struct DriverComponentForm {
    DriverComponentForm(const QString &folder, const QString &iniName, QStringList *errors)
        : settings(iniName)
        , printer(folder)
        , driver(folder)
        , form(nullptr, &settings, nullptr, &driver)
    {
        // The simulator is started before the form sends anything, because the driver waits for
        // its answers, up to 30 seconds for each wait.
        printer.start(5);
        driver.setTimeoutMs(30000);
        form.kvoElami().SetIniFileName(iniName);
        form.SetPrompter(&prompter);
        // The lambda keeps the pointer, so the list has to outlive the form. It belongs to the
        // fixture, which is destroyed after the local objects of a test.
        form.errorHandler = [errors](const QString &m) { *errors << m; };
    }
    // The form comes last because it holds pointers to the settings, the driver and the prompter.
    // Being declared last, it is also the first to be destroyed.
    IniFile settings; // the run's
    FiscalPrinterSimulator printer;
    FiscalJobFileDriver driver;
    ScriptedFiscalPrompter prompter;
    TfmUtyScontrini form;
};

} // namespace

TEST_F(UtyScontriniScreen, FileExchangeManagementReports)
{
    useExchange(true);
    // This simulator is not started: it handles the exchanged files only when runCodeJobs is
    // called, after the click.
    FiscalPrinterSimulator printer(QDir(dir.path()).filePath("sim"));
    IniFile settings(iniName);
    TfmUtyScontrini form(nullptr, &settings);
    form.errorHandler = [this](const QString &m) { errors << m; };
    ASSERT_TRUE(form.fileExchange());
    form.Activate();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // In management mode the fiscal page cannot be reached.
    EXPECT_FALSE(form.reportPages()->isTabVisible(0));
    EXPECT_TRUE(form.reportPages()->isTabVisible(1));
    EXPECT_EQ(form.reportPages()->currentIndex(), 1);
    EXPECT_EQ(form.reportList()->count(), 17);
    EXPECT_EQ(form.cbxRapportoFiscaleZ()->text(), "Rapporto fiscale Z");
    EXPECT_TRUE(form.btnStampa()->isEnabled());
    EXPECT_FALSE(form.btnIntestazione()->isEnabled());

    // The closing report goes only with the counters' reset.
    QListWidgetItem *closing = form.reportList()->item(8);
    // The tick is taken back at once while the counters are not being reset. Turning the reset on
    // then ticks this report without the operator touching it.
    closing->setCheckState(Qt::Checked);
    EXPECT_EQ(closing->checkState(), Qt::Unchecked);
    form.cbxAzzeraContatori()->setChecked(true);
    EXPECT_EQ(closing->checkState(), Qt::Checked);
    form.reportList()->item(2)->setCheckState(Qt::Checked);

    form.btnStampa()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(printer.runCodeJobs(exchangeIn()), 3);
    // The reports go out in list order, code 3 before code 10, although the item for code 10 was
    // ticked first. One more job, without a report code, follows them.
    EXPECT_EQ(printer.codeLog(), (QStringList {"1080;3=0", "1080;10=0", "1081;=0"}));
}

// Enter in any of its fields confirms the field and moves on: it never presses "Uscita",
// nor sends the reports checked (the Z report among them) to the printer.
TEST_F(UtyScontriniScreen, EnterInItsFieldsNeverLeavesNorPrints)
{
    useExchange(false);
    IniFile settings(iniName);
    TfmUtyScontrini form(nullptr, &settings);
    form.errorHandler = [this](const QString &m) { errors << m; };
    form.Activate();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The Z report is already ticked when the form opens, so an Enter that reached the print
    // button would really send a job and the folder comparison below would show it.
    ASSERT_TRUE(form.cbxRapportoFiscaleZ()->isChecked());
    const QStringList jobs = QDir(exchangeIn()).entryList(QDir::Files);
    int uscite = 0;
    QObject::connect(&form, &QDialog::rejected, &form, [&uscite] { ++uscite; });
    QList<QWidget *> campi;
    // The search goes down through the whole form, so it also finds the line edits that Qt places
    // inside the date fields.
    for (QLineEdit *e : form.findChildren<QLineEdit *>())
        campi << e;
    campi << form.cbxRapportoFiscaleZ() << form.cbxRapportoFiscaleNZ();
    int provati = 0;
    for (QWidget *w : std::as_const(campi)) {
        // A hidden or disabled field cannot take the focus, so the key would test nothing there.
        if (!w->isVisible() || !w->isEnabled())
            continue;
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        ++provati;
        EXPECT_EQ(uscite, 0) << w->objectName().toStdString();
        ASSERT_TRUE(form.isVisible()) << w->objectName().toStdString();
        EXPECT_EQ(QDir(exchangeIn()).entryList(QDir::Files), jobs) << w->objectName().toStdString();
    }
    // Without this check the loop could skip every field and the test would still pass.
    EXPECT_GT(provati, 2);
    // The date's edit moves on to the next field.
    form.dateFrom()->setFocus();
    QTest::keyClick(form.dateFrom(), Qt::Key_Return);
    EXPECT_TRUE(form.dateTo()->hasFocus());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(UtyScontriniScreen, MissingExchangeFolderUsesTheDriverComponent)
{
    {
        // The inner block ends the life of this IniFile before the form opens its own on the same
        // file.
        IniFile ini(iniName);
        ini.writeString("ELA EXECUTE Path", "Path", QDir(dir.path()).filePath("missing"));
    }
    DriverComponentForm rig(QDir(dir.path()).filePath("crf"), iniName, &errors);
    TfmUtyScontrini &form = rig.form;
    EXPECT_FALSE(form.fileExchange());
    form.Activate();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The simulated CRF 4095 is of class 4: date and NZ reports are offered.
    EXPECT_FALSE(form.datePanel()->isHidden());
    EXPECT_TRUE(form.reportPages()->isTabVisible(0));
    EXPECT_FALSE(form.reportPages()->isTabVisible(1));
    ASSERT_NE(form.headerGrid()->dataset(), nullptr);
    EXPECT_EQ(form.headerGrid()->dataset()->recordCount(), 11);

    // Nothing is ticked beforehand: the Z report is selected from the start, so this click closes
    // the fiscal day once in the printer's journal.
    form.btnStampa()->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(rig.printer.journal().closures().size(), 1);
    EXPECT_TRUE(rig.printer.commandLog().contains("<RESETREPORT/>"));
    // The printer's answer to the report is shown to the operator.
    EXPECT_EQ(rig.prompter.messages.size(), 1);

    // Changing page swaps the two buttons: the header can be sent only from its own page and the
    // reports only from theirs.
    form.pages()->setCurrentIndex(1);
    EXPECT_TRUE(form.btnIntestazione()->isEnabled());
    EXPECT_FALSE(form.btnStampa()->isEnabled());
    form.btnIntestazione()->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    int presets = 0;
    for (const QString &c : rig.printer.commandLog())
        presets += c.startsWith("<PRESETTING>") ? 1 : 0;
    // Eleven editable rows; the venue's VAT number (none here) adds no twelfth.
    EXPECT_EQ(presets, 11);
    // The lines are also stored in the ini file. It is read through a new IniFile, so the check
    // sees what was really written.
    EXPECT_EQ(IniFile(iniName).sectionValues("CRF Intestazione").size(), 11);

    // The pictures are taken only when the environment variable names a folder, so an ordinary run
    // leaves no files outside its temporary one.
    if (!qEnvironmentVariableIsEmpty("POS_SCREENSHOTS")) {
        form.pages()->setCurrentIndex(0);
        form.grab().save(qEnvironmentVariable("POS_SCREENSHOTS") + "/utyscontrini_rapporti.png");
        form.pages()->setCurrentIndex(1);
        form.grab().save(
            qEnvironmentVariable("POS_SCREENSHOTS") + "/utyscontrini_intestazione.png");
    }
}

// In file-exchange mode the header page edits the driver component's lines, which "Invia
// Intestazione" programs: the component starts when the page is first opened.
TEST_F(UtyScontriniScreen, FileExchangeHeaderPageEditsTheComponentsLines)
{
    useExchange(false);
    DriverComponentForm rig(QDir(dir.path()).filePath("crf"), iniName, &errors);
    TfmUtyScontrini &form = rig.form;
    ASSERT_TRUE(form.fileExchange());
    form.Activate();
    // Activate does not start the component in this mode, because the reports travel as files and
    // do not need it.
    EXPECT_FALSE(form.kvoElami().IsAttivo());
    EXPECT_FALSE(form.datePanel()->isHidden());
    EXPECT_TRUE(form.reportPages()->isTabVisible(0));

    form.pages()->setCurrentIndex(1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(form.kvoElami().IsAttivo());
    ASSERT_NE(form.headerGrid()->dataset(), nullptr);
    // The grid must show the component's lines and not the table kept by the exchange, since the
    // component is what sends the header.
    EXPECT_NE(form.headerGrid()->dataset(), form.exchange()->HeaderTable());
    EXPECT_EQ(form.headerGrid()->dataset()->recordCount(), 11);
}

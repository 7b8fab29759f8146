// The takings dialog: the proposed period, the checks of its fields, the choice of the
// output, and each output reached with the fixture's sales.
#include "Database.h"
#include "IniFile.h"
#include "RecordingPort.h"
#include "ReportDevicesRecorder.h"
#include "ScriptedPrompter.h"
#include "SystemClock.h"
#include "TDmPrintRiepilogoIncassi.h"
#include "TWnPrintRiepIncassi.h"
#include "TakingsFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Gives the tests a dialog whose settings file, prompter, report devices and error handler are
// under the test's control, so that page reports and messages are recorded and can be compared.
class WnPrintRiepIncassi : public TakingsFixture {
protected:
    WnPrintRiepIncassi()
        : TakingsFixture(true)
    {
    }
    void fill() override
    {
        ini = dir.filePath("Cuvodesk.ini");
        settings = std::make_unique<IniFile>(ini);
        // Written through a second IniFile on the same path. The tests change settings the same
        // way, and a form made afterwards is expected to see them.
        IniFile(ini).writeString("Stampe documenti vendita", "DistValImporto", "40");
    }
    // The period covers three days across a month end, which the page count of the per-day report
    // relies on. The handler collects the operator's messages in the order they come.
    std::unique_ptr<TWnPrintRiepIncassi> form()
    {
        auto f = std::make_unique<TWnPrintRiepIncassi>(db.get(), settings.get());
        f->setPrompter(&prompter);
        f->setReportDevices(&devices);
        f->setErrorHandler([this](const QString &m) { errors << m; });
        f->DEInizio()->setText("30/03/2026");
        f->DEFine()->setText("01/04/2026");
        return f;
    }

    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<IniFile> settings; // the run's, on ini
    ScriptedPrompter prompter;
    ReportDevicesRecorder devices;
    QStringList errors;
};

TEST_P(WnPrintRiepIncassi, ProposedPeriod)
{
    // The programs' today, on the first of a month so that yesterday is in another.
    const QDate oggi(2026, 3, 1);
    // Must be in force before a form is built, since the proposed dates come from the programs'
    // clock.
    const ScopedSystemClock clock(QDateTime(oggi, QTime(10, 0)));
    {
        TWnPrintRiepIncassi f(db.get(), settings.get());
        EXPECT_EQ(f.DEInizio()->text(), "01/03/2026");
        EXPECT_EQ(f.DEFine()->text(), "01/03/2026");
        EXPECT_EQ(f.MeOraIni()->text(), "00.00");
        EXPECT_EQ(f.MeOraFine()->text(), "23.59");
        const TDatiStampaRiepIncassi d = f.Parametri();
        // The field shows minutes, but the end carries 59 seconds, so sales in the last minute
        // still fall within the period.
        EXPECT_EQ(d.fine, QDateTime(oggi, QTime(23, 59, 59)));
    }
    // A business day across midnight: yesterday from 06.00 to today 05.59 (and 59 s).
    IniFile(ini).writeString("Stampa Riepilogo Incassi", "Ora", "06.00");
    TWnPrintRiepIncassi f(db.get(), settings.get());
    // 2026 is not a leap year, so the day before 1 March is 28 February.
    EXPECT_EQ(f.DEInizio()->text(), "28/02/2026");
    EXPECT_EQ(f.MeOraIni()->text(), "06.00");
    EXPECT_EQ(f.MeOraFine()->text(), "05.59");
    const TDatiStampaRiepIncassi d = f.Parametri();
    EXPECT_EQ(d.inizio, QDateTime(QDate(2026, 2, 28), QTime(6, 0)));
    EXPECT_EQ(d.fine, QDateTime(oggi, QTime(5, 59, 59)));
}

TEST_P(WnPrintRiepIncassi, BadDatesAndTimesAreRefused)
{
    auto f = form();
    f->DEFine()->setText("32/13/2026");
    f->SpeedButton2()->click();
    // The date is put right before the time is spoiled, so that the second click gets past the
    // date check and reaches the one for the time.
    f->DEFine()->setText("01/04/2026");
    f->MeOraFine()->setText("25.00");
    f->SpeedButton2()->click();
    EXPECT_EQ(errors,
        (QStringList {"ATTENZIONE !!!\n\rData errata o mancante",
            "ATTENZIONE !!!\n\rOra errata o mancante"}));
    EXPECT_TRUE(devices.sent.isEmpty());
}

TEST_P(WnPrintRiepIncassi, PageReportsByTheChoices)
{
    auto f = form();
    f->Cassa()->setText("1");
    f->CbFlag()->setChecked(true);
    // The form is never shown here: isHidden tells that the field itself was hidden, while
    // isVisible would be false in either case.
    EXPECT_TRUE(f->MeOraIni()->isHidden());
    f->SbStampa()->click(); // preview, one page a day
    ASSERT_EQ(devices.sent.size(), 1);
    EXPECT_TRUE(devices.sent[0].preview);
    // One page for each of 30 March, 31 March and 1 April.
    EXPECT_EQ(devices.sent[0].document.pageCount(), 3);
    EXPECT_TRUE(devices.sent[0].document.allTexts().contains("Cassa:"));

    f->CbFlag()->setChecked(false);
    f->CbAliquote()->setChecked(true);
    f->SpeedButton2()->click(); // print, the VAT layout
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(devices.sent.size(), 2);
    EXPECT_FALSE(devices.sent[1].preview);
    EXPECT_TRUE(devices.sent[1].document.allTexts().contains("    Vendite - articoli al 10%"));

    // The customer layout: no per-day or VAT choice.
    IniFile(ini).writeString("Stampa Riepilogo Incassi", "Personalizzazione", "BROV");
    // Made after the setting is written, as the layout must be known when the form is built.
    auto brov = form();
    EXPECT_TRUE(brov->CbFlag()->isHidden());
    EXPECT_TRUE(brov->CbAliquote()->isHidden());
    // The box is hidden but can still be ticked from code, which proves that Parametri ignores it
    // in this layout.
    brov->CbFlag()->setChecked(true);
    EXPECT_FALSE(brov->Parametri().perGiorno);
    brov->SbStampa()->click();
    ASSERT_EQ(devices.sent.size(), 3);
    EXPECT_TRUE(devices.sent[2].preview);
    EXPECT_TRUE(devices.sent[2].document.allTexts().contains("  HOTEL (badge)"));
}

TEST_P(WnPrintRiepIncassi, BillPrinterText)
{
    db->exec("INSERT INTO Stampanti (ID, NR_INTERVALLO_TIMER) VALUES (1, 1)");
    auto f = form();
    RecordingPort port;
    f->setPort(&port);
    f->ChkUsaStampanteConti()->setChecked(true);
    EXPECT_FALSE(f->SbStampa()->isEnabled());
    EXPECT_FALSE(f->CbFlag()->isEnabled());
    EXPECT_FALSE(f->chkCRF()->isHidden());
    f->SpeedButton2()->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_NE(f->dm(), nullptr);
    // The text print goes on after the click has returned. qWaitFor keeps the event loop running
    // until it ends, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->dm()->InStampa(); }, 20000));
    EXPECT_TRUE(port.data.contains("Vendite lorde                     223,00\r\n"))
        << port.data.toStdString();
    EXPECT_TRUE(devices.sent.isEmpty());

    // The size limits are checked only when the variable names a folder for the pictures; an
    // ordinary run skips them.
    if (!qEnvironmentVariableIsEmpty("POS_SCREENSHOTS"))
        for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
            f->adjustSize();
            EXPECT_LE(f->width(), size.width());
            EXPECT_LE(f->height(), size.height());
            f->grab().save(qEnvironmentVariable("POS_SCREENSHOTS")
                + QString("/riepincassi_%1x%2.png").arg(size.width()).arg(size.height()));
        }
}

// Runs each test once per database engine.
INSTANTIATE_TEST_SUITE_P(Engines, WnPrintRiepIncassi,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), TestSupport::engineName);

} // namespace

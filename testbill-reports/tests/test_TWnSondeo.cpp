#include "Database.h"
#include "ReportDevicesRecorder.h"
#include "ReportPrinting.h"
#include "ScreenFit.h"
#include "SondeoFixture.h"
#include "SystemClock.h"
#include "SystemReportDevices.h"
#include "TWnSondeo.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

using namespace sondeo;

namespace {

// Plays the user from values set beforehand: answer for questions, printerOk for the print dialog.
// Texts pile up in shown in the order they came, so a test that looks at one step has to clear the
// list first.
struct ScriptedPrompter : SondeoPrompter {
    bool answer = false;
    bool printerOk = false;
    QStringList shown;
    bool confirm(const QString &text) override
    {
        shown << text;
        return answer;
    }
    void information(const QString &text) override { shown << text; }
    // The prefix is added here so that a test can tell an error from a plain message in the same
    // list.
    void error(const QString &text) override { shown << QStringLiteral("errore: ") + text; }
    // The file the print dialog's "print to file (PDF)" is given, else the printer.
    QString pdf;
    // The printer is changed even when printerOk is false, so the return value alone tells the
    // window that the dialog was cancelled.
    bool printerSetup(QPrinter &printer) override
    {
        if (pdf.isEmpty()) {
            printer.setPrinterName(QStringLiteral("Ufficio"));
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        }
        return printerOk;
    }
};

class Window : public SondeoFixture {
protected:
    void SetUp() override
    {
        SondeoFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would go on to use mat and prova after the skip.
        if (IsSkipped())
            return;
        w = std::make_unique<TWnSondeo>(*mat, *prova);
        w->setPrompter(&prompter);
        w->setReportDevices(&rec);
        // The fixed day and hours that the expected totals rest on; a test that needs an empty
        // period moves both dates to 01/04/2026.
        w->DEInizio->setText("31/03/2026");
        w->DEFine->setText("31/03/2026");
        w->MeOraIni->setText("08.00");
        w->MeOraFine->setText("22.00");
    }
    void TearDown() override
    {
        // The window was built on *mat and *prova, so it goes before the base class takes its own
        // things down.
        w.reset();
        SondeoFixture::TearDown();
    }
    ScriptedPrompter prompter;
    ReportDevicesRecorder rec;
    std::unique_ptr<TWnSondeo> w;
};

// The test bills alone give 34,00 over 2 operations. With CbSomma checked the totals become 79,00
// over 4, so the normal bills bring 45,00 over 2. The last step checks that a day without bills
// shows zeros rather than the former figures.
TEST_P(Window, TotalsWithAndWithoutNormalBills)
{
    w->ShowTotals();
    EXPECT_EQ(w->EtVendite->text(), "34,00");
    EXPECT_EQ(w->EtNrOperazioni->text(), "2");
    w->CbSomma->setChecked(true);
    w->EtSala->setText("2"); // the room is for the reports only
    w->ShowTotals();
    EXPECT_EQ(w->EtVendite->text(), "79,00");
    EXPECT_EQ(w->EtNrOperazioni->text(), "4");
    w->DEInizio->setText("01/04/2026");
    w->DEFine->setText("01/04/2026");
    w->CbSomma->setChecked(false);
    w->ShowTotals();
    EXPECT_EQ(w->EtVendite->text(), "0,00");
    EXPECT_EQ(w->EtNrOperazioni->text(), "0");
}

TEST_P(Window, TodayWholeDayAtStart)
{
    // A second window, because SetUp has already overwritten the starting dates and times of w.
    TWnSondeo fresh(*mat, *prova);
    QDateTime a, b;
    fresh.CheckPeriod(&a, &b);
    EXPECT_EQ(a, QDateTime(SystemClock::today(), QTime(0, 0)));
    EXPECT_EQ(b, QDateTime(SystemClock::today(), QTime(23, 59, 59)));
    EXPECT_TRUE(fresh.RbRiepIncassi->isChecked());
}

TEST_P(Window, BadDateOrTimeEndsTheAction)
{
    // A marker that ShowTotals would overwrite. Finding it unchanged at the end proves that both
    // failed calls threw before they touched the label.
    w->EtVendite->setText("x");
    w->DEInizio->setText("32/13/2026");
    EXPECT_THROW(w->ShowTotals(), std::runtime_error);
    w->DEInizio->setText("31/03/2026");
    w->MeOraFine->setText("25.00");
    try {
        w->ShowTotals();
        ADD_FAILURE() << "accepted 25.00";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rOra errata o mancante");
    }
    EXPECT_EQ(w->EtVendite->text(), "x");
}

TEST_P(Window, VisibilityOfTheOptions)
{
    // isVisible() is false for any child of a window that is not shown, so the checks below mean
    // something only after this.
    w->show();
    EXPECT_TRUE(w->CbSomma->isVisible());
    EXPECT_FALSE(w->CbPerMaturato->isVisible());
    w->CbSomma->setChecked(true);
    w->RbRiepVenduto->setChecked(true);
    EXPECT_FALSE(w->CbSomma->isVisible());
    // An option that gets hidden must also lose its check, or it would go on acting on the report
    // unseen. CbSomma goes with the takings summary; CbPerMaturato needs both the sales summary
    // and an operator, and losing either one hides and unchecks it.
    EXPECT_FALSE(w->CbSomma->isChecked());
    EXPECT_FALSE(w->CbPerMaturato->isVisible());
    w->EtOperatore->setText("1");
    EXPECT_TRUE(w->CbPerMaturato->isVisible());
    w->CbPerMaturato->setChecked(true);
    w->EtOperatore->clear();
    EXPECT_FALSE(w->CbPerMaturato->isVisible());
    EXPECT_FALSE(w->CbPerMaturato->isChecked());
    w->EtOperatore->setText("1");
    w->CbPerMaturato->setChecked(true);
    w->RbRiepIncassi->setChecked(true);
    EXPECT_FALSE(w->CbPerMaturato->isVisible());
    EXPECT_FALSE(w->CbPerMaturato->isChecked());
    EXPECT_TRUE(w->CbSomma->isVisible());
}

TEST_P(Window, PreviewAndPrintOfBothReports)
{
    // PrintSelected takes 0 for the preview and 1 for the print.
    w->PrintSelected(0);
    ASSERT_EQ(rec.sent.size(), 1);
    EXPECT_TRUE(rec.sent[0].preview);
    // A cancelled printer setup prints nothing; a confirmed one prints on that printer.
    w->PrintSelected(1);
    // Still the one report from the preview, as printerOk is false at this point.
    EXPECT_EQ(rec.sent.size(), 1);
    prompter.printerOk = true;
    w->PrintSelected(1);
    ASSERT_EQ(rec.sent.size(), 2);
    QPrinter chosen; // the name as the print system keeps it: empty where it has no such printer
    chosen.setPrinterName("Ufficio");
    EXPECT_FALSE(rec.sent[1].preview);
    // Comparing with the name read back from a second QPrinter, not with the literal, keeps the
    // test valid on machines that have no printer called Ufficio.
    EXPECT_EQ(rec.sent[1].printerName, chosen.printerName());
    w->RbRiepVenduto->setChecked(true);
    w->PrintSelected(0);
    ASSERT_EQ(rec.sent.size(), 3);
    EXPECT_TRUE(rec.sent[2].preview);
    EXPECT_EQ(rec.sent[2].document.title, "Stampa riepilogativa venduto");
}

// "Stampa" of the takings summary with the print dialog's "print to file (PDF)": the file
// is written, with the report in it, and no printer is asked for.
TEST_P(Window, PrintsTheTakingsSummaryToAPdfFile)
{
    QTemporaryDir dir;
    prompter.printerOk = true;
    prompter.pdf = dir.filePath("riepilogo.pdf");
    SystemReportDevices devices;
    w->setReportDevices(&devices);
    w->PrintSelected(1);
    EXPECT_EQ(prompter.shown, QStringList());
    const QString text = TestSupport::pdfToText(prompter.pdf);
    EXPECT_TRUE(text.contains("Riepilogo incassi")) << text.toStdString();
    // The same 2 operations and 34,00 that ShowTotals gives for this day; \s+ allows for whatever
    // spacing the text extraction leaves between columns.
    EXPECT_TRUE(text.contains(QRegularExpression("Conti prova\\s+2\\s+34,00")))
        << text.toStdString();
}

// "Stampa" of the sales summary on a system without a default printer offers the print
// dialog, whose PDF file gets the report; cancelled, nothing is printed.
TEST_P(Window, PrintsTheSalesSummaryThroughThePrintDialogWithoutADefaultPrinter)
{
    if (!ReportOutput::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this system has a default printer";
    QTemporaryDir dir;
    w->RbRiepVenduto->setChecked(true);
    prompter.pdf = dir.filePath("venduto.pdf");
    SystemReportDevices devices;
    w->setReportDevices(&devices);
    prompter.printerOk = false;
    w->PrintSelected(1);
    // The prompter had already set this file on the printer when it returned false, so a missing
    // file shows that the refusal was respected.
    EXPECT_FALSE(QFileInfo::exists(prompter.pdf));
    EXPECT_EQ(prompter.shown, QStringList());
    prompter.printerOk = true;
    w->PrintSelected(1);
    EXPECT_EQ(prompter.shown, QStringList());
    const QString text = TestSupport::pdfToText(prompter.pdf);
    EXPECT_TRUE(text.contains("Stampa riepilogativa venduto")) << text.toStdString();
}

// A period without test bills is told, before any printer is asked for; nothing is shown.
TEST_P(Window, AnEmptySalesSummaryIsTold)
{
    w->RbRiepVenduto->setChecked(true);
    w->DEInizio->setText("01/04/2026");
    w->DEFine->setText("01/04/2026");
    // The dialog would be accepted, so an empty rec.sent can only come from the lack of data and
    // not from a cancelled setup.
    prompter.printerOk = true;
    for (int tag : {0, 1}) {
        prompter.shown.clear();
        w->PrintSelected(tag);
        EXPECT_EQ(prompter.shown, QStringList {TWnSondeo::NessunDato}) << tag;
        EXPECT_TRUE(rec.sent.isEmpty());
    }
    EXPECT_EQ(TWnSondeo::NessunDato, "Nessun dato nel periodo");
}

// A test-bill table that cannot be read is told, with the database's reason; nothing is
// printed as if the period were empty.
TEST_P(Window, AFailingQueryIsToldNotPrintedEmpty)
{
    w->RbRiepVenduto->setChecked(true);
    prova->exec("DROP TABLE Venditad");
    QAction *preview = nullptr;
    // Goes through the action a user triggers, because the test is about the error reaching the
    // prompter. The action is found by its text, and the assertion below stops the test if that
    // text has changed.
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == "Anteprima")
            preview = a;
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    EXPECT_TRUE(rec.sent.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].startsWith("errore: TDmRpRiepilogoVenduto.OpenSoldQuery"))
        << prompter.shown[0].toStdString();
    // Case is ignored because PostgreSQL folds unquoted table names to lower case in its messages.
    EXPECT_TRUE(prompter.shown[0].contains("Venditad", Qt::CaseInsensitive))
        << prompter.shown[0].toStdString();
}

TEST_P(Window, EmptyingAsksFirst)
{
    prompter.answer = false;
    w->BbClearClick();
    // The table holds 3 rows while the totals count 2 operations, so the row count is what shows
    // that a refusal deleted nothing.
    EXPECT_EQ(rows(*prova, "Venditat"), 3);
    w->ShowTotals();
    EXPECT_EQ(w->EtVendite->text(), "34,00");
    prompter.answer = true;
    w->BbClearClick();
    EXPECT_EQ(w->EtVendite->text(), "0,00") << "the totals shown are read again";
    EXPECT_EQ(w->EtNrOperazioni->text(), "0");
    EXPECT_EQ(rows(*prova, "Venditat"), 0);
    EXPECT_EQ(rows(*prova, "Venditad"), 0);
    EXPECT_EQ(rows(*prova, "M_Varianti"), 0);
    // One question from the refused call, then a question and the closing message from the
    // accepted one; a refusal adds no message of its own.
    EXPECT_EQ(prompter.shown,
        QStringList({"ATTENZIONE!!! Questa procedura azzererà i conti prova di "
                     "Cuvodesk\n\rContinuare?",
            "ATTENZIONE!!! Questa procedura azzererà i conti prova di Cuvodesk\n\rContinuare?",
            "Operazione terminata"}));
}

// The window at the screen's size, grabbed to sondeo-<w>x<h>.png in the test's folder.
TEST_P(Window, Screenshot)
{
    if (GetParam() != DriverKind::Sqlite)
        GTEST_SKIP() << "one engine is enough";
    w->ShowTotals();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    w->show();
    // Lets the pending show and layout events run, so that the grab and the positions below are
    // the final ones.
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    EXPECT_LE(img.width(), screen.width());
    EXPECT_LE(img.height(), screen.height());
    // Every control inside the window.
    for (QWidget *c : {static_cast<QWidget *>(w->EtVendite), static_cast<QWidget *>(w->CbSomma),
             static_cast<QWidget *>(w->EtSala)}) {
        // mapTo gives the control's corner in window coordinates however deeply it is nested, so
        // it can be compared with the window's own rect.
        const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << c->metaObject()->className();
    }
    // Every button within reach, every label and title whole.
    const QStringList cut = ScreenFit::unreachable(w.get()) + ScreenFit::cutTexts(w.get());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(img.save(QDir::current().filePath(
        QStringLiteral("sondeo-%1x%2.png").arg(screen.width()).arg(screen.height()))));
}

// TEST_P bodies run only for the parameters a suite is instantiated with; without this line none
// of the tests above would run.
POS_INSTANTIATE_ON_ENGINES(Window);

} // namespace

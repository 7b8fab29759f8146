/*
 * Drives the report dialogs without printing: SalesFixture supplies a small venue, setPeriod types
 * a fixed day, and recorder takes the place of the sender, so that a test can see how often a
 * report went out, in which way and with which texts. The tests cover the selections made from the
 * edits, the refusal of bad input, the badge search and database failures. The only sale lies at
 * 23:59:30, which tells a dialog that stops at the typed minute from one that runs to its last
 * second.
 */
#include "Database.h"
#include "DbError.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "OperationError.h"
#include "ReportDocument.h"
#include "SalesFixture.h"
#include "SystemClock.h"
#include "TWnPrintRiepilogoVenduto.h"
#include "TWnRicercaBadge.h"
#include "TWnRpArticoli.h"
#include "TWnRpListaBadge.h"
#include "TWnRpListatoConti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

// The count adds up over all reports sent; the other fields describe the latest one only.
struct Sent {
    int count = 0;
    bool preview = false;
    bool printerDialog = false;
    QStringList texts;
};

// The returned function holds a reference to sent, so the record must live for as long as the
// dialog can still print.
TWnReportDialog::Sender recorder(Sent &sent)
{
    return [&sent](const ReportDocument &doc, bool preview, bool printerDialog) {
        ++sent.count;
        sent.preview = preview;
        sent.printerDialog = printerDialog;
        sent.texts = doc.allTexts();
    };
}

// Changes the two dates only; the times stay as the dialog proposed them.
void setPeriod(QLineEdit *from, QLineEdit *to)
{
    from->setText(Day.toString("dd/MM/yyyy"));
    to->setText(Day.toString("dd/MM/yyyy"));
}

// Each dialog on a small venue: what its edits make of the selections, what it sends.
class ReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must precede the dialogs: the expected texts, such as 8,00, are written with the Italian
        // decimal comma.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        f = std::make_unique<SalesFixture>(DriverKind::Sqlite);
        f->merchClass("030100", "Dolci");
        f->article(3, "Tiramisu", "030100", 4);
        f->sale(1, QDateTime(Day, QTime(23, 59, 30)));
        // Two pieces at 4 make the 8,00 that the sales summary test looks for.
        f->line(1, 1, 3, 2, 4);
        f->insert("Badge", {{"BADGE", 5}, {"CLIENTE", 1}, {"NOME", "Rossi"}});
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A look at the dialog, for whoever runs the test by hand (POS_DIALOG_SHOTS).
    void shot(QWidget &w, const char *name)
    {
        const QByteArray dir = qgetenv("POS_DIALOG_SHOTS");
        // With the variable unset or empty the dialog is not even shown, so a normal run is
        // unaffected.
        if (dir.isEmpty())
            return;
        w.show();
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }

    // Made anew in SetUp, so a test can rename tables or add rows without touching the next one.
    std::unique_ptr<SalesFixture> f;
    QTemporaryDir dir;
};

TEST_F(ReportDialogsTest, SalesSummaryTakesThePeriodToTheLastSecond)
{
    auto ini = std::make_unique<IniFile>(dir.filePath("Cuvodesk.ini"));
    ini->writeBool("Personalizzazioni", "CalcolaMaturatoPerCam", true);
    TWnPrintRiepilogoVenduto w(&f->db(), ini.get());
    EXPECT_EQ(w.MeOraIni()->text(), "00.00");
    EXPECT_EQ(w.MeOraFine()->text(), "23.59");
    EXPECT_EQ(w.DEInizio()->text(), SystemClock::today().toString("dd/MM/yyyy"));
    setPeriod(w.DEInizio(), w.DEFine());
    // A group code, not the article's own class: Tiramisu is in 030100, which lies between 030000
    // and 039999.
    w.Field(2)->setText("030000");
    TDatiStampaRiepilogoVenduto d = w.Parameters();
    EXPECT_EQ(d.DataFine, QDateTime(Day, QTime(23, 59, 59)));
    EXPECT_EQ(d.ClasseA, "039999");
    // The accrued share is offered only with a waiter.
    EXPECT_TRUE(w.CbPerMaturato()->isHidden());
    w.Field(3)->setText("2");
    // isHidden reads the box's own flag and works although the dialog is not on screen, where
    // isVisible would be false in any case.
    EXPECT_FALSE(w.CbPerMaturato()->isHidden());
    // Cleared again so that the report below is not narrowed to waiter 2.
    w.Field(3)->clear();

    Sent sent;
    w.setSender(recorder(sent));
    w.Execute(0);
    ASSERT_EQ(sent.count, 1);
    EXPECT_TRUE(sent.preview);
    EXPECT_FALSE(sent.printerDialog);
    EXPECT_TRUE(sent.texts.contains("8,00")) << "the sale at 23:59:30 is inside the period";
    shot(w, "WnPrintRiepilogoVenduto");

    w.ChkUsaStampanteConti()->setChecked(true);
    EXPECT_FALSE(w.previewButton()->isEnabled());
    EXPECT_FALSE(w.chkCRF()->isHidden());

    // The bill printer box is still ticked here: the dates are read before the output is chosen,
    // so the bad one stops the text print too.
    w.DEFine()->setText("31/02/2026");
    try {
        w.Execute(0);
        FAIL() << "a bad date must stop the print";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rData errata o mancante");
    }
}

// Here the end stays at 23:59:00, unlike in the sales summary, so the sale at 23:59:30 falls
// outside until the end date is moved.
TEST_F(ReportDialogsTest, BillsListingEndsAtTheTypedMinute)
{
    TWnRpListatoConti w(&f->db(), false);
    setPeriod(w.EdDataInizio(), w.EdDataFine());
    EXPECT_EQ(w.CbTipoDoc()->currentIndex(), -1);
    TDatiStampaListatoConti d = w.Selections();
    EXPECT_EQ(d.TipoDocumento, 4) << "no kind chosen: every kind";
    EXPECT_EQ(d.DataFine, QDateTime(Day, QTime(23, 59)));
    Sent sent;
    w.setSender(recorder(sent));
    w.Execute(1);
    EXPECT_EQ(sent.count, 0) << "the only sale lies after 23.59: nothing to print";
    // The right shape but no time of day: hour 24 and minute 61 are both out of range.
    w.MeOraFine()->setText("24.61");
    EXPECT_THROW(w.Selections(), std::runtime_error);
    w.MeOraFine()->setText("23.59");
    w.MeOraIni()->setText("00.00");
    // With the end a day later, the sale at 23:59:30 lies well inside the period.
    w.EdDataFine()->setText(Day.addDays(1).toString("dd/MM/yyyy"));
    w.CbTipoDoc()->setCurrentIndex(0);
    w.Execute(1);
    ASSERT_EQ(sent.count, 1);
    EXPECT_TRUE(sent.printerDialog);
    shot(w, "WnRpListatoConti");
}

// The period's dates take no letters, and Escape typed there closes the dialog.
TEST_F(ReportDialogsTest, ThePeriodDatesTakeNoLettersAndEscapeCloses)
{
    TWnRpListatoConti w(&f->db(), false);
    w.show();
    w.activateWindow();
    // Focus and key events need a window that is really active, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QLineEdit *date : {w.EdDataInizio(), w.EdDataFine()}) {
        date->clear();
        date->setFocus();
        // The x and the a are dropped as they are typed, and what remains reads 10/03/2026.
        QTest::keyClicks(date, "1x0/0a3/2026");
        EXPECT_EQ(date->text(), "10/03/2026");
    }
    w.EdDataInizio()->setFocus();
    QTest::keyClick(w.EdDataInizio(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ReportDialogsTest, BadgeListRefusesCodesThatAreNoNumber)
{
    TWnRpListaBadge w(&f->db());
    Sent sent;
    w.setSender(recorder(sent));
    w.Field(2)->setText("5");
    w.RefreshBadgeLabel();
    // The label shows the holder in lower case, while the report further down prints the name as
    // stored.
    EXPECT_EQ(w.findChild<QLabel *>("LBL_DECOD2")->text(), "rossi");
    // It begins with a valid number, yet the whole text must be refused rather than cut down to 1.
    w.Field(1)->setText("1 or 1=1");
    EXPECT_THROW(w.Execute(0), std::runtime_error);
    EXPECT_EQ(sent.count, 0);
    w.Field(1)->setText("1");
    w.Execute(0);
    EXPECT_EQ(sent.count, 1);
    EXPECT_TRUE(sent.texts.contains("Rossi"));
    shot(w, "WnRpListaBadge");
}

// The badge button opens the badge search by holder name; a badge chosen there is put into
// the edit and named, an abandoned search changes nothing.
TEST_F(ReportDialogsTest, BadgeListPicksTheBadgeFromTheBadgeSearch)
{
    TWnRpListaBadge w(&f->db());
    auto *button = w.findChild<QPushButton *>("BTN_DECOD2");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    // Arranged before the click, because the search is modal and the click returns only after it
    // has closed.
    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *d) {
        EXPECT_FALSE(d->PerNumero());
        d->SpeedButton5->click();
    });
    button->click();
    EXPECT_TRUE(w.Field(2)->text().isEmpty());
    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *d) {
        // The first letters are enough to reach Rossi, whose badge is 5.
        QTest::keyClicks(d->EdRicerca, "ros");
        d->BTN_OK->click();
    });
    button->click();
    EXPECT_EQ(w.Field(2)->text(), "5");
    EXPECT_EQ(w.findChild<QLabel *>("LBL_DECOD2")->text(), "rossi");
}

TEST_F(ReportDialogsTest, ArticleListTakesPricesWithAComma)
{
    TWnRpArticoli w(&f->db());
    w.EtPrezzoDa()->setText("3,5");
    // A price that cannot be read counts as 0 and raises no error, unlike a bad date, time or
    // badge code.
    w.EtPrezzoA()->setText("abc");
    const TDatiStampaAnagraficaArticoli s = w.Selections();
    EXPECT_DOUBLE_EQ(s.PrezzoDa, 3.5);
    EXPECT_DOUBLE_EQ(s.PrezzoA, 0);
    Sent sent;
    w.setSender(recorder(sent));
    w.Execute(0);
    ASSERT_EQ(sent.count, 1);
    EXPECT_TRUE(sent.texts.contains("Tiramisu"));
    shot(w, "WnRpArticoli");
}

} // namespace

namespace {

// A table that cannot be read stops each report with the database's reason: nothing is
// sent, and the operator never takes a failure for a period without sales.
TEST_F(ReportDialogsTest, AFailingQueryIsAnErrorNotAnEmptyReport)
{
    Sent sent;
    IniFile ini(dir.filePath("C.ini"));
    TWnPrintRiepilogoVenduto sales(&f->db(), &ini);
    setPeriod(sales.DEInizio(), sales.DEFine());
    TWnRpListatoConti bills(&f->db(), false);
    setPeriod(bills.EdDataInizio(), bills.EdDataFine());
    TWnRpListaBadge badges(&f->db());
    TWnRpArticoli articles(&f->db());
    // Each row pairs a dialog with a table it reads and the words its error message must contain.
    const struct {
        TWnReportDialog *dialog;
        const char *table;
        const char *text;
    } cases[] = {
        {&sales, "Venditad", "lettura del venduto"},
        {&bills, "Venditat", "lettura dei conti"},
        {&badges, "Badge", "lettura dei badge"},
        {&articles, "Tab_arti", "lettura degli articoli"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        c.dialog->setSender(recorder(sent));
        // Renaming makes the query fail in the database itself and, unlike dropping the table,
        // keeps its rows for the second half of the loop.
        f->db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO Sparita").arg(c.table));
        try {
            c.dialog->Execute(0);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(c.text)) << e.what();
            EXPECT_TRUE(e.message().contains(c.table, Qt::CaseInsensitive)) << e.what();
        }
        // Undone within the same pass, since the dialogs share one database and the next case
        // needs this table name free.
        f->db().exec(QStringLiteral("ALTER TABLE Sparita RENAME TO %1").arg(c.table));
        c.dialog->Execute(0);
    }
    // The bills dialog is the silent one: its period ends at 23:59:00, before the only sale. A
    // report sent during a failure would raise the count above 3.
    EXPECT_EQ(sent.count, 3) << "the three with rows print once their table is back";
}

// A dialog opened without its database says so, naming itself, and sends nothing.
TEST_F(ReportDialogsTest, ADialogWithoutItsDatabaseRefusesToPrint)
{
    Sent sent;
    // The sales dialog gets settings and a valid period, so that the missing database is the only
    // thing left to refuse.
    IniFile ini(dir.filePath("C.ini"));
    TWnPrintRiepilogoVenduto sales(nullptr, &ini);
    setPeriod(sales.DEInizio(), sales.DEFine());
    TWnRpListatoConti bills(nullptr, false);
    TWnRpListaBadge badges(nullptr);
    TWnRpArticoli articles(nullptr);
    const struct {
        TWnReportDialog *dialog;
        const char *name;
    } cases[] = {
        {&sales, "TWnPrintRiepilogoVenduto.Execute"},
        {&bills, "TWnRpListatoConti.Execute"},
        {&badges, "TWnRpListaBadge.Execute"},
        {&articles, "TWnRpArticoli.Execute"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->setSender(recorder(sent));
        try {
            c.dialog->Execute(0);
            ADD_FAILURE() << "no error";
        } catch (const OperationError &e) {
            // The whole message is compared, so a dialog that reports another one's name fails
            // here.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                QString::fromLatin1(c.name) + QStringLiteral(": archivio non disponibile"));
        }
    }
    EXPECT_EQ(sent.count, 0);
}

} // namespace

/*
 * Drives the cash-out entry form, its print dialog and the card listing dialog as a user would, on
 * an SQLite fixture with Italian formats and a temporary settings folder. Entries go through
 * widgets and the form's table, and the results are read from the widgets, from the table or
 * straight from the database. Other tests cover form sizes, the saved grid widths and the years
 * the register loads. Windows are local to each test, so they close before the fixture restores
 * the settings folder and locale.
 */
#include "Database.h"
#include "Registry.h"
#include "ReportDocument.h"
#include "SalesFixture.h"
#include "SystemClock.h"
#include "TDmUscite.h"
#include "TWnRpUscite.h"
#include "TWnUscite.h"
#include "TWyndxDBGrid.h"
#include "Table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UsciteScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        f = std::make_unique<SalesFixture>(DriverKind::Sqlite);
        f->insert("TAB_CASS", {{"ID", 1}, {"DESCRIZIONE", "Cassa bar"}});
        Registry::setUserFolder(settings.path());
    }
    void TearDown() override
    {
        Registry::setUserFolder({});
        QLocale::setDefault(QLocale::c());
    }

    QTemporaryDir settings;

    // Reads the field with a fresh query, so a test sees what was really saved and not what the
    // form's table holds. "-" means that the row does not exist, which an empty value could not
    // tell apart.
    QString stored(int id, const char *field)
    {
        QSqlQuery q = f->db().exec(
            QStringLiteral("SELECT %1 FROM M_USCITE WHERE ID_CODICE = :ID").arg(field),
            {{"ID", id}});
        return q.next() ? q.value(QLatin1String(field)).toString() : QStringLiteral("-");
    }

    std::unique_ptr<SalesFixture> f;
};

TEST_F(UsciteScreensTest, NewRowsTakeTheNextCodeAndTheTypedDateAndTime)
{
    TWnUscite w(&f->db());
    Table &t = w.dm().TbUscite();
    // Inserting fills in the defaults: the next code, the cash-out cause, the euro flag and
    // today's date.
    t.insert();
    EXPECT_EQ(t.value("ID_CODICE").toInt(), 1) << "the first row of an empty table";
    EXPECT_EQ(t.value("CD_CAUSALE").toString(), "U");
    EXPECT_EQ(t.value("FL_LIRE_EURO").toString(), "E");
    EXPECT_TRUE(w.RbUscita()->isChecked());
    EXPECT_EQ(w.EtData()->text(), SystemClock::today().toString("dd/MM/yyyy"));
    w.EtData()->setText("10/03/2026");
    w.MeOra()->setText("18:45");
    w.RbDifferenza()->click();
    t.setValue("IM_EURO", 12.5);
    t.post();
    // The date and the time sit in two separate fields and are joined into DT_MOV when the row is
    // posted.
    EXPECT_EQ(t.value("DT_MOV").toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(18, 45)));
    EXPECT_EQ(t.value("CD_CAUSALE").toString(), "D");
    EXPECT_EQ(stored(1, "CD_CAUSALE"), "D");
    // No help files here: the help button stays off after the insert and the save.
    auto *help = w.findChild<QAbstractButton *>(QStringLiteral("SpeedButton9"));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isEnabled());

    t.insert();
    EXPECT_EQ(t.value("ID_CODICE").toInt(), 2);
    w.EtData()->setText("11/03/2026");
    w.MeOra()->setText("99:99");
    // A failed post must leave the row open, so that the time can be corrected and the same row
    // posted again.
    EXPECT_ANY_THROW(t.post()) << "a time that does not convert";
    EXPECT_TRUE(t.isEditing()) << "the row stays in edit";
    w.MeOra()->setText("07:05");
    t.post();
    // The first 16 characters of an ISO timestamp run up to the minutes, as in 2026-03-11T07:05,
    // so seconds play no part in the comparison.
    EXPECT_EQ(stored(2, "DT_MOV").left(16),
        QDateTime(QDate(2026, 3, 11), QTime(7, 5)).toString(Qt::ISODate).left(16));

    // Moving to a row shows its time; an amount of 0 shows empty.
    t.first();
    EXPECT_EQ(w.MeOra()->text(), "18:45");
    EXPECT_EQ(w.EtData()->text(), "10/03/2026");
    EXPECT_TRUE(w.RbDifferenza()->isChecked());
    EXPECT_EQ(w.EdImporto()->text(), "12,50");
    t.last();
    // The second row was posted without an amount.
    EXPECT_EQ(w.EdImporto()->text(), "");
    EXPECT_EQ(UsciteImportoText(1234.5), "1.234,50");
}

// A new movement proposes today's date with the focus on it: what the cashier types
// replaces it, as after Tab, instead of running on after it.
TEST_F(UsciteScreensTest, TheDateTypedIntoANewMovementReplacesTheProposedOne)
{
    TWnUscite w(&f->db());
    w.show();
    w.activateWindow();
    // Keyboard focus is only dependable once the window is active; without the wait the focus
    // widget could be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Ctrl+Insert starts a new movement from the keyboard, so the focus moves as it would for a
    // cashier.
    QTest::keyClick(focused, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(w.dm().TbUscite().isEditing());
    // Waits for the focus instead of assuming that it has moved by the time the key press returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.EtData()->hasFocus(); }, 10000));
    EXPECT_EQ(w.EtData()->text(), SystemClock::today().toString("dd/MM/yyyy"));
    // The keys go to whichever widget has the focus. Were the proposed date not replaced, the
    // field would hold both dates.
    QTest::keyClicks(QApplication::focusWidget(), "10/03/2026");
    EXPECT_EQ(w.EtData()->text(), "10/03/2026");
    // Drops the unfinished row so that the window does not close on an open edit.
    w.dm().TbUscite().cancel();
}

TEST_F(UsciteScreensTest, PrintDialogSelectionsAndPreview)
{
    // The only movement is a difference of today at till 1, so choosing the cause decides whether
    // there is something to print.
    f->insert("M_USCITE",
        {{"ID_CODICE", 1}, {"CD_CAUSALE", "D"},
            {"DT_MOV", QDateTime(SystemClock::today(), QTime(9, 0))}, {"CT_CASSA", 1},
            {"IM_EURO", 4.0}});
    TWnRpUscite w(&f->db());
    // The dialog shows its hours with a dot, and they must still convert to 00:01 and 23:59 in the
    // selections.
    EXPECT_EQ(w.MeOraInizio()->text(), "00.01");
    EXPECT_EQ(w.MeOraFine()->text(), "23.59");
    TDatiStampaUscite d = w.Selections();
    EXPECT_EQ(d.DataInizio, QDateTime(SystemClock::today(), QTime(0, 1)));
    EXPECT_EQ(d.DataFine, QDateTime(SystemClock::today(), QTime(23, 59)));
    EXPECT_TRUE(d.Causale.isEmpty());
    w.EtCausale()->setCurrentIndex(w.EtCausale()->findText("Diff. cassa"));
    w.Field(3)->setText("1");
    d = w.Selections();
    EXPECT_EQ(d.Causale, "D");
    EXPECT_EQ(d.Cassa, 1);
    EXPECT_EQ(d.Operatore, 0);

    int sent = 0;
    QStringList texts;
    // The replacement sender counts the documents and keeps the texts of the last one, so nothing
    // has to reach a viewer or printer.
    w.setSender([&](const ReportDocument &doc, bool preview, bool) {
        ++sent;
        EXPECT_TRUE(preview);
        texts = doc.allTexts();
    });
    w.Execute(0);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(texts.contains("Differenza di Cassa"));
    EXPECT_TRUE(texts.contains("Cassa bar"));
    w.EtCausale()->setCurrentIndex(w.EtCausale()->findText("Uscite di cassa"));
    w.Execute(0);
    // The count stays at 1 because a listing without rows is not passed to the sender.
    EXPECT_EQ(sent, 1) << "no cash-out: nothing sent";
    // Back to every cause: the empty entry.
    w.EtCausale()->setCurrentIndex(w.EtCausale()->findText(""));
    EXPECT_TRUE(w.Selections().Causale.isEmpty());
    w.Execute(0);
    EXPECT_EQ(sent, 2);
    EXPECT_TRUE(texts.contains("Differenza di Cassa"));

    w.DEInizio()->setText("32/01/2026");
    // 32 January is no date, so reading the selections must throw and not fall back to another
    // day.
    EXPECT_THROW(w.Selections(), std::runtime_error);
}

} // namespace

#include "TWnRpListatoCarteCredito.h"

#include <QSpinBox>

namespace {

TEST_F(UsciteScreensTest, CardListingSelections)
{
    TWnRpListatoCarteCredito w(&f->db());
    w.EdDataInizio()->setText("01/03/2026");
    w.EdDataFine()->setText("31/03/2026");
    EXPECT_EQ(w.SeColonne()->value(), 1);
    TDatiStampaCarteCredito d = w.Selections();
    EXPECT_EQ(d.DataInizio, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // The end date covers its whole day, up to 23:59:59.
    EXPECT_EQ(d.DataFine, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(d.CartaCredito, 0);
    w.SeColonne()->stepUp();
    w.FieldCarta()->setText("x");
    d = w.Selections();
    EXPECT_EQ(d.Colonne, 2);
    EXPECT_EQ(d.CartaCredito, 0) << "a code that is no number: every kind";
    w.EdDataFine()->clear();
    // An empty date is refused, unlike the card code, where text that is no number just lifts the
    // filter.
    EXPECT_THROW(w.Selections(), std::runtime_error);
}

} // namespace

#include "TWnCrediti.h"

namespace {

// A look at the forms, for whoever runs the test by hand (POS_DIALOG_SHOTS).
TEST_F(UsciteScreensTest, FormsAtTheScreenSize)
{
    TWnUscite uscite(&f->db());
    TWnCrediti crediti(&f->db());
    TWnRpUscite stampa(&f->db());
    // The list type is spelled out because the three addresses have different types and nothing
    // could be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *> {&uscite, &crediti, &stampa}) {
        w->show();
        EXPECT_LE(w->width(), 800) << w->objectName().toStdString();
        EXPECT_LE(w->height(), 600) << w->objectName().toStdString();
        // With the variable unset the value is empty and no picture is written; only the sizes are
        // checked.
        const QByteArray dir = qgetenv("POS_DIALOG_SHOTS");
        if (!dir.isEmpty())
            w->grab().save(QString::fromLocal8Bit(dir) + "/" + w->objectName() + ".png");
    }
}

} // namespace

namespace {

TEST_F(UsciteScreensTest, GridColumnWidthsKeptInTheUserSettings)
{
    {
        // The inner block destroys the first window before the second is built, so the width can
        // only come back through the settings.
        TWnUscite w(&f->db());
        w.Grid1()->header()->resizeSection(6, 233);
    }
    TWnUscite again(&f->db());
    EXPECT_EQ(again.Grid1()->header()->sectionSize(6), 233);
    EXPECT_TRUE(Registry(Registry::Scope::User).keyExists(TWnUscite::GridKey));
}

} // namespace

TEST_F(UsciteScreensTest, TheRegisterReadsThisYearsAndLastYearsMovementsOnly)
{
    const int year = SystemClock::today().year();
    // The rows sit on both sides of the limit: the last evening of two years ago is left out,
    // while the first instant of last year is included.
    for (const auto &[id, when] : {std::pair {1, QDateTime(QDate(year - 2, 12, 31), QTime(23, 0))},
             std::pair {2, QDateTime(QDate(year - 1, 1, 1), QTime(0, 0))},
             std::pair {3, QDateTime(SystemClock::today(), QTime(9, 0))}})
        f->insert("M_USCITE", {{"ID_CODICE", id}, {"CD_CAUSALE", "U"}, {"DT_MOV", when}});
    TDmUscite dm(&f->db());
    Table &t = dm.TbUscite();
    QList<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids << t.value("ID_CODICE").toInt();
    EXPECT_EQ(ids, (QList<int> {2, 3}));
    // A new row still numbers after every stored one.
    EXPECT_EQ(dm.MaxCodice(), 3);
}

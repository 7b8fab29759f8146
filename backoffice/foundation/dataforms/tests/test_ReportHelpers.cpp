/*
 * Checks the helpers that prepare a report: moving its datasets to another database, finding a
 * description by ID, scaling the frame lines and reading the period edits. The datasets are found
 * through the form that owns them, so the first test builds a dialog around them. Failed lookups
 * give empty text, while a wrong date or time is raised as EDatiErrati.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "EDatiErrati.h"
#include "FormUtility.h"
#include "Query.h"
#include "ReportBand.h"
#include "ReportDatabase.h"
#include "ReportHelpers.h"
#include "Table.h"

#include <QDialog>
#include <QLineEdit>
#include <QWidget>

namespace {

class ReportHelpers : public DemoVenueTest { };

TEST_F(ReportHelpers, SetReportDatabasePointsOnlyTheMarkedDatasets)
{
    QDialog form;
    auto *marked = new Query(rrConfig(), &form);
    // The property Tag with the value 1 is the mark; the table below has none and must stay on its
    // own database.
    marked->setProperty("Tag", 1);
    marked->setSql(QStringLiteral("SELECT COUNT(*) AS N FROM Cliente"));
    auto *other = new Table(rrConfig(), QStringLiteral("T_UTENTI"), &form);
    // Open on the configuration database, where Cliente does not exist: the reopen on
    // the main database must succeed.
    SetReportDatabase(&form, cuvoro());
    EXPECT_EQ(marked->database(), cuvoro());
    // A closed dataset is moved but not opened, so the caller still decides when the query runs.
    EXPECT_FALSE(marked->active());
    EXPECT_EQ(other->database(), rrConfig());

    marked->open();
    // Now the query is open, and it must be open again after the call, with its count readable.
    SetReportDatabase(&form, cuvoro());
    EXPECT_TRUE(marked->active());
    EXPECT_GE(marked->value(QStringLiteral("N")).toInt(), 1);

    // A plain control as owner changes nothing.
    QWidget panel(&form);
    // This query is marked like the first, so only the kind of its owner can keep it where it is.
    auto *inPanel = new Query(rrConfig(), &panel);
    inPanel->setProperty("Tag", 1);
    SetReportDatabase(&panel, cuvoro());
    EXPECT_EQ(inPanel->database(), rrConfig());

    // "ZARP" is the main database; an alias of the engine configuration is opened.
    TReportDatabase zarp(cuvoro(), QStringLiteral("ZARP"));
    EXPECT_EQ(zarp.database(), cuvoro());
    TReportDatabase alias(cuvoro(), QStringLiteral("CUVORCONFIGEURO"));
    ASSERT_NE(alias.database(), nullptr);
    EXPECT_NE(alias.database(), cuvoro());
    EXPECT_EQ(alias.database()->tableNames(), rrConfig()->tableNames());
}

TEST_F(ReportHelpers, LookupDescriptionAndFrameWidth)
{
    Table tills(cuvoro(), QStringLiteral("TAB_CASS"));
    tills.open();
    ASSERT_FALSE(tills.isEmpty());
    tills.first();
    const QString id = tills.value(QStringLiteral("ID")).toString();
    // The description comes back twice, as the return value and in the caption. The old text in
    // the caption shows that it is overwritten.
    QString caption = QStringLiteral("prima");
    EXPECT_EQ(ShowLookupDescription(id, tills, &caption),
        tills.value(QStringLiteral("DESCRIZIONE")).toString());
    EXPECT_EQ(caption, tills.value(QStringLiteral("DESCRIZIONE")).toString());
    // An ID that is not there, one that is not a number and an empty one all end alike: empty text
    // and an emptied caption, without an exception. The caption is refilled on each pass so that a
    // leftover from the pass before can't hide a failure.
    for (const QString &missing : {QStringLiteral("987654"), QStringLiteral("x"), QString()}) {
        caption = QStringLiteral("prima");
        EXPECT_EQ(ShowLookupDescription(missing, tills, &caption), QString());
        EXPECT_EQ(caption, QString());
    }

    ReportBand framed(10);
    // The factor multiplies the band's frame and the pen of each box: 0.2 times 3 gives 0.6. A
    // width of 0 stays 0, so items without a line do not gain one.
    framed.setFrameWidth(0.2);
    framed.addBox(QRectF(0, 0, 10, 5), 0.2);
    framed.addBox(QRectF(0, 0, 10, 5), 0);
    ReportBand plain(10);
    QList<ReportBand> bands {framed, plain};
    SetReportFrameWidth(bands, 3);
    EXPECT_DOUBLE_EQ(bands[0].frameWidth(), 0.6);
    EXPECT_DOUBLE_EQ(bands[0].items()[0].penWidth, 0.6);
    EXPECT_DOUBLE_EQ(bands[0].items()[1].penWidth, 0);
    EXPECT_DOUBLE_EQ(bands[1].frameWidth(), 0);
}

TEST_F(ReportHelpers, PeriodEditsAreChecked)
{
    QWidget window;
    QLineEdit edit(&window);
    edit.setText(QStringLiteral("15/03/2024"));
    EXPECT_EQ(CheckDateEdit(&edit), QDate(2024, 3, 15));
    // Well formed, but February has no day 31, so the calendar is checked and not just the shape
    // of the text.
    edit.setText(QStringLiteral("31/02/2024"));
    try {
        CheckDateEdit(&edit);
        ADD_FAILURE() << "accepted";
    } catch (const EDatiErrati &e) {
        EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rData errata o mancante");
    }
    // An hour of one digit is accepted.
    edit.setText(QStringLiteral("7:05"));
    EXPECT_EQ(CheckTimeEdit(&edit), QTime(7, 5));
    edit.setText(QStringLiteral("25:00"));
    try {
        CheckTimeEdit(&edit);
        ADD_FAILURE() << "accepted";
    } catch (const EDatiErrati &e) {
        EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rOra errata o mancante");
    }
}

} // namespace

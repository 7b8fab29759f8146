/*
 * Drives the reprint window against test sales and checks its fields, its list, its messages and
 * the recorded print output. Scripted dialog functions stand in for the touch dialogs, so a test
 * calls the window's methods directly and nothing waits for an operator. The fixture replaces
 * messaggio for every test, while chiediNumero and chiediTesto are set only where a test needs an
 * answer.
 */
#include "OrderTestDb.h"
#include "RistampaTestSupport.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TDmRistampaComanda.h"
#include "TWnRistampaComanda.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Today's printed sales 301 (table 1 "A1", waiter 7) and 302 (table 2), an older one 300.
class RistampaWindowTest : public RistampaTestBase {
protected:
    RistampaWindowTest()
    {
        // Five minutes past midnight puts 301 on today's date, and 302 follows a minute later. The
        // list shows the newest first, hence the expected order 302, 301.
        const QDateTime oggi(SystemClock::today(), QTime(0, 5));
        vendita(300, 1, 7, oggi.addDays(-3), 10);
        vendita(301, 1, 7, oggi, 10);
        vendita(302, 2, 7, oggi.addSecs(60), 10);
        w.messaggio = [this](TouchMessageKind kind, const QString &text) {
            // The kind's number leads the text, so a comparison checks both: "1:" is an Errore and
            // "0:" an Avvertimento.
            messages << QString::number(int(kind)) + QLatin1Char(':') + text;
            return mrOk;
        };
    }
    QStringList colonna0()
    {
        QStringList out;
        for (int r = 0; r < w.GdSelection()->rowCount(); ++r)
            out << w.GdSelection()->item(r, 0)->text();
        return out;
    }

    TWnRistampaComanda w {dm};
    QStringList messages;
};

} // namespace

TEST_F(RistampaWindowTest, OpenedForATableListsItsSalesOfToday)
{
    w.SetTavolo(dm.NomeTavolo(1));
    EXPECT_EQ(w.EtTavolo()->text(), QStringLiteral("A1"));
    EXPECT_EQ(w.EtNrUltimeOp()->text(), QStringLiteral("3"));
    // Sale 300 is on the same table but three days old, so the opening dates, both today, leave it
    // out.
    ASSERT_TRUE(w.Seleziona());
    EXPECT_EQ(colonna0(), QStringList {QStringLiteral("301")});
    // An empty table field selects every table.
    w.EtTavolo()->clear();
    ASSERT_TRUE(w.Seleziona());
    EXPECT_EQ(colonna0(), QStringList({QStringLiteral("302"), QStringLiteral("301")}));

    // Double touch prints the current row.
    w.GdSelection()->setCurrentCell(1, 0);
    emit w.GdSelection()->cellDoubleClicked(1, 0);
    ASSERT_EQ(output.calls.size(), 2);
    EXPECT_EQ(output.calls.at(1), QStringLiteral("serial:301:1:timer"));
}

TEST_F(RistampaWindowTest, ASaleNumberClearsTheOtherFieldsAndSelectsAgain)
{
    w.SetTavolo(QStringLiteral("A1"));
    ASSERT_TRUE(w.Seleziona());
    w.chiediNumero = [](int &value, const QString &title, const QString &) {
        EXPECT_EQ(title, QStringLiteral("Inserimento Nr. Operazione"));
        value = 300;
        return mrOk;
    };
    // No call of Seleziona is needed: one search has already run, so the new number repeats it.
    // Sale 300 appears although it is three days old, because the date fields were cleared.
    w.NrOperazione();
    EXPECT_EQ(w.EtTavolo()->text(), QString());
    EXPECT_EQ(w.EtDataDal()->text(), QString());
    EXPECT_EQ(w.EtDataAl()->text(), QString());
    EXPECT_EQ(w.EtNrUltimeOp()->text(), QStringLiteral("3"));
    EXPECT_EQ(colonna0(), QStringList {QStringLiteral("300")});
}

TEST_F(RistampaWindowTest, RefusesWithoutParametersAndPrintsOnlyAChosenRow)
{
    w.SvuotaSelezione();
    // SvuotaSelezione puts the count back to 3, which would be a valid criterion by itself, so it
    // is set to 0.
    w.EtNrUltimeOp()->setText(QStringLiteral("0"));
    EXPECT_FALSE(w.Seleziona());
    w.Stampa();
    EXPECT_EQ(messages,
        QStringList({QStringLiteral("1:Occorre inserire i parametri di selezione"),
            QStringLiteral("0:Selezionare la comanda da ristampare!")}));
    EXPECT_TRUE(output.calls.isEmpty());

    // A table name that names no table changes nothing.
    messages.clear();
    w.chiediTesto = [](QString &text, const QString &, const QString &) {
        text = QStringLiteral("Z9");
        return mrOk;
    };
    w.Tavolo();
    EXPECT_EQ(messages, QStringList {QStringLiteral("1:Tavolo nr.Z9 inesistente!")});
    EXPECT_EQ(w.EtTavolo()->text(), QString());
    w.chiediTesto = [](QString &text, const QString &, const QString &) {
        text = QStringLiteral("a1");
        return mrOk;
    };
    w.Tavolo();
    EXPECT_EQ(w.EtTavolo()->text(), QStringLiteral("A1"));
}

TEST_F(RistampaWindowTest, FitsTheSmallestScreenWithTouchSizedButtons)
{
    w.show();
    // The layout gives the keys their final places only once the window is shown, so the geometry
    // is read after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_LE(w.width(), 800);
    EXPECT_LE(w.height(), 600);
    for (const char *caption : {"Nr. Operaz.", "Nr ultime op", "Cameriere", "Tavolo", "Data dal",
             "Data al", "Seleziona", "Svuota sel.", "Stampa", "Uscita"}) {
        SCOPED_TRACE(caption);
        TColor95Button *b = w.Button(QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->height(), 48);
        // Converts the key's place to window coordinates, because a position is otherwise relative
        // to the key's parent.
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w.rect().contains(r));
    }
}

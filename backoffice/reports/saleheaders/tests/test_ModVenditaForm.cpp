/*
 * Drives the sale header form through its widgets on a fixture database: two parts of sale 45 are
 * loaded by the selection, one is edited, and the outcome is read back with SQL. A first
 * confirmation is turned down and a second goes through.
 */
#include "Database.h"
#include "SalesFixture.h"
#include "ScriptedPrompter.h"
#include "SystemClock.h"
#include "TFmModVendita.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(ModVenditaFormTest, SelectEditConfirm)
{
    SalesFixture f(DriverKind::Sqlite);
    const QDate today = SystemClock::today();
    f.sale(45, QDateTime(today, QTime(12, 0)), {{"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", 7}});
    f.sale(45, QDateTime(today, QTime(12, 5)),
        {{"FRAZIONAMENTO", 2}, {"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", 8}});
    f.line(45, 1, 3, 1, 4);
    ScriptedPrompter prompter;
    TFmModVendita w(&f.db());
    w.setPrompter(&prompter);
    w.BtnSelezioneClick();
    ASSERT_EQ(w.Grid()->rowCount(), 2) << "today's sales";
    EXPECT_EQ(w.EdtNumeroDoc()->text(), "7");

    // Cancelled by the operator: nothing written.
    prompter.answers = {false};
    w.CbTipoDocumento()->setCurrentText("FA");
    w.EdtNumeroDoc()->setText("120");
    EXPECT_FALSE(w.Conferma());
    EXPECT_EQ(prompter.questions, QStringList({TFmModVendita::Responsabilita}));

    // The type FA and number 120 typed before the refusal are still in the edits, so this
    // confirmation writes them together with the new number 46.
    w.EdProgressivo()->setText("46");
    EXPECT_TRUE(w.Conferma());
    QSqlQuery q = f.db().exec("SELECT COUNT(*) AS N FROM Venditat WHERE PROGRESSIVO = 46");
    ASSERT_TRUE(q.next());
    // Both parts must move from 45 to 46, though only one was edited.
    EXPECT_EQ(q.value(QStringLiteral("N")).toInt(), 2);
    QSqlQuery fa = f.db().exec(
        "SELECT NUMEROFATTURA, NUMERORICEVUTA FROM Venditat WHERE PROGRESSIVO = 46 AND "
        "FRAZIONAMENTO = 1");
    ASSERT_TRUE(fa.next());
    EXPECT_EQ(fa.value(QStringLiteral("NUMEROFATTURA")).toInt(), 120);
    // Changing RI to FA moves the number: 120 goes to NUMEROFATTURA and the old receipt number 7
    // becomes 0.
    EXPECT_EQ(fa.value(QStringLiteral("NUMERORICEVUTA")).toInt(), 0);
    EXPECT_EQ(w.Grid()->item(1, 0)->text(), "46") << "the other part shows its new number";
}

} // namespace

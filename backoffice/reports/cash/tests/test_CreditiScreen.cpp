/*
 * Runs the customer credit screen against an SQLite fixture holding one customer, three unpaid
 * sales and 2 euros already on account. A test types a customer code, loads the open sales into
 * the grid, enters a payment and registers it. It then compares the screen's fields, the questions
 * and messages kept by the scripted prompter, and the rows left in the database.
 */
#include "Database.h"
#include "Registry.h"
#include "SalesFixture.h"
#include "ScriptedPrompter.h"
#include "SqlHelpers.h"
#include "TWnCrediti.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

class CreditiScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        f = std::make_unique<SalesFixture>(DriverKind::Sqlite);
        f->insert("Tab_cli", {{"ID", 7}, {"ACCONTO", 2.0}, {"LIQUIDITA", 0.0}});
        int n = 0;
        // The sales fall at 10:00, 11:00 and 12:00, so the amounts 10, 20 and 5 run from oldest to
        // newest.
        for (double amount : {10.0, 20.0, 5.0}) {
            ++n;
            f->sale(
                n, QDateTime(Day, QTime(9 + n, 0)), {{"CLIENTEBADGE", 7}, {"IMPBADGE", amount}});
        }
        Registry::setUserFolder(settings.path());
        w = std::make_unique<TWnCrediti>(&f->db());
        w->setPrompter(&prompter);
    }
    void TearDown() override
    {
        // The screen goes first: it holds pointers to the fixture's database and to the prompter,
        // and should close while the settings still point at the temporary folder.
        w.reset();
        Registry::setUserFolder({});
        QLocale::setDefault(QLocale::c());
    }

    QTemporaryDir settings;

    QVariant scalar(const QString &sql) { return SqlHelpers::primo(f->db(), sql); }

    std::unique_ptr<SalesFixture> f;
    ScriptedPrompter prompter;
    std::unique_ptr<TWnCrediti> w;
};

TEST_F(CreditiScreenTest, PaymentTicksTheOldestAndSettles)
{
    w->FieldCliente()->setText("7");
    w->SelectCustomer();
    EXPECT_EQ(w->EtAcconto()->text(), "€ 2,00");
    ASSERT_EQ(w->DbgCrediti()->rowCount(), 3);
    w->EtVersamento()->setText("23");
    // The 25 available cover the 10, but not 10 + 20, so ticking stops there. The later 5 stays
    // open although it would fit: the remainder shown is 25 - 10 = 15.
    w->PaymentChanged(); // 23 + 2 available
    EXPECT_EQ(w->DbgCrediti()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->DbgCrediti()->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->LbTipo()->text(), "Acconto");
    EXPECT_EQ(w->EtSconto()->text(), "15");
    EXPECT_EQ(w->EtDaSaldare()->text(), "10");
    // Ticking the second by hand: 30 closed for 25, a discount of 5.
    w->DbgCrediti()->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->LbTipo()->text(), "Sconto");
    EXPECT_EQ(w->EtSconto()->text(), "5");
    w->EtData()->setText("12/03/2026");
    w->SbElaborazioneClick();
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.questions[0],
        "Confermi la chiusura delle operazioni selezionate per un totale di € 30\n\rcon uno "
        "sconto di € 5 ?");
    EXPECT_EQ(prompter.informations, QStringList({"Operazione terminata con successo!"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Venditat WHERE DATA_CHIUSURA IS NULL").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT SCONTO FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 5);
    // Only the 23 typed counts as cash; the 2 on account are used up, which brings ACCONTO to 0.
    EXPECT_DOUBLE_EQ(scalar("SELECT CONTANTI FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 23);
    EXPECT_DOUBLE_EQ(scalar("SELECT ACCONTO FROM Tab_cli WHERE ID = 7").toDouble(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 7").toDouble(), 30);
    EXPECT_TRUE(w->FieldCliente()->text().isEmpty());
    EXPECT_EQ(w->DbgCrediti()->rowCount(), 0);
}

TEST_F(CreditiScreenTest, UnknownOrNonNumericCustomerLoadsNothing)
{
    // "7x" begins with the code of a real customer and must still not load customer 7.
    for (const char *code : {"99", "7x"}) {
        prompter.messages.clear();
        w->FieldCliente()->setText(code);
        w->SelectCustomer();
        EXPECT_EQ(prompter.messages,
            QStringList({"Attenzione! Il codice inserito non compare in tabella"}))
            << code;
        EXPECT_EQ(w->DbgCrediti()->rowCount(), 0) << code;
        w->SbElaborazioneClick();
        EXPECT_TRUE(prompter.questions.isEmpty()) << code << ": nothing to register";
    }
}

} // namespace

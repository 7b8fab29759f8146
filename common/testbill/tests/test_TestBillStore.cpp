/*
 * Runs the test-bill store against a real temporary database on each engine the suite is
 * instantiated for. Every test starts from the same rows, made anew in SetUp, so a test may drop a
 * table without harming the next. Most checks act through the store and then count rows with plain
 * SQL through rows(), so that the result does not depend on the store's own reading.
 */
#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestBillStore.h"
#include "TestSupport.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The test-bill database of a venue, made from the catalogue, with two sales (120 and
// 121) of two parts each, a line and a variant in every part.
class TestBillStoreTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        // Stays first, so that nothing is created for an engine that is skipped.
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam());
        m_aliases->useInSession(TestSupport::session());
        m_aliases->add(QString::fromLatin1(Alias::Prova), QStringLiteral("prova"));
        m_db = TestSupport::TempAliases::create(
            TestSupport::session(), QString::fromLatin1(Alias::Prova));
        // Each table ends up with four rows, two for each sale: the counts of 2 expected in the
        // tests come from here.
        for (int part = 1; part <= 2; ++part) {
            for (int numero : {120, 121}) {
                const QVariantMap key = {{"P", numero}, {"F", part}};
                m_db->exec(
                    "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO) VALUES (:P, :F)", key);
                m_db->exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                           "DESCRIZIONE) VALUES (:P, :F, 1, 7, 'ACQUA')",
                    key);
                m_db->exec("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE) "
                           "VALUES (:P, :F, 1, 10)",
                    key);
            }
        }
    }

    void TearDown() override
    {
        // The database object goes before the aliases it was created under.
        m_db.reset();
        m_aliases.reset();
    }

    int rows(const QString &table, int numero)
    {
        QSqlQuery q = m_db->exec(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE PROGRESSIVO = :P").arg(table),
            {{"P", numero}});
        // -1 can't be mistaken for a count, so a query without a result fails the comparison with
        // 0 as well as with 2.
        return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
    }

    std::unique_ptr<TestSupport::TempAliases> m_aliases;
    std::unique_ptr<Database> m_db;
};

TEST_P(TestBillStoreTest, CancellaContoProvaRemovesEveryPartOfTheSaleOnly)
{
    TestBillStore sondeo(m_db.get(), true);
    EXPECT_TRUE(sondeo.Attivo());
    EXPECT_TRUE(sondeo.EsisteContoProva(120, 2));
    sondeo.CancellaContoProva(120);
    for (const QString &t : TestBillStore::Tabelle()) {
        // Sale 120 loses both parts in one call, although no part number is given; its neighbour
        // 121 shows that the deletion is limited by PROGRESSIVO.
        EXPECT_EQ(rows(t, 120), 0) << t.toStdString();
        EXPECT_EQ(rows(t, 121), 2) << t.toStdString();
    }
    EXPECT_FALSE(sondeo.EsisteContoProva(120, 1));
    // A sale without a copy: nothing happens, nothing is raised.
    EXPECT_NO_THROW(sondeo.CancellaContoProva(555));
    EXPECT_EQ(rows(QStringLiteral("Venditat"), 121), 2);
}

// The last table's deletion fails: the copy stays whole and the caller hears of it, with
// the sale's number and the database's reason; on its own or inside the caller's
// transaction, which the failure then spoils.
TEST_P(TestBillStoreTest, AFailedDeletionKeepsTheCopyWholeAndIsReported)
{
    // M_Varianti is last in Tabelle(), so the deletions from Venditat and Venditad have already
    // run when the third one throws. The counts of 2 at the end therefore prove a rollback, not
    // merely that nothing was tried.
    m_db->exec("DROP TABLE M_Varianti");
    TestBillStore sondeo(m_db.get(), true);
    for (const bool inTransazione : {false, true}) {
        SCOPED_TRACE(inTransazione ? "in the caller's transaction" : "on its own");
        // Optional, so that one body serves both rounds: empty in the first, where the store opens
        // its own transaction, and filled in the second, where it joins this one.
        std::optional<Transaction> tx;
        if (inTransazione)
            tx.emplace(*m_db);
        try {
            sondeo.CancellaContoProva(120);
            ADD_FAILURE() << "the failed deletion was not reported";
        } catch (const DbError &e) {
            // Only the beginning is compared, up to the line break: what follows is the database's
            // own reason, which differs between engines.
            EXPECT_TRUE(e.message().startsWith(
                "TDmSondeo.CancellaContoProva: copia del conto prova nr. 120 non eliminata\n"))
                << e.what();
        }
        // Ends the outer transaction without a commit; the counts below must come after it, to see
        // the rows restored. In the first round it does nothing.
        tx.reset();
        EXPECT_FALSE(m_db->inTransaction());
        EXPECT_EQ(rows(QStringLiteral("Venditat"), 120), 2);
        EXPECT_EQ(rows(QStringLiteral("Venditad"), 120), 2);
    }
}

TEST_P(TestBillStoreTest, DeleteContoProvaTakesOnePartOfOneOfTheThreeTables)
{
    TestBillStore sondeo(m_db.get(), true);
    sondeo.DeleteContoProva(QStringLiteral("Venditad"), 120, 1);
    // Part 1 is gone and part 2 remains, and the other tables keep both parts.
    EXPECT_EQ(rows(QStringLiteral("Venditad"), 120), 1);
    EXPECT_EQ(rows(QStringLiteral("Venditat"), 120), 2);
    // The whole string is compared with the three names, so a valid name with more text behind it
    // is refused before any SQL is built.
    EXPECT_THROW(
        sondeo.DeleteContoProva(QStringLiteral("Venditat; DROP TABLE Venditad"), 120, 1), DbError);
    EXPECT_THROW(sondeo.DeleteContoProva(QStringLiteral("Tab_cli"), 120, 1), DbError);
    EXPECT_EQ(rows(QStringLiteral("Venditad"), 120), 1);
}

TEST_P(TestBillStoreTest, RigheContoProvaGivesTheLinesWithTheirVariants)
{
    m_db->exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, DESCRIZIONE) "
               "VALUES (120, 1, 0, 3, 'PANE')");
    TestBillStore sondeo(m_db.get(), true);
    const QList<TestBillStore::Riga> righe = sondeo.RigheContoProva(120, 1);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].campi.value("DESCRIZIONE").toString(), "PANE");
    EXPECT_TRUE(righe[0].varianti.isEmpty());
    EXPECT_EQ(righe[1].campi.value("ARTICOLO").toInt(), 7);
    ASSERT_EQ(righe[1].varianti.size(), 1);
    EXPECT_EQ(righe[1].varianti[0].campi.value("ID_VARIANTE").toInt(), 10);
    // With SalvaSondeo off, or without the database, nothing is looked up.
    TestBillStore spento(m_db.get(), false);
    EXPECT_TRUE(spento.RigheContoProva(120, 1).isEmpty());
    EXPECT_FALSE(spento.EsisteContoProva(120, 1));
    TestBillStore scollegato(nullptr, true);
    EXPECT_FALSE(scollegato.SaveTestBillsEnabled());
    // Unlike the lookups, a deletion without a database is an error, even when there would be
    // nothing to delete.
    EXPECT_THROW(scollegato.CancellaContoProva(120), DbError);
}

TEST_P(TestBillStoreTest, EmptyingIsAllOrNothing)
{
    TestBillStore sondeo(m_db.get(), true);
    // Passes first with all tables present, so the throw after the drop can only come from the
    // missing table.
    EXPECT_NO_THROW(sondeo.CheckTables());
    m_db->exec("DROP TABLE M_Varianti");
    EXPECT_THROW(sondeo.CheckTables(), DbError);
    EXPECT_THROW(sondeo.EmptyTestBills(), DbError);
    // The exception must also have closed the transaction, or later work on this connection would
    // run inside it.
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(rows(QStringLiteral("Venditat"), 121), 2);
    EXPECT_EQ(rows(QStringLiteral("Venditad"), 120), 2);
}

POS_INSTANTIATE_ON_ENGINES(TestBillStoreTest);

} // namespace

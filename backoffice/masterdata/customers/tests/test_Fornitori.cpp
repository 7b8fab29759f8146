/*
 * Tests the supplier data module and the search module directly, without windows. Suppliers are
 * inserted by SQL and then read, copied or narrowed through the modules' own tables. The tests are
 * parameterised through CustomersDbTest and instantiated at the end of the file.
 */
#include "CustomerErrors.h"
#include "CustomersDb.h"
#include "TDmFornitori.h"
#include "TDmReadForni.h"
#include "Table.h"

namespace {

class Fornitori : public CustomersDbTest {
protected:
    // Town and host code are derived from the arguments, so a copied row can be recognised by
    // them: supplier 4 named QUATTRO gets the town QUATTRO città and the host code H4.
    void addSupplier(int id, const QString &name, const QString &descr)
    {
        exec(QStringLiteral(
                 "INSERT INTO TAB_FORN (ID, RAGIONESOCIALE, DESCRIZIONE, COMUNE, CODICEHOST) "
                 "VALUES (:I, :N, :D, :C, :H)"),
            {{QStringLiteral("I"), id}, {QStringLiteral("N"), name}, {QStringLiteral("D"), descr},
                {QStringLiteral("C"), name + QStringLiteral(" città")},
                {QStringLiteral("H"), QStringLiteral("H%1").arg(id)}});
    }
};

TEST_P(Fornitori, CopyingASupplierKeepsTheCodeAndCancelRestores)
{
    addSupplier(4, QStringLiteral("QUATTRO"), QStringLiteral("d4"));
    addSupplier(9, QStringLiteral("NOVE"), QStringLiteral("d9"));
    TDmFornitori dm(db.get(), prompter);
    Table &t = dm.TB_0();
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {9}));
    // The copy opens the current row for editing and fills it without posting, which is why cancel
    // below can bring NOVE back. The ID stays 9.
    dm.CopiaDa(4);
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(t.value(QStringLiteral("ID")).toInt(), 9);
    EXPECT_EQ(t.value(QStringLiteral("RAGIONESOCIALE")).toString(), QStringLiteral("QUATTRO"));
    EXPECT_EQ(t.value(QStringLiteral("CODICEHOST")).toString(), QStringLiteral("H4"));
    t.cancel();
    EXPECT_EQ(t.value(QStringLiteral("RAGIONESOCIALE")).toString(), QStringLiteral("NOVE"));

    // The current supplier itself changes nothing; an insert is filled but its code.
    dm.CopiaDa(9);
    // Copying a supplier onto itself must not even open an edit.
    EXPECT_EQ(t.state(), DatasetState::Browse);
    t.append();
    t.setValue(QStringLiteral("ID"), 12);
    // On a row being inserted the copy respects the code already typed, 12, and fills the rest
    // from supplier 4.
    dm.CopiaDa(4);
    EXPECT_EQ(t.value(QStringLiteral("ID")).toInt(), 12);
    EXPECT_EQ(t.value(QStringLiteral("DESCRIZIONE")).toString(), QStringLiteral("d4"));
    t.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COMUNE FROM TAB_FORN WHERE ID = 12")).toString(),
        QStringLiteral("QUATTRO città"));

    // A supplier without a code is refused on post and the insert remains open, hence the cancel.
    t.append();
    EXPECT_THROW(t.post(), ECodice);
    t.cancel();
}

// The price list names three articles, of which only 100 exists in TAB_ARTI.
TEST_P(Fornitori, TheArticlesOfASupplier)
{
    addSupplier(4, QStringLiteral("QUATTRO"), QString());
    exec(QStringLiteral("INSERT INTO TAB_ARTI (ID, DESCRIZIONE) VALUES (100, 'ACQUA Minerale')"));
    exec(QStringLiteral("INSERT INTO LISTINO (IDART, IDFORN) VALUES (100, 4)"));
    exec(QStringLiteral("INSERT INTO LISTINO (IDART, IDFORN) VALUES (200, 4)"));
    exec(QStringLiteral("INSERT INTO LISTINO (IDART, IDFORN) VALUES (0, 4)"));
    TDmFornitori dm(db.get(), prompter);
    const auto list = dm.ArticoliFornitore(4);
    ASSERT_EQ(list.size(), 3);
    // The list is sorted by article code, not by order of insertion. Code 0 gives an empty
    // description, while 200, a code with no article, shows four dots.
    EXPECT_EQ(list.at(0).idArt, 0);
    EXPECT_EQ(list.at(0).descrizione, QString());
    EXPECT_EQ(list.at(1).descrizione, QStringLiteral("acqua minerale"));
    EXPECT_EQ(list.at(2).descrizione, QStringLiteral("...."));
    EXPECT_TRUE(dm.ArticoliFornitore(5).isEmpty());
}

TEST_P(Fornitori, TheSearchNarrowsToTheRowsBeginningWithTheText)
{
    addSupplier(1, QStringLiteral("ROSSI"), QStringLiteral("zeta"));
    addSupplier(2, QStringLiteral("ROMANO"), QStringLiteral("alfa"));
    addSupplier(3, QStringLiteral("BIANCHI"), QStringLiteral("ROma"));
    addSupplier(8, QStringLiteral("RUSSO"), QStringLiteral("beta"));
    TDmReadForni dm(db.get());
    dm.Apri(QStringLiteral("TAB_FORN"));
    dm.SetOrdine(TDmReadForni::RagioneSociale);
    EXPECT_EQ(dm.ordine(), TDmReadForni::RagioneSociale);
    // Only the start of the company name counts: RUSSO is out, and so is BIANCHI, whose
    // description begins with ROma.
    dm.LimitiLista(QStringLiteral("RO"));
    Table &t = dm.TB();
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.value(QStringLiteral("RAGIONESOCIALE")).toString(), QStringLiteral("ROMANO"));
    t.next();
    EXPECT_EQ(t.value(QStringLiteral("RAGIONESOCIALE")).toString(), QStringLiteral("ROSSI"));

    dm.SetOrdine(TDmReadForni::Codice);
    // Changing the order drops the limit, so all four suppliers are back.
    EXPECT_EQ(t.recordCount(), 4);
    dm.LimitiLista(QStringLiteral("4"));
    // There is no code 4, so the current row is the next one up, 8. Text that is not a number
    // leads to the first row.
    EXPECT_EQ(t.value(QStringLiteral("ID")).toInt(), 8);
    dm.LimitiLista(QStringLiteral("x"));
    EXPECT_EQ(t.value(QStringLiteral("ID")).toInt(), 1);

    // Text that is more than a table name makes Apri throw.
    EXPECT_ANY_THROW(dm.Apri(QStringLiteral("TAB_FORN; DROP TABLE Tab_cli")));
}

DESK_DB_INSTANTIATE(Fornitori);

} // namespace

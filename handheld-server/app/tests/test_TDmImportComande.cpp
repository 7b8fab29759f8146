/*
 * Checks the module that reads table rows, tells other windows about them and lists changed
 * tables. The fixture stores two rows: table 7 with every field filled and table 8 with some left
 * out. One packed number made from a row is both returned to callers and posted to the table
 * views, so both paths are checked against the same sums.
 */
#include "BusMessagesReceived.h"
#include "BusWindow.h"
#include "Database.h"
#include "GorvikFixture.h"
#include "MemTable.h"
#include "Session.h"
#include "TDmImportComande.h"
#include "TableChange.h"
#include "TableStates.h"
#include "TempAliases.h"

#include <QDir>
#include <array>

class TDmImportComandeTest : public GorvikFixture {
protected:
    void SetUp() override
    {
        GorvikFixture::SetUp();
        // Written before the module is created, because its creation reads the folder.
        writeIni("[Generale]\nPrivateDir=\\Priv\n");
        createVenue();
        dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
        auto &db = dm->DBIMPORTCOMANDE();
        db.exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI, NR_POSTI_UNIONE, "
                               "FL_TIPOCONTO) VALUES (7, 'U', 4, 10, 3)"));
        db.exec(
            QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, NR_COPERTI) VALUES (8, 'CT', 2)"));
    }
    std::unique_ptr<TDmImportComande> dm;
};

TEST_F(TDmImportComandeTest, CreationSetsThePrivateFolderBelowTheProgramFolder)
{
    EXPECT_EQ(TestSupport::session().privateDir(), QDir::cleanPath(file(QStringLiteral("Priv"))));
    EXPECT_TRUE(QDir(file(QStringLiteral("Priv"))).exists());
}

TEST_F(TDmImportComandeTest, PacksTheTableRowAndReadsItsDocumentKind)
{
    // The state code fills the low byte, the covers the next and the joined seats the bits above:
    // U is 4, so 4 + 1024 + 655360 = 656388. Table 8 has no joined seats and gives 5 + 512 = 517.
    EXPECT_EQ(dm->PackTableState(7), 4 + 4 * 256 + 10 * 65536);
    EXPECT_EQ(dm->PackTableState(8), 5 + 2 * 256);
    // An unknown table gives 0, the same as a free table without covers.
    EXPECT_EQ(dm->PackTableState(99), 0);
    EXPECT_EQ(dm->GetTipoConto(7), 3);
    EXPECT_EQ(dm->GetTipoConto(8), 0);
    EXPECT_EQ(dm->GetTipoConto(99), 0);
    // A change written after the module opened its table is seen.
    dm->DBIMPORTCOMANDE().exec(QStringLiteral("UPDATE T_tavolo SET FL_STATO='X' WHERE ID=8"));
    EXPECT_EQ(dm->PackTableState(8), 6 + 2 * 256);
    // Anything outside the six known codes maps to 6, including the empty text and a lowercase l,
    // so case matters.
    const QString codes[] = {"L", "C", "R", "T", "U", "CT", "", "l"};
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(int(TableStateCode(codes[i])), expected[i]) << codes[i].toStdString();
}

TEST_F(TDmImportComandeTest, NotifyTableWindowsPostsToTheTableViews)
{
    const quint32 id = TableChange::messageId();
    ASSERT_NE(id, 0u);
    dm->setTableMessageId(id);
    BusWindow vista(QStringLiteral("TWnVistaTavoli"));
    BusWindow comanda(QStringLiteral("TWnTouchComanda"));
    ASSERT_TRUE(vista.isRegistered());
    BusMessagesReceived vistaSpy(vista);
    BusMessagesReceived comandaSpy(comanda);

    dm->NotifyTableWindows(7);
    dm->NotifyTableWindows(8); // no document kind: the order screen gets nothing
    ASSERT_TRUE(waitFor([&] { return vistaSpy.list.size() == 2 && comandaSpy.list.size() == 1; }));
    // Each message carries the id, the table and a value: the packed state for the table views,
    // the document kind for the order screen.
    EXPECT_EQ(vistaSpy.list.at(0)[0], qint64(id));
    EXPECT_EQ(vistaSpy.list.at(0)[1], 7);
    EXPECT_EQ(vistaSpy.list.at(0)[2], 4 + 4 * 256 + 10 * 65536);
    EXPECT_EQ(vistaSpy.list.at(1)[1], 8);
    EXPECT_EQ(vistaSpy.list.at(1)[2], 5 + 2 * 256);
    EXPECT_EQ(comandaSpy.list.at(0)[1], 7);
    EXPECT_EQ(comandaSpy.list.at(0)[2], 3);

    // Without a registered message nothing is posted.
    dm->setTableMessageId(0);
    dm->NotifyTableWindows(7);
    // The condition never holds, so this just lets 100 ms pass for a wrongly posted message to
    // arrive.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(vistaSpy.list.size(), 2);
}

TEST_F(TDmImportComandeTest, ChangedTablesAreListedOnceInOrder)
{
    dm->AggiungiTavoloInserito(12);
    dm->AggiungiTavoloInserito(13);
    // The repeated 12 neither adds a record nor moves the first one.
    dm->AggiungiTavoloInserito(12);
    MemTable &t = dm->CDSTavInseriti();
    ASSERT_EQ(t.recordCount(), 2);
    t.first();
    EXPECT_EQ(t.value(QStringLiteral("TAVOLO")).toInt(), 12);
    t.next();
    EXPECT_EQ(t.value(QStringLiteral("TAVOLO")).toInt(), 13);
    dm->SvuotaTavoliInseriti();
    EXPECT_EQ(t.recordCount(), 0);
}

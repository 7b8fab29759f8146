/*
 * Checks that TDmArtMess keeps an article's messages numbered from 1 without gaps while they are
 * inserted, deleted, moved and appended. The steps build on one another, so each expected list is
 * the start of the next step.
 */
#include "Database.h"
#include "LookupsFixture.h"
#include "TDmArtMess.h"

namespace {

class ArtMessTest : public LookupsTest {
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        // Article 7 starts with messages 1, 2, 3 at the same positions; article 8 is there to show
        // that changes to 7 leave it alone.
        exec(QStringLiteral("INSERT INTO ArtMess (ID_ARTICOLO, PROGRESSIVO, ID_MESSAGGIO) VALUES "
                            "(7, 1, 1), (7, 2, 2), (7, 3, 3), (8, 1, 4)"));
        dm = std::make_unique<TDmArtMess>(&db());
    }
    std::unique_ptr<TDmArtMess> dm;
};

TEST_F(ArtMessTest, PositionsStayContiguousThroughEveryChange)
{
    dm->InserisciIn(7, 2, 5);
    EXPECT_EQ(dm->Messaggi(7), QList<int>({1, 5, 2, 3}));
    dm->Elimina(7, 2);
    EXPECT_EQ(dm->Messaggi(7), QList<int>({1, 2, 3}));
    // Arguments are article, old position and new position.
    dm->Sposta(7, 1, 3);
    EXPECT_EQ(dm->Messaggi(7), QList<int>({2, 3, 1}));
    dm->Sposta(7, 3, 1);
    EXPECT_EQ(dm->Messaggi(7), QList<int>({1, 2, 3}));
    dm->Sposta(7, 0, 2); // a drop without a dragged row
    dm->Elimina(7, 1);
    EXPECT_EQ(dm->Messaggi(7), QList<int>({2, 3}));
    dm->Aggiungi(7, 4);
    dm->InserisciIn(9, 1, 4); // an empty list: at the end
    EXPECT_EQ(dm->Messaggi(9), QList<int>({4}));
    EXPECT_EQ(dm->Messaggi(8), QList<int>({4}));
    // The list is now 2, 3, 4, and its stored positions must have closed up to 1, 2, 3.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT GROUP_CONCAT(PROGRESSIVO) FROM (SELECT PROGRESSIVO FROM ArtMess "
                         "WHERE ID_ARTICOLO = 7 ORDER BY PROGRESSIVO)"))
                  .toString(),
        QStringLiteral("1,2,3"));
}

} // namespace

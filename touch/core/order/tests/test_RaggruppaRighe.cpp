/*
 * Checks which earlier order line a new line is merged into. RigaDaRaggruppare gets the list of
 * earlier lines and the new one, and returns the number of the line to merge into, or -1 when none
 * is alike. One fixed list serves a table of cases, and the cases that must fail each depart from
 * a listed line in a single field.
 */
#include "RaggruppaRighe.h"

#include <gtest/gtest.h>

namespace {

RigaRaggruppabile riga(int numero, const char *id, double prezzo, const char *descrizione,
    const QStringList &varianti = {})
{
    return {numero, QString::fromLatin1(id), prezzo, QString::fromLatin1(descrizione), varianti};
}

} // namespace

TEST(RaggruppaRighe, ALineMergesIntoTheFirstEarlierLineAlikeInEverythingCompared)
{
    const QList<RigaRaggruppabile> precedenti {
        riga(1, "10", 6, "Margherita"),
        riga(4, "10", 6, "Margherita", {"101", "102"}),
        riga(7, "10", 6, "Margherita"), // a second alike line is never the target
        riga(9, "20", 2.5, "Acqua"),
    };
    struct Case {
        const char *name;
        RigaRaggruppabile nuova;
        int atteso;
    };
    // atteso is the line's own numero, not its position: the line with variants 101 and 102 stands
    // at index 1 but gives 4.
    const Case cases[] = {
        {"same article, price and description", riga(12, "10", 6, "Margherita"), 1},
        {"same variants", riga(12, "10", 6, "Margherita", {"101", "102"}), 4},
        {"other article", riga(12, "11", 6, "Margherita"), -1},
        {"other price", riga(12, "10", 6.5, "Margherita"), -1},
        {"description changed by hand", riga(12, "10", 6, "Margherita senza basilico"), -1},
        {"one variant fewer", riga(12, "10", 6, "Margherita", {"101"}), -1},
        {"other variants", riga(12, "10", 6, "Margherita", {"101", "103"}), -1},
        {"the code as stored, spaces included", riga(12, "20 ", 2.5, "Acqua"), -1},
        {"second article of the list", riga(12, "20", 2.5, "Acqua"), 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RigaDaRaggruppare(precedenti, c.nuova), c.atteso) << c.name;
    EXPECT_EQ(RigaDaRaggruppare({}, riga(1, "10", 6, "Margherita")), -1);
}

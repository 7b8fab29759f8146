/*
 * Exercises a row store that files values as text under a section number, through its public calls
 * alone. A section is read by setting the filter, walking until Eof and clearing the filter again,
 * because filter and cursor belong to the object and outlast one read.
 */
#include "TDmScontrino.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins the first two fields of each row with "|". The filter is cleared even when the section has
// no rows, so the next read starts unfiltered.
QStringList leggiSezione(TDmScontrino &dm, int sezione)
{
    QStringList righe;
    if (dm.SetFiltroSezione(sezione)) {
        while (!dm.Eof()) {
            righe << dm.FieldByName("DD_CAMPO0") + "|" + dm.FieldByName("DD_CAMPO1");
            dm.Next();
        }
    }
    dm.ClearFiltroSezione();
    return righe;
}

} // namespace

TEST(TDmScontrino, SectionsReadBackInInsertionOrder)
{
    TDmScontrino dm;
    dm.SetItem(3, QVariantList {1.5, "Pizza"});
    dm.SetItem(8, QVariantList {10, 0});
    dm.SetItem(3, QStringList {"2", "Birra"});
    dm.SetItem(0, QVariantList {0});

    EXPECT_EQ(leggiSezione(dm, 3), (QStringList {"1.5|Pizza", "2|Birra"}));
    EXPECT_EQ(leggiSezione(dm, 8), (QStringList {"10|0"}));
    EXPECT_FALSE(dm.SetFiltroSezione(5));
    EXPECT_TRUE(dm.Eof());
    dm.ClearFiltroSezione();

    // Unfiltered the rows come grouped by section.
    QStringList sezioni;
    for (dm.First(); !dm.Eof(); dm.Next())
        sezioni << dm.FieldByName("NR_SEZIONE");
    EXPECT_EQ(sezioni, (QStringList {"0", "3", "3", "8"}));
}

TEST(TDmScontrino, ValuesAreCheckedAndStoredAsText)
{
    TDmScontrino dm;
    try {
        dm.SetItem(2, QVariant(QStringLiteral("testo")));
        FAIL() << "a value that is not a list must be refused";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Values non è un array in TDmElami.SetItem()");
    }
    EXPECT_THROW(dm.SetItem(2, QVariantList {1, 2, 3, 4, 5, 6}), std::runtime_error);
    EXPECT_EQ(dm.RecordCount(), 0) << "a refused row must not be stored";

    // An empty list still makes a row, whose fields read as empty text, so section 4 holds two
    // rows and Next() reaches the long one.
    dm.SetItem(4, QVariantList {});
    dm.SetItem(4, QVariantList {QString(150, QLatin1Char('x'))});
    ASSERT_TRUE(dm.SetFiltroSezione(4));
    EXPECT_EQ(dm.FieldByName("NR_SEZIONE"), "4");
    EXPECT_EQ(dm.FieldByName("DD_CAMPO0"), "");
    dm.Next();
    // 150 characters go in and 100 come back; the lower-case name finds the same field.
    EXPECT_EQ(dm.FieldByName("dd_campo0").size(), 100);
    EXPECT_THROW(dm.FieldByName("DD_CAMPO9"), std::runtime_error);

    dm.ResetScontrino();
    EXPECT_EQ(dm.RecordCount(), 0);
}

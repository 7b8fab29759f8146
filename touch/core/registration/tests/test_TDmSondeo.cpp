/*
 * Checks that CancellaContoProva deletes a sale's copy from the db.prova() database as one unit.
 * The first test seeds two sales with the same layout and counts the rows left for each, so that a
 * deletion reaching too far shows as well as one that stops short. The second makes one of the
 * deletes fail by a trigger and expects the rows of both seeded tables to be still there.
 */
#include "TDmSondeo.h"
#include "TableTestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The table name is joined into the text because SQL cannot bind an identifier; only the sale
// number is a parameter. The -1 for a missing row is a value no COUNT gives, so it never passes
// for an empty table.
int rows(Database &db, const char *table, int numero)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE PROGRESSIVO = :P")
                              .arg(QLatin1String(table)),
        {{"P", numero}});
    return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
}

TEST(TDmSondeo, CancellaContoProvaRemovesEveryPartOfTheSaleOnly)
{
    TableTestDb db;
    // Two parts for each sale: every table starts with 2 rows for 120 and 2 for 121.
    for (int part = 1; part <= 2; ++part) {
        for (int numero : {120, 121}) {
            db.insert(db.prova(), "Venditat", {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", part}});
            db.insert(db.prova(), "Venditad",
                {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", part}, {"RIGA", 1}});
            db.insert(db.prova(), "M_Varianti",
                {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", part}, {"RIGA", 1},
                    {"ID_VARIANTE", 10}});
        }
    }
    TDmSondeo sondeo(db.prova(), true);
    EXPECT_TRUE(sondeo.Attivo());
    sondeo.CancellaContoProva(120);
    for (const char *t : {"Venditat", "Venditad", "M_Varianti"}) {
        EXPECT_EQ(rows(db.prova(), t, 120), 0) << t;
        EXPECT_EQ(rows(db.prova(), t, 121), 2) << t;
    }
    // A sale without a copy: nothing happens, nothing is raised.
    EXPECT_NO_THROW(sondeo.CancellaContoProva(555));
    EXPECT_EQ(rows(db.prova(), "Venditat", 121), 2);
}

TEST(TDmSondeo, AFailedDeletionKeepsTheCopyWhole)
{
    TableTestDb db;
    db.insert(db.prova(), "Venditat", {{"PROGRESSIVO", 130}, {"FRAZIONAMENTO", 1}});
    db.insert(db.prova(), "Venditad", {{"PROGRESSIVO", 130}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}});
    // Only the Venditad delete aborts, so the Venditat row survives only if the whole deletion is
    // undone or never begun.
    db.exec(db.prova(),
        "CREATE TRIGGER guasto BEFORE DELETE ON Venditad BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    TDmSondeo sondeo(db.prova(), true);
    EXPECT_NO_THROW(sondeo.CancellaContoProva(130));
    EXPECT_EQ(rows(db.prova(), "Venditat", 130), 1);
    EXPECT_EQ(rows(db.prova(), "Venditad", 130), 1);
}

} // namespace

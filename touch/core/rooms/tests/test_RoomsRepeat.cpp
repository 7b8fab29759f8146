/*
 * Exercises the room operations that work on whole orders: finding a table's last closed bill,
 * repeating a bill as an open order, parking a table, freeing it and clearing the rooms. Closed
 * bills are seeded in Venditat, Venditad and M_Varianti, open orders live in TempVenditat,
 * TempVenditad and W_Varianti, and a test calls db.rooms, then reads the rows back as text joined
 * with "|". Two tests also plant a trigger that aborts a write and compare a snapshot from before
 * the call with one from after it, to show that a failure leaves no partial change.
 */
#include "DbError.h"
#include "RoomsTestDb.h"

#include <QSqlQuery>

namespace {

// Closed bills of table 2: 500 (TIPOCONTO "NO"), 510 ("CO": not a table bill) and
// 505 ("PE"), the last table bill in key order.
void contiChiusi(RoomsTestDb &db, const QVariantMap &testata505 = {})
{
    // The highest number, 510, has the type that must not count, so a look-up that took the
    // maximum without regard to TIPOCONTO would answer 510 instead of 505.
    for (const auto &[op, tipo] :
        {std::pair {500, "NO"}, std::pair {510, "CO"}, std::pair {505, "PE"}}) {
        QVariantMap v = {{"PROGRESSIVO", op}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", 2},
            {"TIPOCONTO", tipo}, {"CASSA", 1}};
        // Merges the caller's columns into the row: a key present in both maps takes the caller's
        // value, and the default empty map changes nothing.
        if (op == 505)
            v.insert(testata505);
        db.insert(db.cuvo(), QStringLiteral("Venditat"), v);
    }
}

} // namespace

TEST(RoomsRepeat, LastBillOfATable)
{
    RoomsTestDb db;
    // Neither value is a possible answer here, so the zeros expected below prove that the call
    // itself writes both outputs when the table has no bill.
    int op = -1, fraz = -1;
    db.rooms->GetUltimaComandaTavolo(op, fraz, 2);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(fraz, 0);
    contiChiusi(db);
    db.rooms->GetUltimaComandaTavolo(op, fraz, 2);
    EXPECT_EQ(op, 505);
    EXPECT_EQ(fraz, 1);

    // Rows written out of key order: the highest number and part wins, other tables
    // and bill types do not count.
    struct Row {
        int op, fraz, tavolo;
        const char *conto;
    };
    // For table 5 the answer is 47 part 2: part 1 of the same number is written after it, 90 has a
    // type that does not count and 95 belongs to table 6. Taking the last row written, or the
    // highest number alone, would fail.
    const Row rows[] = {{45, 1, 5, "NO"}, {47, 2, 5, "PE"}, {31, 1, 5, "UN"}, {47, 1, 5, "NO"},
        {90, 1, 5, "AS"}, {95, 1, 6, "NO"}};
    for (const Row &r : rows)
        db.insert(db.cuvo(), QStringLiteral("Venditat"),
            {{"PROGRESSIVO", r.op}, {"FRAZIONAMENTO", r.fraz}, {"NTAVOLO", r.tavolo},
                {"TIPOCONTO", r.conto}});
    db.rooms->GetUltimaComandaTavolo(op, fraz, 5);
    EXPECT_EQ(op, 47);
    EXPECT_EQ(fraz, 2);
}

TEST(RoomsRepeat, RepeatCopiesTheBillAsANewOpenOrder)
{
    // One closed bill and its expected copy: testata holds the header columns merged into bill
    // 505, attesa the header row read back from TempVenditat.
    struct Case {
        QVariantMap testata;
        const char *
            attesa; // OPERATORE|SCONTO|LISTINO|MAGGIORAZIONEPERC|IMPORTO|IMPORTOSCONTATO|NTAVOLO|TIPOCONTO|FRAZ
    };
    // A zero OPERATORE, SCONTO or MAGGIORAZIONEPERC comes back as "-", the same as a column the
    // closed bill never had, such as LISTINO in the second case. The part prints as 0, so "-" is
    // not merely how a zero is shown. In both cases TIPOCONTO turns from PE to NO and the part
    // from 1 to 0.
    const Case cases[] = {
        {{{"SCONTO", 10}, {"IMPORTO", 16}, {"IMPORTOSCONTATO", 1.6}, {"OPERATORE", 0},
             {"LISTINO", 2}, {"MAGGIORAZIONEPERC", 0}},
            "-|10|2|-|16|1.6|2|NO|0"},
        {{{"OPERATORE", 7}, {"SCONTO", 0}, {"IMPORTO", 16}}, "7|-|-|-|16|-|2|NO|0"},
    };
    for (const Case &c : cases) {
        // A new database for each case, because both write the same bill numbers.
        RoomsTestDb db;
        contiChiusi(db, c.testata);
        db.insert(db.cuvo(), QStringLiteral("Venditad"),
            {{"PROGRESSIVO", 505}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 1},
                {"QTAORDINATA", 2}, {"PREZZOUNITARIO", 6.0}, {"DESCRIZIONE", "Pizza"},
                {"IVA", 10}});
        db.insert(db.cuvo(), QStringLiteral("Venditad"),
            {{"PROGRESSIVO", 505}, {"FRAZIONAMENTO", 1}, {"RIGA", 2}, {"ARTICOLO", 2},
                {"QTAORDINATA", 1}, {"PREZZOUNITARIO", 4.0}, {"DESCRIZIONE", "Birra"},
                {"IVA", 22}});
        db.insert(db.cuvo(), QStringLiteral("M_Varianti"),
            {{"PROGRESSIVO", 505}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ID_VARIANTE", 10},
                {"DESCRIZIONE", "Doppia mozzarella"}, {"PREZZO", 1.0}});
        // Goes in as the number of the closed bill and comes back as the number of the new order,
        // which the queries below use as their key.
        int op = 505;
        ASSERT_TRUE(db.rooms->RipetiComanda(op, 1));
        ASSERT_GT(op, 0);
        EXPECT_NE(op, 505);
        EXPECT_EQ(
            db.rows(QStringLiteral(
                        "SELECT OPERATORE, SCONTO, LISTINO, MAGGIORAZIONEPERC, IMPORTO, "
                        "IMPORTOSCONTATO, NTAVOLO, TIPOCONTO, FRAZIONAMENTO FROM TempVenditat "
                        "WHERE PROGRESSIVO = :OP"),
                {{"OP", op}}),
            QStringList({QString::fromLatin1(c.attesa)}));
        EXPECT_EQ(
            db.rows(
                QStringLiteral(
                    "SELECT RIGA, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, DESCRIZIONE, IVA, "
                    "FL_VARIANTIMESSAGGI, STATORECORD FROM TempVenditad WHERE PROGRESSIVO = :OP "
                    "AND FRAZIONAMENTO = 0 ORDER BY RIGA"),
                {{"OP", op}}),
            QStringList({"1|1|2|6|Pizza|10|S|M", "2|2|1|4|Birra|22|-|M"}));
        // The variant has to follow its line into W_Varianti: same RIGA, but the new order's
        // number and part 0.
        EXPECT_EQ(
            db.rows(QStringLiteral("SELECT RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO FROM W_Varianti "
                                   "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0"),
                {{"OP", op}}),
            QStringList({"1|10|Doppia mozzarella|1"}));
        // The closed bill stays as it was.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = 505")),
            QStringList({"2"}));
    }
}

TEST(RoomsRepeat, RepeatOfAMissingBillOrAFailedCopyChangesNothing)
{
    RoomsTestDb db;
    // A number with no bill behind it: the call reports false instead of throwing, and op must
    // keep its value.
    int op = 999;
    EXPECT_FALSE(db.rooms->RipetiComanda(op, 1));
    EXPECT_EQ(op, 999);

    contiChiusi(db);
    db.insert(db.cuvo(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 505}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 1},
            {"QTAORDINATA", 2}});
    // The variant is what makes the copy reach W_Varianti; without this row the trigger below
    // would never fire and the copy would succeed.
    db.insert(db.cuvo(), QStringLiteral("M_Varianti"),
        {{"PROGRESSIVO", 505}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ID_VARIANTE", 10}});
    QSqlQuery q(db.cuvo().connection());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON W_Varianti BEGIN "
                                      "SELECT RAISE(ABORT, 'disco pieno'); END")));
    // Taken after the seeding and the trigger, so any difference later can come only from the
    // failed call.
    const QStringList prima = db.snapshot();
    op = 505;
    EXPECT_THROW(db.rooms->RipetiComanda(op, 1), DbError);
    // The caller must not be left holding the number of an order that was not saved.
    EXPECT_EQ(op, 505);
    EXPECT_EQ(db.snapshot(), prima);
}

TEST(RoomsRepeat, ParkingATable)
{
    RoomsTestDb db;
    // Starts with FL_TIPOCONTO filled, so that the "-" read after parking shows that parking
    // empties it.
    db.tavolo(2, 1, 4, QStringLiteral("C"), 100, {{"FL_TIPOCONTO", 1}, {"FL_PARCHEGGIATO", "N"}});
    TDmSaleTouch &r = *db.rooms;
    EXPECT_FALSE(r.IsTavoloParcheggiato(2));
    r.SetTavoloParcheggiato(true, 2);
    EXPECT_TRUE(r.IsTavoloParcheggiato(2));
    EXPECT_EQ(
        db.rows(QStringLiteral("SELECT FL_PARCHEGGIATO, FL_TIPOCONTO, STATORECORD FROM T_tavolo")),
        QStringList({"S|-|M"}));
    // Parking has emptied the column, so it is filled again by hand: the 2 that remains below
    // shows that ending the parking leaves FL_TIPOCONTO alone.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_TIPOCONTO = 2"));
    r.SetTavoloParcheggiato(false, 2);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT FL_PARCHEGGIATO, FL_TIPOCONTO FROM T_tavolo")),
        QStringList({"N|2"}));
    // No table 77 exists: parking it is silently without effect, and it reads as not parked.
    EXPECT_NO_THROW(r.SetTavoloParcheggiato(true, 77));
    EXPECT_FALSE(r.IsTavoloParcheggiato(77));
}

TEST(RoomsRepeat, FreeingATableWithItsOrder)
{
    RoomsTestDb db;
    db.tavolo(2, 1, 4, QStringLiteral("T"), 100, {{"NR_COPERTI", 3}, {"FL_P1", "N"}});
    db.testata(100, 2);
    db.riga(100, 1, 1, 1, 6.0, {10}, {20});
    // An order of another table, the control row: it must be the only header left after table 2 is
    // freed.
    db.testata(101, 3);
    db.rooms->LiberaTavoloComanda(100, 0, 2);
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("L|-|-|-|-"));
    // Freeing also turns FL_P1 from the "N" seeded above to "S".
    EXPECT_EQ(db.rows(QStringLiteral("SELECT FL_P1 FROM T_tavolo")), QStringList({"S"}));
    EXPECT_EQ(
        db.rows(QStringLiteral("SELECT PROGRESSIVO FROM TempVenditat")), QStringList({"101"}));
    EXPECT_TRUE(db.righe(100).isEmpty());
    EXPECT_TRUE(db.figli(100).isEmpty());
}

TEST(RoomsRepeat, ClearingTheRooms)
{
    // The first pass checks a complete clearing, the second the same data with a delete that
    // fails.
    for (const bool guasto : {false, true}) {
        SCOPED_TRACE(guasto);
        RoomsTestDb db;
        db.tavolo(2, 1, 4, QStringLiteral("C"), 100,
            {{"NR_COPERTI", 3}, {"FL_PARCHEGGIATO", "S"}, {"DD_NOME_PRENOTAZIONE", "Rossi"},
                {"FL_TIPOCONTO", 1}, {"ID_OPERATORE", 4}});
        // Table 3 is joined to table 2 through ID_TAVOLO_UNIONE; clearing must undo the union on
        // both sides, this link and the NR_POSTI_UNIONE set on table 2 below.
        db.tavolo(3, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 2}});
        db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET NR_POSTI_UNIONE = 8 WHERE ID = 2"));
        db.testata(100, 2);
        db.riga(100, 1, 1, 1, 6.0, {10}, {20});
        // Also needed by the failing pass: the trigger fires once per deleted row, so with
        // T_Errors empty it would not fire at all.
        db.insert(db.cuvo(), QStringLiteral("T_Errors"), {{"ID_TAVOLO", 2}, {"ID_ARTICOLO", 1}});
        if (guasto) {
            QSqlQuery q(db.cuvo().connection());
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER guasto BEFORE DELETE ON T_Errors "
                                              "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        }
        const QStringList prima = db.snapshot();
        if (guasto) {
            EXPECT_THROW(db.rooms->PulisciSale(), DbError);
            EXPECT_EQ(db.snapshot(), prima);
            continue;
        }
        // Checked before the clearing too, so that the false after it reflects a change and not an
        // answer that was false from the start.
        EXPECT_TRUE(db.rooms->ExistComandeAperte());
        db.rooms->PulisciSale();
        EXPECT_FALSE(db.rooms->ExistComandeAperte());
        // The booking name is expected as empty text, between two bars, while the other emptied
        // columns read "-". FL_PARCHEGGIATO goes back to "N" rather than being emptied.
        EXPECT_EQ(db.rows(QStringLiteral(
                      "SELECT ID, FL_STATO, NR_OP_PROGRESSIVO, NR_POSTI_UNIONE, ID_TAVOLO_UNIONE, "
                      "NR_COPERTI, FL_PARCHEGGIATO, DD_NOME_PRENOTAZIONE, FL_TIPOCONTO, "
                      "ID_OPERATORE, FL_P1 FROM T_tavolo ORDER BY ID")),
            QStringList({"2|L|-|-|-|-|N||-|-|S", "3|L|-|-|-|-|N||-|-|S"}));
        for (const char *t :
            {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi", "T_Errors"})
            EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))),
                QStringList({"0"}))
                << t;
    }
}

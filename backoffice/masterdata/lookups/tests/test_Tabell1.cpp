/*
 * Checks the data module behind the lookup tables: the rules run when a row is added or posted,
 * the export files that follow each change, the links between goods classes and messages, and the
 * creation of tables in bulk. The module is given the exporter, so posting or deleting a room,
 * table, sector or global message can be checked in the files as well as in the database. A
 * refused post throws and leaves the row in edit, while CreaTavoli reports through the prompter
 * and returns how many tables it wrote.
 */
#include "Database.h"
#include "DbError.h"
#include "ExportSetup.h"
#include "LookupErrors.h"
#include "LookupsFixture.h"
#include "TDmTabell1.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QFile>

using TestSupport::readFile;

namespace {

// Builds the exporter first and hands its raw pointer to the module, then opens the tables, which
// the tests reach through TB().
class Tabell1Test : public LookupsTest {
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        exporter = std::make_unique<TDmExportTable>(&db(), prompter, makeExportSettings(dir()));
        dm = std::make_unique<TDmTabell1>(&db(), prompter, exporter.get());
        dm->OpenAll();
    }
    QString file(const char *name) const
    {
        return dir() + QStringLiteral("/nuvex/export/") + QLatin1String(name);
    }
    // The message a refused post of tab n's current row throws.
    QString refusal(int n)
    {
        try {
            dm->TB(n)->post();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // Declared before dm so that it is destroyed after it: dm holds a plain pointer to the
    // exporter.
    std::unique_ptr<TDmExportTable> exporter;
    std::unique_ptr<TDmTabell1> dm;
};

TEST_F(Tabell1Test, CodeChecksRefuseMissingCodesAndKeepTheRowInEdit)
{
    // One row to post: the table, the code to give it and the message expected, empty when the row
    // should be accepted.
    struct Case {
        int tab;
        QVariant id;
        QString error;
    };
    const QString missing = TDmTabell1::CodiceMancante;
    const Case cases[] = {
        {TDmTabell1::ClassMerc, QString(), missing},
        {TDmTabell1::ClassMerc, QStringLiteral("   "), missing},
        {TDmTabell1::Casse, 0, missing},
        {TDmTabell1::Iva, QVariant(), missing},
        {TDmTabell1::Reparti, 251,
            QStringLiteral("ATTENZIONE!!! Nr. massimo di reparti consentiti = 250")},
        {TDmTabell1::Reparti, 250, QString()},
        {TDmTabell1::ModPagam, QStringLiteral("X"), QString()},
        {TDmTabell1::CarteCredito, QVariant(), QString()}, // no check on credit cards
        {TDmTabell1::StrutturaBadge, QVariant(), QString()},
    };
    for (const Case &c : cases) {
        Table *t = dm->TB(c.tab);
        t->append();
        t->setValue(QStringLiteral("ID"), c.id);
        // Not every table in the list has this column.
        if (t->hasField(QStringLiteral("DESCRIZIONE")))
            t->setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("prova"));
        EXPECT_EQ(refusal(c.tab), c.error) << c.tab << " " << c.id.toString().toStdString();
        // A refused row has to stay open, so the user can correct the code without typing the rest
        // again; an accepted one leaves edit.
        EXPECT_EQ(t->isEditing(), !c.error.isEmpty()) << c.tab;
        // Cancelled so that the next case starts on a row of its own; several cases share a table.
        if (t->isEditing())
            t->cancel();
    }
    // A stored row carries the Audit stamp where the table has one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATORECORD FROM T_Reparti WHERE ID = 250")).toString(),
        QStringLiteral("M"));
    // The test never sets FL_RIBA, so the N is a default given to new payment kinds.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FL_RIBA FROM Tab_mpag WHERE ID = 'X'")).toString(),
        QStringLiteral("N"));
}

TEST_F(Tabell1Test, FaceValuesAreStoredInOrderWithTheZerosLast)
{
    Table *t = dm->TB(TDmTabell1::Ticket);
    exec(QStringLiteral("INSERT INTO Tab_tick (ID, RAGIONESOCIALE) VALUES (7, 'Pasti Srl')"));
    // The row above was inserted with SQL, behind the open table's back.
    t->refresh();
    t->append();
    EXPECT_EQ(t->value(QStringLiteral("ID")).toInt(), 8); // after the highest, not in a gap
    // Posting sorts the amounts upwards and moves the zeros behind them: 7, 5.29, 0, 3 becomes 3,
    // 5.29, 7, 0.
    const double typed[] = {7, 5.29, 0, 3, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        t->setValue(QStringLiteral("IMPORTO%1").arg(i + 1), typed[i]);
    t->post();
    const double stored[] = {3, 5.29, 7, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(t->value(QStringLiteral("IMPORTO%1").arg(i + 1)).toDouble(), stored[i])
            << i;
    t->edit();
    // Clearing the third amount and typing 9.5 in the tenth leaves 3, 5.29 and 9.5, so 9.5 moves
    // up to the third place. An edited row is thus sorted as well as a new one.
    t->setValue(QStringLiteral("IMPORTO3"), 0.0);
    t->setValue(QStringLiteral("IMPORTO10"), 9.5);
    t->post();
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT IMPORTO3 FROM Tab_tick WHERE ID = 8")).toDouble(), 9.5);

    // The first bank of an empty table is 1.
    exec(QStringLiteral("DELETE FROM Tab_Banca"));
    dm->TB(TDmTabell1::Banca)->append();
    EXPECT_EQ(dm->TB(TDmTabell1::Banca)->value(QStringLiteral("ID")).toInt(), 1);
    dm->TB(TDmTabell1::Banca)->cancel();
}

TEST_F(Tabell1Test, AGlobalMessageNeedsMessagesOfTheRightKinds)
{
    exec(QStringLiteral(
        "INSERT INTO T_messaggi (ID, DESCRIZIONE, TIPOLOGIA) VALUES "
        "(20, 'Inizio', 'G'), (21, 'Fine', 'G'), (22, 'Settore', 'S'), (23, 'Pausa', 'I')"));
    Table *t = dm->TB(TDmTabell1::MessaggiGlobali);
    struct Case {
        int inizio, fine, stampa;
        const char *error;
    };
    // Each refused case has one wrong message: 22 is of kind S, 99 is not among the messages
    // inserted, and 1 is of kind M. A code that is not found gets the same error as one of the
    // wrong kind.
    const Case cases[] = {
        {20, 21, 22, "Il messaggio di stampa inserito non è di tipo M o I"},
        {20, 99, 23, "Il messaggio di fine inserito non è di tipo G"},
        {1, 21, 23, "Il messaggio di inizio inserito non è di tipo G"},
        {20, 21, 23, ""},
    };
    for (const Case &c : cases) {
        // Only the first case appends. The refused row stays in edit and is corrected by the next
        // case, which is why its ID is still 1 each time.
        if (!t->isEditing())
            t->append();
        EXPECT_EQ(t->value(QStringLiteral("ID")).toInt(), 1);
        t->setValue(QStringLiteral("CT_MSG_INIZIO"), c.inizio);
        t->setValue(QStringLiteral("CT_MSG_FINE"), c.fine);
        t->setValue(QStringLiteral("CT_MSG_STAMPA"), c.stampa);
        EXPECT_EQ(refusal(TDmTabell1::MessaggiGlobali), QString::fromUtf8(c.error));
    }
    // The stored pair is exported at once.
    EXPECT_EQ(readFile(file("GLOB2MSG.TXT")), QByteArray("G020G021I023\r\n"));
    // A new message takes the venue's default print styles.
    exec(QStringLiteral("UPDATE Cliente SET FL_ESPNORMMESS = 'S', FL_NEROMESS = 'N'"));
    // The defaults were changed after OpenAll, so they must be read when the row is added, not
    // when the tables are opened.
    dm->TB(TDmTabell1::Messaggi)->append();
    EXPECT_EQ(dm->TB(TDmTabell1::Messaggi)->value(QStringLiteral("FL_ESPNORMMESS")).toString(),
        QStringLiteral("S"));
    EXPECT_EQ(dm->TB(TDmTabell1::Messaggi)->value(QStringLiteral("FL_NEROMESS")).toString(),
        QStringLiteral("N"));
    dm->TB(TDmTabell1::Messaggi)->cancel();
}

// A VAT rate, a payment kind, a room with its tables and a print sector: created,
// edited and deleted, the export files following.
TEST_F(Tabell1Test, TheVenuesTablesAreMaintainedAndTheExportFilesFollow)
{
    // Both files must exist before the posts below, because exporting a single record does not
    // create one.
    for (quint8 k : {TDmExportTable::Tavoli, TDmExportTable::Settori})
        exporter->ExportTable(k);
    // QVariantMap goes through its keys in alphabetical order, not in the order written, so the
    // fields must not depend on being set in a certain sequence.
    auto add = [this](int tab, const QVariantMap &values) {
        Table *t = dm->TB(tab);
        t->append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t->setValue(it.key(), it.value());
        t->post();
    };
    add(TDmTabell1::Iva, {{"ID", 5}, {"DESCRIZIONE", "IVA 5%"}, {"IVA", 5.0}});
    add(TDmTabell1::ModPagam, {{"ID", "S"}, {"DESCRIZIONE", "Satispay"}});
    add(TDmTabell1::Settori, {{"ID", 7}, {"DESCRIZIONE", "Griglia"}, {"STAMPASETTORE", "S"}});
    // Sector 7 starts at 6 * 16 = 96. The last two digits are its flags: STAMPASETTORE was given
    // as S, and prices were left off.
    EXPECT_EQ(readFile(file("SETTORI.DAT")).mid(6 * 16, 16), QByteArray("07Griglia   10\r\n"));
    // The room comes before its table, whose export record takes the print sector from the room.
    add(TDmTabell1::Sale, {{"ID", 3}, {"DESCRIZIONE", "Giardino"}, {"SETTORESTAMPA", 7}});
    add(TDmTabell1::Tavoli, {{"ID", 31}, {"ID_SALA", 3}, {"NR_POSTI", 4}});
    // Table 31 starts at 30 * 7 = 210 and holds 031 followed by sector 07.
    EXPECT_EQ(readFile(file("TAVOLI.DAT")).mid(30 * 7, 7), QByteArray("03107\r\n"));

    Table *sale = dm->TB(TDmTabell1::Sale);
    ASSERT_TRUE(sale->locate(QStringLiteral("ID"), {3}));
    sale->edit();
    sale->setValue(QStringLiteral("SETTORESTAMPA"), 2);
    sale->post(); // a room rewrites the whole tables file
    // Table 31 was not touched itself, yet its sector is now 02: a table's record depends on its
    // room.
    EXPECT_EQ(readFile(file("TAVOLI.DAT")).mid(30 * 7, 7), QByteArray("03102\r\n"));
    Table *iva = dm->TB(TDmTabell1::Iva);
    ASSERT_TRUE(iva->locate(QStringLiteral("ID"), {5}));
    iva->edit();
    iva->setValue(QStringLiteral("IVA"), 5.5);
    iva->post();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IVA FROM T_iva WHERE ID = 5")).toDouble(), 5.5);

    // Deleting a room leaves the tables file; deleting a table or a sector blanks its record.
    const QByteArray tavoli = readFile(file("TAVOLI.DAT"));
    sale->deleteRecord();
    // Table 31 still shows sector 02 although its room is gone. A full export would now write 00
    // for it.
    EXPECT_EQ(readFile(file("TAVOLI.DAT")), tavoli);
    Table *tavolo = dm->TB(TDmTabell1::Tavoli);
    ASSERT_TRUE(tavolo->locate(QStringLiteral("ID"), {31}));
    tavolo->deleteRecord();
    EXPECT_EQ(readFile(file("TAVOLI.DAT")).mid(30 * 7, 7), QByteArray("     \r\n"));
    Table *settori = dm->TB(TDmTabell1::Settori);
    ASSERT_TRUE(settori->locate(QStringLiteral("ID"), {7}));
    settori->deleteRecord();
    EXPECT_EQ(readFile(file("SETTORI.DAT")).mid(6 * 16, 16), QByteArray(14, ' ') + "\r\n");
    // iva is still on the row found earlier, so this deletes rate 5; the count below confirms it.
    iva->deleteRecord();
    ASSERT_TRUE(dm->TB(TDmTabell1::ModPagam)->locate(QStringLiteral("ID"), {QStringLiteral("S")}));
    dm->TB(TDmTabell1::ModPagam)->deleteRecord();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_iva WHERE ID = 5")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tab_mpag WHERE ID = 'S'")).toInt(), 0);
}

TEST_F(Tabell1Test, MessagesAreLinkedToTheCurrentGoodsClassOnce)
{
    Table *classes = dm->TB(TDmTabell1::ClassMerc);
    // The links shown, and those added below, belong to the class that is current here.
    ASSERT_TRUE(classes->locate(QStringLiteral("ID"), {QStringLiteral("040000")}));
    Table *links = dm->TB(TDmTabell1::ClassMercMessaggi);
    EXPECT_EQ(links->recordCount(), 0);
    dm->AggiungiMessaggioClasse(5);
    // The link to 99 is accepted too, and shows "..." as its description.
    dm->AggiungiMessaggioClasse(99);
    EXPECT_EQ(links->recordCount(), 2);
    links->first();
    EXPECT_EQ(links->value(QStringLiteral("DD_MESSAGGIO")).toString(),
        QStringLiteral("Tavolo con fretta"));
    links->last();
    EXPECT_EQ(links->value(QStringLiteral("DD_MESSAGGIO")).toString(), QStringLiteral("..."));
    // Linking the same message again is refused and leaves nothing in insert.
    EXPECT_NO_THROW(dm->AggiungiMessaggioClasse(5));
    EXPECT_FALSE(links->isEditing());
    // Counted in the database as well, in case the open table and the stored rows differ.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM M_CLASS_MERC_MESSAGGIO WHERE "
                                    "CT_CLASS_MERCEOLOGICA = '040000'"))
                  .toInt(),
        2);
}

// Adds helpers for creating tables in bulk. They read T_tavolo with SQL, so the checks see what
// was stored rather than what the module has loaded.
class CreaTavoliTest : public Tabell1Test {
protected:
    // The numbers are passed as text, as typed, so an empty one can be tested. Room 2, six seats
    // and cover article 1 are fixed; six differs from the four seats seen on the veranda tables,
    // which makes a rewritten row recognisable.
    TDmTabell1::CreazioneTavoli input(const char *da, const char *a)
    {
        TDmTabell1::CreazioneTavoli in;
        in.sala = 2;
        in.daNumero = QLatin1String(da);
        in.aNumero = QLatin1String(a);
        in.posti = QStringLiteral("6");
        in.articoloCoperto = QStringLiteral("1");
        return in;
    }
    // Returns room, seats, description, state, cover article and order number, in that order, or
    // an empty list if the table does not exist.
    QVariantList row(int id)
    {
        QSqlQuery q = db().exec(
            QStringLiteral("SELECT ID_SALA, NR_POSTI, DESCRIZIONE, FL_STATO, "
                           "CT_ARTICOLO_COPERTO, NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :I"),
            {{QStringLiteral("I"), id}});
        QVariantList out;
        if (q.next()) {
            for (int i = 0; i < 6; ++i)
                out << q.value(i);
        }
        return out;
    }
    int count() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T_tavolo")).toInt(); }
};

TEST_F(CreaTavoliTest, WrongRangesWriteNothing)
{
    const int before = count();
    // Both calls are refused before anything is written: the first because 5 is above 3, the
    // second because the start is empty.
    EXPECT_EQ(dm->CreaTavoli(input("5", "3")), 0);
    EXPECT_EQ(dm->CreaTavoli(input("", "3")), 0);
    EXPECT_EQ(prompter.shown,
        QStringList(
            {QStringLiteral(
                 "Attenzione!! Il numero di arrivo non può essere minore di quello di partenza!"),
                QStringLiteral("Attenzione!! Inserire il numero dei tavoli da creare!")}));
    EXPECT_EQ(count(), before);
}

// Tables 21-28 are on the veranda (room 2), 1-10 inside (room 1); table 22 has an open
// order and table 9 an order too.
TEST_F(CreaTavoliTest, ExistingTablesAreRewrittenOnlyWhenFreeAndOnlyWhenAsked)
{
    // The two busy tables are marked differently: 22 by its own state and order number, 9 only by
    // a row in TempVenditat. Both must count as an open order.
    exec(QStringLiteral(
        "UPDATE T_tavolo SET FL_STATO = 'C', NR_OP_PROGRESSIVO = 1005 WHERE ID = 22"));
    exec(QStringLiteral(
        "INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO) VALUES (1006, 0, 9)"));
    // Creates the file, so that the single records written during the run have somewhere to go.
    exporter->ExportTable(TDmExportTable::Tavoli);
    const int before = count();
    // The range holds 23 numbers; 22 and 9 are skipped, which leaves 21 written.
    EXPECT_EQ(dm->CreaTavoli(input("8", "30")), 12 + 7 + 2); // 11-20 and 29-30; 21-28 but 22; 8, 10
    // One question for the tables already in the chosen room and another for those in other rooms,
    // not one for each table.
    EXPECT_EQ(prompter.questions,
        QStringList(
            {QStringLiteral("Alcuni tavoli tra quelli selezionati esistono già in questa sala, "
                            "sovrascriverli tutti?"),
                QStringLiteral("Alcuni tavoli tra quelli selezionati esistono già in altre sale, "
                               "sovrascriverli tutti?")}));
    // Only 11 to 20 and 29 to 30 are new rows; the others were changed in place.
    EXPECT_EQ(count(), before + 12);
    EXPECT_EQ(
        row(15).mid(0, 5), QVariantList({2, 6, QStringLiteral("Tavolo "), QStringLiteral("L"), 1}));
    EXPECT_EQ(
        row(23).mid(0, 5), QVariantList({2, 6, QStringLiteral("Tavolo "), QStringLiteral("L"), 1}));
    EXPECT_EQ(row(8).first().toInt(), 2); // moved from the inside room
    // The tables with an order keep room, state and order.
    EXPECT_EQ(
        row(22).mid(0, 4), QVariantList({2, 4, QStringLiteral("Veranda "), QStringLiteral("C")}));
    EXPECT_EQ(row(22).at(5).toInt(), 1005);
    EXPECT_EQ(row(9).first().toInt(), 1);
    EXPECT_TRUE(
        prompter.shown.contains(QStringLiteral("Attenzione!! I seguenti tavoli hanno un conto "
                                               "aperto e non sono stati modificati: 22, 9")));
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("Creazione tavoli terminata!"));
    // Each row went to the tables export file.
    EXPECT_EQ(readFile(file("TAVOLI.DAT")).mid(14 * 7, 7), QByteArray("01500\r\n"));

    // Answering No leaves the existing tables alone.
    prompter.shown.clear();
    // Both answers are No, although tables 25 and 26 are both in room 2.
    prompter.answers = {false, false};
    // The first run left six seats here, the same number a second run would write. Setting two
    // makes an unwanted rewrite visible.
    exec(QStringLiteral("UPDATE T_tavolo SET NR_POSTI = 2 WHERE ID = 25"));
    EXPECT_EQ(dm->CreaTavoli(input("25", "26")), 0);
    EXPECT_EQ(row(25).at(1).toInt(), 2);
    // With nothing written there is no closing message either.
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(CreaTavoliTest, ARefusedRowStopsTheRunAndKeepsTheRowsBefore)
{
    // Another station holds table 24.
    Database other {TestSupport::session()};
    other.open(QStringLiteral("CUVOMATEURO"));
    Table held(&other, QStringLiteral("T_tavolo"));
    held.open();
    ASSERT_TRUE(held.locate(QStringLiteral("ID"), {24}));
    held.edit();

    // No table has an open order in this test, so 22 is rewritten too: 20, 21, 22 and 23 make
    // four.
    EXPECT_EQ(dm->CreaTavoli(input("20", "26")), 4); // 20, then 21 to 23 rewritten
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().startsWith(
        QStringLiteral("Creazione tavoli interrotta al tavolo 24")))
        << prompter.errors.first().toStdString();
    // The rows written before the failure stay stored: the run is not undone as a whole.
    EXPECT_EQ(row(20).first().toInt(), 2);
    EXPECT_EQ(row(23).at(1).toInt(), 6);
    EXPECT_EQ(row(25).at(1).toInt(), 4); // after the refused row: untouched
    // The refused row must not be left open, or later work on the tables would start in the middle
    // of an edit.
    EXPECT_FALSE(dm->TB(TDmTabell1::Tavoli)->isEditing());
    EXPECT_FALSE(prompter.shown.contains(QStringLiteral("Creazione tavoli terminata!")));
    // Ends the edit on table 24 before the second connection goes away.
    held.cancel();
}

} // namespace

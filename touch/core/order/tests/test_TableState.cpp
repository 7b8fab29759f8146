// The table row after a save and the queries around a table and its order.
#include "DataMenu.h"
#include "MemTable.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "Table.h"
#include "Transaction.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts from a fresh
// OrderTestDb with the two free tables added in SetUp. Rows are written and read back by direct
// SQL, which keeps the checks independent of the data module's own open tables.
class TableStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Table 5 carries its own cover article 99; table 6 uses the parameter row's (3).
        db.insert(db.cuvo(), QStringLiteral("Tab_arti"),
            {{"ID", 99}, {"DESCRIZIONE", "Coperto"}, {"PREZZOSTANDARD", 2.0}});
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", 5}, {"ID_SALA", 1}, {"FL_STATO", "L"}, {"CT_ARTICOLO_COPERTO", 99},
                {"NR_COPERTI", 0}, {"FL_P1", "N"}, {"FL_P2", "N"}, {"FL_P3", "N"}, {"FL_P4", "N"},
                {"FL_P5", "N"}, {"DD_NOME_PRENOTAZIONE", "Rossi"}, {"NR_PRENOTAZIONE", "7"},
                {"FL_TIPOCONTO", 1}});
        db.insert(
            db.cuvo(), QStringLiteral("T_tavolo"), {{"ID", 6}, {"ID_SALA", 1}, {"FL_STATO", "L"}});
    }

    QVariant one(Database &d, const QString &sql, const QVariantMap &params = {})
    {
        return SqlHelpers::primo(d, sql, params);
    }
    // Reads the row anew at each call. For an unknown id the record is empty and its values turn
    // into "" or 0, so a check for an empty field cannot by itself tell a missing row.
    QSqlRecord tavolo(int id)
    {
        QSqlQuery q
            = db.cuvo().exec(QStringLiteral("SELECT * FROM T_tavolo WHERE ID = :ID"), {{"ID", id}});
        return q.next() ? q.record() : QSqlRecord();
    }
    // Inserts one sale line, keyed by operation, part and line number. The table name is a
    // parameter because open orders (TempVenditad) and closed sales (Venditad) take the same
    // columns.
    void riga(const char *table, int op, int fraz, int riga, int articolo, double qta,
        double prezzo = 1, const QString &descrizione = {})
    {
        db.insert(db.cuvo(), QLatin1String(table),
            {{"PROGRESSIVO", op}, {"FRAZIONAMENTO", fraz}, {"RIGA", riga}, {"ARTICOLO", articolo},
                {"QTAORDINATA", qta}, {"PREZZOUNITARIO", prezzo}, {"DESCRIZIONE", descrizione}});
    }
    // Adds an article line to the order being taken. Price and VAT are fixed, so that only
    // quantity and points differ between the lines of the points test.
    void add(int code, double qty, int points)
    {
        int course = 0;
        db.dm().AggiungiElemento({.code = QString::number(code),
                                     .kind = 1,
                                     .quantity = qty,
                                     .price = 1.0,
                                     .vat = 10,
                                     .points = points,
                                     .orderTime = SystemClock::now()},
            course);
    }

    OrderTestDb db;
};

TEST_F(TableStateTest, TableRowAfterASave)
{
    riga("TempVenditad", 412, 0, 1, 99, 2);
    riga("TempVenditad", 412, 0, 2, 1, 1);
    riga("TempVenditad", 412, 0, 3, 99, 3);
    riga("TempVenditad", 412, 1, 1, 99, 10); // another part: not this order's covers
    struct Case {
        int tavolo;
        int operazione;
        bool fine;
        const char *stato;
        int coperti;
    };
    // With an operation the state is T when fine is true and C when it is false. With operation 0
    // the table becomes free, L, even though fine is true.
    const Case cases[] = {
        {5, 412, true, "T", 5},
        {5, 412, false, "C", 5},
        {6, 412, false, "C", 0}, // its cover article is 3, not in the order
        {5, 0, true, "L", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("tavolo %1 op %2").arg(c.tavolo).arg(c.operazione).toStdString());
        // Starts from a value that is no state, so the check below proves that the call has set
        // it.
        QString stato = QStringLiteral("?");
        db.dm().AggiornaStatoTavolo(stato, c.tavolo, c.fine, c.operazione);
        EXPECT_EQ(stato, QLatin1String(c.stato));
        const QSqlRecord r = tavolo(c.tavolo);
        EXPECT_EQ(r.value("FL_STATO").toString(), QLatin1String(c.stato));
        EXPECT_EQ(r.value("NR_OP_PROGRESSIVO").toInt(), c.operazione);
        EXPECT_EQ(r.value("NR_COPERTI").toInt(), c.coperti);
        // The flags were N for table 5 and null for table 6. The update raises all five in each
        // case, also when it frees the table.
        for (const char *f : {"FL_P1", "FL_P2", "FL_P3", "FL_P4", "FL_P5"})
            EXPECT_EQ(r.value(f).toString(), QStringLiteral("S")) << f;
        EXPECT_EQ(r.value("STATORECORD").toString(), QStringLiteral("M"));
    }
    // Freeing the table cleared the booking and the bill kind.
    const QSqlRecord libero = tavolo(5);
    EXPECT_TRUE(libero.value("DD_NOME_PRENOTAZIONE").toString().isEmpty());
    EXPECT_TRUE(libero.value("NR_PRENOTAZIONE").toString().isEmpty());
    EXPECT_TRUE(libero.value("FL_TIPOCONTO").isNull());

    // A table without a row: nothing written, the state keeps its value.
    QString stato = QStringLiteral("C");
    db.dm().AggiornaStatoTavolo(stato, 77, false, 0);
    EXPECT_EQ(stato, QStringLiteral("C"));
    // Still the two rows from SetUp: the call did not add one for table 77.
    EXPECT_EQ(one(db.cuvo(), QStringLiteral("SELECT COUNT(*) FROM T_tavolo")).toInt(), 2);
}

TEST_F(TableStateTest, TableRowUpdateJoinsTheCallersTransaction)
{
    QString stato;
    {
        Transaction tx(db.cuvo());
        // The update must not commit by itself, or the rollback below could not take it back.
        db.dm().AggiornaStatoTavolo(stato, 5, false, 412);
        EXPECT_EQ(stato, QStringLiteral("C"));
        tx.rollback();
    }
    // The rollback restores the row but not the stato variable, which got its C before. A caller
    // that rolls back must not go on using it.
    EXPECT_EQ(tavolo(5).value("FL_STATO").toString(), QStringLiteral("L"));
    EXPECT_FALSE(db.cuvo().inTransaction());
}

TEST_F(TableStateTest, HandheldFlagsOfTheCurrentRow)
{
    // ImpostaFlagPalmari takes no table id and writes to the current row, so the table has to be
    // found first.
    ASSERT_TRUE(db.dm().FindTavoloId(5));
    db.dm().ImpostaFlagPalmari(true);
    EXPECT_EQ(tavolo(5).value("FL_P3").toString(), QStringLiteral("S"));
    db.dm().ImpostaFlagPalmari(false);
    EXPECT_EQ(tavolo(5).value("FL_P5").toString(), QStringLiteral("N"));
    // SetUp gives table 6 no flags, so a null here shows that the other row was left alone.
    EXPECT_TRUE(tavolo(6).value("FL_P1").isNull());
}

TEST_F(TableStateTest, SoldSinceCountsEachLineOfASplitSaleOnce)
{
    const QDateTime carico(QDate(2024, 3, 1), QTime(12, 0));
    // Inserts the header of one part of a sale. The date stands on the header and the quantity on
    // the line, so counting what was sold since a load needs both.
    const auto testata = [&](int op, int fraz, const QDateTime &when) {
        db.insert(db.cuvo(), QStringLiteral("Venditat"),
            {{"PROGRESSIVO", op}, {"FRAZIONAMENTO", fraz}, {"DATAINSERIMENTO", when},
                {"NTAVOLO", 5}});
    };
    // Operation 50 is split in two parts, each with its own header. Matching lines to headers by
    // operation alone would count its lines twice: 2 × (2 + 3) + 1.5 = 11.5.
    testata(50, 1, carico.addDays(1));
    testata(50, 2, carico.addDays(1));
    testata(51, 1, carico.addDays(2));
    testata(40, 1, carico.addDays(-1)); // before the load
    riga("Venditad", 50, 1, 1, 2, 2);
    riga("Venditad", 50, 2, 1, 2, 3);
    riga("Venditad", 50, 2, 2, 1, 9); // another article
    riga("Venditad", 51, 1, 1, 2, 1.5);
    riga("Venditad", 40, 1, 1, 2, 7);
    // 2 + 3 from the two parts of operation 50, plus 1.5 from operation 51. The 7 of operation 40
    // were sold before the load.
    EXPECT_DOUBLE_EQ(db.dm().GetQtaVendutaDal(2, carico), 6.5);
    EXPECT_DOUBLE_EQ(db.dm().GetQtaVendutaDal(3, carico), 0);

    // Open orders: the same rule.
    for (int fraz : {0, 1})
        db.insert(db.cuvo(), QStringLiteral("TempVenditat"),
            {{"PROGRESSIVO", 60}, {"FRAZIONAMENTO", fraz}});
    // Both parts of operation 60 have a header, so the expected 2 + 1 = 3 would become 6 if lines
    // were matched by operation only.
    riga("TempVenditad", 60, 0, 1, 2, 2);
    riga("TempVenditad", 60, 1, 1, 2, 1);
    EXPECT_EQ(db.dm().GetQtaSuTavoli(2), 3);
}

// Each stock check reads the closed sales since the last load: by article and date through
// the indexes, not by scanning the whole history.
TEST_F(TableStateTest, SoldSinceUsesTheIndexesOfTheHistory)
{
    // EXPLAIN QUERY PLAN makes SQLite describe its steps instead of running the query. The query
    // is written out here and GetQtaVendutaDal is not called, so this text has to be kept in step
    // with the query used there.
    QSqlQuery q = db.cuvo().exec(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT SUM(D.QTAORDINATA) AS VENDUTO FROM Venditad D "
                       "JOIN Venditat T ON D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = "
                       "T.FRAZIONAMENTO WHERE T.DATAINSERIMENTO > :DATAULTAGG AND D.ARTICOLO = "
                       ":ARTICOLO"),
        {{"DATAULTAGG", QDateTime(QDate(2024, 3, 1), QTime(12, 0))}, {"ARTICOLO", 2}});
    QStringList plan;
    while (q.next())
        plan << q.value(QStringLiteral("detail")).toString();
    // Without this check an empty plan would pass the loop below, which would have nothing to look
    // at.
    ASSERT_FALSE(plan.isEmpty());
    // SQLite begins the description of a step with SCAN when it walks a whole table or index, and
    // with SEARCH when it goes straight to the matching rows.
    for (const QString &step : plan)
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << plan.join('\n').toStdString();
    // At least one step must name an ordinary index. A search by integer primary key is worded
    // differently and would not satisfy this.
    EXPECT_TRUE(plan.join('\n').contains(QLatin1String("USING INDEX")))
        << plan.join('\n').toStdString();
}

TEST_F(TableStateTest, PointsOfTheOrder)
{
    // Customer 50 earns 0.1 points per euro and already has 40. Customer 51 exists but has a rate
    // of 0, and 52 is not in the table at all.
    db.insert(db.cuvo(), QStringLiteral("Tab_cli"),
        {{"ID", 50}, {"RAPP_PUNTI_EURO", 0.1}, {"SALDOPUNTI", 40.0}});
    db.insert(db.cuvo(), QStringLiteral("Tab_cli"), {{"ID", 51}, {"RAPP_PUNTI_EURO", 0.0}});
    // Points count per unit. The first two lines earn 2 × 3 each, so 12 in all, the third spends 1
    // × 5, and the last has none and adds nothing.
    add(1, 2, 3);
    add(2, 2, 3);
    add(3, 1, -5);
    add(1, 1, 0);
    struct Case {
        int cliente;
        double importo;
        int guadagnati;
        int spesi;
    };
    // Points from the lines and from the amount are added before rounding: 12 + 2.7 = 14.7 gives
    // 15. Without a rate the points of the lines do not count either, earned or spent.
    const Case cases[] = {
        {50, 23.00, 14, -5}, // 12 + 2.3
        {50, 25.00, 14, -5}, // 12 + 2.5: an exact half goes down
        {50, 27.00, 15, -5}, // 12 + 2.7
        {51, 23.00, 0, 0}, // no rate
        {52, 23.00, 0, 0}, // no customer
    };
    for (const Case &c : cases) {
        // Starting from -1 shows that the zeros expected for customers 51 and 52 are written by
        // the call.
        int guadagnati = -1;
        int spesi = -1;
        db.dm().CalcolaPunti(c.cliente, guadagnati, spesi, c.importo);
        EXPECT_EQ(guadagnati, c.guadagnati) << c.cliente << " " << c.importo;
        EXPECT_EQ(spesi, c.spesi) << c.cliente << " " << c.importo;
    }
    EXPECT_EQ(db.dm().GetSaldoPunti(50), 40);
    EXPECT_EQ(db.dm().GetSaldoPunti(52), 0);
    EXPECT_DOUBLE_EQ(db.dm().GetRappPuntiEuro(50), 0.1);
}

TEST_F(TableStateTest, StockOfManagedArticlesOnly)
{
    // Whether stock is kept is decided by the product type. Articles 1 and 2 both get a stock of 3
    // below, but only article 2 belongs to a type marked S.
    db.insert(db.cuvo(), QStringLiteral("TAB_TIPR"), {{"ID", 1}, {"GIACENZA", "S"}});
    db.insert(db.cuvo(), QStringLiteral("TAB_TIPR"), {{"ID", 2}, {"GIACENZA", "N"}});
    const QDateTime carico(QDate(2024, 3, 1), QTime(9, 30));
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE Tab_arti SET TIPOPRODOTTO = 1, NR_GIACENZA = 3, QUANTITAUC = 12, "
                       "DATAUC = :D WHERE ID = 2"),
        {{"D", carico}});
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE Tab_arti SET TIPOPRODOTTO = 2, NR_GIACENZA = 3 WHERE ID = 1"));
    // Reads the stock from the table itself, because GetGiacenzaArticolo returns false for article
    // 1 and so could not show that its stock is unchanged.
    const auto giacenza = [&](int id) {
        return one(db.cuvo(), QStringLiteral("SELECT NR_GIACENZA FROM Tab_arti WHERE ID = :ID"),
            {{"ID", id}})
            .toInt();
    };

    QString descrizione;
    int stock = -1;
    EXPECT_TRUE(db.dm().GetGiacenzaArticolo(2, descrizione, stock));
    EXPECT_EQ(descrizione, QStringLiteral("Birra"));
    EXPECT_EQ(stock, 3);
    // The stock of article 1 is filled in, but its type is marked N, so the answer is false.
    EXPECT_FALSE(db.dm().GetGiacenzaArticolo(1, descrizione, stock));
    QDateTime data;
    double quantita = 0;
    // This call takes the article code as text, unlike GetGiacenzaArticolo, and gives back the
    // date and quantity stored in DATAUC and QUANTITAUC.
    EXPECT_TRUE(db.dm().GetDatiUltimoCarico(QStringLiteral("2"), descrizione, data, quantita));
    EXPECT_EQ(data, carico);
    EXPECT_DOUBLE_EQ(quantita, 12);

    // The last argument gives the direction: false takes the quantity off, true adds it. Taking 5
    // from 3 stops at 0, so the 4 added next give 4 and not 2.
    db.dm().AggiornaGiacenza(2, 5, false);
    EXPECT_EQ(giacenza(2), 0); // not -2
    db.dm().AggiornaGiacenza(2, 4, true);
    EXPECT_EQ(giacenza(2), 4);
    db.dm().AggiornaGiacenza(1, 2, false);
    EXPECT_EQ(giacenza(1), 3); // not stock-managed
    db.dm().AggiornaGiacenza(404, 2, true); // no row: skipped

    // A recalled sale left unchanged takes its lines off again, from the test-bill
    // database when asked.
    riga("Venditad", 70, 1, 1, 2, 1.6);
    riga("Venditad", 70, 1, 2, 1, 1);
    db.insert(db.prova(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 70}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 2},
            {"QTAORDINATA", 1.0}});
    // The 1.6 sold are taken off as a whole 2, leaving 4 - 2 = 2. Cutting off the decimals would
    // have left 3.
    db.dm().AggiornaGiacenzaOperazione(70, 1, false);
    EXPECT_EQ(giacenza(2), 2);
    // The same operation number has a quantity of 1.0 in the test-bill database, so 2 becomes 1.
    // Reading the main database again would have taken off 2 and left 0.
    db.dm().AggiornaGiacenzaOperazione(70, 1, true);
    EXPECT_EQ(giacenza(2), 1);
    EXPECT_EQ(giacenza(1), 3);
}

TEST_F(TableStateTest, CoversAndNames)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET NR_COPERTI = 4 WHERE ID = 5"));
    EXPECT_EQ(db.dm().GetNrCopertiTavolo(5), 4);
    EXPECT_EQ(db.dm().GetNrCopertiTavolo(77), 0);
    // Asked before a name is stored, and again after the update below: the answer has to change
    // from false to true within the same order.
    EXPECT_FALSE(db.dm().HasIdAlternativi());

    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET ID_ALTERNATIVO = 'Bar' WHERE ID = 6"));
    QString nome;
    db.dm().GetNomeTavolo(6, nome);
    EXPECT_EQ(nome, QStringLiteral("Bar"));
    // A table without an alternative name is called by its number.
    db.dm().GetNomeTavolo(5, nome);
    EXPECT_EQ(nome, QStringLiteral("5"));
    EXPECT_TRUE(db.dm().HasIdAlternativi());

    int tavolo = -1;
    EXPECT_TRUE(db.dm().FindTavolo(tavolo, QStringLiteral("5")));
    EXPECT_EQ(tavolo, 5);
    // The stored name is "Bar", so the search by name ignores upper and lower case.
    EXPECT_TRUE(db.dm().FindTavolo(tavolo, QStringLiteral("BAR")));
    EXPECT_EQ(tavolo, 6);
    EXPECT_TRUE(db.ui.messages.isEmpty());
    // A failed search sets the number to 0, replacing the 6 of the search before, and tells the
    // user. The two successful searches had to stay silent.
    EXPECT_FALSE(db.dm().FindTavolo(tavolo, QStringLiteral("12")));
    EXPECT_EQ(tavolo, 0);
    EXPECT_EQ(db.ui.messages, QStringList {QStringLiteral("1:Tavolo nr.12 inesistente!")});

    EXPECT_TRUE(db.dm().FindTavoloApp(6));
    // FindTavoloApp leaves the found row as the current one of TtTavoloApp, from which its fields
    // are then read.
    EXPECT_EQ(db.dm().TtTavoloApp().value(QStringLiteral("ID")).toInt(), 6);
    EXPECT_FALSE(db.dm().FindTavoloApp(77));
}

TEST_F(TableStateTest, AskingTheCovers)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET CT_MENU = 'M1' WHERE ID = 6"));
    // Tables 8, 9 and 10 are added so that each case differs in one condition: 8 qualifies like
    // table 5, 9 is occupied, 10 has no cover article.
    db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
        {{"ID", 8}, {"FL_STATO", "L"}, {"CT_ARTICOLO_COPERTO", 99}});
    db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
        {{"ID", 9}, {"FL_STATO", "C"}, {"CT_ARTICOLO_COPERTO", 99}});
    db.insert(db.cuvo(), QStringLiteral("T_tavolo"), {{"ID", 10}, {"FL_STATO", "L"}});
    QStringList asked;
    int risposta = 3;
    bool conferma = true;
    // Stands in for the number dialog. It notes the title and label, enters the answer and
    // confirms or cancels; it refers to the variables above, so each case can change them before
    // the call.
    db.dm().OnChiediNumero = [&](const QString &title, const QString &label, int &value) {
        asked << title + QLatin1Char('/') + label;
        value = risposta;
        return conferma;
    };
    struct Case {
        int tavolo;
        bool confirmed;
        bool result;
        int articolo;
        int coperti;
        bool asks;
    };
    // The question comes only for a free table with its own cover article and no set menu. When it
    // is cancelled, as for table 8, the cover article is still given back, but with 0 covers and
    // the result false.
    const Case cases[] = {
        {5, true, true, 99, 3, true},
        {8, false, false, 99, 0, true},
        {6, true, false, 0, 0, false}, // set menu
        {9, true, false, 0, 0, false}, // not free
        {10, true, false, 0, 0, false}, // no cover article of its own
        {77, true, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        asked.clear();
        conferma = c.confirmed;
        // Neither -1 may survive: both outputs are written also for the tables where nothing is
        // asked, and for table 77, which has no row.
        int articolo = -1;
        int coperti = -1;
        EXPECT_EQ(db.dm().ChiediCoperti(c.tavolo, articolo, coperti), c.result) << c.tavolo;
        EXPECT_EQ(articolo, c.articolo) << c.tavolo;
        EXPECT_EQ(coperti, c.coperti) << c.tavolo;
        EXPECT_EQ(asked.size(), c.asks ? 1 : 0) << c.tavolo;
        if (c.asks) {
            EXPECT_EQ(asked.value(0), QStringLiteral("Inserimento Coperti/Nr. Coperti"));
        }
    }

    int course = 0;
    bool caricamento = false;
    // Only the quantity and the article code are passed. The 2.0 expected below is the standard
    // price given to article 99 in SetUp.
    db.dm().AggiungiCoperti(3, QStringLiteral("99"), course, caricamento, 0);
    QSqlQuery q
        = db.temp().exec(QStringLiteral("SELECT ID_ELEMENTO, QTA_ORDINATA, IM_PREZZO_UNITARIO, "
                                        "FL_RECORDESPORTATO FROM M_COMANDA_TOUCH"));
    // next() has to succeed before any value is read, since a QSqlQuery starts before its first
    // row.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("ID_ELEMENTO")).toString().trimmed(), QStringLiteral("99"));
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("QTA_ORDINATA")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble(), 2.0);
    EXPECT_EQ(q.value(QStringLiteral("FL_RECORDESPORTATO")).toString(), QStringLiteral("N"));
}

TEST_F(TableStateTest, NameSplitAndRoomListOrder)
{
    struct Case {
        const char *nome;
        int predefinito;
        int numero;
        const char *resto;
    };
    // The leading digits become the number and the rest is kept as written, including the space in
    // " sx". A name without digits gets INT_MAX and so sorts behind the numbers; an empty name
    // gets the default passed in.
    const Case cases[] = {{"12", 1, 12, ""}, {"12B", 1, 12, "B"}, {"BAR", 1, INT_MAX, "BAR"},
        {"", 7, 7, ""}, {"3 sx", 1, 3, " sx"}};
    for (const Case &c : cases) {
        int numero = 0;
        // Starts with a text so that the cases with an empty rest show that it is cleared.
        QString resto = QStringLiteral("x");
        TDmTouchTables::DividiIdAlternativo(
            QString::fromLatin1(c.nome), c.predefinito, numero, resto);
        EXPECT_EQ(numero, c.numero) << c.nome;
        EXPECT_EQ(resto, QLatin1String(c.resto)) << c.nome;
    }

    db.insert(db.cuvo(), QStringLiteral("T_SALA"), {{"ID", 2}, {"FL_SALAERRORI", "S"}});
    // The ids do not follow the names, so sorting by id would fail the test. Table 3 has an empty
    // name and takes its place by its number.
    const QList<QPair<int, QString>> tables
        = {{21, "10B"}, {22, "BAR"}, {23, "2"}, {3, ""}, {24, "10"}};
    for (const auto &[id, name] : tables)
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", id}, {"ID_SALA", 2}, {"ID_ALTERNATIVO", name}, {"FL_STATO", "L"}});
    Table &sala = db.dm().TtSala();
    // The room was inserted by SQL, so the open table has to read its rows again before locate can
    // find it.
    sala.refresh();
    ASSERT_TRUE(sala.locate(QStringLiteral("ID"), {2}));
    // Takes no room and loads the tables of the current row of TtSala. Tables 5 and 6 are in room
    // 1 and so do not show up in the list.
    db.dm().CaricaCdsTavoli();
    MemTable &cds = db.dm().CdsTavoli();
    QStringList order;
    for (cds.first(); !cds.eof(); cds.next()) {
        QString nome;
        db.dm().GetNomeTavolo(cds.value(QStringLiteral("ID")).toInt(), nome);
        order << nome;
    }
    // Numbers are compared as numbers, since as text "10" would come before "2". With equal
    // numbers the rest decides, so "10" goes before "10B".
    EXPECT_EQ(order, (QStringList {"2", "3", "10", "10B", "BAR"}));

    QString flag;
    db.dm().GetSalaErrori(2, flag);
    EXPECT_EQ(flag, QStringLiteral("S"));
    // A room without a row counts as not marked, and the S from the call before must be
    // overwritten.
    db.dm().GetSalaErrori(9, flag);
    EXPECT_EQ(flag, QStringLiteral("N"));
}

TEST_F(TableStateTest, HintTextOfATable)
{
    QString hint = QStringLiteral("x");
    db.dm().GetHintTavolo(5, QStringLiteral("5"), hint);
    EXPECT_EQ(hint, QStringLiteral("x")); // no order

    // Links the table to the order: the hint shows the lines of this operation.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = 80 WHERE ID = 5"));
    riga("TempVenditad", 80, 0, 2, 2, 3, 4.0, QStringLiteral("Birra"));
    riga(
        "TempVenditad", 80, 0, 1, 1, 2, 6.5, QStringLiteral("Pizza margherita con bufala campana"));
    // Belongs to part 1 and must not appear, as the hint shows part 0 only.
    riga("TempVenditad", 80, 1, 1, 1, 9, 1.0, QStringLiteral("Altra parte"));
    // The variant and the message below carry the operation, part and line of the pizza, so they
    // are printed under it and before the beer.
    db.insert(db.cuvo(), QStringLiteral("W_Varianti"),
        {{"PROGRESSIVO", 80}, {"FRAZIONAMENTO", 0}, {"RIGA", 1}, {"ID_VARIANTE", 10},
            {"DESCRIZIONE", "Doppia"}});
    db.insert(db.cuvo(), QStringLiteral("W_Messaggi"),
        {{"PROGRESSIVO", 80}, {"FRAZIONAMENTO", 0}, {"RIGA", 1}, {"ID_MESSAGGIO", 20},
            {"DESCRIZIONE", "Subito"}});
    hint.clear();
    db.dm().GetHintTavolo(5, QStringLiteral("T5"), hint);
    // Amounts are written with the decimal point of the locale, so taking it from there lets the
    // test pass under any setting.
    const QString sep = QString(QLocale().decimalPoint());
    // Amounts are quantity times price: 2 × 6.5 = 13 and 3 × 4 = 12. "Birra" is filled up with 20
    // spaces to 25 characters, while the longer pizza name is not cut and pushes its amount to the
    // right.
    const QString expected = QStringLiteral("Tavolo T5")
        + QStringLiteral("\r\n 2  Pizza margherita con bufala campana   13") + sep
        + QStringLiteral("00") + QStringLiteral("\r\n  Doppia                 ")
        + QStringLiteral("\r\n  Subito                 ") + QStringLiteral("\r\n 3  Birra")
        + QString(20, QLatin1Char(' ')) + QStringLiteral("   12") + sep + QStringLiteral("00");
    EXPECT_EQ(hint.toStdString(), expected.toStdString());
}

TEST_F(TableStateTest, BookingOfATable)
{
    const QDateTime when(QDate(2024, 5, 10), QTime(20, 30));
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 7}, {"DD_NOME", "Rossi"}, {"DT_PRENOTAZIONE", when}, {"NR_OPERAZIONE", 300}});
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 8}, {"DD_NOME", "Bianchi"}, {"NR_OPERAZIONE", 301}});
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 9}, {"DD_NOME", "Verdi"}, {"NR_OPERAZIONE", 301}});
    // A booking number that is not numeric must give an empty name. It also has to replace
    // "Rossi", still in the variable from table 5.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET NR_PRENOTAZIONE = 'abc' WHERE ID = 6"));
    QString nome;
    QString data;
    // Table 5 holds booking number 7 since SetUp, which is the id of the first booking above.
    db.dm().GetNomePrenotazione(5, nome);
    db.dm().GetDataPrenotazione(5, data);
    EXPECT_EQ(nome, QStringLiteral("Rossi"));
    // Only the date at the start is compared, in the short format of the locale, and whatever
    // follows it is left open.
    EXPECT_TRUE(data.startsWith(QLocale().toString(when.date(), QLocale::ShortFormat)))
        << data.toStdString();
    db.dm().GetNomePrenotazione(6, nome);
    EXPECT_TRUE(nome.isEmpty());

    const auto contata = [&](int id) {
        return one(db.cuvo(),
            QStringLiteral("SELECT FL_CONTEGGIATA FROM M_Prenotazioni_T WHERE ID = :ID"),
            {{"ID", id}})
            .toString();
    };
    // The booking is found by the sale's operation number and not by its own id: 300 marks booking
    // 7.
    db.dm().SetPrenotazioneConteggiata(300);
    db.dm().SetPrenotazioneConteggiata(301); // two bookings: neither
    EXPECT_EQ(contata(7), QStringLiteral("S"));
    EXPECT_NE(contata(8), QStringLiteral("S"));
    EXPECT_NE(contata(9), QStringLiteral("S"));
    // Two bookings for one sale are passed over without a message.
    EXPECT_TRUE(db.ui.messages.isEmpty()) << db.ui.messages.join('\n').toStdString();

    // A booking that cannot be marked leaves the closed sale closed, and the cashier knows.
    db.exec(db.cuvo(),
        QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON M_Prenotazioni_T "
                       "BEGIN SELECT RAISE(ABORT, 'prenotazioni guaste'); END"));
    // The trigger stops updates only, so this booking can still be inserted after it.
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 10}, {"DD_NOME", "Neri"}, {"NR_OPERAZIONE", 302}});
    // The database error must not leave this call as an exception. It ends as one message that
    // names the sale and contains the text raised by the trigger.
    db.dm().SetPrenotazioneConteggiata(302);
    EXPECT_NE(contata(10), QStringLiteral("S"));
    ASSERT_EQ(db.ui.messages.size(), 1);
    EXPECT_TRUE(db.ui.messages.at(0).startsWith(QStringLiteral("0:La vendita nr. 302")))
        << db.ui.messages.at(0).toStdString();
    EXPECT_TRUE(db.ui.messages.at(0).contains(QStringLiteral("prenotazioni guaste")))
        << db.ui.messages.at(0).toStdString();
}

TEST_F(TableStateTest, MenuOfTheDayAndSetMenus)
{
    QTemporaryDir registry;
    // The menu date is kept in the machine's registry folder. Pointing it to a temporary one keeps
    // the test away from the real settings, and the setting is global, so it is put back below.
    Registry::setMachineFolder(registry.path());
    const QDate oggi(2024, 6, 3);
    // For this day article 1 stands for article 2; the row of the next day concerns article 3
    // only.
    db.insert(db.cuvo(), QStringLiteral("A_MenuD_GG"),
        {{"DT_VALIDITA", oggi}, {"ID_ARTICOLO", 1}, {"CT_ARTICOLO_LEGATO", 2}});
    db.insert(db.cuvo(), QStringLiteral("A_MenuD_GG"),
        {{"DT_VALIDITA", oggi.addDays(1)}, {"ID_ARTICOLO", 3}, {"CT_ARTICOLO_LEGATO", 3}});

    EXPECT_FALSE(db.dm().IsArticoloMenuGiorno(2)); // no date set
    ScriviDataMenu(QDateTime(oggi, QTime(0, 0)));
    EXPECT_TRUE(db.dm().IsArticoloMenuGiorno(2));
    // Article 3 is in the menu of the next day, so it does not count for the date just written.
    EXPECT_FALSE(db.dm().IsArticoloMenuGiorno(3));
    Registry::setMachineFolder(QString());

    int articolo = 1;
    QString descrizione = QStringLiteral("x");
    // Replaces the article number in place and fills in the description of the linked article,
    // which is why articolo is set to 1 again before the next call.
    db.dm().GetArticoloLegato(articolo, descrizione, oggi);
    EXPECT_EQ(articolo, 2);
    EXPECT_EQ(descrizione, QStringLiteral("Birra"));
    articolo = 1;
    db.dm().GetArticoloLegato(articolo, descrizione, oggi.addDays(1));
    // The next day has no row for article 1, so the number stays as it was.
    EXPECT_EQ(articolo, 1);

    db.insert(db.cuvo(), QStringLiteral("MenuT"),
        {{"ID", "M1"}, {"DESCRIZIONE", "Pranzo"}, {"FL_SCEGLIARTICOLO", "N"}});
    db.insert(db.cuvo(), QStringLiteral("MenuD"),
        {{"IDMENU", "M1"}, {"APF", 1}, {"QN", 2.0}, {"PREZZO", 5.5}});
    // GetPrezzoMenu and GetQtaMenu take only an article code and rely on the current row of
    // TtMenuT. The new menu has to be read in and located before they are called.
    db.dm().TtMenuT().refresh();
    ASSERT_TRUE(db.dm().TtMenuT().locate(QStringLiteral("ID"), {QStringLiteral("M1")}));
    EXPECT_DOUBLE_EQ(db.dm().GetPrezzoMenu(QStringLiteral("1")), 5.5);
    EXPECT_DOUBLE_EQ(db.dm().GetQtaMenu(QStringLiteral("1")), 2.0);
    // An article that is not part of the menu costs 0.
    EXPECT_DOUBLE_EQ(db.dm().GetPrezzoMenu(QStringLiteral("2")), 0);

    // A table's set menu goes into an empty order only.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET CT_MENU = 'M1' WHERE ID = 6"));
    QString menu;
    db.dm().GetMenuTavolo(6, menu);
    EXPECT_EQ(menu.trimmed(), QStringLiteral("M1"));
    bool modificato = false;
    // Table 5 has no set menu, so nothing is added and the flag stays false.
    db.dm().CaricaMenuTavolo(5, 0, modificato, 0);
    EXPECT_FALSE(modificato);
    db.dm().CaricaMenuTavolo(6, 0, modificato, 0);
    EXPECT_TRUE(modificato);
    EXPECT_EQ(one(db.temp(), QStringLiteral("SELECT COUNT(*) FROM M_COMANDA_TOUCH")).toInt(), 1);
    // The flag is still true from the first load and has to be lowered, so that the next check can
    // only be about the second call.
    modificato = false;
    db.dm().CaricaMenuTavolo(6, 0, modificato, 0);
    EXPECT_FALSE(modificato);
    // The line from the first load makes the order no longer empty, so the menu is not added a
    // second time.
    EXPECT_EQ(one(db.temp(), QStringLiteral("SELECT COUNT(*) FROM M_COMANDA_TOUCH")).toInt(), 1);
}

TEST_F(TableStateTest, MessageThatCancelsItsLine)
{
    // The code alone is not enough: 22 cancels only as a message, kind 3, and not as an article
    // with the same code.
    EXPECT_TRUE(db.dm().IsMessaggioCancella(QStringLiteral("22"), 3));
    EXPECT_FALSE(db.dm().IsMessaggioCancella(QStringLiteral("20"), 3));
    EXPECT_FALSE(db.dm().IsMessaggioCancella(QStringLiteral("22"), 1));
}

TEST(TableStateLog, OneLineForEachRowWhenTheLogIsOn)
{
    for (const bool on : {false, true}) {
        // Created within the loop, so each pass has its own order and settings, and a log left by
        // one pass cannot be mistaken for that of the other.
        OrderTestDb db;
        db.settings.scriviFileLog = on;
        // The log goes to a folder below the program folder, so that is moved to the test's own.
        // The path is global and is cleared at the end of each pass.
        ProgramFolder::setPath(db.folder());
        int course = 0;
        db.dm().AggiungiElemento({.code = QStringLiteral("1"),
                                     .kind = 1,
                                     .quantity = 2,
                                     .price = 6.0,
                                     .vat = 10,
                                     .orderTime = SystemClock::now()},
            course);
        db.dm().AggiungiElemento({.code = QStringLiteral("20"),
                                     .kind = 3,
                                     .quantity = 0,
                                     .orderTime = SystemClock::now()},
            course);
        db.dm().ScriviLogComanda(412);
        QFile log(db.folder() + QStringLiteral("/Log/Cuvotap.Log"));
        // With the setting off not even an empty file may be created.
        EXPECT_EQ(log.exists(), on);
        if (on) {
            ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
            const QStringList lines
                = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The article and the message, whose quantity is 0, each get a line. The size is
            // asserted first because both lines are then read by index.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].contains(QStringLiteral("op.:   412 "))) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(QStringLiteral("T:1  E:   1"))) << lines[0].toStdString();
            EXPECT_TRUE(lines[1].contains(QStringLiteral("T:3  E:  20"))) << lines[1].toStdString();
        }
        ProgramFolder::setPath(QString());
    }
}

} // namespace

// Set menus on the covers of a table and the row helpers of the table hint.
#include "OrderAsserts.h"
#include "OrderTestDb.h"

#include <gtest/gtest.h>

namespace {

// A table of four with its cover article 99, the set menu 50 and its two mandatory
// courses: first courses (class "PRI": articles 30 and 31, 31 the course's default) and
// main courses (class "SEC": article 40), one portion each per menu; a dessert course
// ("DOL", article 60) that is not mandatory.
class MenuCopertiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto articolo = [this](int id, const char *descrizione, double prezzo, const char *classe) {
            db.insert(db.cuvo(), QStringLiteral("Tab_arti"),
                {{"ID", id}, {"DESCRIZIONE", descrizione}, {"PREZZOSTANDARD", prezzo},
                    {"CLASSMERCEOLOGICA", classe}});
        };
        articolo(99, "Coperto", 2.0, "");
        articolo(50, "Menu del giorno", 25.0, "");
        articolo(30, "Lasagne", 9.0, "PRI");
        articolo(31, "Pasta al pomodoro", 7.0, "PRI");
        articolo(40, "Arrosto", 12.0, "SEC");
        articolo(60, "Tiramisu", 5.0, "DOL");
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", 5}, {"ID_SALA", 1}, {"FL_STATO", "L"}, {"CT_ARTICOLO_COPERTO", 99},
                {"NR_POSTI", 4}});
        db.insert(db.cuvo(), QStringLiteral("StruMenu"),
            {{"ID", 1}, {"CT_CMER", "PRI"}, {"FL_OBBL", "S"}, {"NR_QTA", 1}, {"CT_ART_DEF", 31}});
        db.insert(db.cuvo(), QStringLiteral("StruMenu"),
            {{"ID", 2}, {"CT_CMER", "SEC"}, {"FL_OBBL", "S"}, {"NR_QTA", 1}, {"CT_ART_DEF", 0}});
        db.insert(db.cuvo(), QStringLiteral("StruMenu"),
            {{"ID", 3}, {"CT_CMER", "DOL"}, {"FL_OBBL", "N"}, {"NR_QTA", 1}, {"CT_ART_DEF", 0}});
    }
    void ordina(const QString &codice, double qta, double prezzo)
    {
        db.dm().AggiungiElemento(
            {.code = codice, .kind = 1, .quantity = qta, .price = prezzo, .vat = 10, .waiter = 4},
            course);
    }
    // Set menu 50 on the covers of table 5: whether the menus were loaded.
    bool generaMenu()
    {
        bool caricati = false;
        db.dm().GeneraMenuCoperti(course, caricati, 5, "50");
        return caricati;
    }
    // The article rows as "id qta prezzo" in table order.
    QStringList righe()
    {
        QStringList out;
        for (const QString &l : orderLines(db.temp()))
            out << l.section(QLatin1Char(' '), 1);
        return out;
    }

    OrderTestDb db;
    int course = 0;
};

} // namespace

TEST_F(MenuCopertiTest, FourCoversGetFourMenusMadeOfTheOrderedCourses)
{
    ordina("99", 4, 2.0);
    ordina("30", 4, 9.0);
    ordina("40", 4, 12.0);
    ordina("60", 1, 5.0);
    EXPECT_TRUE(generaMenu());
    EXPECT_EQ(db.ui.messages,
        QStringList({"3:Verranno caricati 4 menù sui 4 coperti presenti.\r\nProseguire?"}));
    // The menus at their price, the courses inside them at price 0; the dessert ordered
    // apart goes into the menus as well, as far as it reaches.
    EXPECT_EQ(righe(), QStringList({"99 4 2", "50 4 25", "30 4 0", "40 4 0", "60 1 0"}));
}

TEST_F(MenuCopertiTest, ARowLargerThanTheMenusKeepsTheRestAsTheDefaultArticle)
{
    ordina("99", 4, 2.0);
    ordina("30", 6, 9.0);
    ordina("40", 4, 12.0);
    db.dm().GeneraMenu(course, 4, "50");
    QStringList attese {"99 4 2", "31 2 7", "50 4 25", "30 4 0", "40 4 0"};
    QStringList ottenute = righe();
    std::sort(attese.begin(), attese.end());
    std::sort(ottenute.begin(), ottenute.end());
    EXPECT_EQ(ottenute, attese);
}

TEST_F(MenuCopertiTest, TheMenusProposedFollowTheCountsOfTheMandatoryCourses)
{
    struct Caso {
        double primi;
        double secondi;
        int coperti;
        const char *domanda; // nullptr: nothing asked
    };
    const Caso casi[] = {
        {4, 4, 4, "Verranno caricati 4 menù sui 4 coperti presenti."},
        {2, 4, 4, "Verranno caricati 2 menù sui 4 coperti presenti."},
        // Fewer courses than covers: nothing to load.
        {1, 1, 4, nullptr},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.primi);
        OrderTestDb &base = db;
        base.dm().SvuotaComanda();
        base.ui.messages.clear();
        ordina("99", c.coperti, 2.0);
        ordina("30", c.primi, 9.0);
        ordina("40", c.secondi, 12.0);
        const QStringList prima = righe();
        base.ui.answers = {mrNo};
        EXPECT_FALSE(generaMenu());
        EXPECT_EQ(righe(), prima) << "refused or nothing to load: the order stays";
        if (c.domanda)
            EXPECT_EQ(base.ui.messages,
                QStringList({QStringLiteral("3:") + c.domanda + "\r\nProseguire?"}));
        else
            EXPECT_TRUE(base.ui.messages.isEmpty());
    }
}

TEST_F(MenuCopertiTest, NoCoversNoMenus)
{
    ordina("30", 4, 9.0);
    EXPECT_FALSE(generaMenu());
    EXPECT_EQ(db.ui.messages,
        QStringList({"0:Impossibile caricare menù per il mancato inserimento dei coperti"}));
    EXPECT_EQ(righe(), QStringList({"30 4 9"}));
}

TEST(OrderRowHelpers, PadRightAndQuantityOfAClass)
{
    EXPECT_EQ(TDmTouchTables::PadRight("abc", 5), "abc  ");
    EXPECT_EQ(TDmTouchTables::PadRight("abcdef", 5), "abcdef");
    EXPECT_EQ(TDmTouchTables::PadRight("", 2), "  ");

    OrderTestDb db;
    db.insert(db.cuvo(), QStringLiteral("Tab_arti"),
        {{"ID", 30}, {"DESCRIZIONE", "A"}, {"CLASSMERCEOLOGICA", "PRI"}});
    db.insert(db.cuvo(), QStringLiteral("Tab_arti"),
        {{"ID", 31}, {"DESCRIZIONE", "B"}, {"CLASSMERCEOLOGICA", "PRI"}});
    int course = 0;
    // 1.5 + 1 = 2.5 rounds to 2 (halves to even); another class and the variants do not count.
    db.dm().AggiungiElemento({.code = "30", .kind = 1, .quantity = 1.5, .price = 1}, course);
    db.dm().AggiungiElemento({.code = "31", .kind = 1, .price = 1}, course);
    db.dm().AggiungiElemento({.code = "1", .kind = 1, .quantity = 3, .price = 1}, course);
    EXPECT_EQ(db.dm().GetQtaClasse("PRI"), 2);
    db.dm().AggiungiElemento({.code = "31", .kind = 1, .price = 2}, course);
    EXPECT_EQ(db.dm().GetQtaClasse("PRI"), 4) << "3.5 rounds to 4";
    EXPECT_EQ(db.dm().GetQtaClasse("SEC"), 0);
}

/*
 * Checks TSearchSource without a dialog, on the database engine given as the test parameter. A
 * test hands it a record naming table, fields and start code, then reads the result from one of
 * two datasets: TtSearch() for table mode, which is prepared, opened and then ranged or
 * positioned, and QySearch() for contains mode, which CercaContenuto fills in one call. The
 * expected IDs are those of the rows SearchTestDb inserts, so a change to that data changes the
 * numbers here.
 */
#include "Database.h"
#include "Query.h"
#include "SearchTestDb.h"
#include "TSearchSource.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The fields are filled by position, so their order must match TSetWnSearchComponents; the last
// one is the code the list opens on.
TSetWnSearchComponents articoli(int start = -1)
{
    return {QStringLiteral("Tab_arti"), QStringLiteral("Ricerca Articolo"), QStringLiteral("ID"),
        QStringLiteral("Codice"), QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"),
        QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("ID"), 30, 140,
        start};
}

TSetWnSearchComponents varianti()
{
    return {QStringLiteral("T_varianti"), QStringLiteral("Ricerca Variante"), QStringLiteral("ID"),
        QStringLiteral("Codice"), QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione"),
        QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("ID"), 30, 50, -1};
}

TSetWnSearchComponents clienti()
{
    return {QStringLiteral("TAB_CLI"), QStringLiteral("Scelta Listino"), QStringLiteral("ID"),
        QStringLiteral("Codice"), QStringLiteral("RAGIONESOCIALE"),
        QStringLiteral("Ragione Sociale"), QStringLiteral("Codice"), QStringLiteral("Rag. Sociale"),
        QStringLiteral("ID"), 40, 120, 0};
}

// Returns the IDs in dataset order and leaves the cursor at the end, so a test that checks the
// current row must read it without calling this.
QList<int> ids(Dataset &d)
{
    QList<int> out;
    for (d.first(); !d.eof(); d.next())
        out << d.value(QStringLiteral("ID")).toInt();
    return out;
}

// For results whose order is not part of the check.
QSet<int> idSet(Dataset &d)
{
    const QList<int> list = ids(d);
    return {list.begin(), list.end()};
}

class SearchSourceTest : public ::testing::TestWithParam<DriverKind> {
protected:
    // GTEST_SKIP returns from SetUp, so without the server m_db stays null and the test body is
    // not run.
    void SetUp() override
    {
        if (!SearchTestDb::available(GetParam()))
            GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
        m_db = std::make_unique<SearchTestDb>(GetParam());
        source.setDatabase(&m_db->cuvo());
    }
    // Declared before source, so the database outlives the object that was given a pointer to it.
    std::unique_ptr<SearchTestDb> m_db;
    TSearchSource source;
};

TEST_P(SearchSourceTest, DescriptionPrefixRangeAgainstContainsSearch)
{
    struct Case {
        const char *text;
        QSet<int> prefix; // table mode: descriptions beginning with the text
        QSet<int> contains; // contains mode
    };
    // "PA" shows the difference between the modes: Panino 2, Pasta 4 and Patatine 6 begin with it,
    // while Spaghetti 3 merely contains it. "50%" likewise begins no description but occurs in
    // "Sconto 50%", article 8.
    const QList<Case> cases = {
        {"PA", {2, 4, 6}, {2, 3, 4, 6}},
        {"pa", {2, 4, 6}, {2, 3, 4, 6}},
        {"ACQUA", {5}, {5}},
        {"XY", {}, {}},
        // LIKE's wildcards and quotes in the text are matched literally.
        {"%", {}, {8}},
        {"_", {}, {}},
        {"50%", {}, {8}},
        {"'; DELETE FROM Tab_arti; --", {}, {}},
        // An empty text: every description, and in contains mode also a null one.
        {"", {1, 2, 3, 4, 5, 6, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Table mode is set up again for each text: prepare, open on the code, change to the
        // description criterion, then apply the range.
        source.PreparaTabella(articoli());
        source.ApriSuCodice(articoli());
        source.IndiceCriterio(articoli(), false);
        source.CercaDescrizione(articoli(), QString::fromUtf8(c.text));
        EXPECT_EQ(idSet(*source.TtSearch()), c.prefix);
        // The text is passed here in capitals, whereas CercaDescrizione above gets it as typed and
        // must match "pa" like "PA".
        source.CercaContenuto(articoli(), false, QString::fromUtf8(c.text).toUpper());
        EXPECT_EQ(idSet(*source.QySearch()), c.contains);
    }
    // Nothing was run from a search text.
    Query count(&m_db->cuvo());
    count.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM Tab_arti"));
    count.open();
    EXPECT_EQ(count.value(QStringLiteral("N")).toInt(), 8);
}

TEST_P(SearchSourceTest, PrefixListIsOrderedByDescription)
{
    source.PreparaTabella(articoli());
    source.ApriSuDescrizione(articoli(), QStringLiteral("P"));
    // Compared as a list because order matters: Panino 2, Pasta 4, Patatine 6, Pizza 1.
    EXPECT_EQ(ids(*source.TtSearch()), (QList<int> {2, 4, 6, 1}));
}

TEST_P(SearchSourceTest, CodeSearchGoesToNearestKey)
{
    struct Case {
        int start;
        const char *typed;
        int atStart;
        int afterTyping;
    };
    // With IDs 1 to 8, a start of 0 lands on 1 and a start of 99 on the last row, 8. An empty
    // typed text counts like a non-number and goes back to the first row.
    const QList<Case> cases = {
        {3, "6", 3, 6},
        {0, "4", 1, 4},
        {-1, "abc", 1, 1}, // not a number: 0, the first row
        {99, "", 8, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        source.PreparaTabella(articoli(c.start));
        source.ApriSuCodice(articoli(c.start));
        source.IndiceCriterio(articoli(c.start), true);
        Query *t = source.TtSearch();
        EXPECT_EQ(t->value(QStringLiteral("ID")).toInt(), c.atStart);
        source.CercaCodice(QString::fromUtf8(c.typed));
        EXPECT_EQ(t->value(QStringLiteral("ID")).toInt(), c.afterTyping);
        // A code search moves the cursor and filters nothing, so the eight articles stay in the
        // list.
        EXPECT_EQ(t->recordCount(), 8);
    }
}

TEST_P(SearchSourceTest, ContainsSearchOnCode)
{
    struct Case {
        const char *text;
        QList<int> found;
    };
    // Blanks around the number are ignored; a text that is no number finds nothing and raises no
    // error.
    for (const Case &c : QList<Case> {{"3", {3}}, {" 6 ", {6}}, {"X", {}}, {"42", {}}}) {
        SCOPED_TRACE(c.text);
        source.CercaContenuto(articoli(), true, QString::fromUtf8(c.text));
        EXPECT_EQ(ids(*source.QySearch()), c.found);
    }
}

TEST_P(SearchSourceTest, VariantIdRangesFollowTheOperators)
{
    // The operators have IDs 100 to 400, and these bounds divide the variants into the two ranges
    // tested below.
    const TSearchSource::Operatori ops = source.LeggiOperatori();
    EXPECT_EQ(ops.primo, 100);
    EXPECT_EQ(ops.ultimo, 400);
    ASSERT_EQ(ops.pulsanti.size(), 4);
    // Button texts come in capitals, accented letters included: "Più" becomes "PIÙ".
    EXPECT_EQ(ops.pulsanti.at(0).descrizione, QStringLiteral("PIÙ"));

    source.PreparaTabella(varianti());
    // Range 1 to 100 keeps variants 5 and 50 and drops 150.
    source.FiltraId(1, ops.primo);
    source.ApriSuCodice(varianti());
    EXPECT_EQ(ids(*source.TtSearch()), (QList<int> {5, 50}));
    // The low bound is 100 + 400 + 1 = 501, and variant 501 itself is kept. The new range acts on
    // the list already open, with no second ApriSuCodice; variant 150 falls in neither range.
    source.FiltraId(ops.primo + ops.ultimo + 1, 9999);
    EXPECT_EQ(ids(*source.TtSearch()), (QList<int> {501, 600}));
}

TEST_P(SearchSourceTest, LaterOperatorRowsGoOnTheFourthButton)
{
    // With six operators and four buttons, 400, 500 and 600 compete for the last button and the
    // highest ID stays on it, while ultimo still follows the last row.
    m_db->insert(QStringLiteral("T_Opera_var"), {{"ID", 500}, {"DESCRIZIONE", "Quinto"}});
    m_db->insert(QStringLiteral("T_Opera_var"), {{"ID", 600}, {"DESCRIZIONE", "Sesto"}});
    const TSearchSource::Operatori ops = source.LeggiOperatori();
    EXPECT_EQ(ops.primo, 100);
    EXPECT_EQ(ops.ultimo, 600);
    ASSERT_EQ(ops.pulsanti.size(), 4);
    EXPECT_EQ(ops.pulsanti.at(2).id, 300);
    EXPECT_EQ(ops.pulsanti.at(3).id, 600);
    EXPECT_EQ(ops.pulsanti.at(3).descrizione, QStringLiteral("SESTO"));
}

TEST_P(SearchSourceTest, CustomerFilterActsOnlyInTableMode)
{
    source.PreparaTabella(clienti());
    source.ApriSuCodice(clienti());
    EXPECT_EQ(ids(*source.TtSearch()), (QList<int> {1, 3}));
    // An empty text in contains mode also lists customer 2, whose FLAGCLIENTEBUONO is 'N'.
    source.CercaContenuto(clienti(), false, QString());
    EXPECT_EQ(ids(*source.QySearch()), (QList<int> {1, 2, 3}));
}

TEST_P(SearchSourceTest, BadgeListLooksUpTheCompany)
{
    const TSetWnSearchComponents badge {QStringLiteral("BADGE"), QStringLiteral("Ricerca Badge"),
        QStringLiteral("BADGE"), QStringLiteral("Badge"), QStringLiteral("NOME"),
        QStringLiteral("Nome"), QStringLiteral("Badge"), QStringLiteral("Nome"),
        QStringLiteral("BADGE"), 40, 120, 0};
    // The second argument asks for the company lookup. Badge 10 belongs to customer 1, and
    // LKP_DITTA gives its DESCRIZIONE "Rossi srl", not its RAGIONESOCIALE "Rossi".
    source.PreparaTabella(badge, true);
    source.ApriSuCodice(badge);
    Query *t = source.TtSearch();
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->value(QStringLiteral("LKP_DITTA")).toString(), QStringLiteral("Rossi srl"));
}

TEST_P(SearchSourceTest, NamesOffTheListAreRefused)
{
    struct Case {
        const char *tabella;
        const char *codice;
        const char *descrizione;
        const char *risultato;
        const char *message;
    };
    // One name is wrong in each case and the others are valid, so the message must point at that
    // one.
    const QList<Case> cases = {
        {"Venditat", "ID", "DESCRIZIONE", "ID",
            "la tabella \"Venditat\" non è tra quelle di ricerca"},
        {"Tab_arti; DROP TABLE Tab_arti", "ID", "DESCRIZIONE", "ID", "non è tra quelle di ricerca"},
        {"Tab_arti", "ID", "DESCRIZIONE) OR 1=1 --", "ID", "non è un campo della tabella"},
        {"Tab_arti", "NONESISTE", "DESCRIZIONE", "ID", "il campo codice \"NONESISTE\""},
        {"Tab_arti", "ID", "DESCRIZIONE", "PASSWORD", "il campo risultato \"PASSWORD\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tabella);
        TSetWnSearchComponents r = articoli();
        r.Tabella = QString::fromUtf8(c.tabella);
        r.CampoCodice = QString::fromUtf8(c.codice);
        r.CampoDescrizione = QString::fromUtf8(c.descrizione);
        r.CampoRisultato = QString::fromUtf8(c.risultato);
        // Both entry points must refuse the record: mode 0 prepares the table, mode 1 runs the
        // contains query.
        for (int mode = 0; mode < 2; ++mode) {
            try {
                if (mode == 0)
                    source.PreparaTabella(r);
                else
                    source.CercaContenuto(r, false, QStringLiteral("A"));
                ADD_FAILURE() << "accepted in mode " << mode;
            } catch (const std::runtime_error &e) {
                const QString what = QString::fromUtf8(e.what());
                EXPECT_TRUE(what.contains(QString::fromUtf8(c.message))) << e.what();
                EXPECT_TRUE(what.startsWith(QStringLiteral("TSearchSource."))) << e.what();
            }
        }
    }
    // The callers' tables are all searchable, in any letter case.
    for (const char *t : {"T_Operatore", "TAB_CLI", "BADGE", "Tab_arti", "T_varianti", "T_TAVOLO"})
        EXPECT_TRUE(TSearchSource::TabelleRicerca().contains(QString::fromUtf8(t).toUpper())) << t;
}

// TEST_P bodies run only for the parameters an instantiation supplies, here the database engines.
POS_INSTANTIATE_ON_ENGINES(SearchSourceTest);

} // namespace

/*
 * Checks how badge text becomes a number and how that number becomes the customer, discount and
 * credit of a bill. The fixture prepares the reader settings and the venue code, and the reader it
 * builds reports through the scripted screen in t.ui. NumeroBadge is tested on raw text, then
 * Conferma on a ContoBadge that already holds data, because a refused badge has to leave that data
 * alone.
 */
#include "ContoTestDb.h"
#include "SystemClock.h"
#include "TDmBadge.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class BadgeReading : public ::testing::Test {
protected:
    BadgeReading()
    {
        // The reader text starts with this venue code: ";12300077?" loses its marks, 123 matches
        // and 00077 gives 77, while 999 is refused.
        t.db.exec(t.db.cuvo(), "UPDATE Cliente SET CODICEBADGE = 123 WHERE ID = 1");
        t.settings.startCharControl = QStringLiteral(";");
        t.settings.endCharControl = QStringLiteral("?");
        t.settings.numeroChar = -1;
    }
    // The returned reader calls back into this fixture through the captured pointer, so it must
    // not outlive the test.
    TDmBadge lettore()
    {
        return TDmBadge(t.db.dm(), t.settings, [this](TouchMessageKind kind, const QString &text) {
            return t.ui.Messaggio(kind, text);
        });
    }
    ContoTestDb t;
};

} // namespace

struct NumeroCase {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // or underscores.
    const char *name;
    const char *testo;
    bool cambiato;
    bool tastiera;
    bool struttura;
    int numero;
    const char *messaggio;
};

class BadgeNumber : public BadgeReading, public ::testing::WithParamInterface<NumeroCase> { };

TEST_P(BadgeNumber, TheNumberComesFromThePadOrFromTheCardReadersText)
{
    const NumeroCase c = GetParam();
    t.settings.strutturaFromArchivi = c.struttura;
    // In ";X4077?" the 4 equals this row's ID and 4077 comes back; ";X5077?" finds no row and
    // gives 0.
    t.db.insert(t.db.cuvo(), "Tab_Badge",
        {{"ID", 4}, {"NR_IMPIANTO", 1}, {"NR_POS_IMPIANTO", 2}, {"NR_BADGE", 3},
            {"NR_POS_BADGE", 3}});
    TBadgeLog log;
    EXPECT_EQ(
        lettore().NumeroBadge(QString::fromLatin1(c.testo), c.cambiato, c.tastiera, log), c.numero);
    EXPECT_EQ(log.messaggio, QString::fromLatin1(c.messaggio));
    // The screen shows a message exactly when the log received one.
    EXPECT_EQ(t.ui.messaggi.isEmpty(), !*c.messaggio);
}

INSTANTIATE_TEST_SUITE_P(Rules, BadgeNumber,
    ::testing::Values(NumeroCase {"Reader", ";12300077?", true, false, false, 77, ""},
        NumeroCase {
            "ReaderOtherVenue", ";99900077?", true, false, false, 0, "Badge non riconosciuto"},
        NumeroCase {"TypedOnThePad", "12345", true, true, false, 12345, ""},
        NumeroCase {"Unchanged", "77", false, false, false, 77, ""},
        NumeroCase {"Structure", ";X4077?", true, false, true, 4077, ""},
        NumeroCase {
            "StructureUnknownPlant", ";X5077?", true, false, true, 0, "Badge non riconosciuto"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BadgeReading, AnUnknownOrExpiredBadgeLeavesTheBillsBadge)
{
    t.db.insert(t.db.cuvo(), "Badge",
        {{"BADGE", 79}, {"CLIENTE", 300}, {"DATASCADENZA", SystemClock::today().addDays(-1)}});
    // Filled with another badge first, so that a refusal which overwrote the bill would show.
    ContoBadge b;
    b.numero = 78;
    b.cliente = 301;
    b.importoBadge = 8;
    b.netto = 18;
    lettore().Conferma(QStringLiteral("4242"), true, true, b);
    EXPECT_EQ(b.numero, 78);
    EXPECT_EQ(b.log.messaggio, "Badge nr. 4242 non presente in anagrafica");
    lettore().Conferma(QStringLiteral("79"), true, true, b);
    EXPECT_EQ(b.numero, 78);
    const QString scaduto = QStringLiteral("Badge nr. 79 scaduto il ")
        + SystemClock::today().addDays(-1).toString("dd/MM/yyyy");
    EXPECT_EQ(b.log.messaggio, scaduto);
    EXPECT_EQ(t.ui.messaggi,
        QStringList(
            {"1:Badge nr. 4242 non presente in anagrafica", QStringLiteral("1:") + scaduto}));

    // The same expiry already on the bill is accepted.
    b.scadenza = QDateTime(SystemClock::today().addDays(-1), QTime(0, 0));
    lettore().Conferma(QStringLiteral("79"), true, true, b);
    EXPECT_EQ(b.numero, 79);
    EXPECT_EQ(b.cliente, 300);
}

TEST_F(BadgeReading, NoNumberTakesTheBadgeOff)
{
    // Gives the badge a discount, so that taking it off has something to clear.
    t.db.exec(t.db.cuvo(), "UPDATE Tab_cli SET SCONTO_DOCUMENTO = 5 WHERE ID = 301");
    ContoBadge b;
    b.netto = 18;
    lettore().Conferma(QStringLiteral("78"), true, true, b);
    EXPECT_EQ(b.numero, 78);
    EXPECT_EQ(b.sconto, 5);
    EXPECT_EQ(b.importoBadge, 8); // the affiliated badge's own credit
    lettore().Conferma(QString(), true, true, b);
    EXPECT_EQ(b.numero, 0);
    EXPECT_EQ(b.cliente, 0);
    EXPECT_EQ(b.sconto, 0);
    EXPECT_EQ(b.importoBadge, 0);
}

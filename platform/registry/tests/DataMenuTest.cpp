/*
 * Checks the menu date as ScriviDataMenu stores it and LeggiDataMenu reads it back, including what
 * counts as not found. Both work on the machine scope's file under the product key, so the tests
 * reach the same value from outside, by writing the file's text or by opening a Registry. The
 * fixture has to redirect the folders first, as neither function is told where to look.
 */
#include "DataMenu.h"

#include "RegistryFixture.h"
#include "TestSupport.h"

using TestSupport::writeFile;

TEST_F(RegistryFixture, DataMenuMissingOrUnreadableIsNotFound)
{
    const QString file = machine() + QStringLiteral("/Registro.ini");
    const char *contents[] = {
        nullptr, // no file at all
        "[Software\\Cuvomat]\r\n", // key without the value
        "[Software\\Cuvomat]\r\nData Menu=float:0\r\n",
        "[Software\\Cuvomat]\r\nData Menu=float:abc\r\n",
        "[Software\\Cuvomat]\r\nData Menu=sz:\"15/03/2024\"\r\n",
        "[Software\\Altro]\r\nData Menu=float:45366\r\n",
    };
    for (const char *text : contents) {
        // The null entry has to stay first: it writes nothing, so the file is still missing, while
        // every later entry leaves one behind.
        if (text)
            writeFile(file, text);
        // Starts as true so that the check fails unless the call itself clears it.
        bool found = true;
        EXPECT_FALSE(LeggiDataMenu(&found).isValid()) << (text ? text : "no file");
        EXPECT_FALSE(found) << (text ? text : "no file");
    }
}

TEST_F(RegistryFixture, DataMenuRoundTripAndClear)
{
    // Noon is half a day after day 45366, hence 45366.5 in the file.
    const QDateTime date(QDate(2024, 3, 15), QTime(12, 0));
    ScriviDataMenu(date);
    Registry machineScope(Registry::Scope::Machine);
    // Stored as the days since 30/12/1899, where the other programs look for it.
    EXPECT_EQ(
        machineScope.readFloat(QStringLiteral("SOFTWARE\\CUVOMAT"), QStringLiteral("data menu")),
        45366.5);
    bool found = false;
    EXPECT_EQ(LeggiDataMenu(&found), date);
    EXPECT_TRUE(found);

    const QDateTime evening(QDate(2031, 12, 31), QTime(23, 59, 17));
    ScriviDataMenu(evening);
    const QDateTime read = LeggiDataMenu(&found);
    EXPECT_TRUE(found);
    EXPECT_EQ(
        read.toString(QStringLiteral("dd/MM/yyyy hh:mm")), QStringLiteral("31/12/2031 23:59"));
    // The time is kept as a fraction of a day in a double, so a millisecond of rounding is
    // accepted.
    EXPECT_LE(qAbs(read.msecsTo(evening)), 1);

    // Clearing keeps the value in the file as 0, which must read as not found.
    ScriviDataMenu(QDateTime());
    EXPECT_FALSE(LeggiDataMenu(&found).isValid());
    EXPECT_FALSE(found);
    EXPECT_EQ(
        machineScope.readFloat(QStringLiteral("Software\\Cuvomat"), QStringLiteral("Data Menu")),
        0.0);
}

TEST_F(RegistryFixture, DataMenuFollowsTheProductKeySetting)
{
    Registry::setProductKey(QStringLiteral("Software\\Ristoro"));
    ScriviDataMenu(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(Registry(Registry::Scope::Machine)
                    .valueExists(QStringLiteral("Software\\Ristoro"), QStringLiteral("Data Menu")));
    EXPECT_FALSE(
        Registry(Registry::Scope::User)
            .valueExists(QStringLiteral("Software\\Ristoro"), QStringLiteral("Data Menu")));
    bool found = false;
    EXPECT_EQ(LeggiDataMenu(&found), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(found);
}

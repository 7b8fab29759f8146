/*
 * Exercises Registry through real files: scopes, key paths, typed values, default folders and the
 * product key, and then the date conversion that stored date-times rely on. Several tests write
 * through one Registry object and read through another, so a pass means the data went through the
 * file and not just through one object's memory. The date conversion test needs no folders and
 * therefore runs without the fixture.
 */
#include "DelphiDateTime.h"
#include "ProgramFolder.h"
#include "RegistryFixture.h"
#include "TestSupport.h"

#include <QFile>

using TestSupport::readFile;
using TestSupport::writeFile;

TEST_F(RegistryFixture, ScopesAreSeparateFilesCreatedOnWrite)
{
    Registry m(Registry::Scope::Machine);
    Registry u(Registry::Scope::User);
    EXPECT_FALSE(m.readString(QStringLiteral("Software\\Cuvomat"), QStringLiteral("X")));
    // A read that finds nothing must not create the file; only the first write does.
    EXPECT_FALSE(QFile::exists(m.fileName()));

    m.writeString(
        QStringLiteral("Software\\Cuvomat"), QStringLiteral("X"), QStringLiteral("macchina"));
    u.writeString(
        QStringLiteral("Software\\Cuvomat"), QStringLiteral("X"), QStringLiteral("utente"));
    EXPECT_EQ(m.fileName(), machine() + QStringLiteral("/Registro.ini"));
    EXPECT_EQ(u.fileName(), user() + QStringLiteral("/Registro.ini"));
    // Pins the exact bytes on disk: the section named by the key path, the type prefix before the
    // value, and CRLF line ends.
    EXPECT_EQ(readFile(m.fileName()), QByteArray("[Software\\Cuvomat]\r\nX=sz:\"macchina\"\r\n"));
    // A fresh object has to load the file, and the lower-case names must still match the spelling
    // stored there.
    EXPECT_EQ(*Registry(Registry::Scope::Machine)
                   .readString(QStringLiteral("software\\cuvomat"), QStringLiteral("x")),
        QStringLiteral("macchina"));
    EXPECT_EQ(*u.readString(QStringLiteral("Software\\Cuvomat"), QStringLiteral("X")),
        QStringLiteral("utente"));
}

TEST_F(RegistryFixture, KeyPathsIgnoreCaseAndExtraBackslashes)
{
    Registry r(Registry::Scope::User);
    r.writeInteger(
        QStringLiteral("\\Software\\Cuvodesk\\TWnCrediti\\"), QStringLiteral("Larghezza"), 120);
    r.writeInteger(QStringLiteral("Software\\Cuvodesk\\TWnCassa"), QStringLiteral("Larghezza"), 80);
    r.writeInteger(QStringLiteral("Software\\Cuvodesk"), QStringLiteral("Versione"), 3);
    EXPECT_EQ(r.readInteger(
                  QStringLiteral("SOFTWARE\\\\cuvodesk\\twncrediti"), QStringLiteral("LARGHEZZA")),
        120);
    EXPECT_TRUE(r.keyExists(QStringLiteral("software\\cuvodesk\\TWNCASSA")));
    // The names come back in the order they were written and with their original capitals, without
    // the surrounding backslashes of the first path.
    EXPECT_EQ(r.subKeys(QStringLiteral("\\Software\\Cuvodesk")),
        (QStringList {QStringLiteral("TWnCrediti"), QStringLiteral("TWnCassa")}));
    // Nothing was written directly under Software; it shows a sub-key only because longer paths
    // pass through it, and the grandchildren are not listed.
    EXPECT_EQ(r.subKeys(QStringLiteral("Software")), QStringList {QStringLiteral("Cuvodesk")});
    EXPECT_EQ(r.valueNames(QStringLiteral("Software\\Cuvodesk")),
        QStringList {QStringLiteral("Versione")});

    // The sub-keys must go too, although each one is a section of its own in the file.
    r.deleteKey(QStringLiteral("software\\CUVODESK"));
    EXPECT_FALSE(r.keyExists(QStringLiteral("Software\\Cuvodesk")));
    EXPECT_FALSE(r.keyExists(QStringLiteral("Software\\Cuvodesk\\TWnCassa")));
}

TEST_F(RegistryFixture, TypedValuesRoundTripAndTypesAreChecked)
{
    Registry r(Registry::Scope::Machine);
    const QString k = QStringLiteral("Software\\Cuvomat");
    // Holds what could break a line-based file: outer spaces, quotes, an equals sign, a semicolon,
    // line breaks and a line that looks like a section header.
    const QString tricky = QStringLiteral("  C:\\Dati\\ \"x\"=1;\r\n[Altro]\nfine ");
    // The length is explicit because the first byte is zero, which would end a C string at once.
    // The space also ends the hex escape, keeping the letter a out of it.
    const QByteArray binary("\x00\xFF\x10 a", 5);
    r.writeString(k, QStringLiteral("Testo"), tricky);
    r.writeString(k, QStringLiteral("Vuoto"), QString());
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    r.writeInteger(k, QStringLiteral("Intero"), -2147483647 - 1);
    // The sum is not exactly 0.3, so the text in the file must carry enough digits to give back
    // the same double.
    r.writeFloat(k, QStringLiteral("Reale"), 0.1 + 0.2);
    r.writeBinary(k, QStringLiteral("Dati"), binary);

    Registry again(Registry::Scope::Machine);
    EXPECT_EQ(*again.readString(k, QStringLiteral("Testo")), tricky);
    // A null string is stored as a present, empty value: the optional is set, unlike that of a
    // missing name.
    EXPECT_EQ(*again.readString(k, QStringLiteral("Vuoto")), QString());
    EXPECT_EQ(*again.readInteger(k, QStringLiteral("Intero")), -2147483647 - 1);
    EXPECT_EQ(*again.readFloat(k, QStringLiteral("Reale")), 0.1 + 0.2);
    EXPECT_EQ(*again.readBinary(k, QStringLiteral("Dati")), binary);
    // The bracketed line inside the text value must not have turned into a section.
    EXPECT_FALSE(again.keyExists(QStringLiteral("Altro")));

    // Read as another type, or missing: nothing.
    EXPECT_FALSE(again.readInteger(k, QStringLiteral("Testo")));
    EXPECT_FALSE(again.readString(k, QStringLiteral("Intero")));
    // Even an integer is not widened to a float.
    EXPECT_FALSE(again.readFloat(k, QStringLiteral("Intero")));
    EXPECT_FALSE(again.readBinary(k, QStringLiteral("Reale")));
    EXPECT_FALSE(again.readString(k, QStringLiteral("Manca")));

    again.deleteValue(k, QStringLiteral("testo"));
    // The object opened earlier must notice a deletion made through the other one.
    EXPECT_FALSE(r.valueExists(k, QStringLiteral("Testo")));
    EXPECT_TRUE(r.valueExists(k, QStringLiteral("Intero")));
}

TEST_F(RegistryFixture, DefaultFolders)
{
    Registry::setMachineFolder(QString());
    Registry::setUserFolder(QString());
    // The program folder and the environment variable belong to the whole process and the fixture
    // does not reset them, so the test saves and restores both.
    const QString saved = ProgramFolder::path();
    ProgramFolder::setPath(dir.filePath(QStringLiteral("programma")));
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));

    EXPECT_EQ(Registry::machineFolder(), dir.filePath(QStringLiteral("programma/registry")));
    EXPECT_EQ(Registry::userFolder(), dir.filePath(QStringLiteral("config/Cuvomat")));

    ProgramFolder::setPath(saved);
    // A null array means the variable was not set, which differs from set but empty, so it is
    // removed again instead of being set to nothing.
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
}

TEST_F(RegistryFixture, ProductKeyIsAnInstallationSetting)
{
    EXPECT_EQ(Registry::productKey(), QStringLiteral("Software\\Cuvomat"));
    writeFile(machine() + QStringLiteral("/Registro.ini"),
        "[Impostazioni]\r\nChiaveProdotto=\\Software\\Ristoro\\Cassa\\\r\n");
    // The setting is picked up even though the key was already asked for before the file existed,
    // and its outer backslashes are dropped.
    EXPECT_EQ(Registry::productKey(), QStringLiteral("Software\\Ristoro\\Cassa"));
    // The override wins over the setting still in the file.
    Registry::setProductKey(QStringLiteral("Software\\Prova"));
    EXPECT_EQ(Registry::productKey(), QStringLiteral("Software\\Prova"));
}

TEST(DelphiDateTime, Conversions)
{
    struct Case {
        double days;
        QDateTime dateTime;
    } cases[] = {
        {2.0, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {45366.5, QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
        {45366.75, QDateTime(QDate(2024, 3, 15), QTime(18, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    // Each pair is checked both ways. For negative days the fraction still counts forward from
    // midnight: -1.25 is one day before 30/12/1899, at 06:00, not 18:00.
    for (const Case &c : cases) {
        EXPECT_EQ(DelphiDateTime::toDateTime(c.days), c.dateTime) << c.days;
        EXPECT_DOUBLE_EQ(DelphiDateTime::fromDateTime(c.dateTime), c.days);
    }
    // A fraction a hair below midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(
        DelphiDateTime::toDateTime(45366.9999999999), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    // Zero stands for no date, so midnight of 30/12/1899 itself cannot be expressed.
    EXPECT_FALSE(DelphiDateTime::toDateTime(0.0).isValid());
    EXPECT_FALSE(DelphiDateTime::toDateTime(std::nan("")).isValid());
    EXPECT_EQ(DelphiDateTime::fromDateTime(QDateTime()), 0.0);
}

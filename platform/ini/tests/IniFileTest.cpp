/*
 * Pins down how IniFile reads, edits and judges INI text, using real files in a temporary folder.
 * Most tests put exact bytes on disk with writeFile, act through IniFile, then compare the values
 * read or the whole file byte for byte, so line ends, encoding, blank lines and comments are part
 * of what is checked. The read tests run over tables of cases, and their string and number
 * defaults differ from the stored values, so a fallback can be told from a real read. The later
 * tests cover files changed by another writer, failed writes, unreadable values and damaged files.
 */
#include "IniFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder that is
// removed with the fixture, and the tests can run in any order.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only builds the name and creates nothing; the tests for a missing file depend on that.
    QString path(const QString &name = QStringLiteral("Gorvik.ini")) const
    {
        return dir.filePath(name);
    }
};

// Each line stands for one case: blanks around key and value, a value with quotes, an empty value,
// a line without '=', a key behind ';', and a comment directly above the second header. The write
// tests repeat these bytes in what they expect, so a change here has to be made there too.
const QByteArray kSample = "; Impostazioni del server\r\n"
                           "[Generale]\r\n"
                           "  Percorso = C:\\Dati\\Cuvo , \"x\" = 50% \r\n"
                           "Lista=a,b,c\r\n"
                           "Quoted=\"abc\"\r\n"
                           "Vuoto=\r\n"
                           "riga senza uguale\r\n"
                           ";Commento=1\r\n"
                           "\r\n"
                           "; le stampanti\r\n"
                           "[Stampa]\r\n"
                           "Porta=COM1\r\n";

} // namespace

TEST_F(IniFileTest, ReadsCaseInsensitiveRawValues)
{
    IniFile ini(writeFile(path(), kSample));
    // "dflt" occurs nowhere in the sample, so it can only come back when the key was not found.
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"GENERALE", "percorso", "C:\\Dati\\Cuvo , \"x\" = 50%"},
        {"generale", "LISTA", "a,b,c"},
        {"Generale", "Quoted", "\"abc\""},
        {"Generale", "Vuoto", ""}, // present but empty: not the default
        {"Generale", ";Commento", "dflt"},
        {"Generale", "Commento", "dflt"},
        {"Generale", "Porta", "dflt"}, // belongs to another section
        {"stampa", "porta", "COM1"},
        {"Manca", "Porta", "dflt"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                      QStringLiteral("dflt")),
            QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
    EXPECT_TRUE(ini.valueExists(QStringLiteral("GENERALE"), QStringLiteral("vuoto")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Generale"), QStringLiteral("Commento")));
    // Lookups ignore case, but names are returned as the file spells them and in file order.
    EXPECT_EQ(ini.sections(), (QStringList {QStringLiteral("Generale"), QStringLiteral("Stampa")}));
    // Neither "riga senza uguale" nor ";Commento=1" counts as a key, though both stay in the file.
    EXPECT_EQ(ini.keys(QStringLiteral("generale")),
        (QStringList {QStringLiteral("Percorso"), QStringLiteral("Lista"), QStringLiteral("Quoted"),
            QStringLiteral("Vuoto")}));
    EXPECT_EQ(
        ini.sectionValues(QStringLiteral("Stampa")), QStringList {QStringLiteral("Porta=COM1")});
}

TEST_F(IniFileTest, NumbersAndBooleans)
{
    IniFile ini(writeFile(path(),
        "[N]\nA=12\nB= -3 \nC=1.5\nD=abc\nE=\nF=2\nG=0\nH=99999999999\n"
        "I=12abc\nJ=2,25\n"));
    const QString n = QStringLiteral("N");
    // The defaults passed below are 7, true and 9.5. A 7 or 9.5 in the table therefore marks a
    // fallback: "1.5" gives 7 as an integer but 1.5 as a float, and "12abc" is refused as a whole
    // instead of being read as 12.
    struct Case {
        const char *key;
        int integer;
        bool boolean;
        double real;
    } cases[] = {
        {"A", 12, true, 12.0},
        {"B", -3, true, -3.0},
        {"C", 7, true, 1.5}, // not a whole number: integer default, bool default (true)
        {"D", 7, true, 9.5},
        {"E", 7, true, 9.5},
        {"F", 2, true, 2.0},
        {"G", 0, false, 0.0},
        {"H", 7, true, 99999999999.0}, // out of int range
        {"I", 7, true, 9.5},
        {"J", 7, true, 2.25}, // decimal comma as Italian Windows programs write it
        {"Manca", 7, true, 9.5},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ini.readInteger(n, key, 7), c.integer) << c.key;
        EXPECT_EQ(ini.readBool(n, key, true), c.boolean) << c.key;
        EXPECT_DOUBLE_EQ(ini.readFloat(n, key, 9.5), c.real) << c.key;
    }
    // With true as the default, a fallback looks the same as a nonzero number. Asking again with
    // false shows that "abc" and "1.5" really give back the default.
    EXPECT_FALSE(ini.readBool(n, QStringLiteral("D"), false));
    EXPECT_FALSE(ini.readBool(n, QStringLiteral("C"), false));

    ini.writeBool(n, QStringLiteral("K"), true);
    ini.writeBool(n, QStringLiteral("L"), false);
    ini.writeInteger(n, QStringLiteral("M"), -42);
    // 0.1 has no exact binary form, so this checks that the short text is written and not a long
    // run of digits.
    ini.writeFloat(n, QStringLiteral("O"), 0.1);
    EXPECT_EQ(ini.readString(n, QStringLiteral("K")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(n, QStringLiteral("L")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(n, QStringLiteral("M")), QStringLiteral("-42"));
    EXPECT_EQ(ini.readString(n, QStringLiteral("O")), QStringLiteral("0.1"));
}

TEST_F(IniFileTest, WritesKeepCommentsUnknownLinesAndLayout)
{
    IniFile ini(writeFile(path(), kSample));
    // The key is found whatever its case and keeps the file's spelling: only the text after the
    // first '=' changes, which gives "Lista=x=1,y".
    ini.writeString(QStringLiteral("GENERALE"), QStringLiteral("lista"), QStringLiteral("x=1,y"));
    // A new key goes after the last line of its section that is not blank, so it lands before the
    // empty line and the comment that lead up to [Stampa].
    ini.writeString(QStringLiteral("generale"), QStringLiteral("Nuova"), QStringLiteral("  v  "));
    ini.writeString(QStringLiteral("Stampa"), QStringLiteral("Velocita"), QStringLiteral("9600"));
    // An unknown section is added at the end of the file, with an empty line in front of it.
    ini.writeString(QStringLiteral("Palmare"), QStringLiteral("PortaTcp"), QStringLiteral("4900"));
    EXPECT_EQ(readFile(path()),
        QByteArray("; Impostazioni del server\r\n"
                   "[Generale]\r\n"
                   "  Percorso = C:\\Dati\\Cuvo , \"x\" = 50% \r\n"
                   "Lista=x=1,y\r\n"
                   "Quoted=\"abc\"\r\n"
                   "Vuoto=\r\n"
                   "riga senza uguale\r\n"
                   ";Commento=1\r\n"
                   "Nuova=  v  \r\n"
                   "\r\n"
                   "; le stampanti\r\n"
                   "[Stampa]\r\n"
                   "Porta=COM1\r\n"
                   "Velocita=9600\r\n"
                   "\r\n"
                   "[Palmare]\r\n"
                   "PortaTcp=4900\r\n"));
    // The blanks around the value were written to the file as given; it is reading that trims
    // them.
    EXPECT_EQ(
        ini.readString(QStringLiteral("Generale"), QStringLiteral("Nuova")), QStringLiteral("v"));

    // A line break in a value must not become a line (or a section) of its own.
    ini.writeString(
        QStringLiteral("Stampa"), QStringLiteral("Porta"), QStringLiteral("a\r\n[X]\nb"));
    // The pair \r\n turns into one blank, not two, and so does the single \n.
    EXPECT_EQ(ini.readString(QStringLiteral("Stampa"), QStringLiteral("Porta")),
        QStringLiteral("a [X] b"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("X")));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection)
{
    IniFile ini(writeFile(path(), kSample));
    ini.deleteKey(QStringLiteral("generale"), QStringLiteral("QUOTED"));
    ini.eraseSection(QStringLiteral("STAMPA"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Generale"), QStringLiteral("Quoted")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Stampa")));
    EXPECT_EQ(ini.readString(QStringLiteral("Generale"), QStringLiteral("Lista")),
        QStringLiteral("a,b,c"));
    // Erasing starts at the header line, so the comment above [Stampa] stays, along with the empty
    // line before it.
    EXPECT_TRUE(readFile(path()).endsWith("\r\n\r\n; le stampanti\r\n"));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    IniFile ini(path(QStringLiteral("Nuovo.ini")));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("B"), 5), 5);
    EXPECT_TRUE(ini.sections().isEmpty());
    // Deleting from a file that does not exist must neither fail nor create it; only a write with
    // something to store may do that.
    ini.deleteKey(QStringLiteral("A"), QStringLiteral("B"));
    ini.eraseSection(QStringLiteral("A"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Nuovo.ini"))));

    // Section, key and value all hold characters outside ASCII, so the encoding of each part is
    // checked.
    ini.writeString(QStringLiteral("Menù"), QStringLiteral("Città"), QStringLiteral("Forlì €"));
    EXPECT_TRUE(ini.exists());
    // New files: UTF-8 with CRLF line ends.
    EXPECT_EQ(readFile(path(QStringLiteral("Nuovo.ini"))),
        QStringLiteral("[Menù]\r\nCittà=Forlì €\r\n").toUtf8());
    // The new file is the only entry, so writing must leave no temporary or lock file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("Nuovo.ini")});
}

TEST_F(IniFileTest, Windows1252FileKeepsItsBytes)
{
    // A lone \xE8 followed by a blank is not valid UTF-8, so the file has to be read as
    // Windows-1252, where \xE8 is è and \x80 is €. The bytes \x81 and \x9D have no character
    // there, which makes them the ones a careless conversion would lose.
    const QByteArray original = "[Articoli]\r\nDescr=Caff\xE8 \x80 1,20\r\nUndef=\x81\x9D\r\n";
    IniFile ini(writeFile(path(), original));
    EXPECT_EQ(ini.readString(QStringLiteral("articoli"), QStringLiteral("descr")),
        QStringLiteral("Caffè € 1,20"));
    ini.writeString(QStringLiteral("Articoli"), QStringLiteral("Altro"), QStringLiteral("Perché"));
    // The new text must take the file's encoding: é goes out as the single byte \xE9, not as the
    // two bytes of UTF-8, and the old lines are unchanged.
    EXPECT_EQ(readFile(path()), original + "Altro=Perch\xE9\r\n");
    ini.deleteKey(QStringLiteral("Articoli"), QStringLiteral("Altro"));
    // Adding a key and deleting it again has to give back the starting bytes exactly.
    EXPECT_EQ(readFile(path()), original);
}

TEST_F(IniFileTest, KeepsLfLineEndsAndUtf8Mark)
{
    // Pure ASCII does not tell which encoding is meant; the è added here must be stored as UTF-8,
    // and its line must end in LF like the others.
    const QByteArray lf = "[A]\nX=1\n";
    IniFile a(writeFile(path(QStringLiteral("lf.ini")), lf));
    a.writeString(QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("è"));
    EXPECT_EQ(readFile(a.fileName()), lf + QStringLiteral("Y=è\n").toUtf8());

    // The mark must not be taken as part of the first line, or section A would not be found.
    const QByteArray bom = "\xEF\xBB\xBF[A]\r\nX=\xC3\xA8"; // no line end after the last line
    IniFile b(writeFile(path(QStringLiteral("bom.ini")), bom));
    EXPECT_EQ(b.readString(QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("è"));
    b.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("é"));
    // The mark is still there, and no line end has been added after the last line.
    EXPECT_EQ(readFile(b.fileName()), QByteArray("\xEF\xBB\xBF[A]\r\nX=\xC3\xA9"));
}

TEST_F(IniFileTest, SeesChangesMadeElsewhere)
{
    IniFile reader(writeFile(path(), "[A]\r\nX=1\r\n"));
    // Two objects on one file: the reader has already read the old content when the writer changes
    // it.
    IniFile writer(path());
    EXPECT_EQ(reader.readInteger(QStringLiteral("A"), QStringLiteral("X")), 1);
    // Going from "1" to "2" leaves the length as it was, so a reader comparing only the size and a
    // time in whole seconds would go on answering 1.
    writer.writeInteger(QStringLiteral("A"), QStringLiteral("X"), 2); // same size, same second
    EXPECT_EQ(reader.readInteger(QStringLiteral("A"), QStringLiteral("X")), 2);
    writeFile(path(), "[A]\r\nX=3\r\n"); // another program writing in place
    EXPECT_EQ(reader.readInteger(QStringLiteral("A"), QStringLiteral("X")), 3);
    // Once the file is gone the default must come back, not the last value read.
    QFile::remove(path());
    EXPECT_EQ(reader.readInteger(QStringLiteral("A"), QStringLiteral("X"), -1), -1);
}

TEST_F(IniFileTest, FileNameWithoutLetterCase)
{
    // Where file names are case-sensitive these are two different names, so IniFile has to find
    // the existing file itself.
    writeFile(path(QStringLiteral("GORVIK.INI")), "[A]\r\nX=1\r\n");
    IniFile ini(path(QStringLiteral("Gorvik.ini")));
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("X")), 1);
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("X"), 5);
    // The write went into the file already there, and no second one appeared beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("GORVIK.INI")});
    EXPECT_EQ(readFile(path(QStringLiteral("GORVIK.INI"))), QByteArray("[A]\r\nX=5\r\n"));
}

TEST_F(IniFileTest, FailedWriteThrows)
{
    // The folder "manca" is never created, so the file cannot be written.
    IniFile ini(dir.filePath(QStringLiteral("manca/Gorvik.ini")));
    EXPECT_THROW(ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1")),
        std::runtime_error);
}

TEST_F(IniFileTest, ReplaceSectionKeepsItsPlaceCommentsAndOtherSections)
{
    // The section occurs twice, the second time in lower case and after an unrelated section.
    IniFile ini(writeFile(path(),
        "; motore\r\n"
        "[CUVOMATEURO]\r\n"
        "; dati della sala\r\n"
        "DRIVER=SQLITE\r\n"
        "PATH=vecchia\r\n"
        "FILE=x.sqlite\r\n"
        "\r\n"
        "[CUVOTAPEURO]\r\n"
        "PATH=tap\r\n"
        "[cuvomateuro]\r\n"
        "PATH=doppione\r\n"));
    // The new list is the whole content of the section: PATH gets its new value, FILE is dropped
    // because it is not listed, and the comment inside stays. The second copy goes away
    // completely, so "PATH=doppione" cannot survive. The line break in the value becomes a blank.
    ini.replaceSection(QStringLiteral("CuvoMatEuro"),
        {{QStringLiteral("DRIVER"), QStringLiteral("SQLITE")},
            {QStringLiteral("PATH"), QStringLiteral("nuova\ncartella")}});
    EXPECT_EQ(readFile(path()),
        QByteArray("; motore\r\n"
                   "[CUVOMATEURO]\r\n"
                   "; dati della sala\r\n"
                   "DRIVER=SQLITE\r\n"
                   "PATH=nuova cartella\r\n"
                   "\r\n"
                   "[CUVOTAPEURO]\r\n"
                   "PATH=tap\r\n"));

    // A section that does not exist yet is added at the end, as writeString does.
    ini.replaceSection(QStringLiteral("NUOVO"), {{QStringLiteral("PATH"), QStringLiteral("n")}});
    EXPECT_TRUE(readFile(path()).endsWith("PATH=tap\r\n\r\n[NUOVO]\r\nPATH=n\r\n"));
    EXPECT_THROW(IniFile(dir.filePath(QStringLiteral("manca/x.ini")))
                     .replaceSection(QStringLiteral("A"), {}),
        std::runtime_error);
}

TEST_F(IniFileTest, TypedReadsListTheValuesTheyCouldNotRead)
{
    IniFile ini(writeFile(path(),
        "[Generale]\r\nGestione Sale=abc\r\nTipoDocumento=1\r\nVuoto=\r\nGrande=99999999999\r\n"
        "[Vendita]\r\nMinBuono=1,5\r\nSconto=uno\r\n"));
    // A value is listed when it is present, not empty, and cannot be read as the type asked for.
    // "1,5" is a valid float, so it is not listed, while 99999999999 does not fit an int and is.
    struct Case {
        const char *section, *key;
        char kind; // i integer, b boolean, f floating point
        bool listed;
    } cases[] = {
        {"generale", "gestione sale", 'b', true},
        {"Generale", "TipoDocumento", 'i', false},
        {"Generale", "Vuoto", 'i', false}, // unset, not unreadable
        {"Generale", "Manca", 'b', false},
        {"Generale", "Grande", 'i', true}, // out of range
        {"Vendita", "MinBuono", 'f', false},
        {"Vendita", "Sconto", 'f', true},
    };
    for (const Case &c : cases) {
        const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
        if (c.kind == 'i')
            ini.readInteger(section, key, 3);
        else if (c.kind == 'b')
            ini.readBool(section, key, false);
        else
            ini.readFloat(section, key, 0.5);
    }
    // Read again: each is listed once, with the section and key as the reader named them.
    EXPECT_FALSE(ini.readBool(QStringLiteral("Generale"), QStringLiteral("Gestione Sale"), false));
    // Callers that parse a value themselves, such as a date, can add it to the same list.
    ini.noteUnreadable(
        QStringLiteral("Vendita"), QStringLiteral("DataMenu"), QStringLiteral("31/02"));
    const QList<IniFile::UnreadableValue> listed = ini.unreadableValues();
    QStringList seen;
    for (const IniFile::UnreadableValue &u : listed)
        seen << u.section + QLatin1Char('/') + u.key + QLatin1Char('=') + u.value;
    // The order is that of the first failed read. The second read of "Gestione Sale" used another
    // spelling, yet the entry keeps the first one, "generale/gestione sale".
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("generale/gestione sale=abc"),
            QStringLiteral("Generale/Grande=99999999999"), QStringLiteral("Vendita/Sconto=uno"),
            QStringLiteral("Vendita/DataMenu=31/02")}));
}

TEST_F(IniFileTest, TellsAFileThatCannotBeReadAsSettings)
{
    QByteArray random;
    // 7919 leaves 14 when divided by 255, and 14 shares no factor with 255, so the values run
    // through all of 1 to 255 before repeating: 14, 28, 42 and so on. The sequence is fixed, so
    // each run tests the same bytes.
    for (int i = 0; i < 1024; ++i)
        random.append(char(1 + (i * 7919 + 13) % 255)); // every byte but NUL
    // The state and cutShort are separate answers: a file that ends in the middle of a line is
    // still Readable. The UTF-16 row passes its length, 12, because without it the array would end
    // at the first NUL.
    struct Case {
        const char *name;
        QByteArray bytes;
        IniFile::State state;
        bool cutShort;
    } cases[] = {
        {"sound", "; commento\r\n[A]\r\nX=1\r\n", IniFile::State::Readable, false},
        {"empty", "", IniFile::State::Readable, false},
        {"comments only", "; nulla\r\n\r\n", IniFile::State::Readable, false},
        {"one stray control", "[A]\r\nX=1\x1b\r\n" + QByteArray(200, ' ') + "\r\n",
            IniFile::State::Readable, false},
        {"random bytes", random, IniFile::State::NotText, false},
        {"utf-16", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0", 12), IniFile::State::NotText, false},
        {"no section", "X=1\r\nY=2\r\n", IniFile::State::NoSections, false},
        {"cut in a line", "[A]\r\nX=1\r\nDriverCa", IniFile::State::Readable, true},
        {"cut in a header", "[A]\r\nX=1\r\n[Scon", IniFile::State::Readable, true},
    };
    for (const Case &c : cases) {
        IniFile ini(writeFile(path(), c.bytes));
        const IniFile::Check check = ini.check();
        EXPECT_EQ(check.state, c.state) << c.name;
        EXPECT_EQ(check.cutShort, c.cutShort) << c.name;
    }
    IniFile cut(writeFile(path(), "[A]\r\nX=1\r\nDriverCa"));
    // The unfinished text itself is reported, so a message can show where the file breaks off.
    EXPECT_EQ(cut.check().lastLine, QStringLiteral("DriverCa"));
    // A missing file has its own state, while an existing empty one counts as Readable.
    EXPECT_EQ(IniFile(path(QStringLiteral("Manca.ini"))).check().state, IniFile::State::Missing);
}

/*
 * Checks how the program list and the INI values are read, without starting a program. The first
 * test takes single lines through the parser, the second a whole file, and the third reads and
 * writes Cuvomat.ini in a temporary folder.
 */
#include "ProgramList.h"
#include "TestSupport.h"
#include "UFunzioni.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program is what stands before the first ";", and only a "0" right after that means not
// waiting. The text follows the first "," of the line, or is the whole line if there is none. So
// "x;0;1,T" gives x, no waiting and T, while "zelvar;2" waits and shows itself. Spaces after the
// "," are kept.
TEST(ProgramList, ParsesPathWaitFlagAndText)
{
    struct Case {
        const char *line;
        ProgramListEntry expected;
    } cases[] = {
        {"C:\\Cuvomat\\Gorvik.exe;1,Server palmari",
            {QStringLiteral("C:\\Cuvomat\\Gorvik.exe"), true, QStringLiteral("Server palmari")}},
        {"tessarino;0,Vendita touch",
            {QStringLiteral("tessarino"), false, QStringLiteral("Vendita touch")}},
        // Missing flag character: waits.
        {"zelvar;", {QStringLiteral("zelvar"), true, QStringLiteral("zelvar;")}},
        {"zelvar;,Relay", {QStringLiteral("zelvar"), true, QStringLiteral("Relay")}},
        {"zelvar;2", {QStringLiteral("zelvar"), true, QStringLiteral("zelvar;2")}},
        // No ";": no program, the whole line shown.
        {"solo testo, con virgola", {QString(), true, QStringLiteral(" con virgola")}},
        {"", {QString(), true, QString()}},
        // The first "," anywhere counts, also inside the path.
        {"C:\\a,b\\x.exe;0,Testo",
            {QStringLiteral("C:\\a,b\\x.exe"), false, QStringLiteral("b\\x.exe;0,Testo")}},
        // Only the first ";" separates.
        {"x;0;1,T", {QStringLiteral("x"), false, QStringLiteral("T")}},
    };
    // The line is added to each check, since a failure would not tell otherwise which case it was.
    for (const Case &c : cases) {
        const ProgramListEntry e = ParseProgramLine(QString::fromUtf8(c.line));
        EXPECT_EQ(e.program, c.expected.program) << c.line;
        EXPECT_EQ(e.wait, c.expected.wait) << c.line;
        EXPECT_EQ(e.text, c.expected.text) << c.line;
    }
}

TEST(ProgramList, ReadsTheFileInOrder)
{
    QTemporaryDir dir;
    // A missing file gives no list at all, which differs from an empty one.
    EXPECT_FALSE(ReadProgramListFile(ProgramListPath(dir.path())).has_value());
    // Windows-1252 with CR LF, spelled in capitals.
    TestSupport::writeFile(
        dir.filePath(QStringLiteral("PROGRAMMI.TXT")), "a;0,Caff\xE8\r\n\r\nb;1,Cucina\r\n");
    const auto list = ReadProgramListFile(ProgramListPath(dir.path()));
    ASSERT_TRUE(list.has_value());
    // The empty line in the middle counts as an entry, the line end after the last one does not.
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(0).text, QStringLiteral("Caffè"));
    EXPECT_TRUE(list->at(1).program.isEmpty());
    EXPECT_EQ(
        list->at(2), (ProgramListEntry {QStringLiteral("b"), true, QStringLiteral("Cucina")}));
}

TEST(UFunzioni, ReadsAndWritesCuvomatIniOfTheFolder)
{
    QTemporaryDir dir;
    // Without the file the default comes back, and reading must not create it.
    EXPECT_EQ(ReadIniValue(dir.path(), IniValueKind::Bool, QStringLiteral("Database"),
                  QStringLiteral("Apertura"), false),
        QVariant(false));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Cuvomat.ini"))));
    TestSupport::writeFile(dir.filePath(QStringLiteral("CUVOMAT.INI")),
        "[Database]\r\nApertura=1\r\nDBName=ZARP\r\n[Vendita]\r\nCassa=3\r\n");
    // File name, section and key all differ in letter case from what is on disk.
    EXPECT_EQ(ReadIniValue(dir.path(), IniValueKind::Bool, QStringLiteral("database"),
                  QStringLiteral("apertura"), false),
        QVariant(true));
    EXPECT_EQ(ReadIniValue(dir.path(), IniValueKind::Text, QStringLiteral("Database"),
                  QStringLiteral("DBName"), QString()),
        QVariant(QStringLiteral("ZARP")));
    EXPECT_EQ(ReadIniValue(dir.path(), IniValueKind::Integer, QStringLiteral("Vendita"),
                  QStringLiteral("Cassa"), 0),
        QVariant(3));
    WriteIniValue(dir.path(), IniValueKind::Bool, QStringLiteral("Database"),
        QStringLiteral("Apertura"), false);
    // The write goes to the existing file in capitals and changes a single character; sections,
    // keys and CR LF stay as they were.
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("CUVOMAT.INI"))),
        "[Database]\r\nApertura=0\r\nDBName=ZARP\r\n[Vendita]\r\nCassa=3\r\n");
}

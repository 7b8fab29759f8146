/*
 * Checks how ProgramFolder settles the program's folder from the command line and finds files in
 * it under Windows habits: names in any case and backslashes between folders. The tests use
 * temporary folders, so they do not depend on where the program is installed.
 */
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramFolder, DirArgumentWinsAndKeepsNoTrailingSlash)
{
    QTemporaryDir dir;
    // The argument is given a trailing slash on purpose: path() must drop it and pathWithSlash()
    // must have exactly one.
    ProgramFolder::init({QStringLiteral("gorvik"), QStringLiteral("--dir"), dir.path() + "/"},
        QStringLiteral("Gorvik"));
    EXPECT_EQ(ProgramFolder::path(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(ProgramFolder::pathWithSlash(), QDir(dir.path()).absolutePath() + "/");
    EXPECT_EQ(ProgramFolder::programFile(), ProgramFolder::pathWithSlash() + "Gorvik");
}

TEST(ProgramFolder, DocumentedFilesAreFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    TestSupport::writeFile(dir.filePath("Gorvik.ini"), "[Palmare]\r\n");

    EXPECT_EQ(ProgramFolder::findFile(dir.path(), "GORVIK.INI"), dir.filePath("Gorvik.ini"));
    EXPECT_TRUE(ProgramFolder::fileExists(dir.path(), "gorvik.ini"));
    // A file that is not there keeps the documented spelling: the name a new file gets.
    EXPECT_EQ(ProgramFolder::findFile(dir.path(), "Errori.log"), dir.filePath("Errori.log"));
    EXPECT_FALSE(ProgramFolder::fileExists(dir.path(), "Errori.log"));
    // Here the separator is a backslash and the name has the wrong case, and one call resolves
    // both.
    EXPECT_EQ(ProgramFolder::findPath(dir.path() + "\\GORVIK.ini"), dir.filePath("Gorvik.ini"));
}

TEST(ProgramFolder, BackslashesCountAsSeparators)
{
    EXPECT_EQ(ProgramFolder::nativePath("C:\\Cuvo\\Export\\"), QString("C:/Cuvo/Export/"));
    EXPECT_EQ(ProgramFolder::nativePath("data/x"), QString("data/x"));
}

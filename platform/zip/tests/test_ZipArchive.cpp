/*
 * Runs the archive functions against real files in a temporary folder that is removed at the end
 * of each test. One test makes a round trip from folder to archive and back, the other checks that
 * failures throw and leave no file behind. Exceptions are caught as std::runtime_error, the base
 * the callers rely on.
 */
#include "TestSupport.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using TestSupport::writeFile;

TEST(ZipArchive, ZipsTheFilesOfAFolderAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("dati"));
    QByteArray big(300000, 'x');
    // Every seventh byte is overwritten with a value from 0 to 250, so zero bytes and bytes above
    // 127 must survive too.
    for (int i = 0; i < big.size(); i += 7)
        big[i] = char(i % 251);
    writeFile(data + QStringLiteral("/CUVOMATEURO.sqlite"), big);
    writeFile(data + QStringLiteral("/Città.txt"), "à\r\n");
    writeFile(data + QStringLiteral("/sotto/escluso.txt"), "no");
    const QString zip = dir.filePath(QStringLiteral("dati.zip"));
    writeFile(zip, "un archivio vecchio");

    ZipArchive::zipFolderFiles(data, zip);
    // The order is that of a case-sensitive sort by name: "CU" comes before "Ci" because capitals
    // sort first. The file in the subfolder is absent.
    EXPECT_EQ(ZipArchive::entryNames(zip),
        (QStringList {QStringLiteral("CUVOMATEURO.sqlite"), QStringLiteral("Città.txt")}));
    EXPECT_EQ(ZipArchive::readEntry(zip, QStringLiteral("CUVOMATEURO.sqlite")), big);
    EXPECT_EQ(ZipArchive::readEntry(zip, QStringLiteral("Città.txt")), QByteArray("à\r\n"));
    EXPECT_THROW(ZipArchive::readEntry(zip, QStringLiteral("manca")), std::runtime_error);

    const QString empty = dir.filePath(QStringLiteral("vuota"));
    QDir().mkpath(empty);
    // With no entries to write, the archive comes from the branch that writes the bare end record,
    // and libzip must still be able to open it.
    ZipArchive::zipFolderFiles(empty, dir.filePath(QStringLiteral("vuota.zip")));
    EXPECT_TRUE(ZipArchive::entryNames(dir.filePath(QStringLiteral("vuota.zip"))).isEmpty());
}

TEST(ZipArchive, FailureThrowsAndLeavesNoArchive)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("dati"));
    writeFile(data + QStringLiteral("/a.db"), "a");
    // The archive's folder is a file: nothing can be written there.
    writeFile(dir.filePath(QStringLiteral("Salvataggio")), "un file");
    const QString zip = dir.filePath(QStringLiteral("Salvataggio/dati.zip"));
    try {
        ZipArchive::zipFolderFiles(data, zip);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("ZipArchive.zipFolderFiles")))
            << e.what();
    }
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_THROW(ZipArchive::zipFolderFiles(
                     dir.filePath(QStringLiteral("manca")), dir.filePath(QStringLiteral("m.zip"))),
        std::runtime_error);
    // The archive refused just above was never created, so opening it for reading fails as well.
    EXPECT_THROW(ZipArchive::entryNames(dir.filePath(QStringLiteral("m.zip"))), std::runtime_error);
}

/*
 * Runs HandheldDevice against a temporary folder that plays the part of the device, with device
 * paths written with backslashes. The first test resolves paths and copies files both ways, the
 * second covers registry values and a device that is not there. Lookups report a missing item with
 * an empty path or no value, while the copies throw std::runtime_error.
 */
#include "HandheldDevice.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using TestSupport::readFile;
using TestSupport::writeFile;

TEST(HandheldDevice, FilesAndFoldersWithoutLetterCase)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("palmare"));
    writeFile(root + QStringLiteral("/Scheda CF/Programmi/Cuvomat/Data/Tessaro.xml"), "<a/>");
    HandheldDevice device(root);
    ASSERT_TRUE(device.isConnected());
    // The result carries the spelling found on disk, not the one asked for: "TESSARO.XML" comes
    // back as "Tessaro.xml".
    EXPECT_EQ(
        device.localPath(QStringLiteral("\\scheda cf\\PROGRAMMI\\Cuvomat\\Data\\TESSARO.XML")),
        root + QStringLiteral("/Scheda CF/Programmi/Cuvomat/Data/Tessaro.xml"));
    // The folder exists only below "Scheda CF", so the same path from the root finds nothing.
    EXPECT_TRUE(device.localPath(QStringLiteral("\\Programmi\\Cuvomat\\Data\\")).isEmpty());
    // From "Scheda CF", two steps up would leave the device's root, so the path is refused.
    EXPECT_TRUE(device.localPath(QStringLiteral("\\Scheda CF\\..\\..")).isEmpty());

    const QString local = dir.filePath(QStringLiteral("Tessaro.xml"));
    device.copyFromDevice(
        QStringLiteral("\\Scheda CF\\Programmi\\Cuvomat\\Data\\Tessaro.xml"), local);
    EXPECT_EQ(readFile(local), "<a/>");
    writeFile(local, "<b/>");
    // The target names a folder; the file name comes from the local file.
    device.copyToDevice(local, QStringLiteral("\\SCHEDA CF\\Programmi\\Cuvomat\\Data\\"));
    EXPECT_EQ(
        readFile(root + QStringLiteral("/Scheda CF/Programmi/Cuvomat/Data/Tessaro.xml")), "<b/>");
    // A single entry shows that the copy replaced the file and left no temporary one beside it.
    EXPECT_EQ(
        QDir(root + QStringLiteral("/Scheda CF/Programmi/Cuvomat/Data")).entryList(QDir::Files),
        QStringList {QStringLiteral("Tessaro.xml")});

    EXPECT_THROW(device.copyFromDevice(QStringLiteral("\\manca.xml"), local), std::runtime_error);
    EXPECT_THROW(device.copyToDevice(local, QStringLiteral("\\Manca\\")), std::runtime_error);
    // A folder where the file should go: the copy fails and the folder stays.
    QDir().mkpath(root + QStringLiteral("/Scheda CF/Programmi/Cuvomat/Data/t_sale.xml"));
    writeFile(dir.filePath(QStringLiteral("t_sale.xml")), "<c/>");
    EXPECT_THROW(device.copyToDevice(dir.filePath(QStringLiteral("t_sale.xml")),
                     QStringLiteral("\\Scheda CF\\Programmi\\Cuvomat\\Data\\")),
        std::runtime_error);
}

TEST(HandheldDevice, RegistryKeysAndAMissingDevice)
{
    QTemporaryDir dir;
    HandheldDevice device(dir.path());
    ASSERT_TRUE(device.connectRegistry());
    EXPECT_FALSE(
        device.registryString(QStringLiteral("\\Ident"), QStringLiteral("Name")).has_value());
    device.writeRegistryString(
        QStringLiteral("\\Ident"), QStringLiteral("Name"), QStringLiteral("TESSARO3"));
    EXPECT_EQ(device.registryString(QStringLiteral("Ident"), QStringLiteral("name")),
        QStringLiteral("TESSARO3"));
    // The key exists now, so an unknown name in it gives an empty string; before the write, the
    // missing key gave no value.
    EXPECT_EQ(
        device.registryString(QStringLiteral("\\IDENT\\"), QStringLiteral("Altro")), QString());
    // Pins the stored form: no backslash in the section name, CRLF line ends.
    EXPECT_EQ(
        readFile(dir.filePath(QStringLiteral("Registro.ini"))), "[Ident]\r\nName=TESSARO3\r\n");

    HandheldDevice missing(dir.filePath(QStringLiteral("manca")));
    EXPECT_FALSE(missing.isConnected());
    EXPECT_FALSE(missing.connectRegistry());
    EXPECT_FALSE(
        missing.registryString(QStringLiteral("Ident"), QStringLiteral("Name")).has_value());
    EXPECT_TRUE(missing.localPath(QStringLiteral("\\")).isEmpty());
    EXPECT_THROW(missing.copyFromDevice(QStringLiteral("\\a"), dir.filePath(QStringLiteral("a"))),
        std::runtime_error);
    EXPECT_FALSE(HandheldDevice(QString()).isConnected());
}

/*
 * Builds the about box and compares its labels with the application name, the build text, the
 * system and the memory size. A flag readable from outside follows the life of the box.
 */
#include "ServerBuild.h"
#include "TWnAbout.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(TWnAbout, ShowsTitleBuildSystemAndMemory)
{
    QApplication::setApplicationName(QStringLiteral("Gorvik"));
    {
        // The inner block ends the box's life, so the flag can be checked on both sides of it.
        TWnAbout box(ServerBuild);
        EXPECT_TRUE(AboutIsOpen());
        EXPECT_EQ(box.windowTitle(), "Informazioni su...");
        EXPECT_EQ(box.LbAppTitle->text(), "Gorvik");
        EXPECT_EQ(box.LbProductName->text(), "Gorvik");
        EXPECT_EQ(box.LbVersionLabel->text(), "Numero build 96, data 14/08/2012");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+ \\d+\\.\\d+$"))
                        .match(box.OS->text())
                        .hasMatch())
            << box.OS->text().toStdString();
        EXPECT_TRUE(box.PhysMem->text().endsWith(" KB"));
    }
    EXPECT_FALSE(AboutIsOpen());
    // Whole KB with Italian thousands separators; more than 4 GB is shown as it is.
    EXPECT_EQ(TWnAbout::memoryText(8ull * 1024 * 1024 * 1024), "8.388.608 KB");
    // The divisor is 1024: 1024 * 1500 bytes are 1500 KB.
    EXPECT_EQ(TWnAbout::memoryText(1024 * 1500), "1.500 KB");
}

#include "ReceiptSettings.h"

#include <gtest/gtest.h>

// The folders of the receipt output's settings, as INI files write them.
TEST(ReceiptSettings, SettingFolderHasSlashesAndOneTrailingSlash)
{
    const struct {
        const char *setting, *folder;
    } cases[] = {
        {"", ""},
        {"conti", "conti/"},
        {"conti/", "conti/"},
        {"C:\\Cuvo\\Conti", "C:/Cuvo/Conti/"},
        {"..\\hotel\\", "../hotel/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SettingFolder(QString::fromLatin1(c.setting)), QString::fromLatin1(c.folder))
            << c.setting;
}

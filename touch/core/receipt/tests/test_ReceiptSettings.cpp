#include "ReceiptSettings.h"

#include <gtest/gtest.h>
#include <utility>

// The folders of the receipt output's settings, as INI files write them.
TEST(ReceiptSettings, SettingFolderHasSlashesAndOneTrailingSlash)
{
    const std::pair<const char *, const char *> settingAndFolder[] = {{"", ""}, {"conti", "conti/"},
        {"conti/", "conti/"}, {"C:\\Cuvo\\Conti", "C:/Cuvo/Conti/"}, {"..\\hotel\\", "../hotel/"}};
    for (const auto &[setting, folder] : settingAndFolder)
        EXPECT_EQ(SettingFolder(QString::fromLatin1(setting)), QString::fromLatin1(folder))
            << setting;
}

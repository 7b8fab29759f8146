#include "QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QtTranslations, StandardButtonsSpeakItalian)
{
    ASSERT_TRUE(QtTranslations::install(*qApp, QLocale(QLocale::Italian, QLocale::Italy)))
        << "Qt's Italian translation is missing: run scripts/setup (qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), "Sì");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), "No");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), "Annulla");
    // A language Qt has no translation for is refused.
    EXPECT_FALSE(QtTranslations::install(*qApp, QLocale(QLocale::Swahili, QLocale::Kenya)));
}

// The file dialog's type column: the texts the installed translation lacks come from our
// own supplement.
TEST(QtTranslations, FileDialogTypesSpeakItalian)
{
    ASSERT_TRUE(QtTranslations::install(*qApp, QLocale(QLocale::Italian, QLocale::Italy)));
    QTemporaryDir dir;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.path())), "Cartella");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), "Unità");
    // Texts the supplement does not know stay with Qt's translation.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), "Indietro");
}

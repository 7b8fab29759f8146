/*
 * Drives the handheld configuration form through its real widgets and datasets, from opening and
 * exporting to closing and editing rows. Each test calls seed() first, then builds the form on the
 * two databases, an exchange folder and a scripted prompter. What the form tells the operator is
 * read from prompter.said, where a prefix such as info:, avviso:, errore: or domanda: gives the
 * kind of message; yes/no replies are taken from prompter.answers. Results are checked in the
 * widgets, in the exported text files and directly in the databases.
 */
#include "DataMenu.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "HandheldsFixture.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "TDmConfPalm.h"
#include "TWnConfPalm.h"
#include "Table.h"
#include "WindowShots.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Screenshots go to the folder named by CONF_PALM_SHOTS, when it is set.
void shot(QWidget *form, const QString &name)
{
    saveWindowShot(form, "CONF_PALM_SHOTS", name);
}
} // namespace

// Adds nothing to HandheldsTest; it gives these tests their own suite name.
class TWnConfPalmTest : public HandheldsTest { };

TEST_F(TWnConfPalmTest, OpensOnTheStoredMenuDateAndExports)
{
    seed();
    // The programs' clock and the module's stand on the fixture's instant; the stored day is
    // a week after it, so it is never today: the form must open on it, not on today.
    ScopedSystemClock clock(Now);
    const QDate day = Now.date().addDays(7);
    // A menu row for the stored day, with article 22 linked to article 20; code 22 is looked for
    // below in the export list and in the handheld's articles.
    insert(cuvoro(), QStringLiteral("A_MenuD_GG"),
        {{"DT_VALIDITA", day}, {"ID_ARTICOLO", 20}, {"CT_ARTICOLO_LEGATO", 22}});
    // Written before the form is built, since the form is expected to open on it.
    ScriviDataMenu(QDateTime(day, QTime(0, 0)));
    TWnConfPalm form(cuvoro(), touch(), 2147483647, folder(), nullptr, &prompter);
    form.dm().setClock([] { return Now; });
    form.show();
    EXPECT_EQ(form.menuDate()->date(), day);
    EXPECT_TRUE(form.dm().HandheldExportList().locate(QStringLiteral("ID"), {22}));
    // Zero remaining of 14 shows that the seed marks all fourteen search keys, so an export is
    // allowed here.
    EXPECT_EQ(form.keyPanel()->text(),
        QStringLiteral("Selezione tasti ricerca ( 14 lettere ): restanti 0 su 14"));
    EXPECT_EQ(form.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.exchangeFolder()->text(), folder());
    shot(&form, QStringLiteral("articoli.png"));

    // An article unmarked on the page: the touch key follows at the export.
    MemTable &l = form.dm().HandheldExportList();
    ASSERT_TRUE(l.locate(QStringLiteral("ID"), {75}));
    // The change goes through the dataset, not the grid; posting it is enough to mark the page as
    // changed.
    l.edit();
    l.setValue(QStringLiteral("ESPORTA"), QStringLiteral("N"));
    l.post();
    EXPECT_TRUE(form.modified(TWnConfPalm::Articoli));
    form.Esporta();
    // A successful export clears the changed state, so closing would have nothing to ask about the
    // articles.
    EXPECT_FALSE(form.modified(TWnConfPalm::Articoli));
    EXPECT_EQ(prompter.said.last(),
        QString::fromUtf8("info:Il trasferimento è stato eseguito con successo"));
    // A step's name doubles as the name of the file it writes, without the .txt ending.
    for (const QString &passo : TDmConfPalm::Passi())
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(passo + QStringLiteral(".txt"))));
    // Rows count from 0, so this is the seventh entry of the list on the page shown after the
    // export; it must end unchecked, with the bar back at 0.
    EXPECT_EQ(form.pages()->currentWidget()->findChild<QListWidget *>()->item(6)->checkState(),
        Qt::Unchecked);
    EXPECT_EQ(form.progress()->value(), 0);
    // Article 75 was unmarked only in the export list; the N in the touch database must have been
    // written by the export.
    EXPECT_EQ(
        scalar(touch(), "SELECT FL_PALMARE FROM A_ELEMENTI WHERE CA_GRUPPO = 2 AND ID_CODICE = 1")
            .toString(),
        QStringLiteral("N"));
    // The exact count matters: article 22 is expected in two rows, so one row or three would fail.
    EXPECT_EQ(
        scalar(palm(), "SELECT COUNT(*) FROM A_PALM_ARTICOLI WHERE CT_CODICE = '22'").toInt(), 2);
    shot(&form, QStringLiteral("esportazione.png"));
}

TEST_F(TWnConfPalmTest, ClosingAsksForEveryPageChangedAndNotExported)
{
    seed();
    TWnConfPalm form(cuvoro(), touch(), 2147483647, folder(), nullptr, &prompter);
    form.show();
    MemTable &l = form.dm().HandheldExportList();
    // Whichever row is current will do, as the test needs a changed page and not a particular
    // article.
    l.edit();
    l.setValue(QStringLiteral("ESPORTA"), QStringLiteral("N"));
    l.post();
    Table &sale = form.dm().TtSale();
    sale.edit();
    sale.setValue(QStringLiteral("FL_PALMARE"), QStringLiteral("N"));
    sale.post();

    // The first yes leads on to the question about the rooms, and the no there keeps the form
    // open.
    prompter.answers = {true, false};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(prompter.said,
        (QStringList {
            "domanda:Gli articoli sono stati modificati e non esportati! Uscire dal programma?",
            "domanda:Le sale sono state modificate e non esportate! Uscire dal programma?"}));
    // The messages pile up across calls, so they are cleared for the size check to count this
    // close alone.
    prompter.said.clear();
    // A no to the articles ends the closing at once: the rooms are not asked about, hence one
    // message.
    prompter.answers = {false};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(prompter.said.size(), 1);
    // The refused closes left both pages marked as changed, so two yes answers are needed.
    prompter.answers = {true, true};
    EXPECT_TRUE(form.close());
}

TEST_F(TWnConfPalmTest, ThirteenKeysStopTheExportAndAnEmptyDateIsNotStored)
{
    seed();
    // One of the fourteen seeded keys loses its mark, leaving thirteen.
    touch()->exec(QStringLiteral("UPDATE A_TASTI SET FL_PALMARE = 'N' WHERE IDTASTO = 1"));
    TWnConfPalm form(cuvoro(), touch(), 2147483647, folder(), nullptr, &prompter);
    form.show();
    EXPECT_FALSE(form.DataMenu().isValid());
    form.Esporta();
    EXPECT_EQ(prompter.said, (QStringList {"avviso:Completare la selezione dei tasti ricerca"}));
    // The refusal comes before any writing, so the parameters' file must not exist.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("Parametri.txt"))));

    // The mark returns behind the open form's back; the export then succeeds only if it sees the
    // table as it stands now.
    touch()->exec(QStringLiteral("UPDATE A_TASTI SET FL_PALMARE = 'S' WHERE IDTASTO = 1"));
    prompter.said.clear();
    form.Esporta();
    EXPECT_EQ(prompter.said.last(),
        QString::fromUtf8("info:Il trasferimento è stato eseguito con successo"));
    // Starts as true, so that a false can only come from LeggiDataMenu.
    bool found = true;
    LeggiDataMenu(&found);
    EXPECT_FALSE(found);

    // A missing exchange folder: the message, and the steps reset.
    prompter.said.clear();
    // The subfolder is never created, so the path is well formed but leads nowhere.
    form.setExchangeFolder(QDir(folder()).filePath(QStringLiteral("assente")));
    form.Esporta();
    EXPECT_EQ(prompter.said.last(),
        QStringLiteral("errore:Attenzione! La directory selezionata non esiste"));
    EXPECT_EQ(form.progress()->value(), 0);
}

// The parameters' page: its navigator moves, inserts and posts the handhelds' rows, and the
// codes a handheld keeps in five characters are cut there as they are typed.
TEST_F(TWnConfPalmTest, TheParametersPageEditsTheHandheldsRows)
{
    seed();
    TWnConfPalm form(cuvoro(), touch(), 2147483647, folder(), nullptr, &prompter);
    form.show();
    // The parameters are taken as the last page; the title check that follows stops the test if
    // the pages are reordered.
    QWidget *page = form.pages()->widget(form.pages()->count() - 1);
    ASSERT_EQ(form.pages()->tabText(form.pages()->count() - 1), QStringLiteral("Parametri"));
    auto *nav = page->findChild<DatasetNavigator *>(QStringLiteral("NvParametri"));
    ASSERT_NE(nav, nullptr);
    // isHidden() reports a button hidden on its own account, so the check holds even when another
    // tab is in front, where isVisible() would be false.
    for (const auto b : {DatasetNavigator::First, DatasetNavigator::Last, DatasetNavigator::Insert,
             DatasetNavigator::Post, DatasetNavigator::Refresh})
        EXPECT_FALSE(nav->button(b)->isHidden()) << int(b);
    EXPECT_TRUE(nav->button(DatasetNavigator::Edit)->isHidden());

    // 32767 is QLineEdit's default length, meaning that the form sets no limit there; the three
    // codes are limited to 5.
    const struct {
        const char *edit;
        int maxLength;
    } edits[] = {{"EdID_PALMARE", 32767}, {"EdCD_PASSWORD", 5}, {"EdCT_CAMERIERE", 32767},
        {"EdCD_LIVELLO", 5}, {"EdCD_STORNO", 5}};
    for (const auto &e : edits) {
        auto *edit = page->findChild<QLineEdit *>(QLatin1String(e.edit));
        ASSERT_NE(edit, nullptr) << e.edit;
        EXPECT_EQ(edit->maxLength(), e.maxLength) << e.edit;
    }
    EXPECT_EQ(form.passwordEdit()->objectName(), QStringLiteral("EdCD_PASSWORD"));

    Dataset &param = form.dm().TtPalmParam();
    // Counted before the insert, so that the posted row shows as exactly one more.
    const int rows = param.recordCount();
    nav->button(DatasetNavigator::Insert)->click();
    ASSERT_TRUE(param.isEditing());
    auto *id = page->findChild<QLineEdit *>(QStringLiteral("EdID_PALMARE"));
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("9"));
    auto *livello = page->findChild<QLineEdit *>(QStringLiteral("EdCD_LIVELLO"));
    livello->setFocus();
    // Seven digits are typed and the edit takes five: 1234567 stays 12345.
    QTest::keyClicks(livello, QStringLiteral("1234567"));
    EXPECT_EQ(livello->text(), QStringLiteral("12345"));
    nav->button(DatasetNavigator::Post)->click();
    // A refused post would leave a message here, and its text is printed when the check fails.
    EXPECT_TRUE(prompter.said.isEmpty()) << qPrintable(prompter.said.join(QStringLiteral(" / ")));
    EXPECT_FALSE(param.isEditing());
    EXPECT_EQ(param.recordCount(), rows + 1);
    // Read without a locate: after the post the new row is still the current one.
    EXPECT_EQ(param.value(QStringLiteral("CD_LIVELLO")).toString(), QStringLiteral("12345"));
}

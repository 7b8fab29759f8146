// The back office on the demo venue: start-up, login and the main menu the profile allows.
// With CUVODESK_SNAPSHOT_DIR set, the login and the menu are also saved there as PNG.
#include "CuvodeskStartup.h"
#include "DemoData.h"
#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TCurrentUser.h"
#include "TDeskPrompter.h"
#include "TDeskStartup.h"
#include "TDmStartup.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_STARTUP.h"
#include "TMenuRights.h"
#include "TMrvEdit.h"
#include "TPicMultiListBox.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using desk::TDmStartup;

namespace {

class Prompter : public TDeskPrompter {
public:
    QStringList errors, informations;
    void showError(const QString &t) override { errors << t; }
    void showInformation(const QString &t) override { informations << t; }
    void showMessage(const QString &t) override { informations << t; }
    bool askWarningYesNo(const QString &) override { return true; }
    bool askConfirmYesNo(const QString &) override { return true; }
    bool askFirstUser(FirstUser &) override { return false; }
};

void snapshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("CUVODESK_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name));
}

class CuvodeskDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DemoVenue venue(m_dir.path());
        venue.create();
        ProgramFolder::setPath(m_dir.path());
        ProgramFolder::setProgramName(QStringLiteral("Cuvodesk"));
        Session::instance().setConfigFileName(venue.engineConfigFile());
        ResetApplicationIni();
        QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
        RegisterCuvodeskModules();
    }
    void TearDown() override
    {
        TDmStartup::clearRegistry();
        ResetApplicationIni();
    }
    QTemporaryDir m_dir;
    Prompter m_prompter;
};

TEST_F(CuvodeskDemoTest, StartsLogsInAndShowsTheProfilesMenu)
{
    TFRM_STARTUP startup(m_prompter);
    bool terminated = false;
    QObject::connect(&startup, &TFRM_STARTUP::terminateRequested, [&] { terminated = true; });
    int exitCode = -1;
    ASSERT_TRUE(startup.start(&exitCode)) << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_prompter.errors.isEmpty()) << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(startup.startup()->modules()->module(QStringLiteral("TDmModificaTavolo")), nullptr);
    ASSERT_NE(startup.login(), nullptr);
    EXPECT_TRUE(startup.login()->isVisible());
    snapshot(startup.login(), QStringLiteral("login.png"));

    // A wrong password first, then the owner's.
    const DemoLogin owner = demoLogins().first();
    startup.login()->loginEdit()->setText(owner.login.toLower());
    startup.login()->passwordEdit()->setText(QStringLiteral("SBAGLIATA"));
    startup.login()->Avanti();
    ASSERT_EQ(m_prompter.informations.size(), 1);
    EXPECT_EQ(startup.menu(), nullptr);
    startup.login()->passwordEdit()->setText(owner.password);
    startup.login()->Avanti();
    ASSERT_NE(startup.menu(), nullptr);
    EXPECT_EQ(CurrentUser().Login, owner.login);
    TFRM_MENU *menu = startup.menu();
    EXPECT_TRUE(menu->isVisible());
    // Profile 0 sees the seven menus; no form of the catalogue is built yet, so the lists are empty.
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(menu->menuButton(i)->isVisibleTo(menu)) << i;
    EXPECT_EQ(menu->currentPosition(), 1);
    EXPECT_EQ(menu->itemList()->count(), 0);
    EXPECT_FALSE(menu->openForm(QStringLiteral("FRM_ARTICOLI")));
    snapshot(menu, QStringLiteral("menu.png"));

    // A form registered for the test shows up in its menu and opens.
    TMenuDispatch::registerForm(QStringLiteral("WnAbout"), [](QWidget *) {
        auto *w = new QWidget;
        w->resize(200, 100);
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        return w;
    });
    menu->selectMenu(6);
    ASSERT_EQ(menu->itemList()->count(), 1);
    EXPECT_TRUE(menu->itemList()->item(0)->text().endsWith(QStringLiteral("|WnAbout")));
    EXPECT_TRUE(menu->openSelectedItem());
    TMenuDispatch::clear();

    EXPECT_FALSE(terminated);
    menu->askExit();
    EXPECT_TRUE(terminated);
}

} // namespace

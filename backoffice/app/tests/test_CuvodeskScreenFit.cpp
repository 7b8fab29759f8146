// Every form of the back office's menu on the demo venue, at the screen sizes of a till
// and of the VNC default, without a window manager: each window inside the screen without
// scrolling and every button reachable. With POS_SHOTS_DIR set, each form is saved there as PNG.
#include "CuvodeskRunFixture.h"
#include "CuvodeskStartup.h"
#include "DemoData.h"
#include "DemoVenueCopy.h"
#include "DeskLookups.h"
#include "MessageSearches.h"
#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "ScreenFit.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TDataForm.h"
#include "TDmStartup.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_READART.h"
#include "TFRM_READARTFORN.h"
#include "TFRM_STARTUP.h"
#include "TMenuRights.h"
#include "TMrvEdit.h"
#include "TWnDialogo.h"
#include "TWnSearchSelMultipla.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "WidgetDump.h"
#include "WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class CuvodeskScreenFitTest : public ::testing::Test, protected CuvodeskRunFixture {
protected:
    void SetUp() override
    {
        qApp->installEventFilter(&m_fit);
        ASSERT_TRUE(m_dir.isValid());
        TestSupport::DemoVenueCopy venue(m_dir.path());
        useVenue(m_dir.path(), venue.engineConfigFile());
    }
    void TearDown() override
    {
        endRuns();
        qApp->removeEventFilter(&m_fit);
    }
    // The run started and its menu shown, the owner logged in.
    TFRM_MENU *loggedIn()
    {
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        if (!m_run->start(&exitCode) || !startup.login())
            return nullptr;
        const DemoLogin owner = demoLogins().first();
        startup.login()->loginEdit()->setText(owner.login);
        startup.login()->passwordEdit()->setText(owner.password);
        startup.login()->Avanti();
        return startup.menu();
    }
    WindowFit m_fit;
    QTemporaryDir m_dir;
};

void expectReadable(QWidget *w, const QString &name)
{
    WidgetDump::save(w, QStringLiteral("desk-%1-%2.txt").arg(name, ScreenFit::screenName()));
    const QStringList cut = ScreenFit::unreachable(w);
    EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " at "
                               << ScreenFit::screenName().toStdString() << ": "
                               << cut.join(QStringLiteral("; ")).toStdString();
    const QStringList texts = ScreenFit::cutTexts(w);
    EXPECT_TRUE(texts.isEmpty()) << name.toStdString() << " at "
                                 << ScreenFit::screenName().toStdString() << ": "
                                 << texts.join(QStringLiteral("; ")).toStdString();
}

void expectReachable(QWidget *w, const QString &name)
{
    EXPECT_TRUE(TestSupport::settle(w)) << name.toStdString();
    expectReadable(w, name);
    // Every page of the form's tabs too.
    ScreenFit::eachOtherTabPage(w, name, [w](const QString &page) {
        EXPECT_TRUE(TestSupport::settle(w)) << page.toStdString();
        expectReadable(w, page);
    });
    // Whole on the screen as it is: no window the operator has to scroll to reach its
    // exit or the rest of its fields.
    EXPECT_EQ(WindowFit::scrollAreaOf(w), nullptr)
        << name.toStdString() << " needs scrolling at " << ScreenFit::screenName().toStdString();
    ScreenFit::shot(w, QStringLiteral("desk-%1-%2.png").arg(name, ScreenFit::screenName()));
}

TEST_F(CuvodeskScreenFitTest, EveryFormOfTheMenuFitsTheScreen)
{
    TFRM_STARTUP &startup = newRun();
    // The start-up window as it stands while the databases open.
    startup.show();
    expectReachable(&startup, QStringLiteral("startup"));
    startup.hide();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode));
    ASSERT_NE(startup.login(), nullptr);
    expectReachable(startup.login(), QStringLiteral("login"));
    const DemoLogin owner = demoLogins().first();
    startup.login()->loginEdit()->setText(owner.login);
    startup.login()->passwordEdit()->setText(owner.password);
    startup.login()->Avanti();
    TFRM_MENU *menu = startup.menu();
    ASSERT_NE(menu, nullptr);
    expectReachable(menu, QStringLiteral("menu"));

    int opened = 0;
    for (const QString &name : TMenuCatalogue::formNames()) {
        if (!m_run->forms().has(name))
            continue;
        // The form and whatever it opens on its way up: each is looked at, then closed.
        QStringList shown;
        ModalDriver::EveryModal every([&](QWidget *w) {
            shown << QString::fromLatin1(w->metaObject()->className());
            expectReachable(w, shown.size() == 1 ? name : name + QString::number(shown.size()));
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(0);
            else
                w->close();
            return true;
        });
        try {
            if (!menu->openForm(name))
                continue; // not offered by the menu
        } catch (const std::exception &e) {
            // A form whose device is missing here (the fiscal printer's utilities) ends as
            // the program would show it: only its windows so far are looked at.
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
            continue;
        }
        ++opened;
        EXPECT_FALSE(shown.isEmpty()) << name.toStdString();
    }
    EXPECT_GT(opened, 10);
}

// The windows the menu does not open itself: the suppliers' form and the dialogs its
// buttons open, and the message searches of the sale form and of the lookup tables.
TEST_F(CuvodeskScreenFitTest, TheWindowsOpenedFromFormsFitTheScreen)
{
    TFRM_MENU *menu = loggedIn();
    ASSERT_NE(menu, nullptr);

    std::unique_ptr<QWidget> made(m_run->forms().create(QStringLiteral("FRM_FORNITORI"), menu));
    auto *suppliers = qobject_cast<TDataForm *>(made.get());
    ASSERT_NE(suppliers, nullptr);
    suppliers->show();
    expectReachable(suppliers, QStringLiteral("FRM_FORNITORI"));
    for (const char *button : {"BTN_NOME", "BTN_VISUARTI"}) {
        QStringList shown;
        ModalDriver::EveryModal every([&](QWidget *w) {
            shown << w->objectName();
            expectReachable(w, w->objectName());
            static_cast<QDialog *>(w)->done(0);
            return true;
        });
        auto *b = suppliers->findChild<QPushButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        EXPECT_EQ(shown.size(), 1) << button;
    }
    auto *table = qobject_cast<Table *>(suppliers->masterDataset());
    ASSERT_NE(table, nullptr);
    Database *cuvoro = table->database();

    TWnRicercaMessaggi messages(cuvoro, menu);
    TWnRicercaVarianti variants(cuvoro, menu);
    TWnReadMessaggi codes(cuvoro, menu);
    TWnReadGlob2 globals(cuvoro, menu);
    const std::pair<QWidget *, QString> searches[]
        = {{&messages, QStringLiteral("WnRicercaMessaggi")},
            {&variants, QStringLiteral("WnRicercaVarianti")},
            {&codes, QStringLiteral("WnReadMessaggi")}, {&globals, QStringLiteral("WnReadGlob2")}};
    for (const auto &[window, name] : searches) {
        window->show();
        expectReachable(window, name);
        window->hide();
    }
}

// The windows the forms open on their way: the article's lists, the look-ups and the
// question of two answers.
TEST_F(CuvodeskScreenFitTest, TheWindowsTheFormsOpenFitTheScreen)
{
    TFRM_MENU *menu = loggedIn();
    ASSERT_NE(menu, nullptr);
    std::unique_ptr<QWidget> made(m_run->forms().create(QStringLiteral("FRM_ARTICOLI"), menu));
    auto *articles = qobject_cast<TDataForm *>(made.get());
    ASSERT_NE(articles, nullptr);
    articles->show();
    ASSERT_TRUE(TestSupport::settle(articles));
    ModalDriver::EveryModal every([](QWidget *w) {
        expectReachable(w, w->objectName());
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(0);
        else
            w->close();
        return true;
    });
    for (const QString &name : {QStringLiteral("BTN_NOME"), QStringLiteral("BTN_CLIENTI")})
        ModalDriver::click(articles->findChild<QPushButton *>(name));
    for (QAction *entry : articles->actions()) {
        if (entry->shortcut() == QKeySequence(Qt::Key_F5))
            entry->trigger();
    }
    articles->lookups().ReadArtForn().exec();
    TWnSearchSelMultipla &selection = articles->lookups().SearchSelMultipla();
    selection.TableName = QStringLiteral("TAB_CLI");
    selection.exec();
    TWnDialogo question(articles);
    question.exec();
    const QStringList expected {QStringLiteral("TFRM_READART"), QStringLiteral("TFRM_ARTSUBLIST"),
        QStringLiteral("TFRM_VISUARTSETT"), QStringLiteral("TFRM_READARTFORN"),
        QStringLiteral("TWnSearchSelMultipla"), QStringLiteral("TWnDialogo")};
    EXPECT_EQ(every.seen(), expected) << every.seen().join(QLatin1Char(',')).toStdString();
}

// Brings the page holding w to the front in every tab widget above it.
void showPageOf(QWidget *w)
{
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(p);
    }
}

// The operator in a number edit of the form: a letter typed is dropped, a paste holding
// one (Ctrl+V) is refused whole, and Enter, Tab and Shift+Tab each leave the edit.
void expectDigitsOnly(QWidget *form, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    auto *edit = form->findChild<QLineEdit *>(name);
    ASSERT_NE(edit, nullptr);
    showPageOf(edit);
    const auto enter = [&] {
        edit->setFocus();
        return QTest::qWaitFor([&] { return edit->hasFocus(); }, 10000);
    };
    ASSERT_TRUE(enter());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1a2"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    for (const auto &[key, modifiers] :
        {std::pair {Qt::Key_Return, Qt::NoModifier}, std::pair {Qt::Key_Tab, Qt::NoModifier},
            std::pair {Qt::Key_Backtab, Qt::ShiftModifier}}) {
        ASSERT_TRUE(enter());
        QTest::keyClick(edit, key, modifiers);
        EXPECT_NE(QApplication::focusWidget(), edit) << int(key);
        EXPECT_TRUE(form->isVisible()) << int(key);
    }
}

// Every edit of the forms that takes a number alone (a code, a year, a range of numbers).
TEST_F(CuvodeskScreenFitTest, TheNumberEditsTakeDigitsAlone)
{
    TFRM_MENU *menu = loggedIn();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char *form;
        QStringList edits;
    } cases[] = {
        {"FmViewLog", {QStringLiteral("FIELD_DECOD1")}},
        {"FmVersamenti", {QStringLiteral("FIELD_DECOD3")}},
        {"WnPrintFattureTicket", {QStringLiteral("EtAnno"), QStringLiteral("FIELD_DECOD3")}},
        {"fmModFatture", {QStringLiteral("FIELD_DECOD3")}},
        {"WnPrintRiepIncassi",
            {QStringLiteral("FIELD_DECOD1"), QStringLiteral("FIELD_DECOD2"),
                QStringLiteral("FIELD_DECOD3")}},
        {"WnRpRiBa", {QStringLiteral("RxEtFattDa"), QStringLiteral("RxEtFattA")}},
        {"WnElaboraFatture", {QStringLiteral("EtNrRicDa"), QStringLiteral("EtNrRicA")}},
        {"WnRpUscite", {QStringLiteral("FIELD_DECOD3"), QStringLiteral("FIELD_DECOD4")}},
        {"WnRpEstrattoConto", {QStringLiteral("FIELD_DECOD3")}},
        {"FRM_TABELL1",
            {QStringLiteral("EdDaNumero"), QStringLiteral("EdANumero"), QStringLiteral("EdPosti")}},
    };
    // A question a field asks on the way (a code found nowhere) is answered and closed.
    ModalDriver::EveryModal every([](QWidget *w) {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(0);
        else
            w->close();
        return true;
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<QWidget> form(m_run->forms().create(QLatin1String(c.form), menu));
        ASSERT_NE(form, nullptr);
        form->show();
        ASSERT_TRUE(TestSupport::settle(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (const QString &edit : c.edits)
            expectDigitsOnly(form.get(), edit);
    }
}

} // namespace

// The back office on the demo venue: start-up, login and the main menu the profile allows.
// With CUVODESK_SNAPSHOT_DIR set, the login and the menu are also saved there as PNG.
#include "CuvodeskRunFixture.h"
#include "CuvodeskStartup.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DemoData.h"
#include "DemoVenue.h"
#include "DeskLookups.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "KeyboardLocks.h"
#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TBalloonBase.h"
#include "TChiusuraVendita.h"
#include "TCurrentUser.h"
#include "TDataForm.h"
#include "TDeskPrompter.h"
#include "TDeskStartup.h"
#include "TDmAggiornaVarianti.h"
#include "TDmElaboraFatture.h"
#include "TDmFatturaTicket.h"
#include "TDmStartup.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_STARTUP.h"
#include "TFRM_VENDITA.h"
#include "TGlobalSettings.h"
#include "TMenuRights.h"
#include "TMrvEdit.h"
#include "TPicMultiListBox.h"
#include "TVenditaComanda.h"
#include "TWnAbout.h"
#include "TWnArchiviazione.h"
#include "Table.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using desk::TDmStartup;

namespace {

// Closes the next modal window once it shows, after answer has looked at it.
void closeNextModal(const std::function<void(QWidget *)> &answer)
{
    ModalDriver::onNextModal([answer](QWidget *modal) {
        answer(modal);
        modal->close();
    });
}

// The menu of who, logged in at the start-up's login.
TFRM_MENU *logIn(TFRM_STARTUP &startup, const DemoLogin &who)
{
    startup.login()->loginEdit()->setText(who.login);
    startup.login()->passwordEdit()->setText(who.password);
    startup.login()->Avanti();
    return startup.menu();
}

// Every item the menu lists, button by button ("caption|form name").
QStringList listedItems(TFRM_MENU *menu)
{
    QStringList items;
    for (int i = 1; i <= 7; ++i) {
        if (!menu->menuButton(i)->isVisibleTo(menu))
            continue;
        menu->selectMenu(i);
        for (int r = 0; r < menu->itemList()->count(); ++r)
            items << menu->itemList()->item(r)->text();
    }
    return items;
}

// The item of that caption chosen in the menu's list and opened, as the operator does.
bool openItem(TFRM_MENU *menu, const QString &caption)
{
    for (int i = 1; i <= 7; ++i) {
        if (!menu->menuButton(i)->isVisibleTo(menu))
            continue;
        menu->selectMenu(i);
        for (int r = 0; r < menu->itemList()->count(); ++r) {
            if (menu->itemList()->item(r)->text().section(QLatin1Char('|'), 0, 0) == caption) {
                menu->itemList()->setCurrentRow(r);
                return menu->openSelectedItem();
            }
        }
    }
    return false;
}

DemoLogin demoLogin(const QString &login)
{
    for (const DemoLogin &l : demoLogins())
        if (l.login == login)
            return l;
    ADD_FAILURE() << "no demo login " << login.toStdString();
    return {};
}

void snapshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("CUVODESK_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name));
}

class CuvodeskDemoTest : public ::testing::Test, protected CuvodeskRunFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DemoVenue venue(m_dir.path());
        venue.create();
        useVenue(m_dir.path(), venue.engineConfigFile());
    }
    void TearDown() override { endRuns(); }
    QTemporaryDir m_dir;
};

TEST_F(CuvodeskDemoTest, StartsLogsInAndShowsTheProfilesMenu)
{
    TFRM_STARTUP &startup = newRun();
    bool terminated = false;
    QObject::connect(&startup, &TFRM_STARTUP::terminateRequested, [&] { terminated = true; });
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode)) << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_prompter.errors.isEmpty())
        << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(startup.startup()->modules()->module(QStringLiteral("TDmModificaTavolo")), nullptr);
    ASSERT_NE(startup.login(), nullptr);
    EXPECT_TRUE(startup.login()->isVisible());
    snapshot(startup.login(), QStringLiteral("login.png"));

    // A wrong password first, then the owner's.
    const DemoLogin owner = demoLogins().first();
    startup.login()->loginEdit()->setText(owner.login.toLower());
    startup.login()->passwordEdit()->setText(QStringLiteral("SBAGLIATA"));
    startup.login()->Avanti();
    ASSERT_EQ(m_prompter.shown.size(), 1);
    EXPECT_EQ(startup.menu(), nullptr);
    startup.login()->passwordEdit()->setText(owner.password);
    startup.login()->Avanti();
    ASSERT_NE(startup.menu(), nullptr);
    EXPECT_EQ(startup.startup()->currentUser().Login, owner.login);
    // The audit stamp of the run's connections names the operator.
    EXPECT_EQ(startup.startup()->cuvoro()->operatorName(), owner.login);
    EXPECT_EQ(startup.startup()->rrConfig()->operatorName(), owner.login);
    TFRM_MENU *menu = startup.menu();
    EXPECT_TRUE(menu->isVisible());
    // Profile 0 sees the seven menus; only the forms that exist are listed.
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(menu->menuButton(i)->isVisibleTo(menu)) << i;
    EXPECT_EQ(menu->currentPosition(), 1);
    QStringList archivi;
    for (int i = 0; i < menu->itemList()->count(); ++i)
        archivi << menu->itemList()->item(i)->text();
    for (const char *item : {"Gestione menù|FRM_GESTMENU", "Menu' del giorno|WnMenuGiorno",
             "Struttura Menù del Giorno|WnStruMenu"})
        EXPECT_TRUE(archivi.contains(QString::fromUtf8(item)))
            << archivi.join(QLatin1Char(',')).toStdString();
    snapshot(menu, QStringLiteral("menu.png"));
    // Every item shows its caption beside its picture; the form name stays hidden.
    TPicMultiListBox *list = menu->itemList();
    for (int i = 0; i < list->count(); ++i) {
        const QRect row = list->visualItemRect(list->item(i));
        const QString caption = list->item(i)->text().section(QLatin1Char('|'), 0, 0);
        const QRect captionRect = list->pieceRect(row, 0);
        EXPECT_GE(captionRect.width(), list->fontMetrics().horizontalAdvance(caption)) << i;
        EXPECT_GE(captionRect.left(), row.left() + 32) << i;
        EXPECT_TRUE(list->pieceRect(row, 1).isEmpty()) << i;
    }
    // The articles form opens from the menu on the start-up's databases.
    QString articles;
    int articlesTop = -1;
    int articlesHeight = 0;
    closeNextModal([&](QWidget *w) {
        articles = w->windowTitle();
        articlesTop = w->y();
        articlesHeight = w->height();
    });
    EXPECT_TRUE(menu->openForm(QStringLiteral("FRM_ARTICOLI")));
    EXPECT_EQ(articles, "Anagrafica articoli");
    // It stands in the middle of the menu's work area, which ends at the status bar.
    const auto *bar = menu->findChild<QWidget *>(QStringLiteral("Panel3"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->y(), articlesHeight);
    EXPECT_EQ(articlesTop, (bar->y() - articlesHeight) / 2);
    // The variants form gets the lookup tables' variant generator: "Aggiorna varianti" is
    // offered exactly when the generator allows it.
    auto *generatore = startup.startup()->modules()->module<TDmAggiornaVarianti>(
        QStringLiteral("TDmAggiornaVarianti"));
    ASSERT_NE(generatore, nullptr);
    startup.startup()->cuvoro()->exec(
        QStringLiteral("UPDATE Cliente SET FL_AGGIORNA_VARIANTI = 'S'"));
    ASSERT_TRUE(generatore->AggiornamentoAbilitato());
    bool aggiornaOfferto = false;
    closeNextModal([&aggiornaOfferto](QWidget *w) {
        if (auto *b = w->findChild<QWidget *>(QStringLiteral("SbAggiorna")))
            aggiornaOfferto = b->isVisibleTo(w);
    });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnVarianti")));
    EXPECT_TRUE(aggiornaOfferto);
    // The table export dialog runs on the export module.
    QString exportTitle;
    closeNextModal([&exportTitle](QWidget *w) { exportTitle = w->windowTitle(); });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnExportDati")));
    EXPECT_EQ(exportTitle, "Esportazione tabelle");
    // The touch-keyboard configurator and the handheld configuration open on the venue's
    // databases.
    QString configTitle;
    int gruppi = 0;
    closeNextModal([&](QWidget *w) {
        configTitle = w->windowTitle();
        if (auto *grid = w->findChild<QAbstractItemView *>(QStringLiteral("GdGruppi")))
            gruppi = grid->model()->rowCount();
    });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnConfigTouch")));
    EXPECT_EQ(configTitle, "Configuratore Tessaro");
    EXPECT_GT(gruppi, 0);
    closeNextModal([&](QWidget *w) { configTitle = w->windowTitle(); });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnConfPalm")));
    EXPECT_EQ(configTitle, "Configurazione ed esportazione dati ai palmari");

    // "Ut&ilità": the event viewer opens from its item.
    menu->selectMenu(6);
    QStringList items;
    for (int i = 0; i < menu->itemList()->count(); ++i)
        items << menu->itemList()->item(i)->text();
    EXPECT_TRUE(items.contains(QStringLiteral("Visualizzatore eventi|FmViewLog")))
        << items.join(QLatin1Char(',')).toStdString();
    // Item 53, "Informazioni su...", opens the about box.
    QString opened;
    QString title;
    QString product;
    closeNextModal([&](QWidget *w) {
        opened = w->objectName();
        title = w->windowTitle();
        if (auto *box = qobject_cast<TWnAbout *>(w))
            product = box->LbProductName->text();
    });
    const int about = int(items.indexOf(QStringLiteral("Informazioni su...|WnAbout")));
    ASSERT_GE(about, 0) << items.join(QLatin1Char(',')).toStdString();
    menu->itemList()->setCurrentRow(about);
    EXPECT_TRUE(menu->openSelectedItem());
    EXPECT_EQ(opened, "WnAbout");
    EXPECT_EQ(title, "Informazioni su...");
    EXPECT_EQ(product, "Cuvodesk"); // the back office's box, not the handheld server's
    // The name of the window a form of the menu shows.
    const auto shownBy = [menu](const QString &form) {
        QString shown;
        closeNextModal([&shown](QWidget *w) { shown = w->objectName(); });
        EXPECT_TRUE(menu->openForm(form)) << form.toStdString();
        return shown;
    };
    EXPECT_EQ(shownBy(QStringLiteral("FmViewLog")), "FmViewLog");
    EXPECT_EQ(shownBy(QStringLiteral("WnArchiviazione")), "WnArchiviazione");
    {
        // The archiving of the day the venue was made takes its test bills too, says so
        // before it moves anything and tells them after; the recovery brings them back.
        std::unique_ptr<QWidget> w(
            m_run->forms().create(QStringLiteral("WnArchiviazione"), nullptr));
        auto *archiving = qobject_cast<TWnArchiviazione *>(w.get());
        ASSERT_NE(archiving, nullptr);
        ScriptedPrompter asked;
        archiving->setPrompter(&asked);
        const QString day = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
        archiving->EtDal()->setText(day);
        archiving->EtAl()->setText(day);
        for (const bool recovery : {false, true}) {
            archiving->RbRecupero()->setChecked(recovery);
            archiving->SbElabora()->click();
            ASSERT_FALSE(asked.questions.isEmpty())
                << asked.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(asked.questions.last().endsWith(QStringLiteral("Conti di prova: 3")))
                << asked.questions.last().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !archiving->running(); }, 60000));
            ASSERT_FALSE(asked.informations.isEmpty())
                << asked.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(asked.informations.last().contains(
                QStringLiteral("Vendite CP - Venditat: 3\n\rVendite CP - Venditad: 10\n\r"
                               "Vendite CP - M_Varianti: 1")))
                << asked.informations.last().toStdString();
        }
        EXPECT_TRUE(asked.errors.isEmpty()) << asked.errors.join(QLatin1Char('\n')).toStdString();
    }
    QString vista;
    closeNextModal([&vista](QWidget *w) { vista = w->windowTitle(); });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnVistaTavoli")));
    EXPECT_EQ(vista, "Visualizzazione Tavoli");
    EXPECT_EQ(shownBy(QStringLiteral("WnPrintRicevutePark")), "WnPrintRicevutePark");
    // The reprint dialog is in the table of forms, though no menu item names it.
    std::unique_ptr<QWidget> reprint(
        m_run->forms().create(QStringLiteral("FRM_REPDOCUMENTI"), nullptr));
    ASSERT_NE(reprint, nullptr);
    EXPECT_EQ(reprint->objectName(), "FRM_REPDOCUMENTI");
    // A data form of the menu works with the run's settings and lookup catalogue.
    std::unique_ptr<QWidget> viewLog(m_run->forms().create(QStringLiteral("FmViewLog"), nullptr));
    auto *data = qobject_cast<TDataForm *>(viewLog.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->runSettings(), &startup.startup()->settings());
    EXPECT_EQ(data->catalogue(), startup.startup()->catalogue());

    // The voucher and badge invoicing opens from the menu on its start-up module.
    ASSERT_NE(startup.startup()->modules()->module<TDmElaboraFatture>(
                  QStringLiteral("TDmElaboraFatture")),
        nullptr);
    QString invoicingTitle;
    closeNextModal([&invoicingTitle](QWidget *w) { invoicingTitle = w->windowTitle(); });
    EXPECT_TRUE(menu->openForm(QStringLiteral("WnElaboraFatture")));
    EXPECT_EQ(invoicingTitle, "Elaborazione fatture buoni badge");
    for (const auto &[form, title] :
        {std::pair {"WnPrintFattureBadgeBuoni", "Stampa fatture buoni badge"},
            std::pair {"WnPrintFattureTicket", "Stampa fatture ticket"},
            std::pair {"WnPrintFattureVersamenti", "Stampa fatture versamenti"},
            std::pair {"fmModFatture", "Personalizza fatture elaborate"}}) {
        QString printTitle;
        closeNextModal([&printTitle](QWidget *w) { printTitle = w->windowTitle(); });
        EXPECT_TRUE(menu->openForm(QString::fromLatin1(form)));
        EXPECT_EQ(printTitle, QString::fromLatin1(title));
    }

    // The lock-key indicators follow the keys at the clock's ticks.
    menu->setLockKeysReader([] { return KeyboardLocks {false, true, false}; });
    menu->updateLockKeys();
    EXPECT_FALSE(menu->lockKeyButton(0)->isChecked());
    EXPECT_TRUE(menu->lockKeyButton(1)->isChecked());
    EXPECT_TRUE(m_prompter.errors.isEmpty())
        << m_prompter.errors.join(QLatin1Char('\n')).toStdString();

    EXPECT_FALSE(terminated);
    // Receipts registered without printing on two tills are listed first; "No" stays.
    Database &cuvo = *startup.startup()->cuvoro();
    cuvo.exec(QStringLiteral("UPDATE TAB_NUMV SET NR_OPNONSTAMPATE = 2 WHERE CASSA = 1"));
    cuvo.exec(QStringLiteral("INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                             "NR_OPNONSTAMPATE) VALUES (3, 0, 1)"));
    m_prompter.answers = {false};
    menu->askExit();
    EXPECT_EQ(m_prompter.questions.value(0),
        "Sono presenti le seguenti ricevute non stampate:\n\rNr. 2 nella cassa 1\n\r"
        "Nr. 1 nella cassa 3\n\rSe si desidera stamparle non uscire da Cuvodesk\n\red "
        "eseguire la 'Stampa ricevute accantonate'\n\rConfermare l'uscita da Cuvodesk");
    EXPECT_FALSE(terminated);
    cuvo.exec(QStringLiteral("UPDATE TAB_NUMV SET NR_OPNONSTAMPATE = 0"));
    menu->askExit();
    EXPECT_EQ(m_prompter.questions.value(1), "Confermare l'uscita da Cuvodesk");
    EXPECT_TRUE(terminated);
}

// The login typed as the operator types it: the focus in "Login" at opening, Enter in
// either edit checks what was typed (in capitals), "&Uscita" ends the program, and the
// third failure ends it after its error. Then the menu's column clicked.
TEST_F(CuvodeskDemoTest, TheLoginAndTheMenuAnswerTheOperatorsKeysAndClicks)
{
    for (const bool third : {false, true}) {
        SCOPED_TRACE(third ? "third failure" : "exit button");
        TFRM_STARTUP &startup = newRun();
        bool terminated = false;
        QObject::connect(&startup, &TFRM_STARTUP::terminateRequested, [&] { terminated = true; });
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode));
        TFRM_LOGO *login = startup.login();
        ASSERT_NE(login, nullptr);
        login->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(login));
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->loginEdit()->hasFocus(); }, 10000));
        m_prompter.shown.clear();
        m_prompter.errors.clear();
        QTest::keyClicks(login->loginEdit(), QStringLiteral("gestore"));
        EXPECT_EQ(login->loginEdit()->text(), "GESTORE");
        // Enter in "Login" checks it with no password: the first failure, told.
        QTest::keyClick(login->loginEdit(), Qt::Key_Return);
        ASSERT_EQ(m_prompter.shown.size(), 1);
        EXPECT_TRUE(m_prompter.shown.at(0).contains("Rimangono ancora 2 tentativi"));
        QTest::keyClicks(login->passwordEdit(), QStringLiteral("sbagliata"));
        EXPECT_EQ(login->passwordEdit()->text(), "SBAGLIATA");
        QTest::keyClick(login->passwordEdit(), Qt::Key_Enter);
        ASSERT_EQ(m_prompter.shown.size(), 2);
        EXPECT_TRUE(m_prompter.shown.at(1).contains("Rimane ancora 1 tentativo"));
        EXPECT_EQ(startup.menu(), nullptr);
        EXPECT_FALSE(terminated);
        if (third) {
            QTest::keyClick(login->passwordEdit(), Qt::Key_Return);
            ASSERT_EQ(m_prompter.errors.size(), 1);
            EXPECT_TRUE(m_prompter.errors.at(0).contains("Impossibile proseguire"));
        } else {
            QPushButton *exit = nullptr;
            for (QPushButton *b : login->findChildren<QPushButton *>())
                if (b->text() == "&Uscita")
                    exit = b;
            ASSERT_NE(exit, nullptr);
            QTest::mouseClick(exit, Qt::LeftButton);
            EXPECT_TRUE(m_prompter.errors.isEmpty());
        }
        EXPECT_TRUE(terminated);
        EXPECT_EQ(startup.menu(), nullptr);
    }
    // The right password typed and Enter: the menu of its operator.
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode));
    TFRM_LOGO *login = startup.login();
    ASSERT_NE(login, nullptr);
    QTest::keyClicks(login->loginEdit(), QStringLiteral("gestore"));
    QTest::keyClicks(login->passwordEdit(), QStringLiteral("trattoria"));
    QTest::keyClick(login->passwordEdit(), Qt::Key_Return);
    TFRM_MENU *menu = startup.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(startup.startup()->currentUser().Login, "GESTORE");
    // A menu's button lists its items and stays down alone; "&Uscita" asks first.
    QTest::mouseClick(menu->menuButton(6), Qt::LeftButton);
    EXPECT_EQ(menu->currentPosition(), 6);
    EXPECT_TRUE(menu->menuButton(6)->isChecked());
    EXPECT_FALSE(menu->menuButton(1)->isChecked());
    auto *exit = menu->findChild<QPushButton *>(QStringLiteral("BTN_USCITA"));
    ASSERT_NE(exit, nullptr);
    m_prompter.questions.clear();
    m_prompter.answers = {false};
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_TRUE(m_prompter.questions.at(0).endsWith("Confermare l'uscita da Cuvodesk"));
    EXPECT_TRUE(menu->isVisible());
}

// The demo's catalogue of menus and functions is the main menu's own, item by item, so the
// profile editor offers every function of the program.
TEST_F(CuvodeskDemoTest, TheDemosMenusAndFunctionsAreTheMainMenusCatalogue)
{
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode));
    Database &config = *startup.startup()->rrConfig();
    QSqlQuery menus = config.exec(QStringLiteral("SELECT ID_MENU, DESCRIZIONE FROM MENU"));
    int nMenus = 0;
    while (menus.next()) {
        ++nMenus;
        EXPECT_EQ(menus.value(QStringLiteral("DESCRIZIONE")).toString(),
            TMenuCatalogue::menuCaption(menus.value(QStringLiteral("ID_MENU")).toInt()));
    }
    EXPECT_EQ(nMenus, 7);
    QSqlQuery functions = config.exec(
        QStringLiteral("SELECT ID_MENU, ID_FUNZIONE, DESCRIZIONE, NOMEFORM FROM FUNZIONI"));
    QSet<int> seen;
    while (functions.next()) {
        const int k = (functions.value(QStringLiteral("ID_MENU")).toInt() - 1) * 10
            + functions.value(QStringLiteral("ID_FUNZIONE")).toInt();
        const TMenuCatalogue::Item *item = TMenuCatalogue::item(k, true);
        ASSERT_NE(item, nullptr) << k;
        EXPECT_EQ(functions.value(QStringLiteral("DESCRIZIONE")).toString(), item->caption) << k;
        EXPECT_EQ(functions.value(QStringLiteral("NOMEFORM")).toString(), item->formName) << k;
        seen << k;
    }
    for (int k = 1; k <= 100; ++k)
        EXPECT_EQ(seen.contains(k), TMenuCatalogue::item(k, true) != nullptr) << k;
}

// Each demo login, through the program's own login and main menu, finds the functions of
// its job and no other, and each of them opens; the cashier sells at the counter and the
// dining room opens its tables.
TEST_F(CuvodeskDemoTest, EachDemoLoginReachesItsJobThroughTheMenu)
{
    const struct {
        const char *login;
        QStringList items;
    } jobs[] = {
        {"CASSA",
            {"Vendita al banco|FRM_VENDITA", "Uscita di cassa|WnUscite", "Crediti|WnCrediti",
                "Clienti|FRM_CLIENTI", "Stampa riepilogo incassi|WnPrintRiepIncassi",
                "Stampa ricevute accantonate|WnPrintRicevutePark",
                "Ristampa documento|WnRistampaComanda", "Stampa spese|WnRpUscite",
                "Stampa Listato Carte di Credito|WnRpListatoCarteCredito",
                "Impostazione password|FRM_PASSWORD",
                QString::fromUtf8("Utilità scontrini|fmUtyScontrini"), "Informazioni su...|WnAbout",
                "Visualizzazione Tavoli|WnVistaTavoli"}},
        {"SALA",
            {"Menu' del giorno|WnMenuGiorno", "Ristampa documento|WnRistampaComanda",
                "Stampa \"Menu' del giorno\"|WnRpMenuGiorno", "Impostazione password|FRM_PASSWORD",
                "Informazioni su...|WnAbout", "Visualizzazione Tavoli|WnVistaTavoli"}},
    };
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.login);
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode));
        TFRM_MENU *menu = logIn(startup, demoLogin(QLatin1String(job.login)));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuButton(1)->isVisibleTo(menu));
        EXPECT_EQ(listedItems(menu), job.items);
        // Every function listed opens its window (the receipt utility's wants the fiscal
        // printer, which the demo starts beside the program: it is only listed here).
        for (const QString &item : job.items) {
            if (item.endsWith(QLatin1String("|fmUtyScontrini")))
                continue;
            QString shown;
            closeNextModal([&shown](QWidget *w) { shown = w->objectName(); });
            EXPECT_TRUE(openItem(menu, item.section(QLatin1Char('|'), 0, 0))) << item.toStdString();
            EXPECT_FALSE(shown.isEmpty()) << item.toStdString();
        }
        EXPECT_TRUE(m_prompter.errors.isEmpty())
            << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(CuvodeskDemoTest, ADamagedSettingsFileOrArchiveIsToldAndNeverSkipsTheLogin)
{
    QByteArray random;
    for (int i = 0; i < 2048; ++i)
        random.append(char(1 + (i * 7919 + 13) % 255));
    const QString ini = m_dir.filePath(QStringLiteral("Cuvodesk.ini"));
    const QString archive = m_dir.filePath(QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite"));
    QFile original(ini);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    QFile db(archive);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray soundArchive = db.readAll();
    db.close();
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    struct Case {
        const char *name;
        QByteArray iniBytes;
        bool damageArchive;
        bool starts; // the login shows
        QStringList told; // in what the operator reads
    };
    // A third of the file, cut inside a line as a copy broken off is (one cut just after a
    // line end is a whole, shorter file).
    const auto cutInALine = [](const QByteArray &bytes) {
        qsizetype n = bytes.size() / 3;
        while (n > 1 && (bytes.at(n - 1) == '\n' || bytes.at(n - 1) == '\r'))
            --n;
        return bytes.left(n);
    };
    QByteArray letters = sound;
    letters.replace("Cassa=1", "Cassa=uno").replace("BalloonHint=1", "BalloonHint=si");
    const Case cases[] = {
        {"random bytes", random, false, false,
            {QStringLiteral("Il file delle impostazioni %1 non si può leggere: non è un file di "
                            "testo")
                    .arg(ini)}},
        {"letters for numbers", letters, false, true,
            {QStringLiteral("Il file delle impostazioni %1 è danneggiato").arg(ini),
                QStringLiteral("[Vendita] Cassa = \"uno\""),
                QStringLiteral("[Desktop] BalloonHint = \"si\"")}},
        {"cut to a third", cutInALine(sound), false, true,
            {QStringLiteral("Il file delle impostazioni %1 è danneggiato").arg(ini),
                QStringLiteral("troncato")}},
        {"archive header overwritten", sound, true, false,
            {QStringLiteral("L'archivio CUVOMATEURO è danneggiato: il file %1").arg(archive)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put(ini, c.iniBytes);
        QByteArray damaged = soundArchive;
        if (c.damageArchive)
            damaged.replace(0, 100, QByteArray(100, 'Z'));
        put(archive, damaged);
        m_prompter = ScriptedPrompter();
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        EXPECT_EQ(m_run->start(&exitCode), c.starts);
        const QString said = m_prompter.said.join(QLatin1Char('\n'));
        for (const QString &text : c.told)
            EXPECT_TRUE(said.contains(text)) << text.toStdString() << "\n" << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("PRAGMA"))) << said.toStdString();
        if (c.starts) {
            ASSERT_NE(startup.login(), nullptr);
            EXPECT_TRUE(startup.login()->isVisible());
            EXPECT_EQ(startup.menu(), nullptr);
        } else {
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(startup.login(), nullptr);
        }
        endRuns();
        // The archive is never touched.
        QFile after(archive);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), damaged);
    }
}

} // namespace

namespace {

// The scripted answers of the invoicing runs: "Visualizzare i dati", then "Passare a
// definitiva" and Yes, when an open run is met.
class DemoRunUi : public TElaboraFattureUi {
public:
    QStringList said;
    int choose(const QString &, const QString &, const QString &second) override
    {
        return second == QLatin1String("Visualizzare i dati") ? 1 : 0;
    }
    bool confirm(const QString &) override { return true; }
    void information(const QString &text) override { said << text; }
    void message(const QString &text) override { said << text; }
};

TEST_F(CuvodeskDemoTest, TheMenuFormsAndTheirLookupsAskThroughTheRunsDialogs)
{
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode));
    TFRM_MENU *menu = logIn(startup, demoLogins().first());
    ASSERT_NE(menu, nullptr);
    // Each form gets a prompter from the wiring, and the table lookup it opens asks
    // through the same one.
    TDeskPrompter *dialogs = nullptr;
    for (const char *name :
        {"FRM_PROFILI", "FRM_PASSWORD", "FRM_PARGENE", "FmViewLog", "WnExportDati"}) {
        std::unique_ptr<QWidget> form(m_run->forms().create(QLatin1String(name), menu));
        auto *data = qobject_cast<TDataForm *>(form.get());
        ASSERT_NE(data, nullptr) << name;
        ASSERT_NE(data->runPrompter(), nullptr) << name;
        if (!dialogs)
            dialogs = data->runPrompter();
        EXPECT_EQ(data->runPrompter(), dialogs) << name;
        EXPECT_EQ(data->lookups().ReadTab().runPrompter(), dialogs) << name;
    }
    // Not the start-up's: the forms' questions are the run's message boxes, as before.
    EXPECT_NE(dialogs, static_cast<TDeskPrompter *>(&m_prompter));
}

TEST_F(CuvodeskDemoTest, TheShippedVenueInvoicesItsBadgeVoucherAndTicketSales)
{
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode));
    Database *db = startup.startup()->cuvoro();
    auto *vouchers = startup.startup()->modules()->module<TDmElaboraFatture>(
        QStringLiteral("TDmElaboraFatture"));
    ASSERT_NE(vouchers, nullptr);
    const QString dbName = startup.startup()->settings().DBName;
    EXPECT_EQ(dbName, QStringLiteral("ZARP"));
    TDmFatturaTicket tickets(db, dbName);
    const auto value
        = [db](const char *sql) { return SqlHelpers::primo(*db, QString::fromLatin1(sql)); };

    ElaboraFattureParams p;
    p.invoiceDate = SystemClock::today();
    p.movementsDate = SystemClock::today();
    // Meal tickets first, then vouchers and badges, each made definitive on its next start.
    for (int step = 0; step < 2; ++step) {
        DemoRunUi run, confirm;
        if (step == 0) {
            EXPECT_EQ(tickets.Start(p, run), TDmElaboraFatture::Outcome::Invoiced);
            EXPECT_EQ(tickets.Start(p, confirm), TDmElaboraFatture::Outcome::MadeDefinitive);
            // The "ZARP" edition invoices the day's ticket activity; the run says that the
            // tickets taken at the till stay on their sale.
            EXPECT_EQ(run.said,
                QStringList {TDmElaboraFatture::Success
                    + QStringLiteral("\nFatture: 1 per un totale di 10,58\nVendite del periodo "
                                     "lasciate fuori: 1 (ticket presi in cassa: con DBName ZARP "
                                     "si fatturano i ticket delle attività)")});
        } else {
            EXPECT_EQ(vouchers->Start(p, run), TDmElaboraFatture::Outcome::Invoiced);
            EXPECT_EQ(vouchers->Start(p, confirm), TDmElaboraFatture::Outcome::MadeDefinitive);
            EXPECT_EQ(run.said,
                QStringList {TDmElaboraFatture::Success
                    + QStringLiteral("\nFatture: 1 per un totale di 36,00")});
        }
    }
    // Company 1's tickets on invoice 1, the affiliated company's three meals on invoice 2,
    // and the sale invoices go on after them.
    EXPECT_EQ(value("SELECT NR_FATTURADITTE FROM ATTTICKET").toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Venditat WHERE COALESCE(NR_FATTURABADGE, "
                    "NR_FATTURABUONO) = 2")
                  .toInt(),
        3);
    EXPECT_EQ(value("SELECT CLIENTE FROM M_FatturaT WHERE NUMEROFATTURA = 2").toInt(), 2);
    EXPECT_EQ(value("SELECT MAX(PROGRESSIVO) FROM Tab_numf").toInt(), 2);
    // Nothing is left: now it is true that every invoice is definitive.
    DemoRunUi again;
    try {
        vouchers->Start(p, again);
        ADD_FAILURE() << "a second run found something";
    } catch (const EDataFatture &e) {
        EXPECT_STREQ(e.what(), "Tutte le fatture sono definitive");
    }
}

TEST_F(CuvodeskDemoTest, BalloonHintsOnlyWhenTheSettingIsOne)
{
    for (const int setting : {2, 1}) {
        IniFile(TGlobalSettings::settingsFileName())
            .writeInteger(QStringLiteral("Desktop"), QStringLiteral("BalloonHint"), setting);
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode));
        if (setting == 1) {
            ASSERT_NE(startup.balloonHint(), nullptr);
            EXPECT_TRUE(startup.balloonHint()->Active());
        } else {
            EXPECT_EQ(startup.balloonHint(), nullptr);
        }
    }
}

} // namespace

namespace {

// The owner logs in, opens the counter sale from the menu, rings up a Margherita and two
// waters (12,00) and closes them with each document in turn (the index of the form's
// document list), "Stampa e chiudi"; after each the form waits until `printed` holds for
// it or a message box shows. The boxes' texts, empty without one.
QStringList vendiAlBanco(TFRM_STARTUP &startup, const QList<int> &documenti,
    const std::function<bool(int)> &printed, int &chiuse,
    const DemoLogin &who = demoLogins().first())
{
    startup.login()->loginEdit()->setText(who.login);
    startup.login()->passwordEdit()->setText(who.password);
    startup.login()->Avanti();
    if (!startup.menu()) {
        ADD_FAILURE() << "no menu";
        return {};
    }
    QStringList avvisi;
    ModalDriver::whenShown<TFRM_VENDITA>([&](TFRM_VENDITA *f) {
        const auto leave = qScopeGuard([f] { f->close(); });
        for (const int documento : documenti) {
            // The form active again after the closing dialog of the sale before.
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            QString avviso;
            f->CBOp->setFocus();
            QTest::keyClick(f->CBOp, Qt::Key_Return);
            for (const int articolo : {50, 70, 70}) {
                f->DBGVendita->setFocus();
                QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
                f->comanda().TB_VENDITAD().setValue(QStringLiteral("ARTICOLO"), articolo);
                QTest::keyClick(f->DBGVendita, Qt::Key_Return);
            }
            // The closing dialog, then any message box: its text, and it goes.
            ModalDriver::EveryModal answers([&](QWidget *w) {
                if (auto *d = qobject_cast<TFRM_CHIUSURASINGOLA *>(w)) {
                    ++chiuse;
                    ModalDriver::click(d->BitBtn1);
                    return true;
                }
                if (auto *b = qobject_cast<QMessageBox *>(w)) {
                    avviso = b->text();
                    b->close();
                    return true;
                }
                if (w != f) {
                    avviso = QString::fromLatin1(w->metaObject()->className());
                    w->close();
                    return true;
                }
                return false;
            });
            // F2 closes with a receipt, F3 with an invoice, F9 with a test bill.
            QTest::keyClick(f,
                documento == TChiusuraVendita::Fattura          ? Qt::Key_F3
                    : documento == TChiusuraVendita::ContoProva ? Qt::Key_F9
                                                                : Qt::Key_F2);
            // The document goes out a line per tick of the printer's pace.
            EXPECT_TRUE(
                TestSupport::waitFor([&] { return printed(documento) || !avviso.isEmpty(); }));
            if (!avviso.isEmpty())
                avvisi << avviso;
        }
    });
    EXPECT_TRUE(openItem(startup.menu(), QStringLiteral("Vendita al banco")));
    return avvisi;
}

// The documents printer of the demo venue's INI: a file of its stampe/ folder.
QString documentsPrinterFile(const QString &venue)
{
    return QDir(venue).filePath(QStringLiteral("stampe/documenti.txt"));
}

// The pages in the file, each ending with the cut and the drawer codes of the demo's
// printer model.
qsizetype documentPages(const QString &file)
{
    return TestSupport::readFile(file).count(QByteArray("\x1dVB\x00\r\n\x1bp\x00\x19\xfa\r\n", 13));
}

} // namespace

// The counter sale opened from the menu of the demo venue closes a receipt, an invoice and
// a test bill, which the documents printer of the venue's own INI, a file of its stampe/
// folder, receives whole, each as one page of the demo's layout.
TEST_F(CuvodeskDemoTest, ACounterSaleFromTheMenuPrintsItsReceiptOnTheDemoPrinter)
{
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode)) << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    const QString file = documentsPrinterFile(m_dir.path());
    int chiuse = 0;
    const auto pages = [&] { return documentPages(file); };
    // A receipt, an invoice, a test bill.
    EXPECT_EQ(
        vendiAlBanco(
            startup,
            {TChiusuraVendita::Ricevuta, TChiusuraVendita::Fattura, TChiusuraVendita::ContoProva},
            [&](int documento) { return pages() == documento + 1; }, chiuse),
        QStringList());
    EXPECT_EQ(chiuse, 3);
    TestSupport::expectGolden(QStringLiteral(CUVODESK_GOLDEN "/documenti_banco.prn"),
        TestSupport::maskDates(TestSupport::readFile(file)));
}

// The demo's cashier logs in and closes a counter sale with a receipt.
TEST_F(CuvodeskDemoTest, TheCashierSellsAtTheCounter)
{
    TFRM_STARTUP &startup = newRun();
    int exitCode = -1;
    ASSERT_TRUE(m_run->start(&exitCode)) << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
    const QString file = documentsPrinterFile(m_dir.path());
    int chiuse = 0;
    EXPECT_EQ(
        vendiAlBanco(
            startup, {TChiusuraVendita::Ricevuta}, [&](int) { return documentPages(file) == 1; },
            chiuse, demoLogin(QStringLiteral("CASSA"))),
        QStringList());
    EXPECT_EQ(chiuse, 1);
    EXPECT_EQ(startup.startup()->currentUser().Login, "CASSA");
    EXPECT_EQ(SqlHelpers::primo(*startup.startup()->cuvoro(),
                  QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE TIPODOCUMENTO = 'RI' AND "
                                 "IMPORTO > 11.99 AND IMPORTO < 12.01"))
                  .toInt(),
        1);
}

// The program started, used and ended twice in one process: the second run's counter sale
// closes its receipt over that run's own modules and printer, nothing of the first run left.
TEST_F(CuvodeskDemoTest, TwoRunsInOneProcessEachCloseACounterSale)
{
    const QString file = documentsPrinterFile(m_dir.path());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode))
            << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
        int chiuse = 0;
        EXPECT_EQ(vendiAlBanco(
                      startup, {TChiusuraVendita::Ricevuta},
                      [&](int) { return documentPages(file) == run; }, chiuse),
            QStringList());
        EXPECT_EQ(chiuse, 1);
        m_run.reset();
    }
    EXPECT_EQ(documentPages(file), 2);
    EXPECT_TRUE(m_prompter.errors.isEmpty())
        << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
}

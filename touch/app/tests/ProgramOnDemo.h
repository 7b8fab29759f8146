#pragma once

#include "Database.h"
#include "LocalBus.h"
#include "ModalDriver.h"
#include "PasswordCipherKey.h"
#include "Registry.h"
#include "RoomsScreenModules.h"
#include "SaleTestVenue.h"
#include "ScreenFit.h"
#include "SqlHelpers.h"
#include "TDmDatabase.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnSaleTouch.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "TouchButtons.h"
#include "TouchIni.h"
#include "TouchMessageKind.h"
#include "TouchProgramModules.h"
#include "UApplication.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

// The touch program's modules on the demo venue, shared by the tests that drive it as a
// waiter would.

// Pictures go to the folder named by POS_SHOTS_DIR, when it is set.
using ScreenFit::shot;

inline QVariant scalar(Database &db, const QString &sql)
{
    return SqlHelpers::primo(db, sql);
}

// The demo venue as the program folder, the program's modules over its databases and
// the rooms screen wired to them, as the start-up builds them.
class ProgramOnDemo {
public:
    // prepare sets the venue's INI keys before the modules are created.
    explicit ProgramOnDemo(const std::function<void(SaleTestVenue &)> &prepare = {})
    {
        if (prepare) {
            prepare(venue);
            venue.ini() = ProgramIni(); // the program starts on the prepared files
        }
        Registry::setUserFolder(venue.file(QStringLiteral("registry")));
        LocalBus::setFolder(bus.path());
        databases = std::make_unique<TDmDatabase>(TestSupport::session());
        modules
            = std::make_unique<TouchProgramModules>(venue.ini(), *databases, PasswordCipherKey({}));
        modules->messaggio = [this](TouchMessageKind kind, const QString &text) {
            messages << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
            return answer ? answer(kind, text) : mrOk;
        };
        rooms = std::make_unique<RoomsScreenModules>(
            modules->tables(), modules->rooms(), RoomsScreenSettings::FromIni(venue.ini()));
        modules->CollegaSale(screen());
        screen().OnSceltaDataMenu = [](QDate &) { return mrCancel; };
        // The demo's waiter login, answered as the waiter of the hall.
        screen().OnLogin = [](QString &nome) {
            nome = QStringLiteral("SALA");
            return mrOk;
        };
    }
    ~ProgramOnDemo()
    {
        rooms.reset();
        modules.reset();
        databases.reset();
        LocalBus::setFolder({});
    }
    TWnSaleTouch &screen() { return rooms->screen(); }
    // The rooms screen made and shown at 1024 x 768 as the start-up shows it, its first
    // paint done.
    [[nodiscard]] bool showScreen()
    {
        if (!screen().FormCreate())
            return false;
        screen().resize(1024, 768);
        screen().show();
        return TestSupport::settle(&screen());
    }
    Database &cuvo() { return *databases->DbCuvo(); }
    int lockedTable()
    {
        return scalar(cuvo(), QStringLiteral("SELECT MIN(ID_TAV_MOD_CUVODESK) FROM Cliente"))
            .toInt();
    }
    // The first free table of the screen's room.
    TTavoloColor95Button *freeTable()
    {
        for (TTavoloColor95Button *b : screen().BottoniTavolo())
            if (b->flStato == QLatin1String("L"))
                return b;
        return nullptr;
    }
    // The rooms screen shown as the start-up shows it, and its first free table; none
    // when the screen does not come up or has no free table.
    TTavoloColor95Button *freeTableOnScreen() { return showScreen() ? freeTable() : nullptr; }

    SaleTestVenue venue;
    QTemporaryDir bus;
    std::unique_ptr<TDmDatabase> databases;
    std::unique_ptr<TouchProgramModules> modules;
    std::unique_ptr<RoomsScreenModules> rooms;
    QStringList messages;
    std::function<ModalResult(TouchMessageKind, const QString &)> answer;
};

// The covers pad of a free table: the keys typed, then "OK"; `then` runs first, to
// arm what comes after the pad.
inline void answerCovers(const QStringList &keys, const std::function<void()> &then = {})
{
    ModalDriver::whenShown<TWnNumero>([keys, then](TWnNumero *pad) {
        if (then)
            then();
        for (const QString &k : keys)
            ModalDriver::click(pad->Key(k));
        ModalDriver::click(pad->Key(QStringLiteral("OK")));
    });
}

// The message boxes that come up on a road (closing a bill or its parts, when the
// demo's document printer has no port here) are read and answered "Ok", whenever they
// show; the modal windows seen are noted. A window still open after a minute is
// closed, as a failure, so that a broken road does not hang the test.
class RispostaAvvisi {
public:
    QStringList visti() const { return m_risposte.seen(); }
    QStringList testi;

private:
    // Other windows are the test's.
    ModalDriver::EveryModal m_risposte {[this](QWidget *w) {
        auto *m = qobject_cast<TWnMessageDlg *>(w);
        if (!m)
            return false;
        testi << m->messageText();
        m->done(1);
        return true;
    }};
};

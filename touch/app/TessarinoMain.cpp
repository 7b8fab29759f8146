#include "TessarinoMain.h"

#include "ConnectionNotice.h"
#include "DbError.h"
#include "IniFile.h"
#include "PrevInstance.h"
#include "Session.h"
#include "SettingsFileCheck.h"
#include "TDmStartup.h"
#include "TWnMessageDlg.h"
#include "TouchApplication.h"
#include "TouchIni.h"
#include "TouchStartupDialogs.h"
#include "UApplication.h"

#include <QApplication>
#include <QTimer>
#include <QtDebug>

int RunTessarino(TouchApplication &app, IniMessageSink &iniMessages)
{
    // The INI files of this run, handed to every module that reads settings. The sale INI
    // is read first (the single instance check): a missing file is told here.
    ProgramIni ini;
    ini.GetSaleIni(&iniMessages);
    PrevInstance prevInstance(PrevInstance::AppMessageTouch);
    if (!prevInstance.continueTouchStartup(TouchIni::GetControlloPrevInstance(ini)))
        return PrevInstance::ExitCodeRunning;
    // A sale INI that cannot be read at all is not taken for one with every key at its
    // default: the rooms and the login would be gone without a word.
    if (const QString refusal = SettingsFileCheck::Refusal(*ini.GetSaleIni(), true);
        !refusal.isEmpty()) {
        qCritical().noquote() << refusal;
        ShowTouchMessage(nullptr, TouchMessageKind::Errore, refusal);
        return 1;
    }

    QApplication::setApplicationDisplayName(
        QStringLiteral("Procedura per vendita diretta, gestione della sala e prenotazione tavoli"));
    // SIGTERM ends every event loop running now (the modal login, a message box); the timer
    // ends those opened while the program winds down.
    bool terminationRequested = false;
    QTimer exitAgain;
    exitAgain.setInterval(20);
    QObject::connect(&exitAgain, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    app.setTerminationHandler([&] {
        terminationRequested = true;
        QCoreApplication::exit(0);
        exitAgain.start();
    });
    // Whatever way the start-up ends, the handler goes before the objects it uses.
    struct Rilascio {
        PosApplication &app;
        ~Rilascio() { app.setTerminationHandler({}); }
    } rilascio {app};
    TouchStartupDialogs dialogs(&app);
    dialogs.setPrevInstance(&prevInstance);
    try {
        // The start-up reads the back-office INI first; a missing file is told here, then
        // stops the start-up.
        if (const QString refusal
            = SettingsFileCheck::Refusal(*ini.GetBackOfficeIni(&iniMessages), false);
            !refusal.isEmpty())
            throwRefused(refusal);
        Session session;
        // A database server that goes away and comes back is told once, on a bar at the top
        // of the screen, never in a box at each action.
        ConnectionNotice connessione(session);
        app.setConnectionNotice(&connessione);
        struct SenzaAvviso {
            PosApplication &app;
            ~SenzaAvviso() { app.setConnectionNotice(nullptr); }
        } senzaAvviso {app};
        touch::TDmStartup startup(session, ini, dialogs);
        startup.RunStartup();
    } catch (const AbortError &) {
        // Already shown to the operator where it happened.
        return 1;
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        qCritical().noquote() << message;
        if (!terminationRequested)
            ShowTouchMessage(nullptr, TouchMessageKind::Errore, message);
        return 1;
    }
    return 0;
}

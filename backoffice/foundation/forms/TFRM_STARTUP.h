#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class TBalloonHint;
class Session;
class TDeskPrompter;
class TDeskStartup;
class TFRM_LOGO;
class TFRM_MENU;
class TMenuDispatch;
namespace desk {
class TModuleRegistry;
}

// The start-up window: settings and fail-over, then the databases, the lookup
// catalogue and the data modules behind a progress bar, then the login and the main
// menu. It stays alive, hidden, for the whole run (the single-instance handshake
// answers through it) and writes the event log of unhandled errors. The data modules come
// from modules, the menu's forms from forms; both outlive the window.
class TFRM_STARTUP : public QWidget {
    Q_OBJECT
public:
    // session: the program's engine session; it outlives the window.
    TFRM_STARTUP(Session &session, TDeskPrompter &prompter, const desk::TModuleRegistry &modules,
        const TMenuDispatch &forms, QWidget *parent = nullptr);
    ~TFRM_STARTUP() override;

    // Runs the start-up up to the login. False when the program must end now:
    // local data refused (exitCode 0) or a failure while opening (exitCode 1, after
    // the error was shown).
    bool start(int *exitCode);
    void StepProgress();

    // The handler of unhandled errors: an "Errore" dialog, then a row in M_LOG.
    void AppException(const QString &message);

    TDeskStartup *startup() const { return m_startup.get(); }
    TFRM_LOGO *login() const { return m_login; }
    TFRM_MENU *menu() const { return m_menu; }
    QProgressBar *progressBar() const { return m_progress; }
    // The balloon hints, active when [Desktop] BalloonHint is 1; nullptr otherwise.
    TBalloonHint *balloonHint() const { return m_balloon; }

signals:
    // The login's "&Uscita" or third failure, or the menu's closing.
    void terminateRequested();

private:
    void showMenu();

    Session &m_session;
    TDeskPrompter &m_prompter;
    const desk::TModuleRegistry &m_modules;
    const TMenuDispatch &m_forms;
    std::unique_ptr<TDeskStartup> m_startup;
    QLabel *m_label;
    QProgressBar *m_progress;
    TFRM_LOGO *m_login = nullptr;
    TFRM_MENU *m_menu = nullptr;
    TBalloonHint *m_balloon = nullptr;
};

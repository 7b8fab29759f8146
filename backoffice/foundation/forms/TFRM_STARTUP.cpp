/*
 * Takes the program from launch to the main menu, one window after another. start() prepares the
 * settings, shows this window while the databases open, then shows the login and hides this window
 * without closing it. The login's loggedIn signal runs showMenu(), which builds the menu and drops
 * the login. Both later windows work on the TDeskStartup created in start(), and their exit
 * signals are passed on as terminateRequested.
 */
#include "TFRM_STARTUP.h"

#include "DeskGlobals.h"
#include "FormBase.h"
#include "TBalloonBase.h"
#include "TDeskPrompter.h"
#include "TDeskStartup.h"
#include "TEventLog.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TGlobalSettings.h"
#include "URicevuteNonSt.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>

TFRM_STARTUP::TFRM_STARTUP(Session &session, TDeskPrompter &prompter,
    const desk::TModuleRegistry &modules, const TMenuDispatch &forms, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_prompter(prompter)
    , m_modules(modules)
    , m_forms(forms)
{
    setObjectName(QStringLiteral("FRM_STARTUP"));
    setWindowTitle(QApplication::applicationName());
    auto *col = new QVBoxLayout(this);
    const FormBase::FormFields made = FormBase::LayOutLine(this, col, nullptr,
        {FormBase::CaptionRow(0, 0,
            QStringLiteral("inizializzazione del sistema in corso: attendere..."),
            QStringLiteral("Label1"), 1, QStringLiteral("Label1"))});
    m_label = qobject_cast<QLabel *>(made.control(QStringLiteral("Label1")));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PbOpenTables"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, TDeskStartup::ProgressMaximum);
    m_progress->setValue(0);
    col->addWidget(m_progress);
    setFixedSize(320, 130);
}

TFRM_STARTUP::~TFRM_STARTUP()
{
    // Neither window has a parent, so nothing else deletes them. They go here, before the members
    // are destroyed, because the menu keeps a reference to the settings it got from m_startup.
    // After showMenu() m_login is null and its delete does nothing.
    delete m_menu;
    delete m_login;
}

void TFRM_STARTUP::StepProgress()
{
    // QProgressBar ignores a value above its maximum, so steps beyond ProgressMaximum leave the
    // bar where it is.
    m_progress->setValue(m_progress->value() + 1);
    // open() does not return to the event loop between steps, so the bar is repainted from here;
    // clicks and keys wait until later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFRM_STARTUP::AppException(const QString &message)
{
    m_prompter.showError(message);
    // m_startup is null until start() runs; an error before that gets the dialog only.
    if (m_startup)
        // Shown above; a row that cannot be written is logged by WriteLog itself.
        (void)TEventLog::WriteLog(m_startup->cuvoro(), message, true, 1);
}

bool TFRM_STARTUP::start(int *exitCode)
{
    m_startup = std::make_unique<TDeskStartup>(m_session, m_prompter, m_modules);
    *exitCode = 0;
    try {
        if (!m_startup->prepare())
            return false;
    } catch (const std::exception &e) {
        AppException(QString::fromUtf8(e.what()));
        *exitCode = 1;
        return false;
    }
    // Only 1 switches the balloon hints on.
    if (m_startup->settings().BalloonHint == 1 && !m_balloon)
        m_balloon = new TBalloonHint(this);
    if (QScreen *s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_startup->open([this] { StepProgress(); });
    } catch (const std::exception &e) {
        // Qt stacks override cursors, so each way out must undo the one set above. Here that comes
        // before the error dialog, which would otherwise show the wait cursor.
        QApplication::restoreOverrideCursor();
        // The login is not offered with databases or modules missing.
        AppException(QStringLiteral("Avvio non completato: ") + QString::fromUtf8(e.what()));
        *exitCode = 1;
        return false;
    }
    QApplication::restoreOverrideCursor();
    m_login = new TFRM_LOGO(
        m_startup->rrConfig(), m_startup->passwordCipherKey(), m_prompter, m_startup->settings());
    connect(m_login, &TFRM_LOGO::exitRequested, this, &TFRM_STARTUP::terminateRequested);
    connect(m_login, &TFRM_LOGO::loggedIn, this, &TFRM_STARTUP::showMenu);
    if (QScreen *s = QApplication::primaryScreen())
        m_login->move(s->geometry().center() - m_login->rect().center());
    m_login->show();
    hide();
    return true;
}

void TFRM_STARTUP::showMenu()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_startup->setCurrentUser(m_login->user());
        m_menu = new TFRM_MENU(m_startup->rrConfig(), m_startup->currentUser(), m_prompter, m_forms,
            m_startup->settings(), *m_startup->settingsIni());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // m_menu is still null and the login still in place when the error leaves here.
        throw;
    }
    QApplication::restoreOverrideCursor();
    connect(m_menu, &TFRM_MENU::closed, this, &TFRM_STARTUP::terminateRequested);
    // The reader keeps this pointer, so the database must last as long as the menu can ask its
    // exit question. Without a database no reader is set.
    if (Database *cuvo = m_startup->cuvoro())
        m_menu->setUnprintedReceiptsReader(
            [cuvo](QString *text) { return ListUnprintedReceipts(*cuvo, text); });
    m_menu->showMaximized();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_login->hide();
    // This slot runs inside the login's own loggedIn signal, so the sender may only be deleted
    // once control is back in the event loop. Clearing the pointer keeps the destructor from
    // deleting it again.
    m_login->deleteLater();
    m_login = nullptr;
}

/*
 * Puts the start-up's messages, progress windows and login on the screen, then builds the
 * program's modules and runs the main form. The log given to setMessageLog goes into the message
 * boxes, the login and the modules, so it has to be set before them. The hourglass flag and the
 * progress pointer carry over between calls, and the destructor clears what is left of both.
 */
#include "TouchStartupDialogs.h"

#include "DbError.h"
#include "ReceiptDriver.h"
#include "RoomsScreenModules.h"
#include "TDmDatabase.h"
#include "TWnMessageDlg.h"
#include "TWnSaleTouch.h"
#include "TWnSplashScreen.h"
#include "TWnUpdateGiacenza.h"
#include "TfmUtente.h"
#include "TouchApplication.h"
#include "TouchIni.h"
#include "TouchProgramModules.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QtDebug>
#include <memory>

TouchStartupDialogs::TouchStartupDialogs(TouchApplication *app)
    : m_app(app)
{
}

TouchStartupDialogs::~TouchStartupDialogs()
{
    // The override cursor belongs to the whole application and would outlast this object.
    if (m_busy)
        QApplication::restoreOverrideCursor();
    delete m_progress.data();
}

ModalResult TouchStartupDialogs::showMessage(TouchMessageKind kind, const QString &text)
{
    return ShowTouchMessage(m_log, kind, text);
}

bool TouchStartupDialogs::askWarningYesNo(const QString &text)
{
    return QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TouchStartupDialogs::setBusyCursor(bool busy)
{
    // Qt stacks override cursors: two pushes and one restore would leave the hourglass on, so a
    // repeated request is ignored.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TouchStartupDialogs::showSplash()
{
    ShowSplashScreen();
    // Lets the picture paint now, while clicks and keys wait in the queue.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TouchStartupDialogs::closeSplash()
{
    CloseSplashScreen();
}

void TouchStartupDialogs::beginStockProgress(int maximum)
{
    delete m_progress.data();
    m_progress = new TWnUpdateGiacenza;
    m_progress->ProgressBar()->setRange(0, maximum);
    m_progress->ProgressBar()->setValue(0);
    m_progress->show();
}

void TouchStartupDialogs::stepStockProgress()
{
    if (!m_progress)
        return;
    // Painted at once: the refresh serves no events while it writes.
    m_progress->ProgressBar()->setValue(m_progress->ProgressBar()->value() + 1);
    m_progress->ProgressBar()->repaint();
}

void TouchStartupDialogs::endStockProgress()
{
    delete m_progress.data();
}

void TouchStartupDialogs::setMessageLog(MessageLogSink *log)
{
    m_log = log;
    if (m_app)
        m_app->setMessageLog(log);
}

void TouchStartupDialogs::installExceptionHandler()
{
    if (m_app)
        m_app->setShowErrors(true);
}

bool TouchStartupDialogs::askLogin(TDmDatabase &databases, const QString &passwordCipherKey)
{
    // The name is dropped; only the mrOk result counts here.
    QString nome;
    return ShowLogin(nome, databases.DbCuvoConfig(), passwordCipherKey, m_log) == mrOk;
}

void TouchStartupDialogs::runMainForm(
    ProgramIni &ini, TDmDatabase &databases, const QString &passwordCipherKey)
{
    // The start picture stays on the screen while the modules start (a fiscal printer may
    // take its whole time-out to answer): a failure is shown over it, and the start-up then
    // ends without showing it twice.
    ShowSplashScreen();
    // Declared outside the try block so that the modules live until the main form has ended.
    std::unique_ptr<TouchProgramModules> started;
    try {
        started = std::make_unique<TouchProgramModules>(ini, databases, passwordCipherKey, m_log);
    } catch (const AbortError &) {
        // An abort passes on unchanged and without a message box; only the picture is taken down
        // first.
        CloseSplashScreen();
        throw;
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        qCritical().noquote() << message;
        // The message comes above the picture, which stays behind it.
        if (QWidget *splash = SplashScreen()) {
            // Changing a window flag hides the widget in Qt, hence the show() that follows.
            splash->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            splash->show();
        }
        showMessage(TouchMessageKind::Errore, message);
        CloseSplashScreen();
        throw AbortError(message);
    }
    CloseSplashScreen();
    TouchProgramModules &modules = *started;
    // The register window needs both the setting and the RegisterControl driver, and is opened
    // before either main form.
    if (TouchIni::GetVisualizzaScontrino(ini)
        && ReceiptDriverFrom(TouchIni::GetDriverCassa(ini)) == ReceiptDriver::RegisterControl)
        modules.ApriRegistratoreCassa();
    if (TouchIni::GetGestioneSale(ini)) {
        // Declared after the modules, so it is destroyed before the modules it refers to.
        RoomsScreenModules rooms(
            modules.tables(), modules.rooms(), RoomsScreenSettings::FromIni(ini));
        TWnSaleTouch &screen = rooms.screen();
        modules.CollegaSale(screen);
        // Wiring and instance are set before FormCreate; if that returns false, the run ends
        // without showing the screen.
        screen.SetPrevInstance(m_prevInstance);
        if (!screen.FormCreate())
            return;
        screen.exec();
        return;
    }
    // Without rooms the order screen is the main form: a counter sale, no table.
    modules.EseguiComandaPrincipale();
}

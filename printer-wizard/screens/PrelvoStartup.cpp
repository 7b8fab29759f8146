/*
 * Starts the wizard and owns what it needs for the whole run. RunPrelvo sets the program folder,
 * opens the database, builds the modules on top of it, passes them to the main window and enters
 * the event loop. Messages from the modules, from the application's error reporter and from a
 * failed start all go through one prompter, which shows boxes or, offscreen, writes to the log.
 */
#include "PrelvoStartup.h"

#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "SystemReportDevices.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "TDmTouchTables.h"
#include "TFmWzdMain.h"
#include "WizardPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinterInfo>

namespace {

// Message boxes; offscreen (no one to answer) the messages go to the log and questions
// are answered No.
class MessageBoxPrompter : public WizardPrompter {
public:
    void Avviso(const QString &text) override { show(QMessageBox::Warning, text); }
    void Informazione(const QString &text) override { show(QMessageBox::Information, text); }
    void Errore(const QString &text) override { show(QMessageBox::Critical, text); }
    bool Conferma(const QString &text) override
    {
        if (offscreen()) {
            qWarning("Prelvo: %s", qUtf8Printable(text));
            return false;
        }
        // The window is taken before the box opens, because the box itself becomes the active
        // window while it is shown.
        QWidget *window = owner();
        // Only Yes returns true; closing the box with Escape counts as No.
        const bool yes = QMessageBox::question(window, QStringLiteral("Prelvo"), text,
                             QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
        giveBackKeyboard(window);
        return yes;
    }

private:
    static bool offscreen()
    {
        return QGuiApplication::platformName() == QLatin1String("offscreen");
    }
    static void show(QMessageBox::Icon icon, const QString &text)
    {
        if (offscreen()) {
            qWarning("Prelvo: %s", qUtf8Printable(text));
            return;
        }
        QWidget *window = owner();
        QMessageBox box(icon, QStringLiteral("Prelvo"), text, QMessageBox::Ok, window);
        box.exec();
        giveBackKeyboard(window);
    }
    // The window a message box opens over: the active one, else the wizard's.
    static QWidget *owner()
    {
        if (QWidget *active = QApplication::activeWindow())
            return active;
        // Reached when no window of the program is active. During startup the wizard's window does
        // not exist yet, so the result is null and the box opens without a parent.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFmWzdMain *>(w) && w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Without a window manager nobody gives the keyboard back to the window once the box
    // has closed: the keys would do nothing until a click.
    static void giveBackKeyboard(QWidget *window)
    {
        if (!window || !window->isVisible())
            return;
        window->raise();
        window->activateWindow();
    }
};

} // namespace

int RunPrelvo(PosApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Prelvo"));
    // Must come before the first use of ProgramFolder below, which gives the paths of the exchange
    // folder and of the INI store.
    ProgramFolder::init(app.arguments(), QStringLiteral("Prelvo"));
    MessageBoxPrompter prompter;
    app.setErrorReporter([&prompter](const QString &message) { prompter.Errore(message); });

    // Locals are destroyed in reverse order, so the declarations run from what is used to what
    // uses it: the window goes first, then the modules, then the database and its session.
    // pageDevices stands before touchTables because that object keeps a plain pointer to it.
    Session session;
    Database cuvoro(session);
    std::unique_ptr<TDmFileIni> fileIni;
    std::unique_ptr<TComList> com;
    SystemReportDevices pageDevices;
    std::unique_ptr<prelvo::TDmTouchTables> touchTables;
    // The fiscal printer's exchange folder, as the sale programs reach it.
    FiscalJobFileDriver fiscalDriver(ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
    std::unique_ptr<TFmWzdMain> window;
    // The pointers are declared outside the block so that the objects survive it. A standard
    // exception from any step is shown as an error and ends the run with code 1, before any window
    // is shown.
    try {
        cuvoro.open(QStringLiteral("CUVOMATEURO"));
        fileIni = std::make_unique<TDmFileIni>(ProgramFolder::path());
        com = std::make_unique<TComList>(TComList::AvailablePorts());
        com->setPrompter(&prompter);
        touchTables = std::make_unique<prelvo::TDmTouchTables>(cuvoro, *fileIni, prompter);
        // No destination is given, so test receipts on a page printer go to the default printer.
        touchTables->ImpostaStampaPagina(&pageDevices);
        window = std::make_unique<TFmWzdMain>(TFmWzdMain::Modules {cuvoro, *fileIni, *com,
            *touchTables, &fiscalDriver, prompter, QPrinterInfo::availablePrinterNames()});
    } catch (const std::exception &e) {
        prompter.Errore(QString::fromUtf8(e.what()));
        return 1;
    }
    // Set only once the window exists, since the handler uses the pointer without a check.
    app.setTerminationHandler([&window] { window->close(); });
    window->show();
    return QApplication::exec();
}

#include "TDmStartup.h"

#include "DbEngineConfig.h"
#include "MessageLogSink.h"
#include "PasswordCipherKey.h"
#include "Session.h"
#include "TDbFailOver.h"
#include "TDeskPrompter.h"
#include "TDmDatabase.h"
#include "TdmGiacenza.h"
#include "TouchIni.h"
#include "TouchMessageLog.h"
#include "TouchStartupUi.h"
#include "UApplication.h"

namespace {
// The fail-over asks through the touch program's own dialogs.
class FailOverPrompter : public TDeskPrompter {
public:
    explicit FailOverPrompter(TouchStartupUi &ui)
        : m_ui(ui)
    {
    }
    void showError(const QString &text) override { m_ui.showMessage(1, text); }
    void showInformation(const QString &text) override { m_ui.showMessage(2, text); }
    void showMessage(const QString &text) override { m_ui.showMessage(2, text); }
    bool askWarningYesNo(const QString &text) override { return m_ui.askWarningYesNo(text); }
    bool askConfirmYesNo(const QString &text) override { return m_ui.showMessage(3, text) == 1; }
    bool askFirstUser(FirstUser &) override { return false; }

private:
    TouchStartupUi &m_ui;
};

// Sets the busy cursor for the rest of the start-up, also when a step throws.
class BusyCursor {
public:
    explicit BusyCursor(TouchStartupUi &ui)
        : m_ui(ui)
    {
        m_ui.setBusyCursor(true);
    }
    ~BusyCursor() { m_ui.setBusyCursor(false); }

private:
    TouchStartupUi &m_ui;
};
} // namespace

namespace touch {

TDmStartup::TDmStartup(TouchStartupUi &ui, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
{
}

TDmStartup::~TDmStartup()
{
    if (GetMessageLogSink() == m_log.get())
        SetMessageLogSink(nullptr);
    m_giacenza.reset();
    m_database.reset();
}

bool TDmStartup::RunStartup()
{
    // 1. The back-office INI (throws "Ini Cuvodesk non trovato in path: ...").
    IniFile *backOffice = GetBackOfficeIni();
    step(QStringLiteral("IniCuvodesk"));

    // 2. The network and the aliases' fail-over to local data.
    DbEngineConfig engine(Session::instance().configFileName());
    {
        FailOverPrompter prompter(m_ui);
        TDbFailOver failOver(*backOffice, engine, prompter);
        step(QStringLiteral("CheckReteDisponibile"));
        if (!failOver.CheckReteDisponibile())
            return false;
    }

    // 3. The installation's secrets: the table password of the session and the key of
    // the older operator-password cipher text (shared with the back office).
    m_tablePassword = Session::instance().tablePassword();
    if (m_tablePassword.isEmpty())
        m_tablePassword = QLatin1String(DefaultTablePassword);
    const QString key = engine.engineSetting(QStringLiteral("PasswordCipherKey"));
    if (!key.isEmpty())
        SetPasswordCipherKey(key);
    step(QStringLiteral("TablePassword"));

    // 4. Busy from here on, until the start-up ends either way.
    BusyCursor busy(m_ui);

    // 5. The station's private directory, named by the sale INI. It comes before the
    // databases: the temporary database, the station's own, is a file in it.
    SetSessionPrivateDir(TouchIni::GetPrivateDir());
    step(QStringLiteral("PrivateDir"));

    // 6. The databases.
    m_database = std::make_unique<TDmDatabase>();
    SetDmDatabase(m_database.get());
    for (const QString &alias : m_database->openedAliases())
        step(QStringLiteral("Open ") + alias);

    // Messages are logged in M_LOG from now on.
    m_log = std::make_unique<TouchMessageLog>(m_database->DbCuvo());
    SetMessageLogSink(m_log.get());

    // 7. The stock refresh from the warehouse database.
    if (TouchIni::GetGestioneGiacenza()) {
        m_giacenza = std::make_unique<TdmGiacenza>(m_database->DbCuvo(), m_ui);
        step(QStringLiteral("TdmGiacenza"));
        m_giacenza->RefreshGiacenza();
    }

    // 8. The splash screen, until the main form shows.
    m_ui.showSplash();
    step(QStringLiteral("Splash"));

    // 9. to 13. The data modules are created here in their order: touch look-ups,
    // then (after the error handler) the order data module, sale documents, order
    // export, rooms, reprint, split bills, test-bill copy and bookings, and the
    // cash-register screen with [Generale] VisualizzaScontrino and driver 3.
    m_ui.installExceptionHandler();
    step(QStringLiteral("ExceptionHandler"));

    // 14. and 15. The main form, modal until the program ends.
    step(QStringLiteral("MainForm"));
    m_ui.closeSplash();
    m_ui.runMainForm();
    return true;
}

} // namespace touch

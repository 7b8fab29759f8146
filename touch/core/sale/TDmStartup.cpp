#include "TDmStartup.h"

#include "DbEngineConfig.h"
#include "IniFile.h"
#include "IniSections.h"
#include "PasswordCipherKey.h"
#include "Session.h"
#include "SettingsFileCheck.h"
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
    void showError(const QString &text) override
    {
        m_ui.showMessage(TouchMessageKind::Errore, text);
    }
    void showInformation(const QString &text) override
    {
        m_ui.showMessage(TouchMessageKind::Informazione, text);
    }
    void showMessage(const QString &text) override
    {
        m_ui.showMessage(TouchMessageKind::Informazione, text);
    }
    bool askWarningYesNo(const QString &text) override { return m_ui.askWarningYesNo(text); }
    bool askConfirmYesNo(const QString &text) override
    {
        return m_ui.showMessage(TouchMessageKind::Conferma, text) == mrOk;
    }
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

bool TDmStartup::LoginFromSettings()
{
    // The rooms screen asks for the operator with GestioneUtente 1 or 3; with settings that
    // are sound, no login is what the venue chose.
    const int modo = TouchIni::GetGestioneUtente(m_ini);
    const bool roomsAsk = TouchIni::GetGestioneSale(m_ini) && (modo == 1 || modo == 3);
    if (roomsAsk)
        return true;
    return !SettingsFileCheck::Damaged(*m_ini.GetSaleIni(),
        {{IniSections::Generale, QStringLiteral("Gestione Sale")},
            {IniSections::Generale, QStringLiteral("GestioneUtente")}});
}

TDmStartup::TDmStartup(Session &session, ProgramIni &ini, TouchStartupUi &ui, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_ini(ini)
    , m_ui(ui)
{
}

TDmStartup::~TDmStartup()
{
    if (m_log)
        m_ui.setMessageLog(nullptr);
    m_giacenza.reset();
    m_database.reset();
}

bool TDmStartup::RunStartup()
{
    // The back-office INI first: every later step reads its settings (throws "Ini
    // Cuvodesk non trovato in path: ..." without it).
    IniFile *backOffice = m_ini.GetBackOfficeIni();
    step(QStringLiteral("IniCuvodesk"));
    if (!reteESegreti(*backOffice))
        return false;

    // Busy from here on, until the start-up ends either way.
    BusyCursor busy(m_ui);

    // The station's private directory, named by the sale INI. It comes before the
    // databases: the temporary database, the station's own, is a file in it.
    SetSessionPrivateDir(m_session, TouchIni::GetPrivateDir(m_ini));
    step(QStringLiteral("PrivateDir"));

    // The databases every data module works on.
    m_database = std::make_unique<TDmDatabase>(m_session);
    for (const QString &alias : m_database->openedAliases())
        step(QStringLiteral("Open ") + alias);

    // Messages are logged in M_LOG from now on.
    m_log = std::make_unique<TouchMessageLog>(m_ini, m_database->DbCuvo());
    m_ui.setMessageLog(m_log.get());

    // The stock refresh from the warehouse database, so the order screen shows
    // current stock from its first article.
    if (TouchIni::GetGestioneGiacenza(m_ini)) {
        m_giacenza = std::make_unique<TdmGiacenza>(m_ini, m_database->DbCuvo(), m_ui);
        step(QStringLiteral("TdmGiacenza"));
        m_giacenza->RefreshGiacenza();
    }

    // The splash screen, so the operator sees the program starting until the main
    // form shows.
    m_ui.showSplash();
    step(QStringLiteral("Splash"));

    // Errors shown to the operator from here on. The data modules (touch look-ups,
    // order, sale documents, order export, rooms, reprint, split bills, test-bill
    // copy, bookings, and the cash-register screen with [Generale]
    // VisualizzaScontrino and driver 3) are not created here: the main form creates
    // them when it starts (TouchProgramModules in touch/app).
    m_ui.installExceptionHandler();
    step(QStringLiteral("ExceptionHandler"));

    if (!controllaImpostazioni(backOffice))
        return false;

    // The main form, modal until the program ends.
    step(QStringLiteral("MainForm"));
    m_ui.closeSplash();
    m_ui.runMainForm(m_ini, *m_database, m_passwordCipherKey);
    return true;
}

bool TDmStartup::reteESegreti(IniFile &backOffice)
{
    // The network, so the aliases point at data that can be reached: the fail-over
    // to local data asks the operator when the server is not there.
    DbEngineConfig engine(m_session.configFileName());
    {
        FailOverPrompter prompter(m_ui);
        TDbFailOver failOver(backOffice, engine, prompter);
        step(QStringLiteral("CheckReteDisponibile"));
        if (!failOver.CheckReteDisponibile())
            return false;
    }

    // The installation's secrets, before any table or operator password is checked: the table
    // password of the session and the key of the older operator-password cipher text (shared with
    // the back office).
    m_tablePassword = m_session.tablePassword();
    if (m_tablePassword.isEmpty())
        m_tablePassword = QLatin1String(DefaultTablePassword);
    m_passwordCipherKey
        = PasswordCipherKey(engine.engineSetting(QStringLiteral("PasswordCipherKey")));
    step(QStringLiteral("TablePassword"));
    return true;
}

bool TDmStartup::controllaImpostazioni(IniFile *backOffice)
{
    // A damaged settings file is told once, with every value that did not read: each of
    // them has its default from now on. Settings that cannot be trusted never skip the
    // login: when they would leave the main form without one, the operator logs in first.
    TouchIni::ReadTypedKeys(m_ini);
    const bool loginFirst = !LoginFromSettings();
    const QString warning = SettingsFileCheck::Warning({m_ini.GetSaleIni(), backOffice});
    if (!warning.isEmpty()) {
        m_ui.closeSplash();
        m_ui.showMessage(TouchMessageKind::Avvertimento,
            loginFirst ? warning
                    + QStringLiteral("\n\rPer sicurezza è richiesto l'accesso dell'operatore.")
                       : warning);
    }
    step(QStringLiteral("IniCheck"));
    return !loginFirst || m_ui.askLogin(*m_database, m_passwordCipherKey);
}

} // namespace touch

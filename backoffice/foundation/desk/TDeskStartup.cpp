/*
 * Brings up the back office in two stages. The first reads the settings file, runs the network
 * check and loads the settings; the second opens two databases, then the lookup catalogue, then
 * the data modules. The second needs the first, since the modules receive pointers to the settings
 * and the INI. Each layer holds pointers to the one before, so teardown runs the other way round.
 */
#include "TDeskStartup.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "DeskGlobals.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PasswordCipherKey.h"
#include "Session.h"
#include "SettingsFileCheck.h"
#include "TDbFailOver.h"
#include "TDeskPrompter.h"
#include "TGlobalSettings.h"
#include "TLookupCatalogue.h"
#include "Table.h"

TDeskStartup::TDeskStartup(Session &session, TDeskPrompter &prompter,
    const desk::TModuleRegistry &registry, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_prompter(prompter)
    , m_registry(registry)
{
}

// Modules go before the catalogue they were given; the databases are members and outlive both.
TDeskStartup::~TDeskStartup()
{
    m_modules.reset();
    m_catalogue.reset();
}

bool TDeskStartup::prepare()
{
    m_ini = std::make_unique<IniFile>(TGlobalSettings::settingsFileName());
    // A file that cannot be read at all is no file of defaults: the fail-over and the
    // settings would all be taken from nothing.
    if (const QString refusal = SettingsFileCheck::Refusal(*m_ini, true); !refusal.isEmpty())
        throwRefused(refusal);
    DbEngineConfig engine(m_session.configFileName());
    TDbFailOver failOver(*m_ini, engine, m_prompter);
    if (!failOver.CheckReteDisponibile())
        return false;
    // Every program reading UTENTI shares the engine's settings file, so the key lives there.
    m_passwordCipherKey
        = PasswordCipherKey(engine.engineSetting(QStringLiteral("PasswordCipherKey")));
    DeskGlobals::InitGlobals();
    m_settings.LoadSettings(*m_ini, &m_prompter);
    // One warning for a damaged file: every value that did not read has its default.
    if (const QString warning = SettingsFileCheck::Warning({m_ini.get()}); !warning.isEmpty())
        m_prompter.showMessage(warning);
    return true;
}

void TDeskStartup::open(const std::function<void()> &step)
{
    // On a repeated call, whatever points at the databases has to go before the databases
    // themselves are replaced.
    m_modules.reset();
    m_catalogue.reset();
    m_touch.reset();
    for (auto [db, alias] :
        {std::pair {&m_cuvoro, "CUVOMATEURO"}, std::pair {&m_rrConfig, "CUVORCONFIGEURO"}}) {
        db->reset();
        *db = std::make_unique<Database>(m_session);
        (*db)->open(QLatin1String(alias));
    }
    m_catalogue = std::make_unique<TLookupCatalogue>(m_cuvoro.get(), m_rrConfig.get());
    for (int n = 1; n <= TLookupCatalogue::Count; ++n) {
        // The step is reported for every number, even for tables not opened at start, so the
        // progress count doesn't depend on which ones are.
        if (step)
            step();
        if (TLookupCatalogue::opensAtStart(n))
            m_catalogue->open(n);
    }
    ReadCompanyName(m_catalogue->table(25), m_settings);
    // The touch database is passed as a callback, so it connects only when a module asks for it.
    m_modules = std::make_unique<desk::TDmStartup>(m_registry,
        desk::TStartupContext {m_cuvoro.get(), m_rrConfig.get(), [this] { return touch(); },
            m_catalogue.get(), &m_prompter, &m_settings, m_ini.get()});
    m_modules->setProgress(step);
    m_modules->CreateAll(m_settings.SalvaSondeo);
}

void TDeskStartup::setCurrentUser(const TCurrentUser &user)
{
    m_user = user;
    // A touch database not yet connected is skipped here; touch() gives it the login when it
    // opens.
    for (Database *db : {m_cuvoro.get(), m_rrConfig.get(), m_touch.get()}) {
        if (db)
            db->setOperatorName(user.Login);
    }
}

Database *TDeskStartup::touch()
{
    if (!m_touch) {
        auto db = std::make_unique<Database>(m_session);
        db->open(QStringLiteral("CUVOTAPEURO"));
        db->setOperatorName(m_user.Login);
        // Stored only once it is open: if open throws, the member stays null and the next call
        // tries again.
        m_touch = std::move(db);
    }
    return m_touch.get();
}

void TDeskStartup::ReadCompanyName(Table *cliente, TGlobalSettings &settings)
{
    if (!cliente || !cliente->active())
        return;
    const QVariant name = cliente->lookup(QStringLiteral("ID"), {1}, QStringLiteral("DESCRIZIONE"));
    if (!name.isNull())
        settings.CompanyName = name.toString().left(40);
}

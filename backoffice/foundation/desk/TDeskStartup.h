#pragma once

#include "PasswordCipherKey.h"
#include "TCurrentUser.h"
#include "TDmStartup.h"
#include "TGlobalSettings.h"

#include <QObject>
#include <functional>
#include <memory>

class Database;
class Session;
class IniFile;
class Table;
class TDeskPrompter;
class TLookupCatalogue;

// The back office's start-up without its window: settings and fail-over (prepare),
// then the databases (the touch layouts' one on first use), the lookup catalogue, the company name
// and the data modules (open). The start-up window shows the progress and hands over to the login.
// It owns the run's settings; the data modules come from the registry it is given.
class TDeskStartup : public QObject {
    Q_OBJECT
public:
    static constexpr int ProgressMaximum = 49 + 29;

    // session: the program's engine session; it and the registry outlive the start-up.
    TDeskStartup(Session &session, TDeskPrompter &prompter, const desk::TModuleRegistry &registry,
        QObject *parent = nullptr);
    ~TDeskStartup() override;

    // Opens the settings, runs the network check and fail-over, takes the shared
    // settings of the engine (the password cipher key), sets the conventions and
    // loads the settings. False when the operator refused to work on local data.
    bool prepare();
    // Opens the main and configuration databases, the catalogue (one step per number), reads the
    // company name and creates the data modules (one step per module). Throws on the first failure.
    void open(const std::function<void()> &step);

    Session &session() const { return m_session; }
    Database *cuvoro() const { return m_cuvoro.get(); }
    Database *rrConfig() const { return m_rrConfig.get(); }
    // Connected on the first call (nothing at start needs it); throws DbError when it
    // cannot be opened.
    Database *touch();
    TLookupCatalogue *catalogue() const { return m_catalogue.get(); }
    desk::TDmStartup *modules() const { return m_modules.get(); }
    IniFile *settingsIni() const { return m_ini.get(); }
    // The program settings of this run, loaded by prepare.
    TGlobalSettings &settings() { return m_settings; }
    const TGlobalSettings &settings() const { return m_settings; }
    // The key of the older operator-password cipher text, from the engine's settings (the
    // default before prepare, or when the installation sets none).
    const QString &passwordCipherKey() const { return m_passwordCipherKey; }

    // The operator logged in to this run; empty before the login. Setting it names the
    // operator on the run's connections, for the audit stamp.
    const TCurrentUser &currentUser() const { return m_user; }
    void setCurrentUser(const TCurrentUser &user);

    // settings.CompanyName := DESCRIZIONE (40 characters) of row ID 1; unchanged when missing.
    static void ReadCompanyName(Table *cliente, TGlobalSettings &settings);

private:
    Session &m_session;
    TDeskPrompter &m_prompter;
    const desk::TModuleRegistry &m_registry;
    TGlobalSettings m_settings;
    std::unique_ptr<IniFile> m_ini;
    QString m_passwordCipherKey = PasswordCipherKey({});
    std::unique_ptr<Database> m_cuvoro;
    std::unique_ptr<Database> m_rrConfig;
    std::unique_ptr<Database> m_touch;
    std::unique_ptr<TLookupCatalogue> m_catalogue;
    std::unique_ptr<desk::TDmStartup> m_modules;
    TCurrentUser m_user;
};

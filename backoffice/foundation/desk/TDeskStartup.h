#pragma once

#include "PasswordCipherKey.h"
#include "TCurrentUser.h"
#include "TDmStartup.h"

#include <QObject>
#include <functional>
#include <memory>

class Database;
class IniFile;
class Table;
class TDeskPrompter;
class TLookupCatalogue;

// The back office's start-up without its window: settings and fail-over (prepare),
// then the databases (the touch layouts' one on first use), the lookup catalogue, the company name
// and the data modules (open). The start-up window shows the progress and hands over to the login.
class TDeskStartup : public QObject {
    Q_OBJECT
public:
    static constexpr int ProgressMaximum = 49 + 29;

    explicit TDeskStartup(TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDeskStartup() override;

    // Opens the settings, runs the network check and fail-over, takes the shared
    // settings of the engine (the password cipher key), sets the conventions and
    // loads the settings. False when the operator refused to work on local data.
    bool prepare();
    // Opens the main and configuration databases, the catalogue (one step per number), reads the
    // company name and creates the data modules (one step per module). Throws on the first failure.
    void open(const std::function<void()> &step);

    Database *cuvoro() const { return m_cuvoro.get(); }
    Database *rrConfig() const { return m_rrConfig.get(); }
    // Connected on the first call (nothing at start needs it); throws DbError when it
    // cannot be opened.
    Database *touch();
    TLookupCatalogue *catalogue() const { return m_catalogue.get(); }
    desk::TDmStartup *modules() const { return m_modules.get(); }
    IniFile *settingsIni() const { return m_ini.get(); }
    // The key of the older operator-password cipher text, from the engine's settings (the
    // default before prepare, or when the installation sets none).
    const QString &passwordCipherKey() const { return m_passwordCipherKey; }

    // The operator logged in to this run; empty before the login. Setting it names the
    // operator on the run's connections, for the audit stamp.
    const TCurrentUser &currentUser() const { return m_user; }
    void setCurrentUser(const TCurrentUser &user);

    // CompanyName := DESCRIZIONE (40 characters) of row ID 1; unchanged when missing.
    static void ReadCompanyName(Table *cliente);

private:
    TDeskPrompter &m_prompter;
    std::unique_ptr<IniFile> m_ini;
    QString m_passwordCipherKey = PasswordCipherKey({});
    std::unique_ptr<Database> m_cuvoro;
    std::unique_ptr<Database> m_rrConfig;
    std::unique_ptr<Database> m_touch;
    std::unique_ptr<TLookupCatalogue> m_catalogue;
    std::unique_ptr<desk::TDmStartup> m_modules;
    TCurrentUser m_user;
};

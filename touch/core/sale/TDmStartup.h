#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class IniFile;
class ProgramIni;
class Session;
class TDmDatabase;
class TdmGiacenza;
class TouchMessageLog;
class TouchStartupUi;

namespace touch {

// The touch program's start-up (RunStartup): the back-office INI, the network check
// and the switch of the aliases to local data, the installation's secrets, the
// databases, the private directory, the optional stock refresh, the splash screen,
// the handler of unhandled errors, the data modules in their order and the main form.
// The modules it creates live as long as it does.
class TDmStartup : public QObject {
    Q_OBJECT
public:
    // Built-in values of the installation's settings (dbengine.ini [Engine]).
    static constexpr const char *DefaultTablePassword = "Vob3";

    // session: the program's engine session, kept by its main as long as the databases;
    // ini: the INI files of the run, owned by the program's main as well.
    TDmStartup(Session &session, ProgramIni &ini, TouchStartupUi &ui, QObject *parent = nullptr);
    ~TDmStartup() override;

    // False when the operator would not go on without the network (nothing was created),
    // or gave up the login asked before the main form: the program ends. Any failure of
    // a step throws and stops the start-up.
    bool RunStartup();

    TDmDatabase *database() const { return m_database.get(); }
    TdmGiacenza *giacenza() const { return m_giacenza.get(); }
    // The table password of the session (dbengine.ini [Engine] TablePassword).
    QString tablePassword() const { return m_tablePassword; }
    // The key of the older operator-password cipher (dbengine.ini [Engine]
    // PasswordCipherKey, the default without it), handed to the main form's login.
    QString passwordCipherKey() const { return m_passwordCipherKey; }
    // The steps run so far, by name, in their order.
    QStringList steps() const { return m_steps; }

private:
    void step(const QString &name) { m_steps << name; }
    // True when the main form itself asks for the operator, or the sale INI's settings that
    // decide the login are sound (no login then is the venue's choice).
    bool LoginFromSettings();
    // The network check (false: the operator would not go on without it) and the
    // installation's secrets.
    bool reteESegreti(IniFile &backOffice);
    // The settings file's check, told once, and the login it asks for (false: given up).
    bool controllaImpostazioni(IniFile *backOffice);

    Session &m_session;
    ProgramIni &m_ini;
    TouchStartupUi &m_ui;
    std::unique_ptr<TDmDatabase> m_database;
    std::unique_ptr<TouchMessageLog> m_log;
    std::unique_ptr<TdmGiacenza> m_giacenza;
    QString m_tablePassword;
    QString m_passwordCipherKey;
    QStringList m_steps;
};

} // namespace touch

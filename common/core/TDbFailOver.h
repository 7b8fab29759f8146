#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DbEngineConfig;
class IniFile;
class Session;
class TDeskPrompter;

// The network data and the fail-over to local data, driven by the back-office INI:
//   [NetConnection] LetteraConnessione, PathConnessione: the share and where it is
//       mounted; ComandoConnessione: the command that mounts it (program and
//       arguments, "%1" the share, "%2" the mount point), run without a shell;
//   [Database] ControlloReteDisponibile, UltimoAvvioInLocale;
//   [LOCAL ALIAS], [NET ALIAS]: each alias's local and network data folder.
// The network folder that must be reachable is [Engine] NetDir of dbengine.ini.
// Alias paths are switched in dbengine.ini, so every program started later sees them.
class TDbFailOver {
public:
    // Runs a program, returns its exit code (-1 when it could not run) and the error text.
    using CommandRunner
        = std::function<int(const QString &program, const QStringList &arguments, QString *error)>;

    TDbFailOver(IniFile &ini, DbEngineConfig &engine, TDeskPrompter &prompter);

    void setCommandRunner(CommandRunner runner) { m_runner = std::move(runner); }

    // Mounts the share: true when there was nothing to do, the mount worked or the
    // mount point was already in use; false after an error message.
    bool ConnettiUnitaRete();
    // False only when the operator refused to go on with local data.
    bool CheckReteDisponibile();
    void PassaAliasLocali();
    void RipristinaAliasRete();
    void SalvaAliasRete();

    // The network control folder for this run (dbengine.ini [Engine] NetDir, or the
    // program folder after the switch to local data).
    QString networkControlFolder() const;

    static QString ValoreDopoUguale(const QString &line);
    static int runCommand(const QString &program, const QStringList &arguments, QString *error);

private:
    QString firstParamValue(const QString &alias) const;

    IniFile &m_ini;
    DbEngineConfig &m_engine;
    TDeskPrompter &m_prompter;
    CommandRunner m_runner;
    QString m_localControlFolder;
};

// Gives the program's engine session its private folder: [Database] PrivateDir under the
// program folder, created when missing; when it cannot be set twice, the folder with
// "2" appended. Throws std::runtime_error when that fails too. Nothing for an empty name.
void SetSessionPrivateDir(Session &session, const QString &folderName);

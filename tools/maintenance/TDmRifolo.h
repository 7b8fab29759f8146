#pragma once

#include "RunningPrograms.h"
#include "Session.h"
#include "UApplication.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class DbEngineConfig;

// What the maintenance asks and tells: the window in the program, a recorder in tests.
class RifoloUi {
public:
    virtual ~RifoloUi() = default;
    virtual void ShowInformation(const QString &text) = 0;
    virtual void ShowWarning(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    // The step being run (status bar), shown at once.
    virtual void ShowStatus(const QString &text) = 0;
    // Hourglass on or off.
    virtual void SetBusy(bool busy) = 0;
};

// The maintenance run before a table rebuild (rifolo). It refuses to run while a
// program of the suite is open; otherwise it backs up the data folders of the
// database aliases, copies the sample tables over the main database when there are
// any, deletes leftover lock files and rebuilds the tables.
//
// On our engines an alias's data folder is its SQLite folder (PATH of dbengine.ini);
// a PostgreSQL alias has none, so it is neither backed up nor cleaned here (its
// backup is the database server's). "Rebuilding" the tables is the schema check and
// repair: the catalogue's missing tables, fields and indexes are created, rows stay,
// and what cannot be repaired is reported.
//
// When a backup copy fails the run stops there and says so: the tables are not
// reported as archived and nothing is overwritten or rebuilt. Errors of the
// database layer are shown and stop the run.
class TDmRifolo : public QObject {
    Q_OBJECT
public:
    // currentFolder: where the sample tables ("Campione"), the lock files and the
    // INI files naming the private folders are; engineConfigFile: dbengine.ini;
    // iniMessages: tells the operator when the program's own INI is missing.
    TDmRifolo(const QString &currentFolder, const QString &engineConfigFile, RifoloUi &ui,
        IniMessageSink &iniMessages, QObject *parent = nullptr);
    ~TDmRifolo() override;

    // The aliases backed up (and rebuilt), and those whose lock files are deleted.
    static const QStringList &BackupAliases();
    static const QStringList &LockFileAliases();

    void setProbe(const RunningProgramProbe &probe) { m_probe = probe; }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // One row of the list of open programs: image -1 and no name when not open.
    struct RunningRow {
        int image = -1;
        QString name;
        bool operator==(const RunningRow &) const = default;
    };
    const QList<RunningRow> &RunningList() const { return m_running; }
    void ClearRunningList();
    // Fills the list; true when any program is open. The touch program counts once.
    bool DetectRunningPrograms();

    // "Test programmi attivi".
    void TestRunningPrograms();

    enum class Outcome { ProgramsOpen, Stopped, Done };
    // "Rifolo": the whole maintenance. Done: the program may end.
    Outcome RunMaintenance();

    // The steps. BackupAliasFolders returns false when a copy failed (the run stops).
    bool BackupAliasFolders();
    // Copies every file (not subfolders) of the source folder into the target
    // folder, each replaced whole or not at all; the files that failed, with why.
    static QStringList CopyFolderFiles(const QString &source, const QString &target);
    void CopySampleTables();
    void CleanLockFiles();
    static void DeleteLockFiles(const QString &folder);
    void RebuildTables();

    // The backup subfolder of the last backup ("Salvataggio/yyyymmddhhnnss/").
    QString lastBackupSubfolder() const { return m_backupSubfolder; }

    static QString CopyErrorText() { return QStringLiteral("Errore nella copia dei files"); }

signals:
    // The list of open programs was filled again: the window shows it before any message
    // about it.
    void runningListChanged();

private:
    // The SQLite data folder of an alias of dbengine.ini; empty when the alias does
    // not exist or is not on SQLite.
    QString aliasFolder(const DbEngineConfig &config, const QString &alias) const;
    QStringList privateFolders() const;

    class BusyScope;

    QString m_currentFolder;
    QString m_engineConfigFile;
    // The engine session of the rebuild, on engineConfigFile.
    Session m_session;
    RifoloUi &m_ui;
    IniMessageSink &m_iniMessages;
    // The run's INI files, opened at their first read (hence mutable): the own INI
    // is located when the maintenance first runs.
    mutable ProgramIni m_settings;
    RunningProgramProbe m_probe;
    std::function<QDateTime()> m_now;
    QList<RunningRow> m_running;
    QString m_backupSubfolder;
};

/*
 * Runs the pre-rebuild maintenance as one synchronous sequence and reports through the interface
 * it was given. RunMaintenance first refuses when DetectRunningPrograms finds something open, then
 * goes through backup, sample copy, lock-file deletion and rebuild, in that order. The order
 * matters: the backup must hold the data as it was before the samples overwrite it, and the
 * rebuild must come after the copy so that it completes the sample database too. Each step opens
 * the engine configuration again and holds a BusyScope while it works. A failed backup ends the
 * run by returning false, a failure of the database layer by an exception.
 */
#include "TDmRifolo.h"

#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "RifoloIni.h"
#include "SchemaChecker.h"
#include "SystemClock.h"
#include "UApplication.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <exception>

namespace {

// Turns the Latin-1 alias constants into the QString the configuration and the lists work with.
QString alias(const char *name)
{
    return QString::fromLatin1(name);
}

// Replaces the target file whole: a copy that fails half-way leaves the old file.
QString copyFile(const QString &source, const QString &target)
{
    // The result is an empty string on success and the reason otherwise. Each early return leaves
    // the QSaveFile uncommitted, so its temporary file is dropped and the target keeps its old
    // content.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QByteArray buffer;
    // Reads in blocks of 1 MiB (1 << 20), so a large database is never held in memory whole.
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size())
            return out.errorString();
    }
    // read() gives an empty block both at the end of the file and on an error. Without this check
    // a source that broke off half-way would be committed as a complete copy.
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    if (!out.commit())
        return out.errorString();
    return {};
}

// Words one repair for the final report. The name of the alias is not in the text: RebuildTables
// puts it in front.
QString changeText(const SchemaChange &change)
{
    switch (change.kind) {
    case SchemaChange::CreatedSchema:
        return QStringLiteral("creato lo schema %1").arg(change.item);
    case SchemaChange::CreatedTable:
        return QStringLiteral("%1: tabella creata").arg(change.table);
    case SchemaChange::AddedColumn:
        return QStringLiteral("%1.%2: campo aggiunto").arg(change.table, change.item);
    case SchemaChange::CreatedIndex:
        return QStringLiteral("%1: indice %2 creato").arg(change.table, change.item);
    }
    return {};
}

} // namespace

// Ties the busy state to a C++ scope: the destructor switches it off on every way out of a step,
// including the early returns and the exceptions that RunMaintenance catches. Every SetBusy(true)
// therefore gets exactly one SetBusy(false), which an implementation that stacks cursors depends
// on.
class TDmRifolo::BusyScope {
public:
    BusyScope(RifoloUi &ui, const QString &status)
        : m_ui(ui)
    {
        m_ui.SetBusy(true);
        m_ui.ShowStatus(status);
    }
    ~BusyScope() { m_ui.SetBusy(false); }

private:
    RifoloUi &m_ui;
};

// The folder is made absolute here, so a later change of the working directory does not move the
// run elsewhere. The interface and the message sink are kept as references and must outlive this
// object. The probe and the clock start as the real ones, and setProbe and setClock replace them.
TDmRifolo::TDmRifolo(const QString &currentFolder, const QString &engineConfigFile, RifoloUi &ui,
    IniMessageSink &iniMessages, QObject *parent)
    : QObject(parent)
    , m_currentFolder(QDir::cleanPath(QDir(currentFolder).absolutePath()))
    , m_engineConfigFile(engineConfigFile)
    , m_ui(ui)
    , m_iniMessages(iniMessages)
    , m_probe(RunningProgramProbe::system())
    , m_now([] { return SystemClock::now(); })
{
    m_session.setConfigFileName(engineConfigFile);
    // Gives the list its full length at once, because the window reads it by row before the first
    // detection.
    ClearRunningList();
}

TDmRifolo::~TDmRifolo() = default;

// The order of this list is both the order of the archives and the order of the rebuild.
const QStringList &TDmRifolo::BackupAliases()
{
    static const QStringList aliases {alias(Alias::Prova), alias(Alias::Mat), alias(Alias::Config),
        alias(Alias::Tap), alias(Alias::Palm)};
    return aliases;
}

// The backup list plus the Temp alias, whose folder is cleaned but neither archived nor rebuilt.
const QStringList &TDmRifolo::LockFileAliases()
{
    static const QStringList aliases {alias(Alias::Prova), alias(Alias::Mat), alias(Alias::Config),
        alias(Alias::Tap), alias(Alias::Temp), alias(Alias::Palm)};
    return aliases;
}

void TDmRifolo::ClearRunningList()
{
    // One default entry for each program row: image -1 and an empty name. Index i here and in
    // RunningProgramRows always means the same program.
    m_running = QList<RunningRow>(RunningProgramRows().size());
}

// Asks the probe about each row and fills the entry with the same index. Rows 2 and 3 are known by
// their position, so reordering the program table means changing the tests on i as well. Example:
// with both "WnSaleTouch" and "Gestione comande" open, row 2 is filled and row 3 is skipped.
bool TDmRifolo::DetectRunningPrograms()
{
    ClearRunningList();
    bool anyOpen = false;
    bool touchFound = false;
    const QList<RunningProgramRow> &rows = RunningProgramRows();
    for (int i = 0; i < rows.size(); ++i) {
        const RunningProgramRow &row = rows.at(i);
        // The touch program's order screen counts only when its rooms screen did not.
        if (i == 3 && touchFound)
            continue;
        // The process lookup comes last and is reached only when no title matched. Rows 2 and 3
        // share one executable, which row 2 has already been asked about.
        const bool open = m_probe.windowExists(row.title)
            || (!row.secondTitle.isEmpty() && m_probe.windowExists(row.secondTitle))
            || (!row.executable.isEmpty() && m_probe.processRunning(row.executable));
        if (i == 2)
            touchFound = open;
        if (open) {
            m_running[i] = {row.image, row.name};
            anyOpen = true;
        }
    }
    // Emitted when nothing is open too, so that names from an earlier check disappear. A directly
    // connected slot has finished before the caller goes on to show its message.
    emit runningListChanged();
    return anyOpen;
}

// Speaks only when nothing is open, since otherwise the filled list is the answer.
void TDmRifolo::TestRunningPrograms()
{
    if (!DetectRunningPrograms())
        m_ui.ShowInformation(QStringLiteral("Non ci sono applicazioni della cuvomat aperte"));
}

// Steps already finished are not undone when a later one throws: the run ends as Stopped with the
// files as they are by then. Failed sample copies are different, because CopySampleTables reports
// them itself and the run still reaches Done.
TDmRifolo::Outcome TDmRifolo::RunMaintenance()
{
    if (DetectRunningPrograms()) {
        m_ui.ShowWarning(
            QStringLiteral("Attenzione! non si può eseguire il Rebuild se non sono state "
                           "chiuse tutte \nle applicazioni della cuvomat"));
        return Outcome::ProgramsOpen;
    }
    try {
        // The settings are read from here on: a missing file is told to the operator.
        m_settings.GetServerIni(&m_iniMessages);
        // BackupAliasFolders has already told the operator why it failed, so no second message is
        // shown here.
        if (SalvataggioDati(m_settings) && !BackupAliasFolders())
            return Outcome::Stopped;
        if (CopiaCampione(m_settings))
            CopySampleTables();
        CleanLockFiles();
        if (EseguiPdxrbld(m_settings))
            RebuildTables();
    } catch (const std::exception &e) {
        m_ui.ShowError(QString::fromUtf8(e.what()));
        return Outcome::Stopped;
    }
    return Outcome::Done;
}

// An unknown alias has to be caught before config.alias(), which treats it as an error. Callers
// take the empty result as "nothing to do here".
QString TDmRifolo::aliasFolder(const DbEngineConfig &config, const QString &name) const
{
    if (!config.hasAlias(name))
        return {};
    const AliasParams params = config.alias(name);
    return params.driver == DriverKind::Sqlite ? params.path : QString();
}

bool TDmRifolo::BackupAliasFolders()
{
    BusyScope busy(m_ui, QStringLiteral("Salvataggio dati in corso ..."));
    // The time is read once, so all the archives of a run share one subfolder: 15 March 2024 at
    // 12:30:00 gives "Salvataggio/20240315123000/".
    const QString stamp = m_now().toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1Char('/');
    const QString subfolder = QStringLiteral("Salvataggio/") + stamp;
    m_backupSubfolder = subfolder;
    const DbEngineConfig config(m_engineConfigFile);
    QStringList parents;
    bool handled = false;
    for (const QString &name : BackupAliases()) {
        const QString folder = aliasFolder(config, name);
        // An alias without a usable folder is passed over silently. If that holds for all of them,
        // the step still succeeds but does not claim that anything was archived.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        // Cleaning removes a trailing slash, which would make fileName() empty. For
        // ".../data/cuvomateuro" the archive becomes
        // ".../data/Salvataggio/<stamp>/cuvomateuro.zip", beside the data folder and not inside
        // it.
        const QFileInfo info(QDir::cleanPath(folder));
        const QString parent = QDir::cleanPath(info.absolutePath()) + QLatin1Char('/');
        const QString quoted = QLatin1Char('"') + parent + QLatin1Char('"');
        // Aliases whose folders share a parent are named once in the final message.
        if (!parents.contains(quoted))
            parents << quoted;
        const QString target = parent + subfolder;
        QDir().mkpath(target);
        QString zipError;
        try {
            ZipArchive::zipFolderFiles(
                info.absoluteFilePath(), target + info.fileName() + QStringLiteral(".zip"));
        } catch (const std::exception &e) {
            // Handled below: a plain copy, and the reason if that fails too.
            zipError = QString::fromUtf8(e.what());
        }
        // The fallback applies to this alias alone, and the next one tries an archive again. If
        // the copy works, the archive's error is not shown.
        if (!zipError.isEmpty()) {
            // Without the archive, a plain copy of the files.
            const QString copyTarget = target + info.fileName();
            QStringList failures;
            if (!QDir().mkpath(copyTarget))
                failures << QStringLiteral("impossibile creare la cartella %1").arg(copyTarget);
            else
                failures = CopyFolderFiles(info.absoluteFilePath(), copyTarget);
            if (!failures.isEmpty()) {
                m_ui.ShowError(CopyErrorText()
                    + QStringLiteral("\n\nSalvataggio dei dati di %1 (%2) non riuscito: la "
                                     "manutenzione è stata interrotta e nessuna tabella è stata "
                                     "modificata.\n%3\n%4")
                          .arg(name, info.absoluteFilePath(), zipError,
                              failures.join(QLatin1Char('\n'))));
                // The first alias that can be neither archived nor copied ends the step. Backups
                // already written for earlier aliases stay on disk.
                return false;
            }
        }
        handled = true;
    }
    if (handled)
        m_ui.ShowInformation(
            QStringLiteral("Tabelle archiviate correttamente nella cartella %1 nel percorso: %2.")
                .arg(subfolder, parents.join(QStringLiteral(", "))));
    return true;
}

// One failing file does not stop the others. Each entry has the form "name: reason", and
// CopySampleTables relies on that prefix to tell which files were not replaced.
QStringList TDmRifolo::CopyFolderFiles(const QString &source, const QString &target)
{
    QStringList failures;
    const QFileInfoList files
        = QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString why
            = copyFile(file.absoluteFilePath(), QDir(target).filePath(file.fileName()));
        if (!why.isEmpty())
            failures << QStringLiteral("%1: %2").arg(file.fileName(), why);
    }
    return failures;
}

void TDmRifolo::CopySampleTables()
{
    BusyScope busy(m_ui, QStringLiteral("Copia da tabelle campione in corso ..."));
    const DbEngineConfig config(m_engineConfigFile);
    // The main database's alias must exist: its absence is an error of the engine.
    const AliasParams params = config.alias(alias(Alias::Mat));
    // The sample folder is optional, and without it the step ends quietly. The alias was looked up
    // before this point, so a missing main alias stops the run even where there are no samples.
    const QString sample = ProgramFolder::findFile(m_currentFolder, QStringLiteral("Campione"));
    if (!QFileInfo(sample).isDir())
        return;
    if (params.driver != DriverKind::Sqlite) {
        m_ui.ShowError(CopyErrorText()
            + QStringLiteral("\n\nL'alias %1 è su PostgreSQL e non ha una cartella dati: tabelle "
                             "campione non copiate.")
                  .arg(params.name));
        return;
    }
    QStringList failures = CopyFolderFiles(sample, params.path);
    // An SQLite file copied over the main database must not meet the journal of the
    // database it replaced: that would be applied to it at the next open.
    const QFileInfoList copied
        = QDir(sample).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : copied) {
        // A file that was not replaced is still the old database, and its journal still belongs to
        // it. The colon makes the match exact: a failure of "a.txt" does not count for a file
        // named "a".
        if (std::any_of(failures.cbegin(), failures.cend(),
                [&](const QString &f) { return f.startsWith(file.fileName() + QLatin1Char(':')); }))
            continue;
        for (const char *suffix : {"-wal", "-shm", "-journal"}) {
            const QString companion = file.fileName() + QLatin1String(suffix);
            const QString stale = QDir(params.path).filePath(companion);
            // A companion that the sample folder supplies has just been copied and must stay. For
            // CUVOMATEURO.sqlite without a "-wal" beside it in the samples, a "-wal" in the data
            // folder is stale and is removed.
            if (!QFileInfo::exists(sample + QLatin1Char('/') + companion)
                && QFileInfo::exists(stale) && !QFile::remove(stale))
                failures << QStringLiteral("%1: impossibile cancellare").arg(companion);
        }
    }
    if (!failures.isEmpty())
        m_ui.ShowError(CopyErrorText()
            + QStringLiteral("\n\nTabelle campione non copiate in %1:\n%2")
                  .arg(params.path, failures.join(QLatin1Char('\n'))));
}

void TDmRifolo::CleanLockFiles()
{
    BusyScope busy(m_ui, QStringLiteral("Cancellazione files *.LCK in corso ..."));
    const DbEngineConfig config(m_engineConfigFile);
    for (const QString &name : LockFileAliases()) {
        // The setting is asked for each alias separately. The current folder and the private
        // folders below are cleaned whatever it says.
        if (!CancellaLCK(m_settings, name))
            continue;
        const QString folder = aliasFolder(config, name);
        if (!folder.isEmpty())
            DeleteLockFiles(folder);
    }
    DeleteLockFiles(m_currentFolder);
    for (const QString &folder : privateFolders())
        DeleteLockFiles(folder);
}

// Each pair is an INI file and the section holding its PrivateDir. The last file's name itself
// comes from the settings. Folders that do not exist are left out of the result.
QStringList TDmRifolo::privateFolders() const
{
    const QList<std::pair<QString, QString>> inis {
        {QStringLiteral("Cuvomat.ini"), QStringLiteral("Database")},
        {QStringLiteral("Cuvotap.ini"), QStringLiteral("Generale")},
        // The touch program's own sale INI: its work tables lock in its private folder.
        {QStringLiteral("Tessarino.ini"), QStringLiteral("Generale")},
        {IniNameFile(m_settings), QStringLiteral("Generale")},
    };
    QStringList folders;
    for (const auto &[name, section] : inis) {
        const IniFile ini(ProgramFolder::findFile(m_currentFolder, name));
        // Example: "\Priv\" becomes "/Priv/", then "Priv", and ends as the folder Priv below the
        // current one.
        QString dir
            = ProgramFolder::nativePath(ini.readString(section, QStringLiteral("PrivateDir")));
        if (dir.isEmpty())
            continue;
        // Always under the current folder: an absolute setting is taken there too.
        if (dir.startsWith(QLatin1Char('/')))
            dir.remove(0, 1);
        if (dir.endsWith(QLatin1Char('/')))
            dir.chop(1);
        const QString folder = QDir(m_currentFolder).filePath(dir);
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

// QDir name filters ignore case by default, so "Paradox.lck" matches as well. Subfolders are not
// entered, and a missing folder yields an empty list.
void TDmRifolo::DeleteLockFiles(const QString &folder)
{
    QDir dir(folder);
    const QStringList files
        = dir.entryList({QStringLiteral("*.LCK")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files)
        dir.remove(file);
}

void TDmRifolo::RebuildTables()
{
    BusyScope busy(m_ui, QStringLiteral("Ricostruzione delle tabelle in corso ..."));
    const DbEngineConfig config(m_engineConfigFile);
    QStringList repaired;
    QStringList remaining;
    for (const QString &name : BackupAliases()) {
        // Only the presence of the alias counts here, not its driver, so PostgreSQL databases are
        // repaired too although the backup leaves them out.
        if (!config.hasAlias(name))
            continue;
        Database db(m_session);
        db.open(config.alias(name));
        // The repair runs before the check, so the differences collected below are only those that
        // createSchema left behind.
        for (const SchemaChange &change : createSchema(db, name))
            repaired << QStringLiteral("%1 - %2").arg(name, changeText(change));
        const DriverKind driver = db.driver();
        for (const SchemaDifference &difference :
            SchemaChecker(db.connection(), driver, db.schema()).check(name))
            remaining << QStringLiteral("%1 - %2").arg(name, difference.text());
        db.close();
    }
    QString text = QStringLiteral("Ricostruzione delle tabelle completata.");
    text += repaired.isEmpty()
        ? QStringLiteral("\nNessuna tabella da correggere.")
        : QStringLiteral("\nCorrezioni:\n") + repaired.join(QLatin1Char('\n'));
    // Differences that remain turn the report into a warning, but the run still counts as done.
    if (remaining.isEmpty()) {
        m_ui.ShowInformation(text);
    } else {
        m_ui.ShowWarning(text + QStringLiteral("\nDifferenze da correggere a mano:\n")
            + remaining.join(QLatin1Char('\n')));
    }
}

/*
 * Runs the station's programs one after another without blocking the event loop. Start checks the
 * flag of an unclean shutdown, then StartPrograms loads the list and RunNext handles one line per
 * call. RunNext is called again by a zero timer, or after ProcessWatch reports the end of a
 * program that is waited for. m_next is the line to take next and m_watch the program being waited
 * for; Finish ends the run.
 */
#include "TCuvostart.h"

#include "ProgramFolder.h"
#include "ProgramStart.h"
#include "UFunzioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <exception>

namespace {

const QStringList &suitePrograms()
{
    static const QStringList names {QStringLiteral("tessarino"), QStringLiteral("cuvodesk"),
        QStringLiteral("gorvik"), QStringLiteral("tessapod"), QStringLiteral("zelvar"),
        QStringLiteral("prelvo"), QStringLiteral("sondeo"), QStringLiteral("cuvostart"),
        QStringLiteral("rifolo"), QStringLiteral("ranvel"), QStringLiteral("quorlo")};
    return names;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// The application object must exist already, as the launcher's own folder is taken from it. The
// current folder is made absolute because it is handed to other programs.
TCuvostart::TCuvostart(const QString &currentFolder, CuvostartUi &ui, QObject *parent)
    : QObject(parent)
    , m_currentFolder(QDir::cleanPath(QDir(currentFolder).absolutePath()))
    , m_ownFolder(QCoreApplication::applicationDirPath())
    , m_ui(ui)
{
}

TCuvostart::~TCuvostart() = default;

QString TCuvostart::UncleanShutdownMessage()
{
    return QStringLiteral("E' stata effettuata una chiusura dei programmi in modo errato.\n"
                          "Sto facendo partire l'Rifolo.\n"
                          "Cliccare OK, cliccare RIFOLO e START. Al termine cliccare CLOSE");
}

void TCuvostart::Start()
{
    if (m_started)
        return;
    // Set before any message is shown, so that a second call made meanwhile does nothing.
    m_started = true;
    try {
        if (!CheckUncleanShutdown())
            StartPrograms();
    } catch (const std::exception &e) {
        m_ui.ShowError(QString::fromUtf8(e.what()));
        Finish();
    }
}

// False tells Start to go on with the list at once, also when the flag was set but the maintenance
// program could not be started.
bool TCuvostart::CheckUncleanShutdown()
{
    const bool apertura = ReadIniValue(m_currentFolder, IniValueKind::Bool,
        QStringLiteral("Database"), QStringLiteral("Apertura"), false)
                              .toBool();
    if (!apertura)
        return false;
    m_ui.ShowError(UncleanShutdownMessage());
    // Cleared before the maintenance runs, so that a launcher started meanwhile
    // does not run it a second time.
    WriteIniValue(m_currentFolder, IniValueKind::Bool, QStringLiteral("Database"),
        QStringLiteral("Apertura"), false);
    const QString rifolo = MaintenanceProgram();
    if (RunProgram(rifolo, {QStringLiteral("--dir"), m_currentFolder}, true) != Run::Waiting)
        return false;
    // Connected after RunProgram, which creates the watch. The list starts only when the
    // maintenance has ended.
    connect(m_watch, &ProcessWatch::ended, this, &TCuvostart::StartPrograms);
    return true;
}

void TCuvostart::StartPrograms()
{
    const QString list = ProgramListPath(m_currentFolder);
    const auto programs = ReadProgramListFile(list);
    if (!programs) {
        m_ui.ShowError(QStringLiteral("File di configurazione \"%1\" non trovato.")
                           .arg(QDir::toNativeSeparators(list)));
        Finish();
        return;
    }
    m_programs = *programs;
    QStringList texts;
    for (const ProgramListEntry &entry : m_programs)
        texts << entry.text;
    m_ui.ShowProgramTexts(texts);
    m_next = 0;
    // Let the window show the list before the first program starts.
    QTimer::singleShot(0, this, &TCuvostart::RunNext);
}

// The next line is reached through a timer rather than a direct call, so the window can repaint
// and a long list does not nest calls.
void TCuvostart::RunNext()
{
    if (m_next >= m_programs.size()) {
        Finish();
        return;
    }
    // Moved on before the start, so a program that cannot be started is passed over and not tried
    // again.
    const int line = m_next++;
    const ProgramListEntry &entry = m_programs.at(line);
    const QString path = ResolveProgram(entry.program);
    switch (RunProgram(path, ProgramArguments(path), entry.wait)) {
    case Run::Waiting:
        m_ui.ProgramStarted(line, true);
        // The line is captured by value, as m_next already points at the following one.
        connect(m_watch, &ProcessWatch::ended, this, [this, line] {
            m_ui.ProgramDone(line);
            QTimer::singleShot(0, this, &TCuvostart::RunNext);
        });
        // No timer here: the next program must wait for the watch.
        return;
    case Run::Started:
        m_ui.ProgramStarted(line, false);
        m_ui.ProgramDone(line);
        break;
    case Run::NotStarted:
        break;
    }
    QTimer::singleShot(0, this, &TCuvostart::RunNext);
}

TCuvostart::Run TCuvostart::RunProgram(const QString &path, const QStringList &arguments, bool wait)
{
    // The previous watch is dropped first, whatever happens next. After the call m_watch is set
    // only when the result is Waiting, which callers rely on to connect to it.
    if (m_watch) {
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    if (path.isEmpty())
        return Run::NotStarted;
    // Started in the current folder, as a program started from the launcher's folder.
    const qint64 pid = ProgramStart::startDetached(path, arguments, m_currentFolder);
    if (pid == 0)
        return Run::NotStarted;
    if (!wait)
        return Run::Started;
    m_watch = new ProcessWatch(pid, this);
    return Run::Waiting;
}

void TCuvostart::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

// "prelvo" is tried in the current folder, beside the launcher and then on the PATH;
// "giochi/prelvo" is tried in the current folder only.
QString TCuvostart::ResolveProgram(const QString &program) const
{
    const QString native = ProgramFolder::nativePath(program);
    if (native.trimmed().isEmpty())
        return {};
    if (QFileInfo(native).isAbsolute()) {
        const QString found = ProgramFolder::findPath(native);
        return isExecutableFile(found) ? found : QString();
    }
    const QString here = ProgramFolder::findPath(QDir(m_currentFolder).filePath(native));
    if (isExecutableFile(here))
        return here;
    if (native.contains(QLatin1Char('/')))
        return {};
    const QString beside = ProgramFolder::findFile(m_ownFolder, native);
    if (isExecutableFile(beside))
        return beside;
    return QStandardPaths::findExecutable(native);
}

// Only the file name is compared, ignoring case, so the suite's programs are recognised in
// whatever folder they were found.
QStringList TCuvostart::ProgramArguments(const QString &resolvedProgram) const
{
    if (m_passFolder
        && suitePrograms().contains(QFileInfo(resolvedProgram).fileName(), Qt::CaseInsensitive))
        return {QStringLiteral("--dir"), m_currentFolder};
    return {};
}

// The PATH is not searched here. An empty result makes RunProgram return NotStarted, and the list
// then starts without maintenance.
QString TCuvostart::MaintenanceProgram() const
{
    const QString here = ProgramFolder::findFile(m_currentFolder, QStringLiteral("rifolo"));
    if (isExecutableFile(here))
        return here;
    const QString beside = ProgramFolder::findFile(m_ownFolder, QStringLiteral("rifolo"));
    return isExecutableFile(beside) ? beside : QString();
}

/*
 * Decides at start whether a program works on network or local data, and rewrites the alias paths
 * to match. CheckReteDisponibile drives it: it tries the mount, looks for the control folder, then
 * either puts back the network paths saved by an earlier local run or, with the operator's
 * consent, saves them and switches to the local ones. A flag in the INI links one run to the next.
 * SetSessionPrivateDir stands apart from this and only gives an engine session its folder.
 */
#include "TDbFailOver.h"

#include "DbEngineConfig.h"
#include "DbError.h"
#include "IniFile.h"
#include "IniSections.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TDeskPrompter.h"
#include "UApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace {
const QString sLocal = QStringLiteral("LOCAL ALIAS");
const QString sNetAlias = QStringLiteral("NET ALIAS");
// Nonzero while the aliases point at local data. It is kept in the INI, so a later start knows
// there are network paths to put back.
const QString kFlag = QStringLiteral("UltimoAvvioInLocale");
const QString kPath = QStringLiteral("PATH");

// A folder with something in it is taken as already mounted, hidden entries included; an empty one
// is only a bare mount point.
bool folderInUse(const QString &path)
{
    const QDir dir(path);
    return dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
} // namespace

TDbFailOver::TDbFailOver(IniFile &ini, DbEngineConfig &engine, TDeskPrompter &prompter)
    : m_ini(ini)
    , m_engine(engine)
    , m_prompter(prompter)
    , m_runner(&TDbFailOver::runCommand)
{
}

// Cuts at the first equals sign, so "PATH=/dati/a=b" gives "/dati/a=b"; a line without one comes
// back whole.
QString TDbFailOver::ValoreDopoUguale(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

// Blocks the caller for up to 10 seconds until the start and 60 until the end. -1 stands for a
// failed start, a timeout or a crash; otherwise the exit code comes back with the standard error
// text, which can hold warnings even when the code is 0. error must not be null.
int TDbFailOver::runCommand(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.start();
    if (!p.waitForStarted(10000)) {
        *error = p.errorString();
        return -1;
    }
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Gives the killed process a second to end before the QProcess object is destroyed.
        p.waitForFinished(1000);
        *error = QStringLiteral("tempo scaduto");
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        *error = p.errorString();
        return -1;
    }
    *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return p.exitCode();
}

bool TDbFailOver::ConnettiUnitaRete()
{
    QString local
        = m_ini.readString(IniSections::NetConnection, QStringLiteral("LetteraConnessione"))
              .trimmed();
    const QString remote
        = m_ini.readString(IniSections::NetConnection, QStringLiteral("PathConnessione")).trimmed();
    if (local.isEmpty() || remote.isEmpty())
        return true;
    // A drive letter carried over from an older installation names the same mount either way.
    if (local.size() == 1 && local.at(0).isLetter())
        local += QLatin1Char(':');
    const QString localPath = IniValuePath(local);
    if (folderInUse(localPath))
        return true;
    const QStringList command = QProcess::splitCommand(
        m_ini.readString(IniSections::NetConnection, QStringLiteral("ComandoConnessione")));
    if (command.isEmpty())
        return true;
    QStringList args;
    // Placeholders are replaced after the command has been split, so a share name with spaces
    // stays one argument. Only an argument that is exactly "%1" or "%2" is replaced: "mount -t
    // cifs %1 %2" runs mount with -t, cifs, the share and the mount point, while "src=%1" is
    // passed on unchanged.
    for (qsizetype i = 1; i < command.size(); ++i) {
        QString a = command.at(i);
        if (a == QLatin1String("%1"))
            a = remote;
        else if (a == QLatin1String("%2"))
            a = localPath;
        args << a;
    }
    QString error;
    const int code = m_runner(command.first(), args, &error);
    if (code == 0)
        return true;
    if (error.isEmpty())
        error = QStringLiteral("codice di uscita %1").arg(code);
    m_prompter.showError(QStringLiteral("Errore di connessione di rete.\n\r") + error);
    return false;
}

// A relative NetDir is taken from the folder of the engine's configuration file, not from the
// program folder: "net" beside /opt/db/dbengine.ini gives /opt/db/net.
QString TDbFailOver::networkControlFolder() const
{
    if (!m_localControlFolder.isEmpty())
        return m_localControlFolder;
    const QString dir = m_engine.engineSetting(QStringLiteral("NetDir")).trimmed();
    if (dir.isEmpty())
        return {};
    const QString native = ProgramFolder::nativePath(dir);
    if (QDir::isAbsolutePath(native))
        return native;
    return QFileInfo(m_engine.fileName()).absoluteDir().filePath(native);
}

bool TDbFailOver::CheckReteDisponibile()
{
    // The mount is tried even when the availability check below is switched off. Its result is not
    // used: a failure has already been shown, and the folder test decides.
    ConnettiUnitaRete();
    if (m_ini.readInteger(IniSections::Database, QStringLiteral("ControlloReteDisponibile"), 0)
        == 0)
        return true;
    const QString folder = networkControlFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        if (m_ini.readInteger(IniSections::Database, kFlag, 0) != 0)
            RipristinaAliasRete();
        return true;
    }
    if (!m_prompter.askWarningYesNo(
            QStringLiteral("Accesso alla rete non disponibile. \r\nL'applicazione accedera' alla "
                           "base dati in locale.\r\nContinuare?")))
        return false;
    PassaAliasLocali();
    return true;
}

// Relies on the path being the first parameter line of the alias; an alias without lines gives an
// empty text.
QString TDbFailOver::firstParamValue(const QString &alias) const
{
    const QStringList lines = m_engine.aliasParamLines(alias);
    return lines.isEmpty() ? QString() : ValoreDopoUguale(lines.first());
}

// Throws at the first listed alias the engine does not know. PassaAliasLocali calls this before it
// sets the flag or changes a path, so the aliases are then still on the network.
void TDbFailOver::SalvaAliasRete()
{
    for (const QString &alias : m_ini.keys(sLocal)) {
        if (!m_engine.hasAlias(alias))
            throw DbError(
                QStringLiteral("TDbFailOver.SalvaAliasRete: alias \"%1\" non definito").arg(alias));
        m_ini.writeString(sNetAlias, alias, firstParamValue(alias));
    }
}

void TDbFailOver::PassaAliasLocali()
{
    // Saved only on the first switch. In a second local run the aliases already hold local paths,
    // and saving those would overwrite the network paths needed to go back.
    if (m_ini.readInteger(IniSections::Database, kFlag, 0) == 0)
        SalvaAliasRete();
    // Written before any alias changes, so after a failure halfway the next start that finds the
    // network still restores the paths.
    m_ini.writeInteger(IniSections::Database, kFlag, 1);
    m_localControlFolder = ProgramFolder::path();
    for (const QString &alias : m_ini.keys(sLocal)) {
        const QString value = m_ini.readString(sLocal, alias);
        // An alias without a local path keeps the one it has.
        if (!alias.isEmpty() && !value.isEmpty())
            m_engine.setAliasParam(alias, kPath, value);
    }
}

void TDbFailOver::RipristinaAliasRete()
{
    m_ini.writeInteger(IniSections::Database, kFlag, 0);
    for (const QString &alias : m_ini.keys(sNetAlias)) {
        const QString value = m_ini.readString(sNetAlias, alias);
        // Nothing was saved for this alias, so its current path stays.
        if (value.isEmpty())
            continue;
        if (firstParamValue(alias) != value)
            m_engine.setAliasParam(alias, kPath, value);
    }
}

void SetSessionPrivateDir(Session &session, const QString &folderName)
{
    QString name = ProgramFolder::nativePath(folderName.trimmed());
    if (name.isEmpty())
        return;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    QString folder = ProgramFolder::pathWithSlash() + name;
    QDir().mkdir(folder);
    if (QDir::cleanPath(folder) == session.privateDir())
        return;
    // Tried twice, then in a folder of its own: the failures before the last go to the log.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            session.setPrivateDir(folder);
            return;
        } catch (const DbError &e) {
            qWarning("Directory privata %s non impostata: %s", qUtf8Printable(folder), e.what());
        }
    }
    // The name ends with a slash, so the 2 goes in just before it: ".../Priv/" becomes
    // ".../Priv2/".
    folder.insert(folder.size() - 1, QLatin1Char('2'));
    QDir().mkpath(folder);
    try {
        session.setPrivateDir(folder);
    } catch (const DbError &e) {
        throw OperationError(
            (QStringLiteral("Errore nella impostazione della directory privata della sessione.\r"
                            "Directory privata non impostata: ")
                + folder + QStringLiteral("\rDirectory privata attuale: ") + session.privateDir()
                + QStringLiteral("\rDettaglio errore: ") + e.message()));
    }
}

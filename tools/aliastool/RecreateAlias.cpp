#include "RecreateAlias.h"

#include "DbEngineConfig.h"
#include "OperatorText.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <exception>

namespace {

QString failText(const QString &text)
{
    return QStringLiteral("Alias non ricreato: ") + text;
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// An alias name must stay one section header of dbengine.ini.
QString aliasNameProblem(const QString &alias)
{
    if (alias.trimmed().isEmpty())
        return QStringLiteral("nome alias vuoto");
    if (alias.trimmed() != alias || hasControlCharacter(alias) || alias.contains(QLatin1Char('['))
        || alias.contains(QLatin1Char(']')) || alias.startsWith(QLatin1Char(';')))
        return QStringLiteral("nome alias non valido: \"%1\"").arg(alias);
    if (alias.compare(DbEngineConfig::engineSection(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"%1\" è la sezione delle impostazioni del motore, non un alias")
            .arg(alias);
    return {};
}

// The folder is written as given; it must fit on the PATH line and, when it
// exists, be a folder. A folder still to be created is accepted, as an installer
// may set the alias before it copies the data.
QString folderProblem(const QString &folder, const QString &engineConfigFile)
{
    if (hasControlCharacter(folder))
        return QStringLiteral("la cartella contiene un a capo o un carattere di controllo");
    QString path = ProgramFolder::nativePath(folder.trimmed());
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isRelative())
        path = QFileInfo(engineConfigFile).absoluteDir().filePath(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 non è una cartella").arg(QDir::cleanPath(path));
    return {};
}

bool isPostgresAlias(const DbEngineConfig &config, const QString &alias)
{
    for (const QString &line : config.aliasParamLines(alias)) {
        if (line.section(QLatin1Char('='), 0, 0)
                .trimmed()
                .compare(QLatin1String("DRIVER"), Qt::CaseInsensitive)
            == 0)
            return line.section(QLatin1Char('='), 1)
                       .trimmed()
                       .compare(QLatin1String("POSTGRES"), Qt::CaseInsensitive)
                == 0;
    }
    return false;
}

bool isHelpRequest(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h")
        || argument == QLatin1String("-?") || argument == QLatin1String("/?");
}

// "-x", "--xyz": an option. A folder beginning with a dash is given as "./-x".
bool isOption(const QString &argument)
{
    return argument.startsWith(QLatin1Char('-')) || isHelpRequest(argument);
}

} // namespace

QString RanvelUsage()
{
    return QStringLiteral("Parametro: 1 = NomeAlias; 2 = directory degli archivi. [Build 354]");
}

RanvelExit RecreateAlias(const QStringList &arguments, const QString &engineConfigFile,
    QTextStream &out, QTextStream &err)
{
    // A help request is answered; any other option is no alias name nor folder.
    if (arguments.size() == 1 && isHelpRequest(arguments.first())) {
        out << RanvelUsage() << Qt::endl;
        return RanvelExit::Done;
    }
    if (arguments.isEmpty() || arguments.size() > 2
        || std::any_of(arguments.begin(), arguments.end(), isOption)) {
        err << RanvelUsage() << Qt::endl;
        return RanvelExit::Usage;
    }
    // The tool changes a venue's configuration, never makes one: a folder without it is
    // the wrong folder.
    if (!QFileInfo(engineConfigFile).isFile()) {
        err << QStringLiteral("Nella cartella %1 non c'è dbengine.ini, la configurazione degli "
                              "alias: indicare la cartella del locale con --dir CARTELLA.")
                   .arg(QDir::toNativeSeparators(QFileInfo(engineConfigFile).absolutePath()))
            << Qt::endl;
        return RanvelExit::Failed;
    }
    const QString alias = arguments.at(0);
    const QString folder = arguments.value(1);
    if (const QString why = aliasNameProblem(alias); !why.isEmpty()) {
        err << failText(why) << Qt::endl;
        return RanvelExit::Failed;
    }
    if (const QString why = folderProblem(folder, engineConfigFile); !why.isEmpty()) {
        err << failText(QStringLiteral("cartella \"%1\" non valida: %2").arg(folder, why))
            << Qt::endl;
        return RanvelExit::Failed;
    }
    try {
        DbEngineConfig config(engineConfigFile);
        const bool existed = config.aliasNames().contains(alias, Qt::CaseInsensitive);
        if (DbEngineConfig::isStationAlias(alias)) {
            // Stations sharing one database must never share their work tables: the
            // section is written back as the station's own SQLite file, whatever it held.
            config.addAlias(config.alias(alias));
            out << QStringLiteral("L'alias %1 è il database temporaneo di ogni postazione, un "
                                  "file nella sua directory privata: la cartella degli archivi "
                                  "non si applica.")
                       .arg(DbEngineConfig::stationAlias())
                << Qt::endl;
            return RanvelExit::Done;
        }
        if (isPostgresAlias(config, alias)) {
            out << QStringLiteral("L'alias %1 è su PostgreSQL: restano le sue impostazioni di "
                                  "connessione in %2, la cartella degli archivi non si applica.")
                       .arg(alias, config.fileName())
                << Qt::endl;
            return RanvelExit::Done;
        }
        AliasParams params;
        params.name = alias;
        params.driver = DriverKind::Sqlite;
        params.path = folder;
        config.addAlias(params);
        const QString where = config.alias(alias).path;
        out << (existed ? QStringLiteral("Alias %1 ricreato: PATH=%2 (%3)")
                        : QStringLiteral("Alias %1 aggiunto: PATH=%2 (%3)"))
                   .arg(alias, folder, QDir::toNativeSeparators(where))
            << Qt::endl;
        if (!QFileInfo(where).isDir())
            out << QStringLiteral("Attenzione: la cartella %1 non esiste; i programmi non "
                                  "apriranno l'alias %2 finché non viene creata con i suoi "
                                  "archivi.")
                       .arg(QDir::toNativeSeparators(where), alias)
                << Qt::endl;
    } catch (const std::exception &e) {
        // The engine's reason as the technician reads it, without the operation's name.
        err << failText(OperatorText::withoutOperationNames(QString::fromUtf8(e.what())))
            << Qt::endl;
        return RanvelExit::Failed;
    }
    return RanvelExit::Done;
}

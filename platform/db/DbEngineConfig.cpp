/*
 * Reads and edits an ini file that describes databases, one section per alias, plus an engine
 * section that is never treated as an alias. hasAlias decides what counts as an alias, and
 * reading, removing and changing one all go through it. Reading turns the section into an
 * AliasParams, filling in defaults for SQLite or PostgreSQL. The station alias is special: it
 * exists even without a section, and its settings are fixed in code. Values are read from and
 * written to the one IniFile that the object owns.
 */
#include "DbEngineConfig.h"

#include "DbError.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString key(const char *k)
{
    return QString::fromLatin1(k);
}
} // namespace

QString AliasParams::filePath() const
{
    // An absolute fileName wins over path, as QDir::filePath returns it unchanged. For the station
    // alias, alias() leaves path empty, so the caller has to fill it in first.
    return QDir(path).filePath(fileName);
}

QString DbEngineConfig::defaultFileName()
{
    return ProgramFolder::findFile(ProgramFolder::path(), QStringLiteral("dbengine.ini"));
}

DbEngineConfig::DbEngineConfig(const QString &fileName)
    : m_ini(std::make_unique<IniFile>(fileName))
{
}

// Defined here because deleting the IniFile needs its full type.
DbEngineConfig::~DbEngineConfig() = default;

QString DbEngineConfig::fileName() const
{
    return m_ini->fileName();
}

QStringList DbEngineConfig::aliasNames() const
{
    QStringList names;
    for (const QString &section : m_ini->sections()) {
        if (section.compare(engineSection(), Qt::CaseInsensitive) != 0)
            names << section;
    }
    return names;
}

bool DbEngineConfig::hasAlias(const QString &alias) const
{
    // The engine section is refused first, so removeAlias and setAliasParam cannot touch it.
    return !alias.isEmpty() && alias.compare(engineSection(), Qt::CaseInsensitive) != 0
        && (isStationAlias(alias) || m_ini->sectionExists(alias));
}

AliasParams DbEngineConfig::alias(const QString &alias) const
{
    if (!hasAlias(alias))
        throwDbFailure(QStringLiteral("DbEngineConfig"), QStringLiteral("alias"),
            QStringLiteral("alias \"%1\" non definito in %2").arg(alias, fileName()));
    AliasParams p;
    p.name = alias;
    if (isStationAlias(alias)) {
        // Returns before any setting is read, so a section with this name in the file has no
        // effect on the result.
        p.name = stationAlias();
        p.driver = DriverKind::Sqlite;
        p.stationOwn = true;
        p.fileName = p.name + QStringLiteral(".sqlite");
        return p;
    }
    for (const QString &section : m_ini->sections()) {
        // The name takes the spelling used in the file: asking for "shop" when the section is
        // "Shop" gives "Shop", and that spelling goes into the default file name.
        if (section.compare(alias, Qt::CaseInsensitive) == 0)
            p.name = section;
    }
    const QString driver
        = m_ini->readString(alias, key("DRIVER"), key("SQLITE")).trimmed().toUpper();
    if (driver == key("SQLITE")) {
        p.driver = DriverKind::Sqlite;
        QString path = ProgramFolder::nativePath(m_ini->readString(alias, key("PATH")).trimmed());
        const QString base = QFileInfo(fileName()).absolutePath();
        // A relative PATH starts from the folder of the ini file, not from the working directory:
        // "../data" with the file in /opt/pos becomes /opt/data once cleaned. An empty PATH means
        // that folder itself.
        if (path.isEmpty())
            path = base;
        else if (QFileInfo(path).isRelative())
            path = QDir(base).filePath(path);
        p.path = QDir::cleanPath(path);
        p.fileName = m_ini->readString(alias, key("FILE")).trimmed();
        if (p.fileName.isEmpty())
            p.fileName = p.name + QStringLiteral(".sqlite");
    } else if (driver == key("POSTGRES")) {
        p.driver = DriverKind::Postgres;
        p.host = m_ini->readString(alias, key("HOST"), key("127.0.0.1")).trimmed();
        p.port = m_ini->readInteger(alias, key("PORT"), 5432);
        p.database = m_ini->readString(alias, key("DATABASE"), key("pos")).trimmed();
        p.schema = m_ini->readString(alias, key("SCHEMA")).trimmed();
        if (p.schema.isEmpty())
            p.schema = p.name.toLower();
        p.user = m_ini->readString(alias, key("USER")).trimmed();
        // Not trimmed, unlike the other values, because spaces may belong to a password.
        p.password = m_ini->readString(alias, key("PASSWORD"));
        // The environment is consulted only when the section has no password. If the variable is
        // not set either, the password stays empty and nothing fails here.
        if (p.password.isEmpty()) {
            QString env = m_ini->readString(alias, key("PASSWORDENV")).trimmed();
            if (env.isEmpty())
                env = key("POS_PG_PASSWORD");
            p.password = qEnvironmentVariable(env.toLocal8Bit().constData());
        }
    } else {
        throwDbFailure(QStringLiteral("DbEngineConfig"), QStringLiteral("alias"),
            QStringLiteral("driver \"%1\" dell'alias \"%2\" non gestito").arg(driver, alias));
    }
    return p;
}

QStringList DbEngineConfig::aliasParamLines(const QString &alias) const
{
    QStringList lines = m_ini->sectionValues(alias);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The key is what comes before the first '=', so a '=' inside the value does no harm. The
        // other lines keep their order.
        if (lines.at(i)
                .section(QLatin1Char('='), 0, 0)
                .trimmed()
                .compare(key("PATH"), Qt::CaseInsensitive)
            == 0) {
            lines.move(i, 0);
            break;
        }
    }
    return lines;
}

void DbEngineConfig::addAlias(const AliasParams &params)
{
    if (params.name.trimmed().isEmpty()
        || params.name.compare(engineSection(), Qt::CaseInsensitive) == 0)
        throwDbFailure(QStringLiteral("DbEngineConfig"), QStringLiteral("addAlias"),
            QStringLiteral("nome alias non valido: \"%1\"").arg(params.name));
    // One write: a reader (another program opening the alias) never finds the alias
    // gone or half written.
    QList<std::pair<QString, QString>> values;
    // Only the driver is written, since alias() would ignore the rest.
    if (isStationAlias(params.name)) {
        values = {{key("DRIVER"), key("SQLITE")}};
    } else if (params.driver == DriverKind::Sqlite) {
        values = {{key("DRIVER"), key("SQLITE")}, {key("PATH"), params.path}};
        // The file name is left out when it is the one alias() works out from the alias name.
        if (!params.fileName.isEmpty()
            && params.fileName != params.name + QStringLiteral(".sqlite"))
            values.append({key("FILE"), params.fileName});
    } else {
        // params.password is not among the values written.
        values = {{key("DRIVER"), key("POSTGRES")}, {key("HOST"), params.host},
            {key("PORT"), QString::number(params.port)}, {key("DATABASE"), params.database},
            {key("SCHEMA"), params.schema}, {key("USER"), params.user}};
    }
    m_ini->replaceSection(params.name, values);
}

void DbEngineConfig::removeAlias(const QString &alias)
{
    // An unknown alias is silently ignored, while setAliasParam fails on it.
    if (hasAlias(alias))
        m_ini->eraseSection(alias);
}

void DbEngineConfig::setAliasParam(const QString &alias, const QString &k, const QString &value)
{
    // Without this check a mistyped name could end up as a new section, which would then count as
    // an alias.
    if (!hasAlias(alias))
        throwDbFailure(QStringLiteral("DbEngineConfig"), QStringLiteral("setAliasParam"),
            QStringLiteral("alias \"%1\" non definito").arg(alias));
    m_ini->writeString(alias, k, value);
}

QString DbEngineConfig::engineSetting(const QString &k, const QString &def) const
{
    return m_ini->readString(engineSection(), k, def);
}

void DbEngineConfig::setEngineSetting(const QString &k, const QString &value)
{
    m_ini->writeString(engineSection(), k, value);
}

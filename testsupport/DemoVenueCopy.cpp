#include "DemoVenueCopy.h"

#include "DbEngineConfig.h"
#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace TestSupport {

namespace {

QString sharedFolder()
{
    return qEnvironmentVariable("POS_TEST_SHARED");
}

// Makes the venue of FOLDER with make() unless it is there already. With a folder
// shared by the run's processes, the first to take the lock makes it and the others
// wait for it; a maker that died half way leaves no mark, so the next one starts again.
template<typename Make> void makeOnce(const QString &folder, Make make)
{
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(
        0); // making a venue on a busy machine takes long: only a dead owner frees it
    if (!lock.lock())
        throw OperationError(QStringLiteral("locale demo condiviso bloccato: ") + folder);
    const QString done = folder + QStringLiteral(".done");
    if (QFileInfo::exists(done))
        return;
    QDir(folder).removeRecursively();
    make();
    QFile mark(done);
    if (!mark.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("locale demo condiviso non segnato: ") + done);
}

QString madeVenue(const QString &folder, DriverKind driver)
{
    makeOnce(folder, [&] {
        DemoVenue venue(folder);
        const std::unique_ptr<TempPgDatabase> db
            = useVenueEngine(venue, driver, QStringLiteral("demotemplate"));
        venue.create();
        if (db)
            db->keep();
    });
    return folder;
}

// The PostgreSQL database the aliases of the venue in FOLDER name.
QString venueDatabase(const QString &folder)
{
    const DbEngineConfig config(DemoVenue(folder).engineConfigFile());
    for (const QString &alias : config.aliasNames()) {
        const AliasParams p = config.alias(alias);
        if (p.driver == DriverKind::Postgres)
            return p.database;
    }
    return {};
}

// The programs' INI files name the venue's own folders (printer files, logs) by absolute
// paths: in a copy they name the copy's, as in a venue made there.
void moveIniPaths(const QString &from, const QString &to)
{
    const QRegularExpression folder(
        QRegularExpression::escape(QDir::cleanPath(from)) + QStringLiteral("(?=[/\\r\\n]|$)"),
        QRegularExpression::MultilineOption);
    const QString copy = QDir::cleanPath(to);
    const QFileInfoList files = QDir(to).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        if (!info.fileName().endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw OperationError(QStringLiteral("locale demo: file non letto ") + file.fileName());
        // The paths are ASCII whatever the file's encoding; Latin-1 keeps every byte.
        const QString text = QString::fromLatin1(file.readAll());
        file.close();
        QString moved = text;
        moved.replace(folder, copy);
        if (moved == text)
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(moved.toLatin1()) != moved.size())
            throw OperationError(
                QStringLiteral("locale demo: file non scritto ") + file.fileName());
    }
}

} // namespace

DemoVenueCopy::DemoVenueCopy(const QString &folder, DriverKind driver)
    : m_folder(folder)
{
    if (driver == DriverKind::Postgres && sharedFolder().isEmpty()) {
        // Alone, a process makes its venue straight in its own database.
        DemoVenue venue(m_folder);
        m_pg = useVenueEngine(venue, driver, QStringLiteral("demo"));
        venue.create();
        return;
    }
    const QString from = templateFolder(driver);
    if (driver == DriverKind::Postgres)
        m_pg = std::make_unique<TempPgDatabase>(QStringLiteral("demo"), venueDatabase(from));
    if (!copyTree(from, m_folder))
        throw OperationError(QStringLiteral("locale demo non copiato in ") + m_folder);
    moveIniPaths(from, m_folder);
    if (!m_pg)
        return;
    DbEngineConfig config(engineConfigFile());
    for (const QString &alias : config.aliasNames()) {
        if (config.alias(alias).driver == DriverKind::Postgres)
            config.setAliasParam(alias, QStringLiteral("DATABASE"), m_pg->name());
    }
}

DemoVenueCopy::~DemoVenueCopy() = default;

QString DemoVenueCopy::filePath(const QString &relative) const
{
    return QDir(m_folder).filePath(relative);
}

void DemoVenueCopy::makeProgramFolder(const QString &programName) const
{
    ProgramFolder::setPath(m_folder);
    ProgramFolder::setProgramName(programName);
}

QString DemoVenueCopy::engineConfigFile() const
{
    return DemoVenue(m_folder).engineConfigFile();
}

QString DemoVenueCopy::pgDatabase() const
{
    return m_pg ? m_pg->name() : QString();
}

QString DemoVenueCopy::templateFolder(DriverKind driver)
{
    const QString shared = sharedFolder();
    if (driver == DriverKind::Postgres) {
        if (shared.isEmpty())
            throw OperationError(QStringLiteral("locale demo PostgreSQL senza cartella condivisa"));
        return madeVenue(QDir(shared).filePath(QStringLiteral("venue-pg")), driver);
    }
    if (!shared.isEmpty())
        return madeVenue(QDir(shared).filePath(QStringLiteral("venue")), driver);
    // Made at most once per process, and gone with it.
    static QTemporaryDir dir;
    static const QString folder = madeVenue(dir.filePath(QStringLiteral("venue")), driver);
    return folder;
}

} // namespace TestSupport

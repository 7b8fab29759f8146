/*
 * Sets up a further sale station for an existing demo venue. create() checks the venue and the
 * till before it touches the disk, then prepares the marked folder, copies the venue's
 * dbengine.ini and writes the INI files. The folder has to be ready before the copy, because
 * QFile::copy creates no directories.
 */
#include "DemoStation.h"

#include "DbEngineConfig.h"
#include "DemoFolder.h"
#include "DemoIniFiles.h"
#include "DemoVenue.h"
#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

const char *const markerName = ".demo-station";

} // namespace

// Both paths are made absolute here, so a later change of working directory does not affect
// create().
DemoStation::DemoStation(const QString &folder, const QString &venueFolder, int cassa)
    : m_folder(QDir(folder).absolutePath())
    , m_venue(QDir(venueFolder).absolutePath())
    , m_cassa(cassa)
{
}

bool DemoStation::isDemoStation(const QString &folder)
{
    return IsDemoFolder(folder, QString::fromLatin1(markerName));
}

void DemoStation::create()
{
    if (!DemoVenue::isDemoVenue(m_venue))
        throwFailure(QStringLiteral("DemoStation"), QStringLiteral("create"),
            QStringLiteral("la cartella %1 non contiene un locale dimostrativo").arg(m_venue));
    if (m_cassa < 2 || m_cassa > 99)
        throwFailure(QStringLiteral("DemoStation"), QStringLiteral("create"),
            QStringLiteral("cassa %1 non valida (da 2 a 99: la cassa 1 è quella del locale)")
                .arg(m_cassa));
    PrepareDemoFolder({QStringLiteral("DemoStation"), m_folder, QString::fromLatin1(markerName),
        QStringLiteral("Postazione %1 del locale %2\n").arg(m_cassa).arg(m_venue).toUtf8(),
        QStringLiteral("la cartella %1 non è vuota e non contiene una postazione dimostrativa"),
        {QStringLiteral("scontrini"), QStringLiteral("log"), QStringLiteral("Privata")}});
    copyEngineConfig();
    DemoIniFiles::writeStation(m_folder, m_venue, m_cassa);
}

void DemoStation::copyEngineConfig()
{
    const QString target = QDir(m_folder).filePath(QStringLiteral("dbengine.ini"));
    // An existing file is kept with the paths it has; the rewriting below runs only on a fresh
    // copy.
    if (QFileInfo::exists(target))
        return;
    const QString source = DemoVenue(m_venue).engineConfigFile();
    if (!QFile::copy(source, target))
        throwFailure(QStringLiteral("DemoStation"), QStringLiteral("create"),
            QStringLiteral("impossibile copiare %1 in %2").arg(source, target));
    // The venue's SQLite folders, named from the venue: a relative PATH would be
    // read from the station's folder.
    const DbEngineConfig venue(source);
    DbEngineConfig station(target);
    for (const QString &alias : venue.aliasNames()) {
        // Station aliases stay as copied, since each station has its own file for them.
        if (DbEngineConfig::isStationAlias(alias))
            continue;
        const AliasParams p = venue.alias(alias);
        // PostgreSQL aliases need no change: host and database name mean the same from any folder.
        if (p.driver == DriverKind::Sqlite)
            station.setAliasParam(alias, QStringLiteral("PATH"), p.path);
    }
}

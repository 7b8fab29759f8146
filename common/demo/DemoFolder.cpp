/*
 * Decides by one marker file whether a folder may be filled: a new, empty or already marked folder
 * passes, and only the marker's presence counts, not its text. IsDemoFolder makes that test, and
 * PrepareDemoFolder relies on it before writing anything.
 */
#include "DemoFolder.h"

#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsDemoFolder(const QString &folder, const QString &markerName)
{
    return QFileInfo::exists(QDir(folder).filePath(markerName));
}

void PrepareDemoFolder(const DemoFolderSpec &spec)
{
    const auto fail
        = [&](const QString &text) { throwFailure(spec.owner, QStringLiteral("create"), text); };
    const QDir dir(spec.folder);
    if (dir.exists()) {
        // Hidden and system entries count as content, so a folder that merely looks empty is not
        // taken over.
        const bool empty
            = dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (!empty && !IsDemoFolder(spec.folder, spec.markerName))
            fail(spec.notADemo.arg(spec.folder));
    } else if (!QDir().mkpath(spec.folder)) {
        fail(QStringLiteral("impossibile creare la cartella %1").arg(spec.folder));
    }
    QFile marker(dir.filePath(spec.markerName));
    if (!marker.exists()) {
        if (!marker.open(QIODevice::WriteOnly) || marker.write(spec.markerText) < 0)
            fail(QStringLiteral("impossibile scrivere %1").arg(marker.fileName()));
        marker.close();
    }
    for (const QString &sub : spec.subFolders) {
        if (!dir.mkpath(sub))
            fail(QStringLiteral("impossibile creare %1").arg(dir.filePath(sub)));
    }
}

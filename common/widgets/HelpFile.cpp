/*
 * Locates a help file and hands it to the desktop, turning either failure into a message.
 */
#include "HelpFile.h"

#include "ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString OpenHelpFile(const QString &fileName)
{
    const QString help = ProgramFolder::findFile(ProgramFolder::path(), fileName);
    // A folder of that name is refused too.
    if (!QFileInfo(help).isFile())
        return QStringLiteral("La guida non è disponibile: il file %1 non si trova nella "
                              "cartella %2.")
            .arg(fileName, QDir::toNativeSeparators(ProgramFolder::path()));
    // Success means the system accepted the request, not that the guide is already on screen.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        return QStringLiteral("La guida %1 non si può aprire: nessun programma di questo "
                              "sistema mostra i file di questo tipo.")
            .arg(QDir::toNativeSeparators(help));
    return {};
}

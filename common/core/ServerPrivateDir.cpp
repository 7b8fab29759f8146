/*
 * Resolves the engine's private folder below the program folder and moves the session there when
 * it is elsewhere.
 */
#include "ServerPrivateDir.h"

#include "ProgramFolder.h"
#include "Session.h"
#include "UIniParams.h"

#include <QDir>

QString ServerPrivateDirPath(const QString &setting)
{
    QString value = ProgramFolder::nativePath(setting);
    // A leading slash does not make the setting absolute: "/Priv" and "Priv" name the same folder.
    if (value.startsWith(QLatin1Char('/')))
        value.remove(0, 1);
    if (value.isEmpty())
        return ProgramFolder::path();
    return ProgramFolder::pathWithSlash() + value;
}

void SetServerPrivateDir(ProgramIni &ini, Session &session)
{
    const QString path = ServerPrivateDirPath(GetServerPrivateDir(ini));
    // One level only; a failure shows up when the engine takes the folder.
    QDir().mkdir(path);
    if (session.privateDir() != QDir::cleanPath(path))
        session.setPrivateDir(path);
}

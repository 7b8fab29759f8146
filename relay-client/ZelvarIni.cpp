#include "ZelvarIni.h"

#include "IniFile.h"
#include "IniSections.h"
#include "ProgramFolder.h"

ZelvarIni ZelvarIni::read()
{
    const QString folder = ProgramFolder::path();
    const IniFile ini(ProgramFolder::findFile(folder, QStringLiteral("Zelvar.ini")));
    // Without a port of its own the client takes its venue's server port: the server's
    // settings beside it, where the venue's programs keep theirs. Another venue's
    // server on the same PC listens elsewhere.
    const IniFile server(ProgramFolder::findFile(folder, QStringLiteral("Gorvik.ini")));
    const QString portaServer = server.readString(
        QStringLiteral("Client"), QStringLiteral("PortClient"), QStringLiteral("4097"));
    ZelvarIni z;
    z.portaTcp = ini.readString(IniSections::Generale, QStringLiteral("PortaTCP"), portaServer);
    z.ipServer = ini.readString(
        IniSections::Generale, QStringLiteral("IpServer"), QStringLiteral("127.0.0.1"));
    z.privateDir = ini.readString(IniSections::Generale, QStringLiteral("PrivateDir"));
    return z;
}

QString ZelvarPrivateDirPath(const QString &currentFolder, const QString &setting)
{
    QString base = ProgramFolder::nativePath(currentFolder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + ProgramFolder::nativePath(setting);
}

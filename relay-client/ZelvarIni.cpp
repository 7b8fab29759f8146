#include "ZelvarIni.h"

#include "IniFile.h"
#include "ProgramFolder.h"

namespace {
const QString Generale = QStringLiteral("Generale");
}

ZelvarIni ZelvarIni::read()
{
    const IniFile ini(ProgramFolder::findFile(ProgramFolder::path(), QStringLiteral("Zelvar.ini")));
    ZelvarIni z;
    z.portaTcp = ini.readString(Generale, QStringLiteral("PortaTCP"), QStringLiteral("4097"));
    z.ipServer = ini.readString(Generale, QStringLiteral("IpServer"), QStringLiteral("127.0.0.1"));
    z.privateDir = ini.readString(Generale, QStringLiteral("PrivateDir"));
    return z;
}

QString ZelvarPrivateDirPath(const QString &currentFolder, const QString &setting)
{
    QString base = ProgramFolder::nativePath(currentFolder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + ProgramFolder::nativePath(setting);
}

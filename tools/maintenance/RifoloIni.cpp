#include "RifoloIni.h"

#include "IniFile.h"
#include "UApplication.h"

namespace {
const QString Generale = QStringLiteral("Generale");
} // namespace

bool SalvataggioDati()
{
    return GetServerIni()->readBool(Generale, QStringLiteral("SalvataggioDati"), true);
}

bool CopiaCampione()
{
    return GetServerIni()->readBool(Generale, QStringLiteral("CopiaCampione"), true);
}

bool EseguiPdxrbld()
{
    return GetServerIni()->readBool(Generale, QStringLiteral("EseguiPdxrbld"), true);
}

bool WaitRebuild()
{
    return GetServerIni()->readBool(Generale, QStringLiteral("WaitRebuild"), false);
}

QString IniNameFile()
{
    return GetServerIni()->readString(
        Generale, QStringLiteral("IniNameFile"), QStringLiteral("Gorvik.Ini"));
}

bool CancellaLCK(const QString &alias)
{
    return GetServerIni()->readBool(QStringLiteral("CancellaLCK"), alias, false);
}

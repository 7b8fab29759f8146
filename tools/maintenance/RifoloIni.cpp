#include "RifoloIni.h"

#include "IniFile.h"
#include "UApplication.h"

namespace {
const QString Generale = QStringLiteral("Generale");
} // namespace

bool SalvataggioDati(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(Generale, QStringLiteral("SalvataggioDati"), true);
}

bool CopiaCampione(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(Generale, QStringLiteral("CopiaCampione"), true);
}

bool EseguiPdxrbld(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(Generale, QStringLiteral("EseguiPdxrbld"), true);
}

bool WaitRebuild(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(Generale, QStringLiteral("WaitRebuild"), false);
}

QString IniNameFile(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(
        Generale, QStringLiteral("IniNameFile"), QStringLiteral("Gorvik.Ini"));
}

bool CancellaLCK(ProgramIni &ini, const QString &alias)
{
    return ini.GetServerIni()->readBool(QStringLiteral("CancellaLCK"), alias, false);
}

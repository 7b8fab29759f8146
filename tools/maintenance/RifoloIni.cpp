/*
 * Reads each setting from the INI that the given ProgramIni returns, with a fixed default for a
 * missing key. Nothing is stored here, so each call asks the INI again. Four of the switches and
 * the file name come from one common section.
 */
#include "RifoloIni.h"

#include "IniFile.h"
#include "IniSections.h"
#include "UApplication.h"

bool SalvataggioDati(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("SalvataggioDati"), true);
}

bool CopiaCampione(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("CopiaCampione"), true);
}

bool EseguiPdxrbld(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("EseguiPdxrbld"), true);
}

bool WaitRebuild(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("WaitRebuild"), false);
}

QString IniNameFile(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(
        IniSections::Generale, QStringLiteral("IniNameFile"), QStringLiteral("Gorvik.Ini"));
}

bool CancellaLCK(ProgramIni &ini, const QString &alias)
{
    // Here the alias itself is the key, so lock files are deleted only for aliases listed with a
    // true value.
    return ini.GetServerIni()->readBool(QStringLiteral("CancellaLCK"), alias, false);
}

#include "UtilsBuildNumber.h"

namespace {
BuildInfo g_build = BackOfficeBuild;
} // namespace

QString BuildDateText(const BuildInfo &build)
{
    return QString::asprintf("%.2d/%.2d/%.4d", build.day, build.month, build.year);
}

QString BuildNumberText(const BuildInfo &build)
{
    return QStringLiteral("Numero build %1, data ").arg(build.number) + BuildDateText(build);
}

void SetProgramBuild(const BuildInfo &build)
{
    g_build = build;
}

BuildInfo ProgramBuild()
{
    return g_build;
}

QString BuildDateText()
{
    return BuildDateText(g_build);
}

QString BuildNumberText()
{
    return BuildNumberText(g_build);
}

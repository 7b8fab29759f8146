/*
 * Turns build constants into display text, zero-padding the date: day 5, month 3 reads 05/03.
 */
#include "UtilsBuildNumber.h"

QString BuildDateText(const BuildInfo &build)
{
    return QString::asprintf("%.2d/%.2d/%.4d", build.day, build.month, build.year);
}

QString BuildNumberText(const BuildInfo &build)
{
    return QStringLiteral("Numero build %1, data ").arg(build.number) + BuildDateText(build);
}

/*
 * Turns index option bits into five tab-separated columns, expression ahead of case-insensitive; 9
 * gives Si, No, No, No, Si.
 */
#include "FieldTypeNames.h"

#include <QStringList>

namespace quorlo {

QString OpzioniIndiceTesto(int bits)
{
    QStringList parts;
    for (const int bit :
        {IndicePrimario, IndiceUnico, IndiceDiscendente, IndiceEspressione, IndiceMaiuscMinusc})
        parts << ((bits & bit) ? QStringLiteral("Si") : QStringLiteral("No"));
    return parts.join(QLatin1Char('\t'));
}

} // namespace quorlo

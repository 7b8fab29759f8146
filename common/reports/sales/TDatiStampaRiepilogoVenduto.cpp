/*
 * Widens a class code to the top of its range by turning its trailing zero pairs into 99.
 */
#include "TDatiStampaRiepilogoVenduto.h"

QString ClassUpperBound(const QString &code)
{
    if (code.isEmpty())
        return {};
    bool ok = false;
    const int value = code.toInt(&ok);
    if (!ok || code.size() != 6)
        return code;
    QString upper = code;
    if (value % 100 == 0)
        upper.replace(4, 2, QStringLiteral("99"));
    // A multiple of 10000 has passed the test above too, so both pairs change.
    if (value % 10000 == 0)
        upper.replace(2, 2, QStringLiteral("99"));
    return upper;
}

/*
 * Counts covers by two routes that must agree, in SQL for grouped queries and in memory for
 * listings. SqlSomma builds on SqlInteri and SqlQuota, which share the test in sqlParte; DaRiga
 * repeats that test on values already read, and Riparto turns its result into whole numbers row by
 * row. A change to the test belongs in both sqlParte and DaRiga.
 */
#include "CopertiVendite.h"

#include <cmath>

namespace CopertiVendite {

namespace {

// A part of an equal split: the sale is "DI" and the line names the share it stands for.
QString sqlParte(const QString &t, const QString &d)
{
    return QStringLiteral("(%1.TIPOCONTO = 'DI' AND COALESCE(%2.QTACONTEGGIATA, 0) <> 0)")
        .arg(t, d);
}

} // namespace

QString SqlInteri(const QString &t, const QString &d)
{
    return QStringLiteral(
        "CASE WHEN %1 THEN 0 ELSE CAST(ROUND(COALESCE(%2.QTAORDINATA, 0)) AS INTEGER) END")
        .arg(sqlParte(t, d), d);
}

QString SqlQuota(const QString &t, const QString &d)
{
    return QStringLiteral("CASE WHEN %1 THEN %2.QTACONTEGGIATA ELSE 0 END").arg(sqlParte(t, d), d);
}

QString SqlSomma(const QString &condizione, const QString &t, const QString &d)
{
    const auto solo = [&](const QString &valore) {
        return condizione.isEmpty()
            ? valore
            : QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(condizione, valore);
    };
    return QStringLiteral("(SUM(%1) + CAST(ROUND(SUM(%2)) AS INTEGER))")
        .arg(solo(SqlInteri(t, d)), solo(SqlQuota(t, d)));
}

Riga DaRiga(const QString &tipoConto, const QVariant &qtaOrdinata, const QVariant &qtaConteggiata)
{
    const double quota = qtaConteggiata.isNull() ? 0 : qtaConteggiata.toDouble();
    if (tipoConto == QLatin1String("DI") && quota != 0)
        return {0, quota};
    return {double(std::llround(qtaOrdinata.isNull() ? 0 : qtaOrdinata.toDouble())), 0};
}

int Riparto::Coperti(const Riga &riga)
{
    // Rounds the running sum, not the share, and gives the row what m_date has not yet handed out.
    // Shares 2.5 and 2.5: 2.5 rounds to 3, so 3; then 5 less 3 leaves 2. Each listing needs its
    // own object.
    m_quote += riga.quota;
    const long long fin = std::llround(m_quote);
    const long long qui = fin - m_date;
    m_date = fin;
    return int(std::llround(riga.interi) + qui);
}

} // namespace CopertiVendite

#pragma once

#include <QString>
#include <QVariant>

// How the master-data forms show amounts: Italian separators, zero as empty text.
namespace ArticleFormats {

// "€ ,0.00": the euro sign, a blank, thousands separators and two decimals.
QString Euro(const QVariant &value);
// ",0.00": thousands separators and two decimals.
QString TwoDecimals(const QVariant &value);
// "%.0n": whole units with thousands separators.
QString Whole(const QVariant &value);
// ",0": a code with thousands separators (0 shown as "0").
QString Code(const QVariant &value);

} // namespace ArticleFormats

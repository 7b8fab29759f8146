/*
 * Converts both ways through one array indexed by the enum's numbers: "T" at position 3 is Fine.
 * Array and enum must keep the same order.
 */
#include "TableStates.h"

#include <array>

namespace {
constexpr std::array<const char *, 6> kStates {"L", "C", "R", "T", "U", "CT"};
} // namespace

TableState TableStateCode(const QString &text)
{
    for (size_t i = 0; i < kStates.size(); ++i) {
        if (text == QLatin1String(kStates[i]))
            return TableState(i);
    }
    return TableState::Tutti;
}

QString TableStateText(TableState state)
{
    const auto i = size_t(state);
    return i < kStates.size() ? QString::fromLatin1(kStates[i]) : QString();
}

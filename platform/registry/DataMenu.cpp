#include "DataMenu.h"

#include "Registry.h"

#include <exception>

namespace {
const QString kDataMenu = QStringLiteral("Data Menu");
}

QDateTime LeggiDataMenu(bool *found)
{
    QDateTime result;
    try {
        const Registry registry(Registry::Scope::Machine);
        if (const auto value = registry.readDateTime(Registry::productKey(), kDataMenu))
            result = *value;
    } catch (const std::exception &) {
        // An unreadable store is a date not found: the callers then ask for the date.
        result = QDateTime();
    }
    if (found)
        *found = result.isValid();
    return result;
}

void ScriviDataMenu(const QDateTime &date)
{
    Registry registry(Registry::Scope::Machine);
    registry.writeDateTime(Registry::productKey(), kDataMenu, date);
}

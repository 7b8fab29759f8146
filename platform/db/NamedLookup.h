#pragma once

#include <QString>
#include <iterator>

// The first element of a list (fields, columns, indexes) whose `name` is the one asked,
// letter case ignored; null when there is none. The pointer lives as long as the list.
template<class List>
auto findByName(const List &list, const QString &name) -> decltype(&*std::begin(list))
{
    for (const auto &item : list) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

#pragma once

#include <QString>
#include <stdexcept>

// A table's open order could not be saved or parked.
class ESalvaComanda : public std::runtime_error {
public:
    explicit ESalvaComanda(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

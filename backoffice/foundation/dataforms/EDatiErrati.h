#pragma once

#include <QString>
#include <stdexcept>

// Input a data form refuses: carries only its Italian message.
class EDatiErrati : public std::runtime_error {
public:
    explicit EDatiErrati(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

#pragma once

#include <QString>
#include <stdexcept>

// A lookup-table row refused before it is stored: a missing code or a code above its
// limit. Carries only its Italian message.
class ECodice : public std::runtime_error {
public:
    explicit ECodice(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A global message naming a message of the wrong kind.
class EMsgId : public std::runtime_error {
public:
    explicit EMsgId(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

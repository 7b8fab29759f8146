#pragma once

#include <QString>
#include <stdexcept>

// A report that cannot be written or printed: an Italian message naming the class and
// operation, with the cause's text when there is one.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

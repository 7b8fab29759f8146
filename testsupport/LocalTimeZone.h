#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// While it lives the process keeps its local time in the named zone ("Europe/Rome"),
// as on a machine set to that zone; the previous setting comes back when it ends.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    bool m_had;
    QByteArray m_saved;
};

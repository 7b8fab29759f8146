#pragma once

#include <QString>

// Trim wrappers used by the master-data forms before posting: spaces and control
// characters (every character up to ' ') are removed.
QString LTrim(const QString &s);
QString RTrim(const QString &s);

#pragma once

#include <QString>
#include <optional>

class Database;

// The table a cashier typed: the first table (lowest ID) whose name (ID_ALTERNATIVO,
// without regard to case) is the text, else the table whose number the text is
// (blanks around it ignored); none when neither exists.
std::optional<int> FindTableByText(Database &db, const QString &text);

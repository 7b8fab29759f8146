// table-browser/tabs/BrowserTabContext.h
#pragma once
#include <QString>
#include <optional>
class Database; // platform/db/Database.h
class QWidget;
namespace quorlo {
// The table a tab works on: the open source and the table chosen in the list.
struct BrowserTable {
    Database *db = nullptr; // null when no source is open
    QString sourceText; // alias name or folder path, as shown in captions and reports
    bool isFolder = false;
    QString tableName; // empty when no table is chosen
};
// How a tab asks the user for another table or another source (the open-table dialog).
class TableChooser {
public:
    virtual ~TableChooser() = default;
    virtual std::optional<BrowserTable> chooseTable(QWidget *parent) = 0;
    virtual std::optional<BrowserTable> chooseSource(QWidget *parent) = 0;
};
} // namespace quorlo

#pragma once

#include "MemTable.h"

// The in-memory table of the back office's data modules. It keeps the memory table's
// rules that its users rely on: setting a field outside the edit, insert, key and
// calculation states raises "Dataset not in edit or insert mode"; a field's validator
// runs before the value is stored; a search runs the before-scroll event first.
class TWyndxMemData : public MemTable {
    Q_OBJECT
public:
    explicit TWyndxMemData(QObject *parent = nullptr);
    ~TWyndxMemData() override;
};

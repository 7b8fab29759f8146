/*
 * Builds and destroys the table; its behaviour is inherited from MemTable.
 */
#include "TWyndxMemData.h"

TWyndxMemData::TWyndxMemData(QObject *parent)
    : MemTable(parent)
{
}

TWyndxMemData::~TWyndxMemData() = default;

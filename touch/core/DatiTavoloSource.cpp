/*
 * Keeps the one table-data source the program shares.
 */
#include "DatiTavoloSource.h"

namespace {
// Not owned; null until set.
DatiTavoloSource *g_source = nullptr;
}

void SetDatiTavoloSource(DatiTavoloSource *source)
{
    g_source = source;
}

DatiTavoloSource *GetDatiTavoloSource()
{
    return g_source;
}

#pragma once

#include "InvoiceDatabase.h"

// The database that [Database] DBName names for the invoicing and report datasets: the
// invoice database of InvoiceDatabase.
class TReportDatabase : public InvoiceDatabase {
public:
    using InvoiceDatabase::InvoiceDatabase;
};

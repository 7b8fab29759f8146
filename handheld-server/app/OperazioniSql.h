#pragma once

// Small SQL helpers of the handheld operations.
#include "SqlHelpers.h"
#include "Transaction.h"

namespace OperazioniSql {

using SqlHelpers::esiste;
using SqlHelpers::intero;
using SqlHelpers::interoTesto;
using SqlHelpers::primo;

// The transaction of one operation is a Transaction, rolled back unless committed.
// Commands run one at a time, so one never finds another's transaction open: if it
// does, it is refused rather than made part of work it knows nothing of.
// Old name, kept only until the code that still says it is converted.
using Transazione = ::Transaction;

} // namespace OperazioniSql

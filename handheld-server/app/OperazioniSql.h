#pragma once

// Small SQL helpers of the handheld operations.
#include "SqlHelpers.h"
#include "Transaction.h"

namespace OperazioniSql {

using SqlHelpers::esiste;
using SqlHelpers::intero;
using SqlHelpers::interoTesto;
using SqlHelpers::primo;

// The transaction of one operation, rolled back unless committed. Commands run
// one at a time, so one never finds another's transaction open: if it does, it
// is refused rather than made part of work it knows nothing of.
using Transazione = ::Transaction;

} // namespace OperazioniSql

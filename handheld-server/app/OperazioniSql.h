#pragma once

// Small SQL helpers of the handheld operations.
#include "SqlHelpers.h"
#include "Transaction.h"

namespace OperazioniSql {

using SqlHelpers::esiste;
using SqlHelpers::intero;
using SqlHelpers::interoTesto;
using SqlHelpers::primo;

} // namespace OperazioniSql

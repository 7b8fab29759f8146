#pragma once

#include "OrderRecords.h"

#include <functional>

class MessageLogSink;
class ProgramIni;
struct OrderScreenServices;
class TDmRegistraVendita;
class TDmTouchTables;

// The program's modules the bill window works with, and the outputs around the close
// that other units provide (each unset one is told to the cashier when it is needed).
struct ContoModuli {
    TDmTouchTables *dm = nullptr;
    TDmRegistraVendita *registra = nullptr;
    std::function<void(const TFieldsVenditat &bill)> esportaComandaBanco;
    std::function<void()> stampaBuoni;
    std::function<void(int operazione)> esportaProvaHotel;
    // Where the bill window's messages are logged (nullptr: not logged).
    MessageLogSink *messageLog = nullptr;
    // The run's INI files (not owned): the bill window reads its settings when it opens.
    ProgramIni *ini = nullptr;
};

namespace ContoWiring {

// The order screen's "Conto": each opening reads the settings and shows the bill
// window over the modules.
void Conto(OrderScreenServices &services, const ContoModuli &moduli);

} // namespace ContoWiring

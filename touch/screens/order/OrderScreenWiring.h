#pragma once

class Database;
class MessageLogSink;
struct OrderScreenServices;
class TouchExportActions;
class TWnSaleTouch;

// Wiring of the order screen to the modules of the touch program that sit beside it.
class ProgramIni;

namespace OrderScreenWiring {
// "Esp. riga" and "Esp. tutto" through the export actions (not owned; they must outlive
// the screen).
void Export(OrderScreenServices &services, TouchExportActions &actions);
// The menu of the day and the price list of the rooms screen (nullptr, or once it is
// gone: the values of no rooms screen).
void RoomsScreen(OrderScreenServices &services, TWnSaleTouch *screen);
// The article, waiter and price-list searches (the 800 × 600 dialogs when asked).
// cuvo: the database of the searched tables (not owned; it must outlive the screen); log:
// where the searches' messages are logged; ini: the run's INI files (not owned), whose
// search keys are read each time a search opens (nullptr: their defaults).
void Searches(
    OrderScreenServices &services, Database &cuvo, MessageLogSink *log, ProgramIni *ini = nullptr);
} // namespace OrderScreenWiring

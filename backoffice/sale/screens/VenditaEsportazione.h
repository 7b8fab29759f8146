#pragma once

#include "TFRM_VENDITA.h"

class DeskComandaExport;
class TDeskPrompter;

// The sale form's order export through the back office's export files: the hourglass and
// the waiting window "Esportazione dati in corso..." while the whole order is written,
// then "Esportazione terminata" when a file was written. A failed write reaches the form,
// which shows it; no line is marked sent then. Neither argument is owned; both outlive
// the hooks.
TFRM_VENDITA::Esportazione EsportazioneComanda(DeskComandaExport &esporta, TDeskPrompter &prompter);

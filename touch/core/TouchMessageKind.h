#pragma once

#include "ModalResult.h"

// Kinds of the touch message box (TWnMessageDlg, ShowTouchMessage). The numbers are the
// program's own and stay as they were. The box answers with a modal result (ModalResult.h):
// "Ok" is mrOk, "Annulla" mrNo.
enum class TouchMessageKind {
    // "Avvertimento": a warning with "Ok".
    Avvertimento = 0,
    // "Errore": an error with "Ok", written to the event log as an error.
    Errore = 1,
    // "Informazione": a notice with "Ok", not logged.
    Informazione = 2,
    // "Conferma": a question with "Ok" and "Annulla".
    Conferma = 3,
    // A blinking "Avvertimento" that repeats the warning sound until it is answered.
    AvvertimentoLampeggiante = 4,
};

#pragma once

class Dataset;
class QBoxLayout;
class QDialog;
class QPushButton;

// What the "Confirm" dialogs of a bill being closed (in one go or by parts) share: their
// row of buttons and the document's customer put on the header.
namespace chiusuraconferma {

// What Enter does on a button with the focus: presses it (a choice that closes the bill:
// print, park, no print), or passes to the dialog's default button (a choice that goes
// back to the bill, or opens another dialog first), so that Enter never corrects the bill
// or changes its document.
enum class Invio { Preme, Passa };

// A button added to riga; clicked, it closes dialog with risultato (0: it stays open).
QPushButton *bottone(QDialog *dialog, QBoxLayout *riga, const char *testo, const char *nome,
    int risultato, Invio invio);

// True while the header has neither a voucher customer (CLIENTEBUONO) nor a badge
// customer (CLIENTEBADGE): only then is a document customer offered.
bool senzaCliente(Dataset &testata);

// Puts cliente on the header's CLIENTEINTESTA (editing it, never posting), unless it is
// there already.
void intesta(Dataset &testata, int cliente);

} // namespace chiusuraconferma

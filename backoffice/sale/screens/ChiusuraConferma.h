#pragma once

class Dataset;
class QBoxLayout;
class QDialog;
class QPushButton;

// What the "Confirm" dialogs of a bill being closed (in one go or by parts) share: their
// row of buttons and the document's customer put on the header.
namespace chiusuraconferma {

// A button added to riga; clicked, it closes dialog with risultato (0: it stays open).
QPushButton *bottone(
    QDialog *dialog, QBoxLayout *riga, const char *testo, const char *nome, int risultato);

// True while the header has neither a voucher customer (CLIENTEBUONO) nor a badge
// customer (CLIENTEBADGE): only then is a document customer offered.
bool senzaCliente(Dataset &testata);

// Puts cliente on the header's CLIENTEINTESTA (editing it, never posting), unless it is
// there already.
void intesta(Dataset &testata, int cliente);

} // namespace chiusuraconferma

#pragma once

#include "TDataForm.h"

#include <QList>

class Dataset;
class QBoxLayout;
class QPushButton;

// What the "Confirm" dialogs of a bill being closed (in one go or by parts) share: their
// row of buttons and the document's customer put on the header.
namespace chiusuraconferma {

// What Enter does on a button with the focus: presses it (a choice that closes the bill:
// print, park, no print), or passes to the dialog's default button (a choice that goes
// back to the bill, or opens another dialog first), so that Enter never corrects the bill
// or changes its document.
enum class Invio { Preme, Passa };

// One button of the row: its caption, its name, the modal result it closes the dialog
// with (0: it stays open, the dialog connects it) and what Enter does on it.
struct Scelta {
    const char *testo;
    const char *nome;
    int risultato;
    Invio invio;
};

// True while the header has neither a voucher customer (CLIENTEBUONO) nor a badge
// customer (CLIENTEBADGE): only then is a document customer offered.
bool senzaCliente(Dataset &testata);

// Puts cliente on the header's CLIENTEINTESTA (editing it, never posting), unless it is
// there already.
void intesta(Dataset &testata, int cliente);

} // namespace chiusuraconferma

// The "Confirm" dialog itself, with the keys of both: Enter presses the default choice
// (print and close, or go on) unless a focused choice that closes the bill takes it, Esc
// corrects the bill.
class ChiusuraConferma : public TDataForm {
    Q_OBJECT
public:
    // Esc (and the close box): back to the bill to correct it.
    void reject() override;

protected:
    // The dialog named nome, titled "Confirm"; rettifica is the result of Esc.
    ChiusuraConferma(const QString &nome, int rettifica, QWidget *parent);

    // The buttons of scelte added to riga in the table's order, the one closing with
    // predefinito the dialog's default. A button the call does not offer keeps its place.
    QList<QPushButton *> aggiungiScelte(
        QBoxLayout *riga, const QList<chiusuraconferma::Scelta> &scelte, int predefinito);

private:
    int m_rettifica;
};

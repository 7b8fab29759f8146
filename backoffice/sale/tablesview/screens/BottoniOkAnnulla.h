#pragma once

class QDialog;
class QDialogButtonBox;

// The "OK" and "Annulla" row of the sale's small input dialogs: OK accepts the dialog,
// Annulla rejects it. The caller places the row in its layout.
QDialogButtonBox *bottoniOkAnnulla(QDialog *dialog);

#pragma once

class QDialog;
class QMenu;
class QPushButton;

// The pop-up menu of an invoicing run's form: "Elabora" (Ctrl+Enter) presses the form's
// start button, "Ritorno al menù" (Alt+U) leaves the form. The shortcuts work anywhere
// on the form; a right click opens the menu.
QMenu *AddInvoiceRunMenu(QDialog &form, QPushButton &start);

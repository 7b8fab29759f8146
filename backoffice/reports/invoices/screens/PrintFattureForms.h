#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class TDmPrintFatture;
class TDmRpFatture;
struct TFattureLook;

// The invoice print dialogs by their menu form names (WnPrintFattureBadgeBuoni,
// WnPrintFattureTicket, WnPrintFattureVersamenti), for the program's menu, which cannot
// see the report engine's types; nullptr for any other name. customerSearch (given the
// dialog and the current code, returns the code chosen or 0) serves the badge/voucher and
// deposit dialogs; gruppi is [Personalizzazioni] GruppiFatturaRicevute.
QDialog *CreatePrintFattureForm(const QString &formName, TDmRpFatture *dm, TDmPrintFatture *print,
    const TFattureLook &look, int gruppi,
    const std::function<int(QDialog *form, int current)> &customerSearch, QWidget *parent);

class Database;
// "Personalizza fatture elaborate" (fmModFatture) on the main database.
QDialog *CreateModFattureForm(Database *cuvoro, int gruppi,
    const std::function<int(QDialog *form, int current)> &customerSearch, QWidget *parent);

/*
 * Creates the invoice dialogs and adapts the caller's customer search to them, adding the dialog
 * itself as the first argument.
 */
#include "PrintFattureForms.h"

#include "TWnPrintFatture.h"
#include "TfmModFatture.h"

QDialog *CreatePrintFattureForm(const QString &formName, TDmRpFatture *dm, TDmPrintFatture *print,
    const TFattureLook &look, int gruppi,
    const std::function<int(QDialog *form, int current)> &customerSearch, QWidget *parent)
{
    TWnPrintFatture *form = nullptr;
    if (formName == QLatin1String("WnPrintFattureBadgeBuoni"))
        form = new TWnPrintFattureBadgeBuoni(dm, print, look, gruppi, parent);
    else if (formName == QLatin1String("WnPrintFattureVersamenti"))
        form = new TWnPrintFattureVersamenti(dm, print, look, parent);
    else if (formName == QLatin1String("WnPrintFattureTicket"))
        return new TWnPrintFattureTicket(dm, print, look, parent);
    // An empty customerSearch is not installed, since calling an empty std::function throws. The
    // lambda copies the function but holds the form by plain pointer, so it must not be called
    // after the form is destroyed.
    if (form && customerSearch)
        form->setCustomerSearch(
            [form, customerSearch](int current) { return customerSearch(form, current); });
    return form;
}

QDialog *CreateModFattureForm(Database *cuvoro, int gruppi,
    const std::function<int(QDialog *form, int current)> &customerSearch, QWidget *parent)
{
    auto *form = new TfmModFatture(cuvoro, gruppi, parent);
    if (customerSearch)
        form->setCustomerSearch(
            [form, customerSearch](int current) { return customerSearch(form, current); });
    return form;
}

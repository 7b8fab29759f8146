#include "TWnDouble.h"

#include "ModalResult.h"

TWnDouble::TWnDouble(QWidget *parent)
    : TMdWnTastNum(parent)
{
    SetTipoPagamento(QStringLiteral("Numero reale..."));
    PnTotale()->hide();
}

int ShowDouble(double &value, const QString &title, const QString &label, QWidget *parent)
{
    TWnDouble dlg(parent);
    if (!title.isEmpty())
        dlg.SetTipoPagamento(title);
    if (!label.isEmpty())
        dlg.SetNomePagamento(label);
    const int result = dlg.exec();
    if (result == mrOk)
        value = dlg.Valore();
    return result;
}

/*
 * Turns the numeric pad into a plain decimal input by replacing the title and hiding the total;
 * ShowDouble runs it and reads Valore.
 */
#include "TWnDouble.h"

#include "ModalResult.h"

TWnDouble::TWnDouble(QWidget *parent)
    : TMdWnTastNum(parent)
{
    SetTipoPagamento(QStringLiteral("Numero reale..."));
    PnTotale()->hide();
}

ModalResult ShowDouble(double &value, const QString &title, const QString &label, QWidget *parent)
{
    TWnDouble dlg(parent);
    if (!title.isEmpty())
        dlg.SetTipoPagamento(title);
    if (!label.isEmpty())
        dlg.SetNomePagamento(label);
    return execInto(dlg, value, &TWnDouble::Valore);
}

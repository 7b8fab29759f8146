/*
 * Narrows the numeric pad to whole numbers by removing the decimals, the comma key and the total;
 * ShowNumero runs it and reads Numero.
 */
#include "TWnNumero.h"

#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"

#include <QLabel>

TWnNumero::TWnNumero(QWidget *parent)
    : TMdWnTastNum(parent)
{
    SetTipoPagamento(QStringLiteral("Numero..."));
    EtValue()->setDecimalPlaces(0);
    Key(QStringLiteral(","))->hide();
    PnTotale()->hide();
}

void TWnNumero::Conferma()
{
    // Stored before the base class handles the confirmation, so Numero is already up to date when
    // ShowNumero reads it.
    m_numero = EditWholeNumber(EtValue());
    TMdWnTastNum::Conferma();
}

ModalResult ShowNumero(
    int &value, const QString &title, const QString &label, bool showAnnulla, QWidget *parent)
{
    TWnNumero dlg(parent);
    if (!title.isEmpty())
        dlg.SetTipoPagamento(title);
    if (!label.isEmpty())
        dlg.SetNomePagamento(label);
    dlg.Key(QStringLiteral("Annulla"))->setVisible(showAnnulla);
    return execInto(dlg, value, &TWnNumero::Numero);
}

/*
 * Asks by number pad which table to join the source to. ShowUnioneTavoli builds the pad on the
 * stack, sets title and source, then execInto runs it and reads Destinazione through the member
 * pointer.
 */
#include "TWnUnioneTavoli.h"

#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"

#include <QLabel>
#include <QLineEdit>

TWnUnioneTavoli::TWnUnioneTavoli(QWidget *parent)
    : TMdWnTastNum(parent)
{
    setObjectName(QStringLiteral("WnUnioneTavoli"));
    SetTipoPagamento(QStringLiteral("Unione Tavoli"));
    SetNomePagamento(QStringLiteral("Al tavolo nr.: "));
    EtValue()->setDecimalPlaces(0);
    Key(QStringLiteral(","))->hide();
    // The caption has no accessor here, so it is taken as the first QLabel found inside PnTotale;
    // with none found the text stays unchanged.
    if (QLabel *sopra = PnTotale()->findChild<QLabel *>())
        sopra->setText(QStringLiteral("Unire il tavolo nr.: "));
}

void TWnUnioneTavoli::SetSorgente(int tavolo)
{
    EtTotaleEuro()->setText(QString::number(tavolo));
}

int TWnUnioneTavoli::Destinazione() const
{
    return EditWholeNumber(EtValue());
}

ModalResult ShowUnioneTavoli(
    int &destinazione, int sorgente, const QString &titolo, QWidget *parent)
{
    TWnUnioneTavoli dlg(parent);
    // An empty titolo keeps the title set by the constructor.
    if (!titolo.isEmpty())
        dlg.SetTipoPagamento(titolo);
    dlg.SetSorgente(sorgente);
    return execInto(dlg, destinazione, &TWnUnioneTavoli::Destinazione);
}

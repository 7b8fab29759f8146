/*
 * Fills and shows the numeric pad on which a cash or tip amount is typed. ShowContanti and
 * ShowMancia both go through the mostra template, which builds the pad, presets it with Imposta,
 * runs it and reads the value back on OK. Only the class, and with it the object name, differs
 * between the two.
 */
#include "TWnContanti.h"

#include "ModalResult.h"
#include "TCurrencyEdit.h"

#include <QShowEvent>

TWnContanti::TWnContanti(QWidget *parent)
    : TMdWnTastNum(parent)
{
    setObjectName(QStringLiteral("TWnContanti"));
}

void TWnContanti::Imposta(
    double importo, const QString &titolo, const QString &etichetta, double totale)
{
    SetTotaleEuro(totale);
    SetTipoPagamento(titolo);
    SetNomePagamento(etichetta);
    SetValore(importo);
}

// The base class handles the event first; then the edit takes the focus with its whole text
// selected, ready to be overwritten.
void TWnContanti::showEvent(QShowEvent *event)
{
    TMdWnTastNum::showEvent(event);
    EtValue()->setFocus();
    EtValue()->selectAll();
}

TWnMancia::TWnMancia(QWidget *parent)
    : TWnContanti(parent)
{
    setObjectName(QStringLiteral("TWnMancia"));
}

namespace {

// Pad must offer Imposta, exec and Valore. Amounts are narrowed to double for the pad, and importo
// is written only on OK, so a cancel leaves the caller's value at full precision.
template<class Pad>
ModalResult mostra(long double &importo, const QString &titolo, const QString &etichetta,
    long double totale, QWidget *parent)
{
    Pad pad(parent);
    pad.Imposta(double(importo), titolo, etichetta, double(totale));
    const ModalResult result = modalResult(pad.exec());
    if (result == mrOk)
        importo = pad.Valore();
    return result;
}

} // namespace

ModalResult ShowContanti(long double &importo, const QString &titolo, const QString &etichetta,
    long double totale, QWidget *parent)
{
    return mostra<TWnContanti>(importo, titolo, etichetta, totale, parent);
}

ModalResult ShowMancia(long double &importo, const QString &titolo, const QString &etichetta,
    long double totale, QWidget *parent)
{
    return mostra<TWnMancia>(importo, titolo, etichetta, totale, parent);
}

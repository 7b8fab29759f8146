/*
 * Asks for an order number on the numeric pad, typed by hand or looked up as the last one printed
 * at the till. The lookup writes its result into the edit field and confirms as if it had been
 * typed, so both ways end in Conferma(). ShowRicercaComanda() sets the pad up, runs it and copies
 * the number out on OK.
 */
#include "TWnRicercaComanda.h"

#include "ContoLetture.h"
#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "WaitCursor.h"

#include <QVBoxLayout>

TWnRicercaComanda::TWnRicercaComanda(Database &cuvo, Database *prova, int cassa, QWidget *parent)
    : TMdWnTastNum(parent)
    , m_cuvo(cuvo)
    , m_prova(prova)
    , m_cassa(cassa)
{
    setObjectName(QStringLiteral("TWnRicercaComanda"));
    SetTipoPagamento(QStringLiteral("Ricerca comanda"));
    SetNomePagamento(QStringLiteral("Nr. comanda:"));
    EtValue()->setDecimalPlaces(0);
    Key(QStringLiteral(","))->hide();
    PnTotale()->hide();
    m_last = new TColor95Button(
        QStringLiteral("Richiama ultima comanda stampata in cassa ") + QString::number(cassa),
        this);
    m_last->setObjectName(QStringLiteral("BtnLastComanda"));
    m_last->setMinimumHeight(52);
    ExtraArea()->addWidget(m_last);
    connect(m_last, &TColor95Button::clicked, this, [this] { ultimaComanda(); });
}

void TWnRicercaComanda::Imposta(bool contiProva)
{
    m_numero = 0;
    m_contiProva = contiProva;
}

void TWnRicercaComanda::ultimaComanda()
{
    // The lambda limits the wait cursor to the query, so that it is gone before Conferma() runs.
    const int numero = [this] {
        WaitCursor clessidra;
        return UltimaComandaStampata(m_cuvo, m_contiProva ? m_prova : nullptr, m_cassa);
    }();
    EtValue()->setText(QString::number(numero));
    EtValue()->setFocus();
    Conferma();
}

void TWnRicercaComanda::Conferma()
{
    // Stored before the base class confirms, so that Numero() is ready once exec() returns.
    m_numero = EditWholeNumber(EtValue());
    TMdWnTastNum::Conferma();
}

ModalResult ShowRicercaComanda(
    int &numero, bool contiProva, Database &cuvo, Database *prova, int cassa, QWidget *parent)
{
    TWnRicercaComanda pad(cuvo, prova, cassa, parent);
    pad.Imposta(contiProva);
    const ModalResult result = modalResult(pad.exec());
    if (result == mrOk)
        numero = pad.Numero();
    return result;
}

/*
 * Answers the split bill's questions with touch windows: the message box, the keypads and the bill
 * window for one part. The windows open over m_parent and their ModalResult goes straight back to
 * the caller. What a bill needs comes from m_moduli, a copy taken at construction.
 */
#include "ContiDivisiDialogs.h"

#include "ContoDialogs.h"
#include "EventWait.h"
#include "TDmConto.h"
#include "TWnConto.h"
#include "TWnDouble.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"

#include <QApplication>
#include <QTimer>

ContiDivisiDialogs::ContiDivisiDialogs(const ContoModuli &moduli, QWidget *parent)
    : m_moduli(moduli)
    , m_parent(parent)
{
}

ModalResult ContiDivisiDialogs::Messaggio(TouchMessageKind kind, const QString &text)
{
    return ShowTouchMessage(m_moduli.messageLog, kind, text, m_parent);
}

void ContiDivisiDialogs::Beep()
{
    QApplication::beep();
}

ModalResult ContiDivisiDialogs::ShowDouble(
    double &valore, const QString &titolo, const QString &etichetta)
{
    // The :: picks the free function. A plain ShowDouble would find this member, which takes three
    // arguments, and would not compile.
    return ::ShowDouble(valore, titolo, etichetta, m_parent);
}

ModalResult ContiDivisiDialogs::ShowNumero(
    int &valore, const QString &titolo, const QString &etichetta)
{
    return ::ShowNumero(valore, titolo, etichetta, true, m_parent);
}

ModalResult ContiDivisiDialogs::ApriConto(TFieldsVenditat &parte, const ContoApertura &apertura)
{
    // The settings are taken from the ini anew at each opening. conto is built on settings and ui,
    // so it is declared after them and destroyed before them.
    const ContoSettings settings = ContoSettings::FromIni(*m_moduli.ini);
    ContoDialogs ui(*m_moduli.dm, settings, m_moduli.messageLog);
    ui.setParent(m_parent);
    TDmConto conto(*m_moduli.dm, *m_moduli.registra, settings, ui);
    conto.EsportaComandaBanco = m_moduli.esportaComandaBanco;
    conto.StampaBuoni = m_moduli.stampaBuoni;
    conto.EsportaProvaHotel = m_moduli.esportaProvaHotel;
    ContoEsito esito;
    return WnContoShow(conto, parte, apertura, esito, m_moduli.messageLog, m_parent);
}

void ContiDivisiDialogs::AttendiStampa()
{
    // The document's own timers end the printing: their events are served for a moment,
    // a touch waits for the end.
    EventWait::forMs(50);
}

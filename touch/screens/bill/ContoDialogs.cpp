/*
 * Answers the bill logic's questions by opening the matching touch dialog and handing back its
 * result. Values travel through the caller's references, while the parent window, the log and the
 * settings copied at construction are added here. Lists such as credit cards and ticket companies
 * are read from the database at each opening, so a dialog shows their current state. The parent
 * has to be set before a dialog is opened over it.
 */
#include "ContoDialogs.h"

#include "ContoLetture.h"
#include "Database.h"
#include "ModalResult.h"
#include "RicercaClienti.h"
#include "TDmTouchTables.h"
#include "TSetWnSearchComponents.h"
#include "TWnBadge.h"
#include "TWnChiusura.h"
#include "TWnContanti.h"
#include "TWnDettCartaCredito.h"
#include "TWnMessageDlg.h"
#include "TWnSconto.h"
#include "TWnScontoMaggiorazione.h"
#include "TWnSearch.h"
#include "TWnTicket.h"
#include "TWnTipoBanchetto.h"
#include "TfmDateAP.h"

#include <QVariant>

// Badge messages come back through Messaggio and so use the same box and log as the others. The
// lambda holds this, so the object must stay at its address as long as m_badge can call it.
ContoDialogs::ContoDialogs(TDmTouchTables &dm, const ContoSettings &settings, MessageLogSink *log)
    : TouchDialogsBase(log, nullptr)
    , m_dm(dm)
    , m_settings(settings)
    , m_badge(dm, settings,
          [this](TouchMessageKind kind, const QString &text) { return Messaggio(kind, text); })
{
}

ModalResult ContoDialogs::Messaggio(TouchMessageKind kind, const QString &text)
{
    return showMessage(kind, text);
}

void ContoDialogs::Attesa(bool on)
{
    setWaitCursor(on);
}

ModalResult ContoDialogs::ShowContanti(
    long double &importo, const QString &titolo, const QString &etichetta, long double totale)
{
    // The :: is needed here and in the methods below: without it the name would find the member
    // itself, which hides the free function.
    return ::ShowContanti(importo, titolo, etichetta, totale, m_parent);
}

ModalResult ContoDialogs::ShowMancia(
    long double &importo, const QString &titolo, const QString &etichetta, long double totale)
{
    return ::ShowMancia(importo, titolo, etichetta, totale, m_parent);
}

ModalResult ContoDialogs::ShowDettCartaCredito(long double &importo, int &tipoCarta,
    const QString &titolo, const QString &etichetta, long double totale)
{
    // The cuvo pointer is dereferenced, so that database must be set before cards, or tickets
    // below, are asked for.
    return ::ShowDettCartaCredito(importo, tipoCarta, titolo, etichetta, totale,
        LeggiCarteCredito(*m_dm.databases().cuvo), m_parent);
}

ModalResult ContoDialogs::ShowSconto(long double &importo, double &percentuale,
    const QString &titolo, const QString &etichetta, long double totale)
{
    return ::ShowSconto(importo, percentuale, titolo, etichetta, totale, m_parent);
}

ModalResult ContoDialogs::ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
    double &percSconto, const QString &tipoConto, long double totale, double &percMaggiorazione)
{
    return ::ShowScontoMaggiorazione(
        sconto, maggiorazione, percSconto, tipoConto, totale, percMaggiorazione, m_log, m_parent);
}

ModalResult ContoDialogs::ShowTicket(ContoTicket &ticket, long double netto)
{
    return ::ShowTicket(ticket, netto, LeggiDitteTicket(*m_dm.databases().cuvo),
        m_settings.ticketPerTagli, m_settings.clienteBuono, m_log, m_parent);
}

ModalResult ContoDialogs::ShowBadge(ContoBadge &b)
{
    return ::ShowBadge(b, m_badge, m_settings, m_log, m_parent);
}

ModalResult ContoDialogs::CercaCliente(int &cliente)
{
    // The search starts on the current customer; the two settings are added afterwards because
    // RicercaClienti doesn't know them.
    TSetWnSearchComponents r = RicercaClienti(m_dm.databases().cuvo, cliente);
    r.RicercaPerContenuto = m_settings.ricercaPerContenuto;
    r.AltezzaRigaCliente = m_settings.altezzaRigaCliente;
    QVariant scelto = cliente;
    const ModalResult result = m_settings.risoluzione800x600
        ? ShowSearch800(scelto, r, 1380, m_log, m_parent)
        : ShowSearch(scelto, r, 1380, m_log, m_parent);
    // Only OK changes the customer: after a cancel the caller keeps the code it passed in.
    if (result == mrOk)
        cliente = scelto.toInt();
    return result;
}

ModalResult ContoDialogs::ShowTipoBanchetto(int &tipo)
{
    return ::ShowTipoBanchetto(tipo, m_parent);
}

int ContoDialogs::ShowChiusura(ContoChiusura &c)
{
    return ::ShowChiusura(c, m_dm, m_settings, m_log, m_parent);
}

ModalResult ContoDialogs::ShowDateAP(QDateTime &arrivo, QDateTime &partenza)
{
    return ::ShowDateAP(arrivo, partenza, m_log, m_parent);
}

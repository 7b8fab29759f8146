#pragma once

#include "ContoSettings.h"
#include "ContoUi.h"
#include "TDmBadge.h"
#include "TouchDialogsBase.h"

class MessageLogSink;
class TDmTouchTables;

// The bill window's questions on the touch dialogs: the message box, the amount,
// card, discount, ticket, badge, banquet, closing and dates dialogs, the customer
// search, and the hourglass. Their messages are logged in log (not owned; nullptr: not
// logged).
class ContoDialogs : public ContoUi, private TouchDialogsBase {
public:
    ContoDialogs(TDmTouchTables &dm, const ContoSettings &settings, MessageLogSink *log);
    // The window the dialogs open over (the bill window, once it exists).
    void setParent(QWidget *parent) { m_parent = parent; }

    ModalResult Messaggio(TouchMessageKind kind, const QString &text) override;
    void Attesa(bool on) override;
    ModalResult ShowContanti(long double &importo, const QString &titolo, const QString &etichetta,
        long double totale) override;
    ModalResult ShowMancia(long double &importo, const QString &titolo, const QString &etichetta,
        long double totale) override;
    ModalResult ShowDettCartaCredito(long double &importo, int &tipoCarta, const QString &titolo,
        const QString &etichetta, long double totale) override;
    ModalResult ShowSconto(long double &importo, double &percentuale, const QString &titolo,
        const QString &etichetta, long double totale) override;
    ModalResult ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
        double &percSconto, const QString &tipoConto, long double totale,
        double &percMaggiorazione) override;
    ModalResult ShowTicket(ContoTicket &ticket, long double netto) override;
    ModalResult ShowBadge(ContoBadge &b) override;
    ModalResult CercaCliente(int &cliente) override;
    ModalResult ShowTipoBanchetto(int &tipo) override;
    int ShowChiusura(ContoChiusura &c) override;
    ModalResult ShowDateAP(QDateTime &arrivo, QDateTime &partenza) override;

private:
    TDmTouchTables &m_dm;
    ContoSettings m_settings;
    TDmBadge m_badge;
};

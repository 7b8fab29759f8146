#pragma once

#include "ContoSettings.h"
#include "ContoUi.h"
#include "TDmBadge.h"
#include "TouchMessageKind.h"

class QWidget;
class TDmTouchTables;

// The bill window's questions on the touch dialogs: the message box, the amount,
// card, discount, ticket, badge, banquet, closing and dates dialogs, the customer
// search, and the hourglass.
class ContoDialogs : public ContoUi {
public:
    ContoDialogs(TDmTouchTables &dm, const ContoSettings &settings);
    // The window the dialogs open over (the bill window, once it exists).
    void setParent(QWidget *parent) { m_parent = parent; }

    int Messaggio(TouchMessageKind kind, const QString &text) override;
    void Attesa(bool on) override;
    int ShowContanti(long double &importo, const QString &titolo, const QString &etichetta,
        long double totale) override;
    int ShowMancia(long double &importo, const QString &titolo, const QString &etichetta,
        long double totale) override;
    int ShowDettCartaCredito(long double &importo, int &tipoCarta, const QString &titolo,
        const QString &etichetta, long double totale) override;
    int ShowSconto(long double &importo, double &percentuale, const QString &titolo,
        const QString &etichetta, long double totale) override;
    int ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione, double &percSconto,
        const QString &tipoConto, long double totale, double &percMaggiorazione) override;
    int ShowTicket(ContoTicket &ticket, long double netto) override;
    int ShowBadge(ContoBadge &b) override;
    int CercaCliente(int &cliente) override;
    int ShowTipoBanchetto(int &tipo) override;
    int ShowChiusura(ContoChiusura &c) override;
    int ShowDateAP(QDateTime &arrivo, QDateTime &partenza) override;

private:
    TDmTouchTables &m_dm;
    ContoSettings m_settings;
    TDmBadge m_badge;
    QWidget *m_parent = nullptr;
};

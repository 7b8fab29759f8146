#pragma once

#include "OrderRecords.h"
#include "TouchMessageKind.h"

#include <QDateTime>
#include <QString>

// The meal tickets and the voucher as the ticket dialog takes and gives them back.
struct ContoTicket {
    long double totale = 0; // the sum of count x face value of the rows
    int numero[4] = {0, 0, 0, 0};
    long double valore[4] = {0, 0, 0, 0};
    int ditta[4] = {0, 0, 0, 0}; // Tab_tick ID, 0 for a free row
    int clienteBuono = 0;
    long double importoBuono = 0;

    static ContoTicket Da(const TFieldsVenditat &b);
    // Rows, voucher and IMPTICKET into the bill.
    void In(TFieldsVenditat &b) const;
};

// What the badge dialog reads and writes on the bill.
struct ContoBadge {
    int cliente = 0;
    int numero = 0;
    QDateTime scadenza;
    long double netto = 0;
    long double importoScontato = 0;
    double sconto = 0;
    long double importoBadge = 0;
    bool offriRipeti = false;
    bool ripeti = false;
    QString etichetta;
    QString titolo;
    // Out in every case: the number read and what happened, for the badge log.
    TBadgeLog log;
};

// The inputs of the closing choice dialog; clienteIntesta comes back with choice 4.
struct ContoChiusura {
    int clienteIntesta = 0;
    QString tipo; // "SC", "RI", "FA", "CP"
    QString tipoPrecedente;
    bool comandaTavolo = false;
    bool contiDivisi = false;
    bool haDocumento = false;
    int clienteBadge = 0;
    int clienteBuono = 0;
    int operazione = 0;
};

// Closing choices (the results of the choice dialog, and the same codes without it).
enum SceltaChiusura {
    scNessuna = 0, // not closable, or the voucher-and-badge question refused
    scStampa = 1,
    scAnnulla = 2,
    scIntesta = 4,
    scChiudi = 5,
    scParcheggia = 6,
    scNonStampare = 7,
};

// What the bill window asks the cashier: the program wires the touch dialogs
// (ContoDialogs), tests a script. Every Show... returns the modal result: mrOk, or mrCancel
// for "Annulla"; the in/out values change only on mrOk.
class ContoUi {
public:
    virtual ~ContoUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult Messaggio(TouchMessageKind kind, const QString &text) = 0;
    // The hourglass while the sale is being closed.
    virtual void Attesa(bool on) = 0;

    virtual ModalResult ShowContanti(
        long double &importo, const QString &titolo, const QString &etichetta, long double totale)
        = 0;
    virtual ModalResult ShowMancia(
        long double &importo, const QString &titolo, const QString &etichetta, long double totale)
        = 0;
    virtual ModalResult ShowDettCartaCredito(long double &importo, int &tipoCarta,
        const QString &titolo, const QString &etichetta, long double totale)
        = 0;
    virtual ModalResult ShowSconto(long double &importo, double &percentuale, const QString &titolo,
        const QString &etichetta, long double totale)
        = 0;
    virtual ModalResult ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
        double &percSconto, const QString &tipoConto, long double totale, double &percMaggiorazione)
        = 0;
    virtual ModalResult ShowTicket(ContoTicket &ticket, long double netto) = 0;
    // The badge log line (b.log) is given back in every case.
    virtual ModalResult ShowBadge(ContoBadge &b) = 0;
    // The customer search on Tab_cli ("Ricerca Clienti"), starting on cliente.
    virtual ModalResult CercaCliente(int &cliente) = 0;
    virtual ModalResult ShowTipoBanchetto(int &tipo) = 0;
    // Returns the choice (SceltaChiusura).
    virtual int ShowChiusura(ContoChiusura &c) = 0;
    virtual ModalResult ShowDateAP(QDateTime &arrivo, QDateTime &partenza) = 0;
};

#pragma once

#include "OrderRecords.h"
#include "RigheDivise.h"
#include "TouchMessageKind.h"

#include <QString>
#include <functional>

class TDmContiDivisi;
class TDmOpenOrder;
class TDmTouchTables;
struct ContoApertura;

// What the split-bill form asks the cashier: the program wires the touch dialogs and the
// bill window, tests a script.
class ContiDivisiUi {
public:
    virtual ~ContiDivisiUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult Messaggio(TouchMessageKind kind, const QString &text) = 0;
    virtual void Beep() = 0;
    // The decimal and the integer keypads: 1 with the value typed.
    virtual ModalResult ShowDouble(double &valore, const QString &titolo, const QString &etichetta)
        = 0;
    virtual ModalResult ShowNumero(int &valore, const QString &titolo, const QString &etichetta)
        = 0;
    // The bill window on one part, the work table already filled with it: 1 when the part
    // was closed, 2 when it was left, 0 when the window could not open. The part record
    // comes back with the payments entered.
    virtual ModalResult ApriConto(TFieldsVenditat &parte, const ContoApertura &apertura) = 0;
    // Serves the pending events once, while a document is being printed.
    virtual void AttendiStampa() = 0;
};

// The split-bill form's working data and operations ("Conti Divisi"): the rows still to
// pay and the rows of the next step bill, the moves between them, the equal split and
// the billing of each part through the bill window. Each button of the form is one
// operation here, so the whole form runs headless in tests.
//
// Every part closed is at once taken off the table's open order (its rows, its variants,
// its messages and its amount, in one transaction), so the open order always holds what
// is still to pay and every cent is billed once, however the form ends.
class ContiDivisiModel {
public:
    // The form's results: stays open, or closes with 1 (step bills closed, the rest left
    // as the open order), 2 (nothing billed) or 6 (everything billed, the table freed).
    enum Risultato { Aperta = 0, ContiChiusi = 1, Niente = 2, TuttoPagato = 6 };

    ContiDivisiModel(
        TDmContiDivisi &dm, TDmTouchTables &tables, TDmOpenOrder &openOrder, ContiDivisiUi &ui);
    ~ContiDivisiModel();

    // [Debug] Scrivi: the steps of the billing go to "Debug.log".
    bool debugScrivi = false;
    // [Generale] GestioneBanchetti: the parts are banqueting bills (InitFieldsVenditat).
    bool gestioneBanchetti = false;

    // Reset and load: the caller's bill record, the table and its open order's rows.
    void Imposta(const TFieldsVenditat &conto, int tavolo);

    const RigheDivise &Restante() const { return m_restante; }
    const RigheDivise &Selezione() const { return m_selezione; }
    // The running totals of the parts billed.
    const TFieldsVenditat &Totali() const { return m_totali; }
    int Tavolo() const { return m_tavolo; }
    bool PartiUguali() const { return m_partiUguali; }
    int NumeroParti() const { return m_numeroParti; }
    bool ContiFatturati() const { return m_contiFatturati; }
    QString Titolo() const;

    // ---- enabling of the buttons on the current rows (ID, -1 for none)
    // "Muovi riga" (to the selection), "Muovi riga in parte", "Sposta tutto".
    bool MuoviAbilitato(int idRestante) const;
    // "Muovi riga" back.
    bool IndietroAbilitato(int idSelezione) const;
    bool DividiAbilitato() const;

    // ---- buttons
    void MuoviRiga(int idRestante);
    void MuoviRigaIndietro(int idSelezione);
    void MuoviRigaInParte(int idRestante);
    void SpostaTutto();
    // "Dividi in parti uguali", then "Ok" when confirmed; the form's result.
    int DividiInPartiUguali();
    int BtnOkClick();
    int Annulla();

    // The amount of a part and the part record prepared for the bill window.
    void PreparaParte(long double importo);
    const TFieldsVenditat &Parte() const { return m_parte; }
    void AccumulaParte(const TFieldsVenditat &parte);

    // The question before an equal split into these shares: their amounts, the parts of
    // each amount told apart when they differ ("5 di importo € 2,17 e 1 di importo € 2,15").
    static QString ConfermaParti(const std::vector<long double> &quote);
    // What the cashier is told when handheld lines arrived for the table during the split.
    static QString RighePalmariArrivate(int tavolo);

    // A line of "Debug.log" with [Debug] Scrivi on.
    void ScriviDebug(const QString &operazione, const QString &testo) const;

private:
    bool stampaInCorso() const;
    void riempiComanda(const RigheDivise &righe, int parti, long double importo);
    // The rows of part `parte` of the equal split of the rows still to pay: the order's
    // articles at their shares, or with [Generale] ContiDivisiGenerico the order's lines
    // for the generic meal line of the part.
    RigheDivise righeParte(int parti, int parte) const;
    ContoApertura apertura(const QString &titolo, int parte, int parti, long double importo) const;
    int contoScalare();
    int partiUguali();
    // Writes what is left to pay back as the open order; false (the cashier told) when
    // it failed, to be written again at the next part or on leaving.
    [[nodiscard]] bool scriviRestante(
        const RigheDivise &restante, long double fatturato, bool copertiDalleRighe = true);
    // Everything billed: frees the table (TuttoPagato); with handheld lines parked for it
    // meanwhile, keeps them as the table's order, loads them as the rows still to pay and
    // tells the cashier (Aperta); ContiChiusi when the table could not be freed.
    int liberaTavolo();

    TDmContiDivisi &m_dm;
    TDmTouchTables &m_tables;
    TDmOpenOrder &m_open;
    ContiDivisiUi &m_ui;

    int m_tavolo = 0;
    RigheDivise m_restante;
    RigheDivise m_selezione;
    TFieldsVenditat m_parte;
    TFieldsVenditat m_totali;
    int m_numeroParti = 0;
    bool m_partiUguali = false;
    bool m_contiFatturati = false;
    // An amount billed whose write-back failed, still to take off the open order.
    bool m_daScrivere = false;
    long double m_fatturatoDaScrivere = 0;
};

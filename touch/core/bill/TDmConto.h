#pragma once

#include "ContoSettings.h"
#include "ContoUi.h"
#include "OrderRecords.h"

#include <QObject>
#include <QString>
#include <functional>

class TDmRegistraVendita;
class TDmTouchTables;

// How the bill window is opened (WnContoShow), kept for its whole life.
struct ContoApertura {
    // Document mask: 1 "Scontrino", 2 "Ricevuta", 4 "Fattura", 8 "Conto Prova", 16 "Chiusura".
    int tipiDocumento = 0;
    int tavolo = 0; // 0 for a counter sale
    int tipoConto = 1; // bill kind index: 0 "", 1 "NO", 2 "AS"
    bool comandaTavolo = false; // the order belongs to a table of the rooms screen
    // Issued at once: 0 none, 1 "Ricevuta", 2 "Fattura", 3 "Scontrino", 4 "Conto Prova".
    int documentoAutomatico = 0;
    QString titolo = QStringLiteral("Conto");
    int numeroParti = 0; // parts of a split bill, 0 otherwise
    int parteCorrente = 0;
    bool offriRipetiBadge = false;
    bool ripetiBadge = false;
    bool modificato = false;
    // The order's current total (IMPORTO after a badge's set menu was added).
    std::function<long double()> totale;
    // The order screen's badge rule applied to a bill record.
    std::function<void(TFieldsVenditat &)> ricalcolaBadge;
    // Switches the order screen's own totals recomputation while the sale is closed.
    std::function<void(bool)> ricalcolo;
};

// The buttons the bill window shows.
struct ContoPulsanti {
    bool scontrino = false;
    bool ricevuta = false;
    bool fattura = false;
    bool contoProva = false;
    bool chiusura = false;
    bool banchetti = false;
    bool hotel = false; // "Banchetti" captioned "Hotel", running the hotel close
    bool mancia = false; // "Mancia" and its display
    bool maggiorazione = true; // "Maggioraz." and its display
    bool scontoMaggiorazione = false; // "Sconto" captioned "Sconto/Magg." (compact layout)
};

// The bill and payment window's working data and operations ("Conto"): a copy of the
// order's bill record, the amount still to pay, the payments by cash, card, badge,
// meal tickets and voucher, discount, surcharge and tip, the banquet kind, and the
// close of the sale through the sale registration (TDmRegistraVendita). Each button of
// the window is one operation here; the dialogs it opens are asked through ContoUi, so
// the whole window runs headless in tests.
//
// The window closes when Esito() becomes mrOk (sale closed, or the whole operation
// cancelled) or mrCancel (exit); the signal Chiudi says so. A close that the registration
// refuses or that fails leaves the bill, the order and the window as they were, and
// the cashier reads why.
class TDmConto : public QObject {
    Q_OBJECT
public:
    TDmConto(TDmTouchTables &dm, TDmRegistraVendita &registra, const ContoSettings &settings,
        ContoUi &ui, QObject *parent = nullptr);

    // ---- what the program wires; each unset hook is told to the cashier when needed.
    // The whole order to the printers of a counter sale, without asking (consumption
    // vouchers, [Generale] StampaBuonoConsumazione).
    std::function<void(const TFieldsVenditat &bill)> EsportaComandaBanco;
    // The consumption voucher slips per print sector.
    std::function<void()> StampaBuoni;
    // The hotel file of a test bill closed with "Hotel".
    std::function<void(int operazione)> EsportaProvaHotel;

    // ---- opening and giving back
    // The set-up of the window: the caller's bill, the service surcharge, the net, the
    // amount to pay and the default cash.
    void ImpostaConto(const TFieldsVenditat &conto, const ContoApertura &apertura);
    // The working bill back into the caller's record (not the voucher rest and the stay
    // dates, which reach the sale through the close).
    void RestituisciConto(TFieldsVenditat &conto) const;

    // ---- state
    const TFieldsVenditat &Conto() const { return m_conto; }
    const ContoApertura &Apertura() const { return m_apertura; }
    const ContoSettings &Settings() const { return m_settings; }
    long double DaPagare() const { return m_daPagare; }
    long double NonPagato() const;
    // What the discount display shows (the surcharge less the discount after the
    // compact layout's "Sconto/Magg.").
    long double ScontoVisualizzato() const { return m_scontoVisualizzato; }
    ContoPulsanti Pulsanti() const;
    const TBadgeLog &LogBadge() const { return m_logBadge; }
    // mrNone while open, mrOk closed or the operation cancelled, mrCancel exit.
    ModalResult Esito() const { return m_esito; }
    bool Chiuso() const { return m_chiuso; }
    bool ChiusoParcheggiato() const { return m_chiusoParcheggiato; }
    // The close was refused because handheld lines arrived for the table: the window
    // closed (mrCancel) so that the order takes them in.
    bool RighePalmari() const { return m_righePalmari; }
    bool AnnullaOperazione() const { return m_annullaOperazione; }
    bool RipetiBadge() const { return m_apertura.ripetiBadge; }
    bool Modificato() const { return m_apertura.modificato; }

    // ---- amount model (the working record)
    void CalcolaNetto();
    void CalcolaDaPagare();
    void ImpostaContanti();
    void CalcolaMancia();
    void CalcolaResto();
    // Amount to pay, default cash, the automatic tip when asked, change.
    void RicalcolaPagamenti(bool conMancia);

    // ---- buttons
    // True (after the warning) while a fiscal receipt is being printed: the action then
    // does nothing.
    bool StampaInCorso();
    void BtnContantiClick();
    void BtnCartaCrClick();
    void BtnManciaClick();
    void BtnMaggiorazioneClick();
    void BtnScontoClick();
    void BtnScontoMaggiorazioneClick();
    void BtnTicketClick();
    void BtnBadgeClick();
    void BtnBuonoClick();
    void BtnBanchettiClick();
    void BtnUscitaClick();
    void BtnScontrinoClick();
    void BtnRicevutaClick();
    void BtnFatturaClick();
    void BtnContoProvaClick();
    void BtnChiusuraClick();
    void BtnHotelClick();
    // The automatic document of the opening: its button, when it is shown.
    void DocumentoAutomatico();

    // ---- pieces of the operations
    void RicalcolaBadgeBuono();
    void ImpostaBuonoTicket();
    // The one-swipe-a-day check of the badge; true when the whole operation was
    // cancelled (no further refresh).
    bool ControllaStrisciata();
    // Both a voucher and a badge: asks whether to go on.
    bool ControllaBuonoBadge();
    // The customer's document discount (Tab_cli SCONTO_DOC_IMP, else SCONTO_DOCUMENTO
    // of the bill before any discount); 0 for a missing customer.
    long double GetScontoDocumento(int cliente, bool perBuono);
    // The voucher a customer pays (Tab_cli IM_BUONO, FL_TUTTOBADGE); 0 when missing.
    long double GetImportoBuono(int cliente);
    bool ContoChiudibile();
    // The document buttons' close request; true when the sale was closed.
    bool RichiestaChiusura();

signals:
    void Chiudi(ModalResult risultato);

private:
    void documento(const QString &tipo);
    void esci(ModalResult risultato);
    // Steps around the registration's close: the voucher article row, the voucher rest,
    // the consumption vouchers of a counter sale.
    enum PassoChiusura { RigaBuono = 1, ConRestoBuono = 2, BuoniConsumazione = 4 };
    // The registration's close of the working bill; false (all restored) when it
    // refused or failed.
    [[nodiscard]] bool chiudiVendita(bool stampa, bool parcheggia, int passi);
    // The pieces of the close: the points' confirmation (false: not confirmed), the
    // document the cashier chooses (scNessuna: none), the document kind given back after
    // a close that did not happen, the registration's close with the voucher row (its
    // failure reaches chiudiVendita), the consumption vouchers of a counter sale.
    bool confermaSaldoPunti();
    int sceltaChiusura();
    void ripristinaTipoDocumento();
    void registraVendita(bool stampa, bool parcheggia, int passi, bool &rigaBuono);
    void buoniConsumazione();
    void scriviDebug(const QString &operazione, const QString &testo);
    void scriviLogBadge();
    double convLireEuro();

    TDmTouchTables &m_dm;
    TDmRegistraVendita &m_registra;
    ContoSettings m_settings;
    ContoUi &m_ui;

    TFieldsVenditat m_conto;
    ContoApertura m_apertura;
    long double m_daPagare = 0;
    long double m_scontoVisualizzato = 0;
    TBadgeLog m_logBadge;
    QString m_tipoPrecedente;
    bool m_haDocumento = false;
    ModalResult m_esito = mrNone;
    bool m_chiuso = false;
    bool m_chiusoParcheggiato = false;
    bool m_righePalmari = false;
    bool m_annullaOperazione = false;
};

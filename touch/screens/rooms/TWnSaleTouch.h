#pragma once

#include "TMdWnSaleTouch.h"
#include "TouchMessageKind.h"

#include <QDate>
#include <functional>

class MessageLogSink;
class BusWindow;
class PrevInstance;
class RoomsTableActions;

// The rooms-and-tables screen: the function buttons and click modes on the right, the
// table-change message "WIN_MSG_TAVOLI" of the other programs, the single-instance
// answer and the choices made when it is created (menu-of-the-day date, document in
// room, start button). A click mode is offered only when its action is wired.
class TavoliWatch;

class TWnSaleTouch : public TMdWnSaleTouch {
    Q_OBJECT
public:
    TWnSaleTouch(
        RoomsScreenData &data, const RoomsScreenSettings &settings, QWidget *parent = nullptr);
    ~TWnSaleTouch() override;

    // ---- what the program wires (set before FormCreate)
    // Opens a table's order screen: the table (0: counter sale without a table), the
    // document kind to preset and the order type (1 normal, 2 takeaway). It takes the
    // table's lock itself; when it returns, the table is read again and repainted.
    std::function<void(int tavolo, int tipoDocumento, int tipoComanda)> OnApriComanda;
    // The split-bill form of a table ("Conti divisi"): it takes the table's lock itself
    // and returns the form's result (1 or 6 when bills were closed).
    std::function<int(int tavolo)> OnContiDivisi;
    // The bookings window ("Prenotazione").
    std::function<void()> OnPrenotazioni;
    // The reprint window for a touched table (click mode 8, "Ristampa").
    std::function<void(int tavolo)> OnRistampa;
    // The booking search of a double touch on the room column: the chosen table, 0 none.
    std::function<int()> OnRicercaPrenotazione;
    // Every table change reported by "WIN_MSG_TAVOLI" (the bookings read again).
    std::function<void()> OnTavoliCambiati;
    // The table-number dialog opened by a digit key (the digit typed first): 1 with the
    // typed text.
    std::function<ModalResult(QString &testo, const QString &cifra)> OnNumeroTavolo;
    // The touch message box (kind, text) -> 1 "Ok" or 7 "Annulla".
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> OnMessaggio;
    // The operator login: 1 with the name, else cancelled.
    std::function<ModalResult(QString &nome)> OnLogin;
    // Where the message box and the login log their messages when OnMessaggio and OnLogin
    // are not set (not owned; nullptr: not logged).
    MessageLogSink *messageLog = nullptr;
    // The menu-date dialog: 1 with the chosen date, 2 no date, 3 end the program.
    std::function<ModalResult(QDate &data)> OnSceltaDataMenu;
    // The file dialog of the background picture: the chosen file, empty when cancelled.
    std::function<QString(const QString &startFile)> OnSceltaSfondo;
    // The system's standard Yes/No question (the restore's busy question): true on Yes.
    std::function<bool(const QString &text)> OnConferma;
    // The table actions (join, divide, joined tables, move, restore, repeat): their modes
    // are offered only when set. Not owned.
    void SetTableActions(RoomsTableActions *actions);

    // The creation's choices, in their order. False when the program must end (answer 3
    // of the menu-date dialog): the screen is then not shown.
    bool FormCreate();
    // Answers the single-instance messages of the class "TWnSaleTouch".
    void SetPrevInstance(PrevInstance *prevInstance);

    // ---- click modes
    enum ModoClick {
        ModoConto = 0,
        ModoContiDivisi = 1,
        ModoAsporto = 2,
        ModoUnione = 3,
        ModoDivisione = 4,
        ModoTavoliUniti = 5,
        ModoSposta = 6,
        ModoRipristina = 7,
        ModoRistampa = 8,
        ModoRipeti = 9,
        ModoDocumento = 10,
    };
    int Modo() const { return m_modo; }
    void TavoloClick(TTavoloColor95Button *sender) override;
    void SalaClick(TSaladxfColorButton *sender) override;

    // Repaints one table after a change (another program, an action, a booking).
    void AggiornaTavolo(int tavolo, int coperti, const QString &stato);
    void AggiornaBottoneTavolo(
        const QString &stato, int tavolo, bool visibile, int postiUnione, int coperti);
    // Goes to the table (its room, its page, "Tutti" when the filter hides it) and
    // touches it.
    void VaiATavolo(int tavolo);
    // The table-change message as posted by the other programs.
    void OnTableChange(qint64 wParam, qint64 lParam);

    // ---- values read by the order screen
    bool MenuGiorno() const { return m_menuGiorno; }
    QDate DataMenuGiorno() const { return m_dataMenuGiorno; }
    int ListinoCorrente() const { return m_listinoCorrente; }
    void SetListinoCorrente(int listino) { m_listinoCorrente = listino; }
    QString NomeOperatore() const { return m_nomeOperatore; }
    quint32 MsgTavoli() const { return m_msgTavoli; }
    BusWindow *Bus() const { return m_bus; }
    // The map's own periodic read of the tables' state (started by FormCreate), which
    // repaints what no notice told within TavoliWatch::IntervalloMs.
    TavoliWatch *Watch() const { return m_watch; }

    // The menu-of-the-day date chosen at creation (0: none).
    QDate SceltaDataMenu();
    // The background picture of the table panel from the program's folder.
    void CaricaSfondo();
    // Chooses another background picture and copies it over "SFONDO TAVOLI.BMP".
    void CambiaSfondo();
    void PulisciSale();
    void Utente();

    // ---- function buttons
    TColor95Button *BtnUscita() const { return m_btnUscita; }
    TColor95Button *BtnContoNorm() const { return m_btnContoNorm; }
    TColor95Button *BtnContiDivisi() const { return m_btnContiDivisi; }
    TColor95Button *BtnAsporto() const { return m_btnAsporto; }
    TColor95Button *BtnVendita() const { return m_btnVendita; }
    TColor95Button *BtnGesPrenotazioni() const { return m_btnGesPrenotazioni; }
    TColor95Button *BtnPulisciSale() const { return m_btnPulisciSale; }
    TColor95Button *BtnUtente() const { return m_btnUtente; }
    TColor95Button *BtnUnione() const { return m_btnUnione; }
    TColor95Button *BtnDivisione() const { return m_btnDivisione; }
    TColor95Button *BtnTavoliUniti() const { return m_btnTavoliUniti; }
    TColor95Button *BtnSposta() const { return m_btnSposta; }
    TColor95Button *BtnRipristina() const { return m_btnRipristina; }
    TColor95Button *BtnRistampa() const { return m_btnRistampa; }
    TColor95Button *BtnRipeti() const { return m_btnRipeti; }

protected:
    void PrimaAttivazione() override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    ModalResult Messaggio(TouchMessageKind kind, const QString &text);
    // Runs a question to the user from the event loop once no wait holds the input.
    void dopoLeAttese(const std::function<void()> &domanda);
    TColor95Button *CreaFunzione(const QString &name, const QString &caption, int gruppo);
    void DisponiFunzioni();
    void ImpostaModo(int modo);
    void FineModo();
    void DocumentoInSala();
    void PulsanteInizio();
    void ApriComandaTavolo(TTavoloColor95Button *button, int tipoDocumento, int tipoComanda);
    void ContiDivisiTavolo(TTavoloColor95Button *button);
    void AvvisoSalaErrori();
    void AggiornaVisibilitaFunzioni();
    TColor95Button *BottoneModo(int modo) const;
    // The function buttons shown in the right column, in their order.
    QList<TColor95Button *> FunzioniColonna() const;
    bool PrenotazioniInBarra() const;
    // Where the column's buttons must end; whether they all fit there at a finger's size.
    int FineColonna() const;
    bool ColonnaSufficiente() const;
    void ClickUnione();

    // ---- table actions (TWnSaleTouchActions.cpp)
    // The joined check: false (with the error shown) when the table is joined.
    bool ControlloUnito(TTavoloColor95Button *button);
    // The lock loop on the table and a second one (-1: none); false when given up.
    [[nodiscard]] bool BloccaTavoli(int tavolo, int secondo, bool confermaStandard = false);
    void SbloccaTavoli();
    void RipristinaFiltro();
    void ColoreSalaErrori(int sala);
    // The button of the table set from its row (covers, joined seats, state).
    void AggiornaDaRiga(int tavolo);
    void Unione(TTavoloColor95Button *button);
    void Divisione(TTavoloColor95Button *button);
    void TavoliUniti(TTavoloColor95Button *button);
    void Sposta(TTavoloColor95Button *button);
    void Ripristina(TTavoloColor95Button *button);
    void Ripeti(TTavoloColor95Button *button);
    [[nodiscard]] bool OccupaConComandaRipetuta(int tavolo, int operazione);

    int m_modo = 0;
    bool m_menuGiorno = false;
    QDate m_dataMenuGiorno;
    int m_listinoCorrente = 0;
    QString m_nomeOperatore;
    quint32 m_msgTavoli = 0;
    bool m_primoPaint = true;
    bool m_gestioneUtente = false;
    bool m_termina = false;
    BusWindow *m_bus = nullptr;
    TavoliWatch *m_watch = nullptr;
    PrevInstance *m_prevInstance = nullptr;
    RoomsTableActions *m_azioni = nullptr;
    bool m_menuUnione = false;

    TColor95Button *m_btnUscita = nullptr;
    TColor95Button *m_btnContoNorm = nullptr;
    TColor95Button *m_btnContiDivisi = nullptr;
    TColor95Button *m_btnAsporto = nullptr;
    TColor95Button *m_btnVendita = nullptr;
    TColor95Button *m_btnGesPrenotazioni = nullptr;
    TColor95Button *m_btnPulisciSale = nullptr;
    TColor95Button *m_btnUtente = nullptr;
    TColor95Button *m_btnUnione = nullptr;
    TColor95Button *m_btnDivisione = nullptr;
    TColor95Button *m_btnTavoliUniti = nullptr;
    TColor95Button *m_btnSposta = nullptr;
    TColor95Button *m_btnRipristina = nullptr;
    TColor95Button *m_btnRistampa = nullptr;
    TColor95Button *m_btnRipeti = nullptr;
};

#pragma once

#include "OrderRecords.h"
#include "TMdWnTouchComanda.h"

#include <QDateTime>

class QLabel;
class QTableView;
class QTimer;
class QVBoxLayout;
class TComandaTableModel;
class TDmOpenOrder;
class TDmTouchLookup;
class TNetGradient;

// "Gestione comande": the order-entry screen. The order lines live in the order
// module's work table; this form keeps the order's bill record, drives the order module
// from the touch keys, the pad and the function keys, and hands the order to the bill
// screen and the export. Created as the main form (counter sale) or, with rooms
// management, for one table through WnTouchComandaShow.
class TWnTouchComanda : public TMdWnTouchComanda {
    Q_OBJECT
public:
    enum class EntryMode { None, Quantita, Prezzo };

    // openOrder: the open-order persistence of the tables (nullptr without rooms).
    TWnTouchComanda(TDmTouchTables &dm, TDmTouchLookup &lookup, TDmOpenOrder *openOrder,
        const OrderScreenSettings &settings, const OrderScreenServices &services,
        QWidget *parent = nullptr);
    ~TWnTouchComanda() override;

    // ---- set up by WnTouchComandaShow
    void SetTipoComanda(int tipo);
    void SetTavolo(int tavolo, const QString &statoTavolo);
    void CaricaComanda();
    void SetComandaTavolo(bool comandaTavolo);
    void SetDocumento(int documento) { m_documento = documento; }
    // Starts Timer1: the bill with the stored document preset right after showing.
    void StartTimer1();
    void MostraTempi();

    // ---- state
    TFieldsVenditat &bill() { return m_bill; }
    int tavolo() const { return m_tavolo; }
    int tipoComanda() const { return m_tipoComanda; }
    QString statoTavolo() const { return m_statoTavolo; }
    bool modificato() const { return m_modified; }
    void setModificato(bool on) { m_modified = on; }
    bool richiamata() const { return m_recalled; }
    int course() const { return m_course; }
    int cameriere() const { return m_waiter; }
    int listino() const { return m_listino; }
    EntryMode entryMode() const { return m_entry; }
    QString typed() const { return m_typed; }
    bool stockQuery() const { return m_stockQuery; }
    bool ricalcolo() const { return m_ricalcolo; }
    void setRicalcolo(bool on) { m_ricalcolo = on; }

    // The total of the order: the grid's "Prezzo" footer, or the split-bill part while a
    // split bill is settled (0 on any failure).
    long double Totale() const;
    // The bill record recomputation of the order module's post and delete events.
    void RicalcolaConto();
    // The badge rule on a bill record: the badge customer's discount and what the badge
    // pays for the order's total (nothing without a badge).
    void RicalcolaBadge(TFieldsVenditat &bill);
    // Document kinds offered to the bill screen.
    int TipiDocumento() const;
    // The exit: the close query of the order module decides.
    void Uscita();
    // The handheld server's notice for a table (WIN_MSG_TAVOLI).
    void TableMessage(qint64 wParam, qint64 lParam);
    // Leaves the quantity or price entry without a change.
    void EsciInserimento();
    // Runs the form's activation (also on every later activation).
    void Attiva();
    // Row move of the order model: 0 first, 1 next, 2 prior, 3 last.
    void Sposta(int direction);
    void CancellaRiga();
    // Double click on a row: the description dialog, then the new description.
    void ModificaDescrizione();
    void RiprendiRighePalmari();
    void CancellaTutto();
    void Richiama();
    void Conto(int documento, bool resetCameriere);
    void SceltaCameriere();
    void SceltaListino();
    void SetCameriere(int waiter);

    // ---- controls
    QTableView *GdComanda = nullptr;
    TComandaTableModel *model = nullptr;
    QLabel *LbTotale = nullptr;
    QWidget *PnTavolo = nullptr;
    TNetGradient *NgTavolo = nullptr;
    QLabel *ImTavolo = nullptr;
    QLabel *LbTipoComanda = nullptr;
    QWidget *PnRichConto = nullptr;
    QLabel *LbTavolo = nullptr;
    QLabel *LbConto = nullptr;
    QWidget *PnData = nullptr;
    QLabel *LbData = nullptr;
    QLabel *ClOra = nullptr;
    QWidget *PnTempi = nullptr;
    QLabel *LbTime1 = nullptr;
    QLabel *LbTime2 = nullptr;
    TColor95Button *BtnListino = nullptr;
    TColor95Button *HemisphereButton1 = nullptr; // Uscita
    TColor95Button *BtnCercaArticolo = nullptr;
    TColor95Button *HemisphereButton2 = nullptr; // first row
    TColor95Button *HemisphereButton3 = nullptr; // previous row
    TColor95Button *HemisphereButton4 = nullptr; // next row
    TColor95Button *HemisphereButton5 = nullptr; // last row
    TColor95Button *BtnConto = nullptr;
    TColor95Button *HemisphereButton6 = nullptr; // Canc. riga
    TColor95Button *HemisphereButton7 = nullptr; // Canc. tutto
    TColor95Button *HemisphereButton8 = nullptr; // Richiama
    TColor95Button *BtnCameriere = nullptr;
    TColor95Button *BtnEspRiga = nullptr;
    TColor95Button *HemisphereButton10 = nullptr; // Esp. tutto
    TColor95Button *HemisphereButton9 = nullptr; // Varianti ...
    TColor95Button *HemisphereButton11 = nullptr; // document
    TColor95Button *BtnCalc = nullptr;
    TColor95Button *BtnCassetto = nullptr;
    TColor95Button *btnRaggruppa = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TmTempo = nullptr;
    // The exit tried again while the database is away.
    QTimer *m_ritentaUscita = nullptr;
    static constexpr int RitentaUscitaMs = 2000;

protected:
    void AggiungiTestoDisplay(const QString &text) override;
    void ImpostaTestoDisplay(const QString &text) override;
    void SelezionaElemento(TMrvColor95Button *button, const QString &code, int kind) override;
    void TastoPad(int n) override;
    void GiacenzaClicked() override;
    void GroupPanelResized() override;
    int GroupPanelReserved() const override;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The order side's widgets and their places (TWnTouchComandaLayout.cpp).
    TColor95Button *functionButton(const QString &name, const QString &caption, int tag);
    void buildOrderArea();
    void buildTablePanel(QVBoxLayout &column);
    void buildGrid(QVBoxLayout &column);
    void sizeGridColumns();
    void buildInfoRow(QVBoxLayout &column);
    void buildFunctionButtons();
    void layoutFunctionButtons();
    // The shown function keys top down in the column, in as many columns as the height
    // needs.
    void placeFunctionButtons();
    // What the order side's widgets do.
    void connectOrderArea();
    void arrangeGroupPanelButtons();
    void placeGroupPanelButtons();
    void setPadEntry(bool entry);
    void refreshPadKeys();
    void startEntry(EntryMode mode, const QString &prompt, CampoElemento check);
    void invio();
    void aggiungiElemento(const QString &code, int kind);
    void stockQueryMessage(const QString &code);
    void cercaArticolo(const QString &kindCode, bool categoryGroup, const QString &start);
    void esportaRiga();
    void esportaTutto();
    void buildWaiterStrip();
    void applyListino(int listino);
    void refreshCameriereCaption();
    void syncGridSelection();
    void aggiornaTempi();
    void clearBill();
    // The bill's kind from the order's: take-away ("AS"), else normal ("NO"), a banquet
    // activity ("PA") where banquets are managed.
    void impostaTipoConto();
    void chiudi();
    void salvaSplitter();

    TDmTouchLookup &m_lookup;
    TDmOpenOrder *m_openOrder;
    int m_tavolo = 0;
    int m_tipoComanda = 0;
    bool m_comandaTavolo = false;
    int m_documento = 0;
    // The function keys in the order of their column.
    QList<TColor95Button *> m_funzioni;
    QString m_statoTavolo = QStringLiteral("L");
    TFieldsVenditat m_bill;
    int m_course = 0;
    bool m_modified = false;
    bool m_recalled = false;
    bool m_fine = false;
    bool m_mantieniStampato = false;
    bool m_riapri = false;
    int m_waiter = 0;
    int m_listino = 0;
    EntryMode m_entry = EntryMode::None;
    QString m_typed;
    bool m_ricalcolo = true;
    bool m_stockQuery = false;
    QString m_menuStandard;
    bool m_activatedOnce = false;
    bool m_splitterRestored = false;
    bool m_syncing = false;
    QDateTime m_primo;
    QDateTime m_ultimo;
    QTime m_limite;
};

// The dependencies of the order screen for WnTouchComandaShow.
struct TouchComandaEnv {
    TDmTouchTables &dm;
    TDmTouchLookup &lookup;
    TDmOpenOrder *openOrder = nullptr;
    OrderScreenSettings settings;
    OrderScreenServices services;
};

// Opens the order screen for a table (0 none), an order type (0, 1 table, 2 take-away),
// with the table-order flag and the bill's document preset; gives back the printed flag
// of the table's open order and its state letter. Returns the modal result, 0 when the
// covers were asked and refused.
ModalResult WnTouchComandaShow(TouchComandaEnv &env, bool &stampato, QString &statoTavolo,
    int tavolo, int tipoComanda, bool comandaTavolo, int documento, QWidget *parent = nullptr);

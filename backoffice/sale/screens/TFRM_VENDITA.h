#pragma once

#include "TChiusuraVendita.h"
#include "TDataForm.h"
#include "TVenditaComanda.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class CustomerDisplay;
class Dataset;
class IniFile;
class DatasetGrid;
class SerialPort;
class Table;
class DatasetMapper;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDeskPrompter;
class TDmInserimentoArticoli;
class TDmVendita;
class TVenditaConti;
namespace desk {
class TDmSondeo;
}
namespace FormBase {
class FormFields;
}

// The back office's sale form "Vendita": one operation at a time, the open order of a table
// (table mode, ShowSaleForTable) or a counter sale (counter mode, from the main menu), with
// its lines, variants and messages, its totals, and the recall of a closed sale or of a test
// bill. The operation's data and rules are TVenditaComanda's; the form shows them.
//
// Its areas are the focus sections of the keyboard work (header, lines, variants, messages,
// totals, payment, document); the function buttons sit on the panel "Funzioni". It keeps
// the sale's keys (the function keys, Enter and Escape are its own), and its totals and
// payments are laid out from tables of fields.
class TFRM_VENDITA : public TDataForm {
    Q_OBJECT
public:
    enum Sezione {
        SezTestata = 0,
        SezRighe,
        SezVarianti,
        SezMessaggi,
        SezTotali,
        SezPagamento,
        SezDocumento,
        SezNessuna
    };

    // The order export to the order printers: the whole order or only the lines not yet
    // sent (PROGRESSIVO, FRAZIONAMENTO, whole), or one line (PROGRESSIVO, FRAZIONAMENTO,
    // RIGA). The export buttons show only when the venue enables it and these are given.
    struct Esportazione {
        std::function<void(int, int, bool)> comanda;
        std::function<void(int, int, int)> riga;
    };

    // The customer pole display and [Display Cliente] VisualizzaTotaleSubito.
    struct Display {
        CustomerDisplay *display = nullptr;
        SerialPort *port = nullptr;
        bool totaleSubito = false;
    };

    // The searches typing in the grids opens, started from the key typed: the code chosen,
    // 0 for none. By default the back office's article, variant and message searches.
    struct Ricerche {
        std::function<int(const QString &, QWidget *)> articolo, variante, messaggio;
        // The table lookup of a decode field: catalogue table number, current code; the
        // code chosen (the current one when none was).
        std::function<QString(int, const QString &)> tabella;
    };

    // The close of a bill: the module that writes it, the back-office INI read at each close
    // ([Vendita] ParcheggiaEStampaInCP, FocusInCP) and the closing dialog (document type,
    // header, park button shown, focus choice) returning what the close does: print and
    // close, correct, change document, park and print, close without printing. By default
    // the dialog is ShowChiusuraSingola.
    struct Chiusura {
        TChiusuraVendita *modulo = nullptr;
        const IniFile *ini = nullptr;
        std::function<TChiusuraVendita::Esito(const QString &, Dataset &, bool, int)> dialogo;
        // The customer search of "Intesta doc." in the default dialog and of the voucher.
        std::function<int(QWidget *)> ricercaCliente;
    };

    TFRM_VENDITA(TDmVendita &dm, TVenditaComanda::Settings settings, TDeskPrompter &prompter,
        desk::TDmSondeo *sondeo = nullptr, QWidget *parent = nullptr);
    ~TFRM_VENDITA() override;

    // Table mode: the caller holds the table lock for the whole call. True when a document
    // started printing.
    static bool ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
        TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
        QWidget *parent = nullptr);
    // The same with the order export of the export buttons.
    static bool ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
        TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
        Esportazione esportazione, QWidget *parent = nullptr);
    // The same with what the program gives every sale form before it shows (its closing
    // module, its lookups): prepara runs on the form just made.
    static bool ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
        TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
        Esportazione esportazione, const std::function<void(TFRM_VENDITA &)> &prepara,
        QWidget *parent = nullptr);
    void setDisplay(Display display) { m_display = display; }
    void setChiusura(Chiusura chiusura);
    void setRicerche(Ricerche ricerche) { m_ricerche = std::move(ricerche); }
    // Keeps the table and the mode; then the caller shows the form.
    void Execute(int tavolo, TVenditaComanda::Modo modo);

    TVenditaComanda &comanda() const { return *m_comanda; }
    // The bill types besides the normal bill.
    TVenditaConti &conti() const { return *m_conti; }
    Sezione sezione() const { return m_sezione; }
    bool modificato() const { return m_modificato; }

    // Counter mode: the operation box left on "I" (new sale) or "R" (recall).
    void AvviaOperazione();
    void AnnullaOperazione(bool chiudi, bool chiedi);
    // F2 to F11; true when the key was one of them.
    bool TastoFunzione(int key);
    void AggiornaPulsanti();
    void MostraVariantiMessaggi(bool mostra);
    void ImportoProcapite();
    // F8: the quick entry "Accoda Articoli" appending to the lines.
    void AccodaArticoli();
    // BTN_DECOD2: the articles of the category field's product group.
    void SelezioneCategoria();
    void setEsportazione(Esportazione esportazione) { m_esportazione = std::move(esportazione); }
    // "Esporta &Tutto" and "Esporta &Riga".
    void EsportaTutto();
    void EsportaRiga();
    // The header's three descriptions.
    void Decodifica(int campo);
    // The lines grid's columns as designed, with the four counting columns.
    void RipristinaColonne();
    // Removes the column of the field; EInvalidColumn when the grid has none.
    void NascondiColonna(const QString &campo);
    // Lines (and variants and messages when shown) read-only, menu and category fields off.
    void ImpostaSolaLettura(bool solaLettura);
    // The header back to a new operation's: fields empty, "Normale", "Ricevuta", the
    // counting columns removed.
    void AzzeraIntestazione();
    // Enter in the document box, F2, F3 and F9: the document confirmed, the closing dialog
    // and its outcome.
    void ConfermaDocumento();
    // "Badge": the badge dialog on the order header, the badge's set menu and the
    // once-a-day check.
    void Badge();
    // "Ticket": the meal tickets paying the order.
    void Ticket();
    // "Buono": the voucher's customer; a new one pays the whole net amount.
    void Buono();
    // F4: closes a parked bill of a table.
    void ChiudiTavolo();
    // "&Conferma modifiche" of a recalled sale: its changes kept, then its document
    // reprinted as issued when the operator agrees.
    void ConfermaModifiche();
    // BTN_DECOD1 (set menus) and BTN_DECOD3 (waiters): the table lookup of the field.
    void CercaTabella(int campo);

    // Header.
    QLabel *LbOp;
    QComboBox *CBOp;
    QToolButton *SbAbortOp;
    QLineEdit *FIELD_DECOD1, *FIELD_DECOD2, *FIELD_DECOD3;
    QToolButton *BTN_DECOD1, *BTN_DECOD2, *BTN_DECOD3;
    QLabel *LBL_DECOD1, *LBL_DECOD2, *LBL_DECOD3;
    QLabel *LbNumOp, *DBTNumOp;
    QToolButton *BTN_ESC, *SpeedButton9;
    QGroupBox *PnNrTavolo;
    QLabel *DBEdit4;
    QToolButton *SbImpProcapite;
    // Lines, variants, messages.
    QGroupBox *PnComanda, *PnVarianti, *PnMessaggi;
    QWidget *PnVariantiMessaggi;
    DatasetGrid *DBGVendita, *DgVarianti, *DgMessaggi;
    // Totals and payment.
    QWidget *PnTotaliComanda;
    QGroupBox *PnTotale, *PnPagamento;
    QComboBox *CBConteggio;
    QPushButton *BtnAbortConteggio;
    QLineEdit *DBEdit1, *DBEdResLire, *DBEdLireDaPag, *DBEdScPerc, *DBEdScImp, *DBEdMaggPerc,
        *DBEdMaggImp, *DBEdImpNetto;
    QPushButton *BbBadge, *BbTicket, *BbBuono;
    QLineEdit *DBEdBadge, *DBEdTicket, *DBEdBuono;
    QLineEdit *DBEdCartaCr, *DBEdSubTotale, *DBEdContanti, *DBEdResto;
    QLabel *LbDocumento;
    QComboBox *CBDocumento;
    QPushButton *BtnStampa;
    // Function buttons.
    QGroupBox *PnFunzioni;
    QPushButton *BbRicevuta, *BbFattura, *BbChiudi, *BbNext, *BbBack, *BbFocusBadge,
        *BbAccodaArticoli, *BbContoProva, *BbUscitaComanda, *BbVariantiMessaggi, *BbEsportaTutto,
        *BbEsportaRiga;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The form's life (TFRM_VENDITA.cpp).
    void caricaComandaTavolo();
    void collega();
    void operazioneCambiata();
    void displayBenvenuto();
    void displayTotale();
    void displayTesti(double netto, double contanti);
    // Runs a command; a refusal or a database error reaches the operator.
    template<class F> void esegui(F &&f);
    // f on the order's header while an operation is in progress, its error shown.
    template<class F> void suTestata(F &&f);

    // The layout (VenditaCostruzione.cpp).
    void build();
    QHBoxLayout *costruisciTestata();
    void prendiCodici(const FormBase::FormFields &fatti, const QStringList &campi);
    QWidget *costruisciComanda();
    QWidget *costruisciVariantiMessaggi();
    QWidget *costruisciTotale();
    QWidget *costruisciPagamento();
    QWidget *costruisciFunzioni();
    void collegaTestata();
    void collegaComandi();

    // The grids (VenditaGriglie.cpp). A key typed in a grid that opens its search; true
    // when it was consumed.
    bool tastoRicerca(DatasetGrid *grid, QKeyEvent *key);
    bool primaRiga(DatasetGrid *grid, QKeyEvent *key);
    void salvaRiga(DatasetGrid *grid);
    void colonnaCodice(DatasetGrid *grid);
    bool invioCella(QObject *watched, QEvent *event);
    // The keys of the grids and of the document box.
    bool tastoGriglia(QObject *watched, QEvent *event);

    // The function keys and the sections (VenditaTasti.cpp).
    void focusCambiato(QWidget *now);
    void setSezione(Sezione sezione);
    void uscitaComanda();
    void sezioneSuccessiva(bool avanti);

    // The document and the closing (VenditaChiusura.cpp).
    bool confermaTestata(TChiusuraVendita &modulo, Table &t, TVenditaComanda::TipoConto tipo);
    TChiusuraVendita::Esito esitoChiusura(Table &t);
    // The header's document fields before a confirmation, and written back after a close
    // that was cancelled or refused.
    QVariantMap documentoTestata(Dataset &t) const;
    void ripristinaDocumento(Dataset &t, const QVariantMap &prima);
    TChiusuraVendita::Esito chiusuraSingola(
        const QString &documento, Dataset &t, bool parcheggia, int focus);
    void parcheggiato(const TChiusuraVendita::Risultato &r);
    void dopoChiusura(bool registrata, const QString &erroreStampa);
    void fineChiusura();
    // A document of the form is being sent to the printer.
    bool inStampa() const;

    TDmVendita &m_dm;
    TDeskPrompter &m_prompter;
    desk::TDmSondeo *m_sondeo;
    TVenditaComanda::Settings m_settings;
    std::unique_ptr<TVenditaComanda> m_comanda;
    std::unique_ptr<TDmInserimentoArticoli> m_inserimento;
    DatasetMapper *m_testata;
    Sezione m_sezione = SezNessuna;
    bool m_modificato = false;
    bool m_chiusura = false;
    Esportazione m_esportazione;
    Display m_display;
    Ricerche m_ricerche;
    QList<struct DatasetColumn> m_colonne;
    Chiusura m_chiusuraConto;
    QMetaObject::Connection m_erroreStampa;
    QObject *m_invioCelle = nullptr;
    QObject *m_tastiGriglie = nullptr;
    friend class TVenditaConti;
    TVenditaConti *m_conti = nullptr;
};

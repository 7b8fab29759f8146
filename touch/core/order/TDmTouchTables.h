#pragma once

#include "OrderRecords.h"
#include "TouchMessageKind.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Database;
class Dataset;
class MemTable;
class QTimer;
class Table;
class TDmTouchLookup;
class TouchOrderSettings;
class TouchOrderStore;
class TouchOrderUi;

// The databases the order module works on, by their database names.
struct TouchOrderDatabases {
    Database *touch = nullptr; // TrTouch (CUVOTAPEURO)
    Database *cuvo = nullptr; // CUVORO (CUVOMATEURO)
    Database *temp = nullptr; // TrCuvoTemp: the station's own temporary database
    Database *prova = nullptr; // TrCuvoProva (CUVOPROVAEURO)
};

// The order data module: the order being edited (M_COMANDA_TOUCH, one row per article,
// variant or message, articles followed by their children), its numbering, computed
// fields and events, the look-ups over the master tables and the operations that add,
// void, change, delete, merge and regroup order lines.
//
// Every operation that changes the order runs in one transaction of the temporary
// database: when any step fails, the order is left as it was, the failure is shown
// through TouchOrderUi and the operation reports it (false, posted false).
class TDmTouchTables : public QObject {
    Q_OBJECT
public:
    TDmTouchTables(const TouchOrderDatabases &databases, TDmTouchLookup &lookup,
        const TouchOrderSettings &settings, TouchOrderUi &ui, QObject *parent = nullptr);
    ~TDmTouchTables() override;

    // ---- events set by the order-entry screen; each runs only when assigned and while
    // the order table's screen updates are not suspended.
    std::function<void()> OnComandaScroll;
    std::function<void()> OnComandaPost;
    std::function<void()> OnComandaDelete;
    std::function<void(int kind, const QString &line1, const QString &line2)> OnRigaDisplay;
    // Set by the display code: the cash register's display, and the customer display's
    // welcome lines before the first line of a counter sale.
    std::function<void(const QString &description, const QString &registerLine)>
        OnDisplayRegistratore;
    std::function<void()> OnInitDisplayCliente;

    void SetOrderStore(TouchOrderStore *store) { m_store = store; }

    // ---- tables
    Table &TtMComandaTouch() const { return *m_comanda; }
    Table &TtGruppi() const { return *m_gruppi; }
    Table &TtElementi() const { return *m_elementi; }
    Table &TtParams() const { return *m_params; }
    Table &TtMenuT() const { return *m_menuT; }
    Table &TtMenuD() const { return *m_menuD; }
    Table &TtCliente() const { return *m_cliente; }
    Table &TtBadge() const { return *m_badge; }
    Table &TtClienti() const { return *m_clienti; }
    Table &TtTicket() const { return *m_ticket; }
    Table &TtIva() const { return *m_iva; }
    Table &TtTab_Cass() const { return *m_cass; }
    Table &TtArti() const { return *m_arti; }
    Table &TtTavolo() const { return *m_tavolo; }
    Table &TtVarianti() const { return *m_varianti; }
    Table &TtMessaggi() const { return *m_messaggi; }
    MemTable &RaggruppaWorkSet() const { return *m_workSet; }
    // The tables opened at creation, in the order they were opened.
    QStringList openedTables() const { return m_openedTables; }
    TouchOrderDatabases databases() const { return m_dbs; }

    // ---- state
    int RowCounter() const { return m_rowCounter; }
    int PresetNumber() const { return m_preset; }
    void SetPresetNumber(int n) { m_preset = n; }
    int LastArticle() const { return m_lastArticle; }
    int Cassa() const { return m_cassa; }
    int DriverCassa() const { return m_driverCassa; }
    int SecondiAttesaStampa() const { return m_secondiAttesaStampa; }
    QString PathFile() const { return m_pathFile; }
    QString FileOk() const { return m_fileOk; }
    QString FileErr() const { return m_fileErr; }
    bool StampaDatiPrenotazione() const { return m_stampaDatiPrenotazione; }
    QString Personalizzazione() const { return m_personalizzazione; }
    bool VisualizzaTotaleSubito() const { return m_visualizzaTotaleSubito; }
    bool ScriviFileLog() const { return m_scriviFileLog; }
    QString LogDir() const { return m_logDir; }
    QString LogFileName() const { return QStringLiteral("Cuvotap.Log"); }
    bool StampaConTimer() const { return m_stampaConTimer; }
    bool DisplayConfigured() const { return m_displayConfigured; }
    void SetDisplayConfigured(bool on) { m_displayConfigured = on; }
    // Shared flags read across the screens.
    bool contiDivisi = false;
    bool stampaDocumentoInCorso = false;
    bool stampaScontrinoInCorso = false;
    // The five text lists of the document printing.
    QStringList listeStampa[5];

    // Timers of the module, all stopped at creation.
    QTimer *TimerStampa() const { return m_timerStampa; }
    QTimer *TimerScontrino() const { return m_timerScontrino; }
    QTimer *TmRitornoScontrino() const { return m_tmRitornoScontrino; }
    QTimer *TmTimeOut() const { return m_tmTimeOut; }
    QTimer *TmDisplayCliente() const { return m_tmDisplayCliente; }
    QTimer *TimerBuoni() const { return m_timerBuoni; }

    // ---- the order table
    void SvuotaComanda();
    // 0 first, 1 next, 2 prior, 3 last; nothing on an empty dataset.
    static void MoveDataSet(Dataset &dataset, int direction);
    bool CheckComandaVuota(bool warn);
    void ShowRigaDisplay(Dataset &dataset);
    void EliminaOperazione(int operazione);
    void EliminaOperazioneProva(int operazione);

    // ---- parameter row (Cliente, record ID 1)
    double GetConvLireEuro();
    int GetClienteHotel();
    QString GetRappConvenzionato();
    QString GetCodiceBadge();
    // Empty, and false, when the parameter row cannot be read (the cause in the log).
    QString GetUltimaRigaDocumento();
    bool IsCompattaTavoli();
    double GetMaggServizio();
    bool IsStampaElemNoPrezzo();
    bool GetMenuStandard(QString &menu);
    int GetArticoloCoperto(int tavolo);
    bool GetArticoloCopertoTavolo(int &articolo, int tavolo);

    // ---- badges
    bool FindBadge(int badge);
    double GetImportoBadge(int badge);
    QString GetNomeBadge(int badge);
    bool GetDatiBadge(int &cliente, QDate &scadenza, int badge, double &importo);
    bool GetStrisciataBadge(int &cliente, QDate &ultimaStrisciata, int badge, QString &nome);
    int GetClienteBadge(int badge);
    QString GetMenuBadge(int badge);

    // ---- customers
    bool FindCliente(int cliente);
    QString GetRapportoCliente(int cliente);
    QString GetStrisciataGgCliente(int cliente);
    void GetScontoCliente(int cliente, double &percentuale, double &importo);
    QString GetDescrizioneCliente(int cliente);
    bool GetDisponibilitaCliente(double &disponibile, QString &nome, int cliente);
    void GetIntestazioneCliente(
        QString &nome, QString &indirizzo, int cliente, double &liquidita, QString &codiceFiscale);
    // False when the new customer could not be saved (the failure is shown; cliente
    // keeps its value). A failure on an existing customer reaches the caller.
    [[nodiscard]] bool SalvaDatiCliente(const QString &nome, const QString &partitaIva, bool nuovo,
        int &cliente, int cap, const QString &provincia, const QString &comune, const QString &via,
        const QString &codiceFiscale);

    // ---- articles, variants, tills, meal tickets
    bool FindArticolo(int articolo);
    int GetRepartoArticolo(int articolo);
    QString GetDescrizioneArticolo(int articolo);
    bool HasSettoreStampa(int articolo);
    bool IsForzaSettoreBar(int articolo);
    bool IsForzaSettorePizza(int articolo);
    int GetSettoreStampaArticolo(int articolo);
    int GetSettoreStampaCassa(int which);
    int GetRaggruppamentoArticolo(int articolo);
    int GetRepartoVariante(int variante);
    bool HasFattoreMoltVariante(int variante);
    bool GetFattoreRiduzioneVariante(double &fattore, int variante);
    // False with 0 also when the variants cannot be read (the cause in the log).
    bool GetDivisoreVarianti(int &divisore, int rigaArticolo);
    QString GetDescrizioneTicket(int tipo);
    double GetImportoTicket(int tipo);

    // ---- tables
    bool FindTavoloId(int tavolo);
    int GetSalaTavolo(int tavolo);
    int GetPostiUnioneTavolo(int tavolo);
    void GetOperazioneTavolo(int &operazione, int &frazionamento, int tavolo);
    int GetProgressivoTavolo(int tavolo);
    QString GetStatoTavolo(int tavolo);
    QString GetIdAlternativoTavolo(int tavolo);
    int GetIdTavolo(const QString &text);
    bool IsArrivoPartenzaTavolo(int tavolo);

    // ---- table state and table queries
    // The table row after its order was saved (operazione > 0: "C", or "T" with
    // fineTavolo) or closed (operazione <= 0: "L"). Joins the caller's transaction when
    // one is open; a failure leaves the row as it was and reaches the caller (DbError),
    // which undoes its work or tells the operator.
    void AggiornaStatoTavolo(QString &stato, int tavolo, bool fineTavolo, int operazione);
    // The order module's message box, for the modules working on its order.
    ModalResult Messaggio(TouchMessageKind kind, const QString &text);
    // FL_P1..FL_P5 of the current T_tavolo row "S" (on) or "N".
    void ImpostaFlagPalmari(bool on);
    int GetNrCopertiTavolo(int tavolo);
    int GetNrCopertiComanda(int operazione, int frazionamento, int tavolo);
    bool IsArticoloLiberaTavolo(int articolo);
    // The number pad that asks the covers (title, label; no "Annulla"): true with the
    // number confirmed. Set by the program; tests script it.
    std::function<bool(const QString &title, const QString &label, int &value)> OnChiediNumero;
    bool ChiediCoperti(int tavolo, int &articoloCoperto, int &coperti);
    void AggiungiCoperti(int coperti, const QString &articoloCoperto, int &portata,
        bool &caricamento, int tipoOrdine);
    // The table typed on the rooms screen: its number or its name.
    bool FindTavolo(int &tavolo, const QString &text);
    // Positions the second table cursor (TtTavoloApp).
    bool FindTavoloApp(int tavolo);
    Table &TtTavoloApp();
    // The room cursor; cdsTavoli holds the tables of the room it stands on.
    Table &TtSala();
    MemTable &CdsTavoli();
    void GetNomeTavolo(int tavolo, QString &nome);
    bool HasIdAlternativi();
    void CaricaCdsTavoli();
    // Splits a table name into its leading number and the rest (sorting key).
    static void DividiIdAlternativo(
        const QString &nome, int predefinito, int &numero, QString &resto);
    void GetSalaErrori(int sala, QString &flag);
    bool IsTavoloLiberoSenzaMenu(int tavolo);
    void GetMenuTavolo(int tavolo, QString &menu);
    void CaricaMenuTavolo(int tavolo, int portata, bool &modificato, int tipoOrdine);
    void GetHintTavolo(int tavolo, const QString &nome, QString &hint);
    // The table's booking.
    void GetNomePrenotazione(int tavolo, QString &nome);
    void GetDataPrenotazione(int tavolo, QString &data);
    // The one booking of the closed sale counted; a failure is told as a warning (the
    // sale stays closed).
    void SetPrenotazioneConteggiata(int operazione);
    // Menu of the day, set menus.
    void GetArticoloLegato(int &articolo, QString &descrizione, const QDate &data);
    bool IsArticoloMenuGiorno(int articolo);
    double GetPrezzoMenu(const QString &articolo);
    double GetQtaMenu(const QString &articolo);
    // Loyalty points of the order in the work table for a bill of `importo`.
    void CalcolaPunti(int cliente, int &guadagnati, int &spesi, double importo);
    int GetSaldoPunti(int cliente);
    double GetRappPuntiEuro(int cliente);
    // Stock of stock-managed articles.
    bool GetGiacenzaArticolo(int articolo, QString &descrizione, int &giacenza);
    bool GetDatiUltimoCarico(
        const QString &articolo, QString &descrizione, QDateTime &data, double &quantita);
    double GetQtaVendutaDal(int articolo, const QDateTime &data);
    int GetQtaSuTavoli(int articolo);
    void AggiornaGiacenza(int articolo, int quantita, bool aggiungi);
    void AggiornaGiacenzaOperazione(int operazione, int frazionamento, bool testBills);
    // A message that cancels its line.
    bool IsMessaggioCancella(const QString &message, int kind);
    // One log line per row of the work table, when the row log is on.
    void ScriviLogComanda(int operazione);

    // ---- order operations
    // Adds the element in the course `course` (in and out: the course the next line goes in).
    void AggiungiElemento(const NuovoElemento &elemento, int &course);
    // False when the operation failed (shown, order unchanged).
    [[nodiscard]] bool InsertElemento(
        const TFieldsComanda &record, bool &posted, int room, bool loading);
    [[nodiscard]] bool StornaElemento();
    // Throws EModificaElemento when the current line's field may not be changed.
    void CheckModificaElemento(CampoElemento what);
    [[nodiscard]] bool ModificaElemento(const QString &newDescription, bool isDescription,
        bool isPrice, double value, bool isQuantity);
    void EliminaElemento(bool &deleted, int &course, int operazione);
    void CompattaUltimoArticolo();
    void CaricaMenu(
        const QString &menuId, const QString &exported, bool loading, int priceMode, int waiter);
    [[nodiscard]] bool RaggruppaComanda();
    bool CanChiudiComanda(const TFieldsVenditat &header, QString &statoTavolo, bool tableMode,
        bool printed, bool endFlag, bool changed, bool recalled, int tavolo);
    double GetQtaArticoloTot(const QString &code, int kindCode);
    QString GetDescrizioneElemento(const QString &code, int kind);
    // The description as a line of the order shows it: variants and messages indented.
    static QString DescrizioneRiga(const QString &descrizione, int kind);

    // ---- order-row helpers
    // A message that starts the next course (export code "I").
    bool IsMessaggioCambioPortata(const QString &message, int kind);
    // Room for a line at number `from`: every later number (and parent) one up.
    void SpostaProgressivi(int from);
    // The lines after `after` one course up or down.
    void SpostaLivelli(int after, bool up);
    // The children of a voided article change the sign of their price.
    void StornaPrezziFigli(int parent);
    // A row table of the open order ranged on PROGRESSIVO = progressivo, FRAZIONAMENTO 0,
    // RIGA = riga (1 to 9999 when riga <= 0) and, with a field name, that field 1 to 9999.
    static void SetRangeRighe(Dataset &table, int progressivo, int riga, const QString &campo);
    // The text with blanks on the right up to width; a longer text unchanged.
    static QString PadRight(const QString &text, int width);

    // ---- menus on covers
    // Counts the covers and the set menus already ordered and, when the ordered courses
    // give more menus, asks and loads them (GeneraMenu); loaded becomes true.
    void GeneraMenuCoperti(int &course, bool &loaded, int tavolo, const QString &menu);
    // Adds n set menus of the menu article and turns the ordered courses of StruMenu into
    // their price-0 components.
    void GeneraMenu(int &course, int n, const QString &menu);
    // One course of the generation: n menus of `porzioni` portions each of the class.
    void CompletaPortataMenu(
        int &course, const QString &menu, const QString &classe, int n, int porzioni);
    // The ordered quantity of the order's articles of the class, rounded (halves to even).
    int GetQtaClasse(const QString &classe);

private:
    struct Line;
    struct Snapshot;
    Table *openTable(Database *db, const char *name, const char *component);
    void setupComanda();
    void buildWorkSet();
    void calcComanda(Dataset &ds);
    void onNewComanda(Dataset &ds);
    // Runs one order operation in a transaction of the temporary database; on a
    // failure rolls back, restores the module state, reports and returns false.
    [[nodiscard]] bool guarded(const QString &operation, const std::function<void()> &work);
    void reportFailure(const QString &operation, const QString &detail);
    std::vector<Line> selectLines(
        const QString &where, const QVariantMap &params, const QString &order);
    Line currentLine() const;
    bool lineByNumber(int number, Line *line);
    QStringList childKeys(int parent, bool variantsOnly);
    bool sameChildren(
        const QStringList &current, int otherNumber, double otherQty, bool variantsOnly);
    void relocate(int padre, int numero);
    void refreshComanda();
    void insertElementoImpl(const TFieldsComanda &record, bool &posted, int room, bool loading);
    // The pieces of the insert: whether a variant or message may go under the current
    // article (false after the message), the new row, and a variant's portion factor.
    bool figlioAmmesso(const TFieldsComanda &r, bool haArticolo, int parent);
    void scriviElemento(const TFieldsComanda &r, int parent, int course, long double prezzo,
        int room, bool loading);
    void fattoreVariante(const TFieldsComanda &r, int parent, int numero);
    void compattaImpl();
    void raggruppaImpl();
    // The pieces of CompletaPortataMenu: one row of the course, its turning into the
    // default article, and a row gone whole into the menus taken away with its children.
    void portataInMenu(const Line &riga, double &resto, int articoloDefault, int &course);
    void diventaArticoloDefault(int articoloDefault);
    void togliRigaInMenu(const Line &riga, int &course);
    void riscriviRaggruppata();
    void scriviLogRiga(const Line &line, int operazione);
    bool seek(Table &table, const QVariant &key);
    bool seekCliente();
    // A field of the parameter row (Cliente ID 1), read after positioning on it.
    QVariant parametro(const char *campo);
    bool isCambioPortata(const QString &code, int kindCode);
    bool isMessaggioCancella(const QString &code);
    double varianteFattore(int variante, bool *found);

    TouchOrderDatabases m_dbs;
    TDmTouchLookup &m_lookup;
    const TouchOrderSettings &m_settings;
    TouchOrderUi &m_ui;
    TouchOrderStore *m_store = nullptr;

    std::vector<std::unique_ptr<Table>> m_tables;
    QStringList m_openedTables;
    Table *m_gruppi = nullptr;
    Table *m_elementi = nullptr;
    Table *m_params = nullptr;
    Table *m_menuT = nullptr;
    Table *m_menuD = nullptr;
    Table *m_comanda = nullptr;
    Table *m_cliente = nullptr;
    Table *m_badge = nullptr;
    Table *m_clienti = nullptr;
    Table *m_ticket = nullptr;
    Table *m_iva = nullptr;
    Table *m_cass = nullptr;
    Table *m_arti = nullptr;
    Table *m_tavolo = nullptr;
    Table *m_varianti = nullptr;
    Table *m_messaggi = nullptr;
    std::unique_ptr<MemTable> m_workSet;

    int m_rowCounter = 0;
    int m_preset = 0;
    int m_lastArticle = -1;
    int m_cassa = 0;
    int m_driverCassa = 0;
    int m_secondiAttesaStampa = 0;
    QString m_pathFile;
    QString m_fileOk;
    QString m_fileErr;
    bool m_stampaDatiPrenotazione = false;
    QString m_personalizzazione;
    bool m_visualizzaTotaleSubito = false;
    bool m_scriviFileLog = false;
    QString m_logDir;
    bool m_stampaConTimer = false;
    bool m_displayConfigured = false;
    // The displays show an order line: the order's last line deleted clears them, once.
    bool m_rigaInDisplay = false;

    QTimer *m_timerStampa = nullptr;
    QTimer *m_timerScontrino = nullptr;
    QTimer *m_tmRitornoScontrino = nullptr;
    QTimer *m_tmTimeOut = nullptr;
    QTimer *m_tmDisplayCliente = nullptr;
    QTimer *m_timerBuoni = nullptr;

    // Table state and table queries: cursors opened on first use.
    std::unique_ptr<Table> m_sala;
    std::unique_ptr<Table> m_tavoloApp;
    std::unique_ptr<MemTable> m_cdsTavoli;
    bool isStockManaged(int articolo, QString *descrizione);
    // One statement group in the sale database's transaction, the caller's when open.
    void inCuvoTransaction(const std::function<void()> &work);
};

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class Database;
class Dataset;
class MemTable;
class Query;
class QTimer;
class Table;

// One row of the article-lines table, in the table's field order.
struct TFieldArticoli {
    int PROGRESSIVO = 0;
    int FRAZIONAMENTO = 0;
    int RIGA = 0;
    int ARTICOLO = 0;
    double QTAORDINATA = 0;
    double PREZZOUNITARIO = 0;
    double IVA = 0;
    QString DESCRIZIONE;
    QString FL_VARIANTI = QStringLiteral("N");
};

// Where the variants of a sale line are read: by the document type (a bill, "CP", of an
// open order reads W_Varianti), always from the closed sale (M_Varianti), or always from
// the open order (W_Varianti: a document printed before its sale is closed).
enum class VariantSource { ByDocumentType = 0, ClosedSale = 1, OpenOrder = 2 };

// One variant of a sale line.
struct SaleVariant {
    int id = 0;
    QString description;
    double price = 0;
};

// The VAT of a sale's net amount (SplitVat).
struct VatSplit {
    double rate = 0;
    double vat = 0;
    double taxable = 0;
};

// The VAT rates of one document and the amount gathered under each. A slot is free while
// its rate is -1. Three slots to start with, as the layouts place them; a further rate
// opens a slot of its own, so that no rate is left out of the VAT summary.
struct VatSlots {
    QList<double> rates {-1, -1, -1};
    QList<double> amounts {0, 0, 0};
};

// The slot holding the rate, or the first free one, which takes the rate; when every
// slot holds another rate a new slot is added. -1 for a negative rate (no slot).
int VatSlotOf(VatSlots &table, double rate);

// The rates' amounts made to add up to the net the customer pays: a discount or a
// surcharge on the whole bill is shared among the rates in proportion to their amounts.
// Amounts that add up to nothing (a refund line against a sold one) have no proportion
// to share by and are left as they are.
QList<double> VatAmountsForNet(const QList<double> &amounts, double net);

// The venue's print switches, from the venue row of Cliente (a missing field gives the
// default): priceless lines and variants printed (FL_STAMPA_ELEM_NO_PREZ "S", default
// no), variants printed (FL_STAMPA_VARIANTI "S", default yes), a service percentage set
// (PC_MAGG_SERVIZIO not 0, default no), the hotel customer (CT_CLIENTE_HOTEL, default 0).
bool PrintsPricelessElements(Dataset &venue);
bool PrintsVariants(Dataset &venue);
bool HasServiceCharge(Dataset &venue);
int HotelCustomer(Dataset &venue);

// The description an article prints with: its DESCRIZIONEBREVE, or the line's own
// description when the article's FL_MODIFICABILE is "S"; empty for article 0 or one not
// in the articles table (Tab_arti, ordered by ID). wrap tells whether it wraps
// (FL_TRONCA_DESC "N") rather than being cut.
QString ArticlePrintDescription(
    int article, Dataset &articles, const QString &lineDescription, bool *wrap);

// The data module the printed sale documents read through: the venue's parameter row,
// the variants of sale lines, a sale with its lines and customer for the page-printer
// receipts and invoices, and the article-lines table in which equal lines are merged
// before printing. One instance lives as long as the program.
//
// Every read of the growing tables is narrowed: a sale by its number, its lines by
// sale and part, variants by sale, part and line. Database errors reach the caller as
// DbError, except in CurrentLineHasVariants and LastDocumentLine.
class TDmStampaVendita : public QObject {
    Q_OBJECT
public:
    // cuvo: the main database (CUVORO, alias CUVOMATEURO).
    explicit TDmStampaVendita(Database &cuvo, QObject *parent = nullptr);
    ~TDmStampaVendita() override;

    Database &database() const { return m_db; }

    // ---- components
    // The variants of the line last ranged (M_Varianti or W_Varianti), ID_VARIANTE order.
    Dataset &TtMWVarianti() const;
    QString variantsTableName() const { return m_variantsTable; }
    Table &TtVarianti() const { return *m_varianti; }
    // The parameter table, on the venue row (ID 1); calculated CLK_PIVA_CF and INDIRIZZO.
    Table &TtCliente() const { return *m_cliente; }
    // Article lines, kept in insertion order.
    MemTable &dxMDArticoli() const { return *m_articoli; }
    QTimer &TmTimeOut() const { return *m_timeOut; }
    bool TimedOut() const { return m_timedOut; }
    // The sale of OpenSaleForPrint (every part), calculated CLK_CLIENTE; its lines, the
    // current line's variants and the sale's customer follow the current row.
    Query &qryVenditat() const { return *m_venditat; }
    Dataset &tblVenditad() const;
    Dataset &tblVarianti() const;
    // Tab_cli row of CLK_CLIENTE, calculated CLK_PIVA_CF and INDIRIZZO; its payment
    // method (Tab_mpag by MODOPAGAMENTO) and bank (TAB_BANCA by CT_BANCAAPPOGGIO).
    Dataset &tblClienti() const;
    Dataset &tblMpag() const;
    Dataset &tblBanca() const;
    Table &Tt_Numfatture() const { return *m_numFatture; }

    // ---- operations
    // The module's creation: timed-out flag cleared, TmTimeOut stopped, the variants,
    // T_varianti and Cliente tables (re)opened.
    void DataModule1Create();
    void TmTimeOutTimer();

    // Source 0 reads W_Varianti for a "CP" document, else M_Varianti; source 1 always
    // M_Varianti, source 2 always W_Varianti.
    void SelectVariantsTable(const QString &documentType, VariantSource source);
    // TtMWVarianti on the variants of one line.
    void SetVariantRange(
        int sale, int part, VariantSource source, const QString &documentType, int line);
    double VariantPriceSum(
        int sale, int part, VariantSource source, const QString &documentType, int line);
    // The variants of one line in ID_VARIANTE order, read together with those of the
    // other lines of the same sale and part (one query per document, not one per line).
    QList<SaleVariant> LineVariants(
        int sale, int part, VariantSource source, const QString &documentType, int line);

    void ClearArticleLines();
    // Adds the quantity to a row of the same article, unit price and description that has
    // no variants; otherwise appends the record.
    void AddOrMergeArticleLine(const TFieldArticoli &record);
    void AppendArticleLine(const TFieldArticoli &record);
    MemTable &ArticleLinesTable() const { return *m_articoli; }
    // The current article line's FL_VARIANTI is "S" (false on any error).
    bool CurrentLineHasVariants() const;
    // Deletes the rows of quantity 0 (negative quantities stay).
    void DropZeroQuantityLines();
    TFieldArticoli CurrentArticleLine() const;

    // The venue's closing line of documents (DD_ULTIMA_RIGA_DOC); empty on any error.
    QString LastDocumentLine();
    // T_varianti row found with NR_FATT_MOLT set and not 0.
    bool IsMultiplyingVariant(int variant);

    // Opens the sale (all its parts) with its lines, variants and customer.
    void OpenSaleForPrint(int sale);
    // The sale's customer prints its notes (FL_STAMPA_NOTE "S").
    bool CustomerPrintsNotes() const;
    // Rate, VAT and taxable of the current sale's net: the sale's IVA, or the customer's
    // when set and above 0.
    VatSplit SplitVat() const;
    // The year printed after an invoice number: the last t_numfatture row's ANNO when
    // set, else the date's year.
    QString InvoiceYear(const QDate &date);

    // ---- article lines of a document
    // From the sale lines (every row of the dataset, in order): lines without variants
    // merged, lines with variants kept apart, priceless lines (price 0, variants adding
    // up to 0) dropped unless printPriceless.
    void FillArticleLines(
        Dataset &lines, const QString &documentType, bool printPriceless, VariantSource source);
    // Every line as it stands: part, line and VAT 0, no variants looked up.
    void FillArticleLinesUnmerged(Dataset &lines);

private:
    void reopenDetails();
    void reopenCustomerDetails();

    Database &m_db;
    QString m_variantsTable;
    std::unique_ptr<Query> m_mwVarianti;
    std::unique_ptr<Table> m_varianti;
    std::unique_ptr<Table> m_cliente;
    std::unique_ptr<MemTable> m_articoli;
    std::unique_ptr<QTimer> m_timeOut;
    bool m_timedOut = false;
    std::unique_ptr<Query> m_venditat;
    std::unique_ptr<Query> m_venditad;
    std::unique_ptr<Query> m_righeVarianti;
    std::unique_ptr<Query> m_clienti;
    std::unique_ptr<Query> m_mpag;
    std::unique_ptr<Query> m_banca;
    std::unique_ptr<Table> m_numFatture;
    // LineVariants: the variants of one sale part of one table, by line.
    QString m_variantsKey;
    QHash<int, QList<SaleVariant>> m_lineVariants;
    QVariantList m_detailKey;
    QVariantList m_lineKey;
    QVariant m_customerKey;
};

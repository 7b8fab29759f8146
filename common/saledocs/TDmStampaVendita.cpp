/*
 * Supplies the database side of a sale document: the sale with its details, the article lines to
 * print and the VAT figures. OpenSaleForPrint opens the sale query, and scroll handlers carry on
 * from there: the sale opens its lines and customer, a line opens its variants, the customer opens
 * its payment mode and bank. m_detailKey, m_lineKey and m_customerKey remember what is shown, so
 * that unchanged details are not queried again. Apart from this chain, FillArticleLines copies a
 * line dataset into the memory table m_articoli, taking variants from the cache kept by
 * LineVariants.
 */
#include "TDmStampaVendita.h"

#include "Database.h"
#include "EditScope.h"
#include "MemTable.h"
#include "Query.h"
#include "Table.h"
#include "UtilsCurrency.h"

#include <QDate>
#include <QSqlQuery>
#include <QTimer>

namespace {

const QString M_Varianti = QStringLiteral("M_Varianti");
const QString W_Varianti = QStringLiteral("W_Varianti");

// The last variant number a line's range reaches.
constexpr int LastVariant = 9999999;

// Blank text counts as not set, just like null.
bool isSet(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// An absent column reads as empty text, which lets pivaCf() and indirizzo() serve both the venue
// table and the customer query.
QString text(Dataset &ds, const char *field)
{
    const QString name = QString::fromLatin1(field);
    return ds.hasField(name) ? ds.value(name).toString() : QString();
}

// "P.IVA / C.F. ..." of a customer or of the venue, as the page reports show it.
QString pivaCf(Dataset &ds)
{
    const QString piva = text(ds, "PIVA").trimmed();
    const QString cf = text(ds, "CD_CODICE_FISCALE").trimmed();
    // With P.IVA 123 and tax code 456 this gives "P.IVA / C.F. 123 / 456". Equal codes, or a P.IVA
    // alone, give "P.IVA e C.F. 123", a tax code alone "Cod.Fisc. 456", and neither leaves the
    // bare label.
    if (!piva.isEmpty() && !cf.isEmpty() && piva != cf)
        return QStringLiteral("P.IVA / C.F. ") + piva + QStringLiteral(" / ") + cf;
    if (!piva.isEmpty())
        return QStringLiteral("P.IVA e C.F. ") + piva;
    if (!cf.isEmpty())
        return QStringLiteral("Cod.Fisc. ") + cf;
    return QStringLiteral("P.IVA / C.F. ");
}

QString indirizzo(Dataset &ds)
{
    QString out;
    const QVariant cap
        = ds.hasField(QStringLiteral("CAP")) ? ds.value(QStringLiteral("CAP")) : QVariant();
    // The postcode is padded to five digits: 185 prints as "00185". A blank one is left out
    // together with its space, while a text that is no number reads as 0 and prints "00000".
    if (isSet(cap))
        out = QString::asprintf("%.5d", cap.toString().trimmed().toInt()) + QLatin1Char(' ');
    out += text(ds, "COMUNE");
    const QString provincia = text(ds, "PROVINCIA");
    if (!provincia.trimmed().isEmpty())
        out += QStringLiteral(" (") + provincia + QLatin1Char(')');
    return out;
}

void addCustomerCalcFields(Dataset &ds)
{
    // 43 characters hold the longest form pivaCf() builds from an 11-digit P.IVA and a
    // 16-character tax code: 13 for the label, 11, 3 for the separator and 16.
    ds.addCalculatedField(QStringLiteral("CLK_PIVA_CF"), FieldKind::Alpha, 43);
    ds.addCalculatedField(QStringLiteral("INDIRIZZO"), FieldKind::Alpha, 100);
    // The handler works on the dataset it is handed and captures nothing, so it does not depend on
    // the lifetime of ds.
    ds.events().onCalcFields = [](Dataset &d) {
        d.setValue(QStringLiteral("CLK_PIVA_CF"), pivaCf(d));
        d.setValue(QStringLiteral("INDIRIZZO"), indirizzo(d));
    };
}

int intValue(Dataset &ds, const char *field)
{
    return ds.value(QString::fromLatin1(field)).toInt();
}

} // namespace

// Finds the slot of a rate, or takes one for it. A rate of -1 marks a free slot, filled before the
// table grows: in {10, -1, -1}, 10 gives index 0 and 22 is stored at index 1. The search ends at
// the first free slot, so free slots must stay behind the used ones or a rate could get two. A
// negative rate returns -1, which the caller must not use as an index; 0 is an ordinary rate.
int VatSlotOf(VatSlots &table, double rate)
{
    if (rate < 0)
        return -1;
    for (int i = 0; i < table.rates.size(); ++i) {
        if (table.rates.at(i) == rate)
            return i;
        if (table.rates.at(i) == -1) {
            table.rates[i] = rate;
            return i;
        }
    }
    // Both lists grow together, so that an index into rates also fits amounts.
    table.rates.append(rate);
    table.amounts.append(0);
    return int(table.rates.size()) - 1;
}

// Spreads the difference between the sum and the net over the amounts in proportion to their size:
// 60 and 40 with a net of 90 lose 10 * 60 / 100 and 10 * 40 / 100 and become 54 and 36. A net
// above the sum raises them in the same way. The results are not rounded. A sum of 0 returns the
// amounts unchanged, as there is nothing to divide by.
QList<double> VatAmountsForNet(const QList<double> &amounts, double net)
{
    double sum = 0;
    for (const double a : amounts)
        sum += a;
    if (sum == 0 || UtilsCurrency::SameCurrency(sum, net))
        return amounts;
    QList<double> shared = amounts;
    for (double &a : shared)
        a -= (sum - net) * a / sum;
    return shared;
}

bool PrintsPricelessElements(Dataset &venue)
{
    return venue.hasField(QStringLiteral("FL_STAMPA_ELEM_NO_PREZ"))
        && venue.value(QStringLiteral("FL_STAMPA_ELEM_NO_PREZ")).toString() == QLatin1String("S");
}

// Without the column variants are printed, the opposite default to PrintsPricelessElements. Once
// the column exists, only "S" prints them, so a null value does not.
bool PrintsVariants(Dataset &venue)
{
    if (!venue.hasField(QStringLiteral("FL_STAMPA_VARIANTI")))
        return true;
    return venue.value(QStringLiteral("FL_STAMPA_VARIANTI")).toString() == QLatin1String("S");
}

// The test is for nonzero, so a negative percentage counts as a charge too.
bool HasServiceCharge(Dataset &venue)
{
    return venue.hasField(QStringLiteral("PC_MAGG_SERVIZIO"))
        && venue.value(QStringLiteral("PC_MAGG_SERVIZIO")).toDouble() != 0;
}

// 0 stands for an absent column as well as for a null value.
int HotelCustomer(Dataset &venue)
{
    if (!venue.hasField(QStringLiteral("CT_CLIENTE_HOTEL")))
        return 0;
    return venue.value(QStringLiteral("CT_CLIENTE_HOTEL")).toInt();
}

// The line's own description is used only for an article with FL_MODIFICABILE at "S"; another
// article prints its short description from the table. Article 0 or an unknown one gives an empty
// text. wrap may be null; otherwise it is always written, and is true only for a found article
// with FL_TRONCA_DESC at "N". A successful search leaves the articles dataset on that row, so a
// caller walking through it loses its place.
QString ArticlePrintDescription(
    int article, Dataset &articles, const QString &lineDescription, bool *wrap)
{
    if (wrap)
        *wrap = false;
    if (article == 0 || !articles.findKey({article}))
        return {};
    if (wrap)
        *wrap = articles.value(QStringLiteral("FL_TRONCA_DESC")).toString() == QLatin1String("N");
    if (articles.value(QStringLiteral("FL_MODIFICABILE")).toString() == QLatin1String("S"))
        return lineDescription;
    return articles.value(QStringLiteral("DESCRIZIONEBREVE")).toString();
}

// ---------------------------------------------------------------------------

TDmStampaVendita::TDmStampaVendita(Database &cuvo, QObject *parent)
    : QObject(parent)
    , m_db(cuvo)
    , m_variantsTable(M_Varianti)
    , m_mwVarianti(std::make_unique<Query>(&cuvo))
    , m_varianti(std::make_unique<Table>(&cuvo, QStringLiteral("T_varianti")))
    , m_cliente(std::make_unique<Table>(&cuvo, QStringLiteral("Cliente")))
    , m_articoli(std::make_unique<MemTable>())
    , m_timeOut(std::make_unique<QTimer>())
    , m_venditat(std::make_unique<Query>(&cuvo))
    , m_venditad(std::make_unique<Query>(&cuvo))
    , m_righeVarianti(std::make_unique<Query>(&cuvo))
    , m_clienti(std::make_unique<Query>(&cuvo))
    , m_mpag(std::make_unique<Query>(&cuvo))
    , m_banca(std::make_unique<Query>(&cuvo))
    , m_numFatture(std::make_unique<Table>(&cuvo, QStringLiteral("T_numfatture")))
{
    m_timeOut->setInterval(5000);
    connect(m_timeOut.get(), &QTimer::timeout, this, &TDmStampaVendita::TmTimeOutTimer);

    addCustomerCalcFields(*m_cliente);

    for (const char *f : {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ARTICOLO"})
        m_articoli->addField(QString::fromLatin1(f), FieldKind::Long);
    for (const char *f : {"QTAORDINATA", "PREZZOUNITARIO", "IVA"})
        m_articoli->addField(QString::fromLatin1(f), FieldKind::Number);
    // AddOrMergeArticleLine cuts descriptions to the same 120 characters before comparing, so the
    // two numbers have to change together.
    m_articoli->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 120);
    m_articoli->addField(QStringLiteral("FL_VARIANTI"), FieldKind::Alpha, 1);
    m_articoli->open();

    // A sale can have several rows, one for each FRAZIONAMENTO; the order makes the lowest one
    // current after opening.
    m_venditat->setSql(QStringLiteral("select * from venditat where progressivo = :NRPROGRESSIVO"
                                      " order by FRAZIONAMENTO"));
    m_venditat->addCalculatedField(QStringLiteral("CLK_CLIENTE"), FieldKind::Long);
    m_venditat->events().onCalcFields = [](Dataset &d) {
        QVariant cliente;
        // The first positive customer wins: 0, 12 and 30 give 12. With none the field is set to
        // null, which reopenDetails() turns into the ID -1.
        for (const char *f : {"CLIENTEINTESTA", "CLIENTEBADGE", "CLIENTEBUONO"}) {
            if (intValue(d, f) > 0) {
                cliente = intValue(d, f);
                break;
            }
        }
        d.setValue(QStringLiteral("CLK_CLIENTE"), cliente);
    };
    m_venditat->events().afterScroll = [this](Dataset &) { reopenDetails(); };

    m_venditad->setSql(QStringLiteral("select * from VENDITAD where PROGRESSIVO = :PROGRESSIVO"
                                      " and FRAZIONAMENTO = :FRAZIONAMENTO order by RIGA"));
    m_venditad->events().afterScroll = [this](Dataset &d) {
        const QVariantList key = d.isEmpty()
            ? QVariantList {}
            : QVariantList {d.value(QStringLiteral("PROGRESSIVO")),
                d.value(QStringLiteral("FRAZIONAMENTO")), d.value(QStringLiteral("RIGA"))};
        // A scroll that ends on the same line keeps the variants already read. The active() test
        // is needed as well, since an empty key equals the cleared one and the query would
        // otherwise stay closed.
        if (key == m_lineKey && m_righeVarianti->active())
            return;
        m_lineKey = key;
        m_righeVarianti->close();
        // With no current line the key list is empty and value() supplies -1 for each part, so the
        // query is opened without the variants of the former line.
        m_righeVarianti->setParam(QStringLiteral("PROGRESSIVO"), key.value(0, -1));
        m_righeVarianti->setParam(QStringLiteral("FRAZIONAMENTO"), key.value(1, -1));
        m_righeVarianti->setParam(QStringLiteral("RIGA"), key.value(2, -1));
        m_righeVarianti->open();
    };
    m_righeVarianti->setSql(
        QStringLiteral("select * from M_Varianti where PROGRESSIVO = :PROGRESSIVO"
                       " and FRAZIONAMENTO = :FRAZIONAMENTO and RIGA = :RIGA"
                       " order by ID_VARIANTE"));

    m_clienti->setSql(QStringLiteral("select * from TAB_CLI where ID = :ID"));
    addCustomerCalcFields(*m_clienti);
    m_clienti->events().afterScroll = [this](Dataset &) { reopenCustomerDetails(); };
    m_mpag->setSql(QStringLiteral("select * from Tab_mpag where ID = :ID"));
    m_banca->setSql(QStringLiteral("select * from TAB_BANCA where ID = :ID"));

    // Called last, because it opens tables whose calculated fields and handlers are set up above.
    DataModule1Create();
}

TDmStampaVendita::~TDmStampaVendita() = default;

Dataset &TDmStampaVendita::TtMWVarianti() const
{
    return *m_mwVarianti;
}
Dataset &TDmStampaVendita::tblVenditad() const
{
    return *m_venditad;
}
Dataset &TDmStampaVendita::tblVarianti() const
{
    return *m_righeVarianti;
}
Dataset &TDmStampaVendita::tblClienti() const
{
    return *m_clienti;
}
Dataset &TDmStampaVendita::tblMpag() const
{
    return *m_mpag;
}
Dataset &TDmStampaVendita::tblBanca() const
{
    return *m_banca;
}

void TDmStampaVendita::DataModule1Create()
{
    m_timedOut = false;
    m_timeOut->stop();
    // The variants table is opened on a line only (SetVariantRange): it grows with the sales.
    m_mwVarianti->close();
    m_varianti->close();
    m_varianti->open();
    m_cliente->close();
    m_cliente->open();
    // The venue's values are read from the current row, so the table has to be left on ID 1.
    m_cliente->findKey({1});
}

void TDmStampaVendita::TmTimeOutTimer()
{
    m_timedOut = true;
    // A QTimer repeats by default; stopping it here makes one start give one timeout.
    m_timeOut->stop();
}

// An open order reads W_Varianti, and so does a "CP" document when the source is ByDocumentType;
// the other cases read M_Varianti. The query is closed first because it may still show the other
// table. This also ends a range opened by SetVariantRange, even when the call comes from
// LineVariants.
void TDmStampaVendita::SelectVariantsTable(const QString &documentType, VariantSource source)
{
    m_mwVarianti->close();
    const bool ordine = source == VariantSource::OpenOrder
        || (source == VariantSource::ByDocumentType && documentType == QLatin1String("CP"));
    m_variantsTable = ordine ? W_Varianti : M_Varianti;
}

// Leaves the query behind TtMWVarianti() open on the variants of one line, in order of
// ID_VARIANTE. The range lasts until the next call that selects a variants table.
void TDmStampaVendita::SetVariantRange(
    int sale, int part, VariantSource source, const QString &documentType, int line)
{
    SelectVariantsTable(documentType, source);
    // The table name is one of the two constants above, never a caller's text.
    m_mwVarianti->setSql(
        QStringLiteral("select * from %1 where PROGRESSIVO = :P and FRAZIONAMENTO = :F"
                       " and RIGA = :R and ID_VARIANTE <= :LAST order by ID_VARIANTE")
            .arg(m_variantsTable));
    m_mwVarianti->setParam(QStringLiteral("P"), sale);
    m_mwVarianti->setParam(QStringLiteral("F"), part);
    m_mwVarianti->setParam(QStringLiteral("R"), line);
    m_mwVarianti->setParam(QStringLiteral("LAST"), LastVariant);
    m_mwVarianti->open();
}

// Adds up the prices of one line's variants without regard to the line's quantity; a null price
// counts as 0 and a line without variants gives 0. The query stays open but at its end, so a
// caller that goes on to read the variants must call first().
double TDmStampaVendita::VariantPriceSum(
    int sale, int part, VariantSource source, const QString &documentType, int line)
{
    SetVariantRange(sale, part, source, documentType, line);
    double sum = 0;
    for (m_mwVarianti->first(); !m_mwVarianti->eof(); m_mwVarianti->next())
        sum += m_mwVarianti->value(QStringLiteral("PREZZO")).toDouble();
    return sum;
}

// Loads the variants of a whole sale part with one query and then answers from memory, so 30 lines
// of one part cost one query instead of 30. The cache holds a single part under a key such as
// "M_Varianti/120/1"; another table, sale or part replaces it. Changes made in the database
// meanwhile are seen only after m_variantsKey is cleared. A line without variants gives an empty
// list.
QList<SaleVariant> TDmStampaVendita::LineVariants(
    int sale, int part, VariantSource source, const QString &documentType, int line)
{
    SelectVariantsTable(documentType, source);
    const QString key = QStringLiteral("%1/%2/%3").arg(m_variantsTable).arg(sale).arg(part);
    if (key != m_variantsKey) {
        // The key is emptied before the query and set only after the last row, so a query that
        // throws cannot leave a partial list that passes for a loaded one.
        m_variantsKey.clear();
        m_lineVariants.clear();
        QSqlQuery q
            = m_db.exec(QStringLiteral("select RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO from %1"
                                       " where PROGRESSIVO = :P and FRAZIONAMENTO = :F"
                                       " and ID_VARIANTE <= :LAST order by RIGA, ID_VARIANTE")
                            .arg(m_variantsTable),
                {{QStringLiteral("P"), sale}, {QStringLiteral("F"), part},
                    {QStringLiteral("LAST"), LastVariant}});
        while (q.next())
            m_lineVariants[q.value(QStringLiteral("RIGA")).toInt()].append(
                {q.value(QStringLiteral("ID_VARIANTE")).toInt(),
                    q.value(QStringLiteral("DESCRIZIONE")).toString(),
                    q.value(QStringLiteral("PREZZO")).toDouble()});
        m_variantsKey = key;
    }
    return m_lineVariants.value(line);
}

void TDmStampaVendita::ClearArticleLines()
{
    m_articoli->emptyTable();
}

void TDmStampaVendita::AppendArticleLine(const TFieldArticoli &r)
{
    MemTable &t = *m_articoli;
    t.append();
    t.setValue(QStringLiteral("PROGRESSIVO"), r.PROGRESSIVO);
    t.setValue(QStringLiteral("FRAZIONAMENTO"), r.FRAZIONAMENTO);
    t.setValue(QStringLiteral("RIGA"), r.RIGA);
    t.setValue(QStringLiteral("ARTICOLO"), r.ARTICOLO);
    t.setValue(QStringLiteral("QTAORDINATA"), r.QTAORDINATA);
    t.setValue(QStringLiteral("PREZZOUNITARIO"), r.PREZZOUNITARIO);
    t.setValue(QStringLiteral("IVA"), r.IVA);
    t.setValue(QStringLiteral("DESCRIZIONE"), r.DESCRIZIONE);
    t.setValue(QStringLiteral("FL_VARIANTI"), r.FL_VARIANTI);
    t.post();
}

// Adds the quantity to the first stored line with the same article, price and description that has
// no variants, or appends a new line. Quantities 2 and 3 become one line of 5, which keeps the
// RIGA and IVA of the first. The variants flag of r itself is not tested, so lines with variants
// must go to AppendArticleLine instead, as FillArticleLines does.
void TDmStampaVendita::AddOrMergeArticleLine(const TFieldArticoli &r)
{
    MemTable &t = *m_articoli;
    // The description as the table keeps it, so that the comparison is exact.
    const QString description = r.DESCRIZIONE.left(120);
    for (t.first(); !t.eof(); t.next()) {
        if (t.value(QStringLiteral("ARTICOLO")).toInt() == r.ARTICOLO
            && t.value(QStringLiteral("PREZZOUNITARIO")).toDouble() == r.PREZZOUNITARIO
            && t.value(QStringLiteral("FL_VARIANTI")).toString() == QLatin1String("N")
            && t.value(QStringLiteral("DESCRIZIONE")).toString() == description) {
            EditScope scope(t);
            t.edit();
            t.setValue(QStringLiteral("QTAORDINATA"),
                t.value(QStringLiteral("QTAORDINATA")).toDouble() + r.QTAORDINATA);
            t.post();
            return;
        }
    }
    AppendArticleLine(r);
}

bool TDmStampaVendita::CurrentLineHasVariants() const
{
    try {
        return !m_articoli->isEmpty()
            && m_articoli->value(QStringLiteral("FL_VARIANTI")).toString() == QLatin1String("S");
    } catch (const std::exception &) {
        // A line of the document's own memory table: unreadable, it has no variants to print.
        return false;
    }
}

// Removes lines whose quantities cancelled out in merging, such as 2 and -2. Deleting brings the
// following line under the cursor, so next() is called only for a line that is kept; calling it
// after a deletion too would skip one.
void TDmStampaVendita::DropZeroQuantityLines()
{
    MemTable &t = *m_articoli;
    t.first();
    while (!t.eof()) {
        if (t.value(QStringLiteral("QTAORDINATA")).toDouble() == 0)
            t.deleteRecord();
        else
            t.next();
    }
}

// The reverse of AppendArticleLine: a new field of TFieldArticoli has to be added in both and in
// the table's definition in the constructor. The table must stand on a line, as this is not tested
// here.
TFieldArticoli TDmStampaVendita::CurrentArticleLine() const
{
    MemTable &t = *m_articoli;
    TFieldArticoli r;
    r.PROGRESSIVO = t.value(QStringLiteral("PROGRESSIVO")).toInt();
    r.FRAZIONAMENTO = t.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    r.RIGA = t.value(QStringLiteral("RIGA")).toInt();
    r.ARTICOLO = t.value(QStringLiteral("ARTICOLO")).toInt();
    r.QTAORDINATA = t.value(QStringLiteral("QTAORDINATA")).toDouble();
    r.PREZZOUNITARIO = t.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
    r.IVA = t.value(QStringLiteral("IVA")).toDouble();
    r.DESCRIZIONE = t.value(QStringLiteral("DESCRIZIONE")).toString();
    r.FL_VARIANTI = t.value(QStringLiteral("FL_VARIANTI")).toString();
    return r;
}

QString TDmStampaVendita::LastDocumentLine()
{
    try {
        // Reread for each document, so that a text changed since the table was opened is the one
        // printed.
        m_cliente->refresh();
        if (m_cliente->isEmpty())
            return {};
        return m_cliente->value(QStringLiteral("DD_ULTIMA_RIGA_DOC")).toString();
    } catch (const std::exception &e) {
        // The document is printed without its closing line rather than not at all.
        qWarning("TDmStampaVendita.LastDocumentLine: riga finale non letta: %s", e.what());
        return {};
    }
}

bool TDmStampaVendita::IsMultiplyingVariant(int variant)
{
    // Read as stored now: the back office may have changed the variant since start.
    QSqlQuery q = m_db.exec(QStringLiteral("select NR_FATT_MOLT from T_varianti where ID = :ID"),
        {{QStringLiteral("ID"), variant}});
    // An unknown variant, a null factor and a factor of 0 alike count as not multiplying.
    if (!q.next())
        return false;
    const QVariant factor = q.value(QStringLiteral("NR_FATT_MOLT"));
    return !factor.isNull() && factor.toDouble() != 0;
}

void TDmStampaVendita::OpenSaleForPrint(int sale)
{
    if (!m_cliente->active()) {
        m_cliente->open();
        m_cliente->findKey({1});
    }
    m_venditat->close();
    // Keys and detail queries of the former sale are dropped before the new one opens. Printing
    // the same sale number again therefore reads its rows afresh, and clearing m_variantsKey does
    // the same for the variants cached by LineVariants.
    m_variantsKey.clear();
    m_detailKey.clear();
    m_lineKey.clear();
    m_customerKey = QVariant();
    m_venditad->close();
    m_righeVarianti->close();
    m_clienti->close();
    m_venditat->setParam(QStringLiteral("NRPROGRESSIVO"), sale);
    // Opening runs the scroll handler, which opens the lines, variants and customer.
    m_venditat->open();
}

void TDmStampaVendita::reopenDetails()
{
    Query &t = *m_venditat;
    const QVariantList key = t.isEmpty() ? QVariantList {}
                                         : QVariantList {t.value(QStringLiteral("PROGRESSIVO")),
                                             t.value(QStringLiteral("FRAZIONAMENTO"))};
    // Moving between two parts of one sale changes this key and reopens the lines, while the
    // customer below is left open if both parts share it. After OpenSaleForPrint the key of an
    // empty sale equals the cleared one, so only the active() test gets the query opened.
    if (key != m_detailKey || !m_venditad->active()) {
        m_detailKey = key;
        m_venditad->close();
        m_venditad->setParam(QStringLiteral("PROGRESSIVO"), key.value(0, -1));
        m_venditad->setParam(QStringLiteral("FRAZIONAMENTO"), key.value(1, -1));
        m_venditad->open();
    }
    const QVariant customer = t.isEmpty() ? QVariant() : t.value(QStringLiteral("CLK_CLIENTE"));
    if (customer != m_customerKey || !m_clienti->active()) {
        m_customerKey = customer;
        m_clienti->close();
        // A null customer is replaced by -1, so that the query still opens and the former
        // customer's row is gone.
        m_clienti->setParam(QStringLiteral("ID"), customer.isNull() ? QVariant(-1) : customer);
        m_clienti->open();
    }
}

// Needs no key of its own: reopenDetails() opens the customer query only for a changed customer or
// a closed query, so payment mode and bank are not queried for each part of a sale.
void TDmStampaVendita::reopenCustomerDetails()
{
    Query &c = *m_clienti;
    m_mpag->close();
    m_mpag->setParam(QStringLiteral("ID"),
        c.isEmpty() ? QVariant(QString()) : c.value(QStringLiteral("MODOPAGAMENTO")));
    m_mpag->open();
    m_banca->close();
    m_banca->setParam(QStringLiteral("ID"),
        c.isEmpty() ? QVariant(-1) : c.value(QStringLiteral("CT_BANCAAPPOGGIO")));
    m_banca->open();
}

bool TDmStampaVendita::CustomerPrintsNotes() const
{
    return m_clienti->active() && !m_clienti->isEmpty()
        && m_clienti->value(QStringLiteral("FL_STAMPA_NOTE")).toString() == QLatin1String("S");
}

// Takes the VAT out of a net amount that includes it: at 22 percent, 122 gives 22 * 122 / 122 = 22
// of VAT and 100 taxable. A positive rate on the customer replaces the sale's; null or 0 leaves
// it. The sale query must stand on a row.
VatSplit TDmStampaVendita::SplitVat() const
{
    VatSplit s;
    s.rate = m_venditat->value(QStringLiteral("IVA")).toDouble();
    if (m_clienti->active() && !m_clienti->isEmpty()) {
        const QVariant iva = m_clienti->value(QStringLiteral("IVA"));
        if (!iva.isNull() && iva.toDouble() > 0)
            s.rate = iva.toDouble();
    }
    const long double net = m_venditat->value(QStringLiteral("IMPORTONETTO")).toDouble();
    s.vat = double(UtilsCurrency::RoundCurrency(s.rate * net / (s.rate + 100)));
    // Computed by subtraction from the rounded VAT, not from the rate, so that the two printed
    // amounts add up to the net.
    s.taxable = double(UtilsCurrency::RoundCurrency(net - s.vat));
    return s;
}

// The year of the numbering row with the highest ID takes precedence over the date: a last row
// with ANNO 2023 makes an invoice of 2 January 2024 carry "2023". The date's year is used only
// when the table is empty or ANNO is null. The refresh picks up a row added since the table was
// opened.
QString TDmStampaVendita::InvoiceYear(const QDate &date)
{
    QString year = date.toString(QStringLiteral("yyyy"));
    if (!m_numFatture->active()) {
        m_numFatture->setIndexFieldNames(QStringLiteral("ID"));
        m_numFatture->open();
    } else {
        m_numFatture->refresh();
    }
    if (!m_numFatture->isEmpty()) {
        m_numFatture->last();
        const QVariant anno = m_numFatture->value(QStringLiteral("ANNO"));
        if (!anno.isNull())
            year = QString::number(anno.toInt());
    }
    return year;
}

// Rebuilds m_articoli from the given lines and leaves that dataset at its end. A line with
// variants keeps a row of its own, because its variants are looked up by its RIGA; the others are
// merged where equal.
void TDmStampaVendita::FillArticleLines(
    Dataset &lines, const QString &documentType, bool printPriceless, VariantSource source)
{
    ClearArticleLines();
    // Read afresh for this document.
    m_variantsKey.clear();
    // Asked once for the whole dataset; without the column the lines carry a rate of 0.
    const bool hasVat = lines.hasField(QStringLiteral("IVA"));
    for (lines.first(); !lines.eof(); lines.next()) {
        TFieldArticoli r;
        r.PROGRESSIVO = lines.value(QStringLiteral("PROGRESSIVO")).toInt();
        r.FRAZIONAMENTO = lines.value(QStringLiteral("FRAZIONAMENTO")).toInt();
        r.RIGA = lines.value(QStringLiteral("RIGA")).toInt();
        r.ARTICOLO = lines.value(QStringLiteral("ARTICOLO")).toInt();
        r.QTAORDINATA = lines.value(QStringLiteral("QTAORDINATA")).toDouble();
        r.PREZZOUNITARIO = lines.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
        r.IVA = hasVat ? lines.value(QStringLiteral("IVA")).toDouble() : 0;
        r.DESCRIZIONE = lines.value(QStringLiteral("DESCRIZIONE")).toString();
        const QList<SaleVariant> variants
            = LineVariants(r.PROGRESSIVO, r.FRAZIONAMENTO, source, documentType, r.RIGA);
        double variantSum = 0;
        for (const SaleVariant &v : variants)
            variantSum += v.price;
        r.FL_VARIANTI = variants.isEmpty() ? QStringLiteral("N") : QStringLiteral("S");
        // A line is left out only when its own price and the sum of its variants are both 0: an
        // article at 0 with a variant at 0.50 is printed. Variants at 1 and -1 cancel out and
        // count as priceless.
        if (!printPriceless && r.PREZZOUNITARIO == 0 && variantSum == 0)
            continue;
        if (r.FL_VARIANTI == QLatin1String("S"))
            AppendArticleLine(r);
        else
            AddOrMergeArticleLine(r);
    }
}

// Copies each line as it stands, with neither merging nor the test for a price. FRAZIONAMENTO,
// RIGA, IVA and FL_VARIANTI are not read and keep the defaults of TFieldArticoli, so the rows
// cannot be used to look up variants.
void TDmStampaVendita::FillArticleLinesUnmerged(Dataset &lines)
{
    ClearArticleLines();
    for (lines.first(); !lines.eof(); lines.next()) {
        TFieldArticoli r;
        r.PROGRESSIVO = lines.value(QStringLiteral("PROGRESSIVO")).toInt();
        r.ARTICOLO = lines.value(QStringLiteral("ARTICOLO")).toInt();
        r.QTAORDINATA = lines.value(QStringLiteral("QTAORDINATA")).toDouble();
        r.PREZZOUNITARIO = lines.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
        r.DESCRIZIONE = lines.value(QStringLiteral("DESCRIZIONE")).toString();
        AppendArticleLine(r);
    }
}

/*
 * Prints the credit-card sales of a period, grouped by card kind with totals. The data class runs
 * the queries first; the report then turns its rows into bands, and each detail band feeds the
 * amounts that the totals bands print. For two page columns the report is laid out on narrow half
 * pages, which are afterwards merged two by two onto A4 sheets. Both layouts share the same column
 * keys, so the band code does not depend on the number of columns.
 */
#include "TRpListatoCarteCredito.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

#include <QSqlQuery>

namespace F = SalesReportFormats;

namespace {
const ReportFont Small = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);
const ReportFont Title = ReportFont::sans(12, true);
const QColor LightGrey(0xD3, 0xD3, 0xD3);
constexpr double RowHeight = 4.5;
constexpr double ColumnSpace = 1; // between two page columns
constexpr double Margin = 10;

// Left to right; 190 mm wide in one page column, 94.5 in each of two.
const ListingColumns OneColumn = ListingColumns::sideBySide(
    {
        {"data", "Data operazione", 32, false},
        {"progr", "Progr.", 16, true},
        {"tavolo", "Nr. Tavolo", 16, true},
        {"netto", "Importo netto", 24, true},
        {"carta", "Importo carta cr.", 26, true},
        {"note", "Note", 66, false},
        {"doc", "Doc.", 10, false},
    },
    0.4);
const ListingColumns TwoColumns = ListingColumns::sideBySide(
    {
        {"data", "Data operazione", 26, false},
        {"progr", "Progr.", 11, true},
        {"tavolo", "Nr. Tavolo", 10, true},
        {"netto", "Importo netto", 15, true},
        {"carta", "Importo carta cr.", 16, true},
        {"note", "Note", 9, false},
        {"doc", "Doc.", 7.5, false},
    },
    0.4);

// Both sets have the same keys in the same order, so callers can pass one list of values and look
// up "netto" or "carta" in either.
const ListingColumns &columnsFor(bool twoColumns)
{
    return twoColumns ? TwoColumns : OneColumn;
}
} // namespace

TDmListatoCarteCredito::TDmListatoCarteCredito(Database &db)
    : m_db(db)
{
}

// Loads everything the print needs in one go: card names, the venue's heading, then the sales. All
// three queries sit in one try block, so a failure in the lookups also stops the print.
void TDmListatoCarteCredito::Apri(const TDatiStampaCarteCredito &d)
{
    m_rows.clear();
    try {
        QSqlQuery cards = m_db.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM T_CarteCredito"));
        while (cards.next())
            m_cards.insert(cards.value(QStringLiteral("ID")).toInt(),
                cards.value(QStringLiteral("DESCRIZIONE")).toString());
        QSqlQuery venue
            = m_db.exec(QStringLiteral("SELECT RAGIONESOCIALE FROM Cliente ORDER BY ID"));
        m_heading
            = venue.next() ? venue.value(QStringLiteral("RAGIONESOCIALE")).toString() : QString();
        QString sql = QStringLiteral(
            "SELECT CT_CARTACREDITO, DATAINSERIMENTO, PROGRESSIVO, NTAVOLO, IMPORTONETTO, "
            "IMPCARTACREDITO, TIPODOCUMENTO FROM Venditat WHERE CT_CARTACREDITO <> 0 AND "
            "DATAINSERIMENTO >= :DAL AND DATAINSERIMENTO <= :AL");
        QVariantMap p {{QStringLiteral("DAL"), d.DataInizio}, {QStringLiteral("AL"), d.DataFine}};
        // Card kind 0 stands for every kind; sales without a card are already excluded by the
        // fixed condition.
        if (d.CartaCredito != 0) {
            sql += QStringLiteral(" AND CT_CARTACREDITO = :CARTA");
            p.insert(QStringLiteral("CARTA"), d.CartaCredito);
        }
        // The kind must come first in the order: the groups follow its value from row to row, and
        // a kind scattered through the list would be split into several groups.
        sql += QStringLiteral(" ORDER BY CT_CARTACREDITO, DATAINSERIMENTO, PROGRESSIVO");
        QSqlQuery q = m_db.exec(sql, p);
        const DbRow c(q);
        while (q.next()) {
            CartaCreditoRow r;
            r.CT_CARTACREDITO = c.integer(QStringLiteral("CT_CARTACREDITO"));
            r.DATAINSERIMENTO = c.timestamp(QStringLiteral("DATAINSERIMENTO"));
            r.PROGRESSIVO = c.integer(QStringLiteral("PROGRESSIVO"));
            r.NTAVOLO = c.integer(QStringLiteral("NTAVOLO"));
            r.IMPORTONETTO = c.number(QStringLiteral("IMPORTONETTO"));
            r.IMPCARTACREDITO = c.number(QStringLiteral("IMPCARTACREDITO"));
            r.TIPODOCUMENTO = c.text(QStringLiteral("TIPODOCUMENTO"));
            m_rows << r;
        }
    } catch (const DbError &e) {
        // A failure halfway through the sales leaves no rows behind, rather than a list with wrong
        // totals.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmListatoCarteCredito"), QStringLiteral("Apri"),
            QStringLiteral("lettura delle vendite con carta di credito non riuscita"), e);
    }
}

namespace {
ReportPageSetup pageFor(int colonne)
{
    ReportPageSetup s;
    // Two columns: (210 - 20 - 1) / 2 = 94.5 mm of content on a page 114.5 mm wide. One column:
    // 190 mm of content on the full 210. The content width must match the sum of the column widths
    // of the chosen layout.
    const double content = colonne == 2 ? (210 - 2 * Margin - ColumnSpace) / 2 : 210 - 2 * Margin;
    s.paperSize = QSizeF(content + 2 * Margin, 297);
    s.margins = QMarginsF(Margin, Margin, Margin, Margin);
    s.title = QStringLiteral("Listato Carte di Credito");
    return s;
}
} // namespace

// The page is set up from the parameter, because the base class is built before m_dati holds its
// copy.
TRpListatoCarteCredito::TRpListatoCarteCredito(
    const TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, Options options)
    : GroupTotalsListing(pageFor(dati.Colonne), data, std::move(options))
    , m_dati(dati)
{
}

// The level is ignored: the card kind is the single grouping.
QVariant TRpListatoCarteCredito::groupKey(int, int row) const
{
    return m_data.rows()[row].CT_CARTACREDITO;
}

// In two columns, pages 1 and 2 are the halves of the first sheet. Both return a band 18 mm high,
// so that their lists start level; later pages have no header.
ReportBand TRpListatoCarteCredito::pageHeader(const ReportPageInfo &info)
{
    constexpr double height = 18;
    const double w = pageSetup().contentWidth();
    ReportBand band(height);
    if (info.page == 1) {
        band.addText(QRectF(0, 0, w, 6), m_data.intestazione(), Title);
        band.addText(QRectF(0, 6, w, 6), QStringLiteral("Lista Carte di Credito"), Title);
        band.addText(QRectF(0, 13, w, 4),
            QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Small,
            Qt::AlignRight | Qt::AlignVCenter);
    } else if (twoColumns() && info.page == 2) {
        // The second column of the first sheet starts below the header too.
        band.addText(QRectF(0, 0, w, 1), QStringLiteral(" "), Small);
    } else {
        return {};
    }
    return band;
}

ReportBand TRpListatoCarteCredito::columnHeader(const ReportPageInfo &)
{
    ReportBand band(6);
    band.setBackground(LightGrey);
    band.addText(QRectF(1, 0, 20, 6), QStringLiteral("Periodo dal :"), Small);
    band.addText(QRectF(21, 0, pageSetup().contentWidth() - 22, 6),
        F::Date(m_dati.DataInizio) + QStringLiteral("   al:   ") + F::Date(m_dati.DataFine), Bold);
    return band;
}

// A kind missing from the card table prints an empty name, but its number still appears on the
// right and identifies the group.
ReportBand TRpListatoCarteCredito::groupHeader(int, int firstRow)
{
    const int kind = m_data.rows()[firstRow].CT_CARTACREDITO;
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    band.addText(QRectF(0, 1, w - 16, 5), m_data.carta(kind), Bold);
    band.addText(
        QRectF(w - 15, 1, 15, 5), QString::number(kind), Bold, Qt::AlignRight | Qt::AlignVCenter);
    band.addBox(QRectF(0, 7, w, 8.5), 0, LightGrey);
    // The headings are wrapped because captions such as "Importo carta cr." do not fit the narrow
    // columns on one line; the grey box behind them is 8.5 mm high.
    columnsFor(twoColumns()).addWrappedHeadings(band, 7.3, Bold);
    return band;
}

ReportBand TRpListatoCarteCredito::detail(int row)
{
    const CartaCreditoRow &r = m_data.rows()[row];
    ReportBand band(RowHeight);
    // The values follow the order of the column definitions, one for each of the seven columns.
    // The notes column is given an empty text to keep the document type in its own place.
    columnsFor(twoColumns())
        .addRow(band, 0, RowHeight,
            {F::DateTime(r.DATAINSERIMENTO), QString::number(r.PROGRESSIVO),
                QString::number(r.NTAVOLO), F::Money(r.IMPORTONETTO), F::Money(r.IMPCARTACREDITO),
                QString(), r.TIPODOCUMENTO},
            twoColumns() ? ReportFont::sans(6.5) : Small);
    // The keys must be the ones totals() asks for; the unformatted amounts are added up, not the
    // printed texts.
    band.addTotal("netto", r.IMPORTONETTO);
    band.addTotal("carta", r.IMPCARTACREDITO);
    return band;
}

// Serves both the card kind and the whole period; the flag changes just the caption. The caption
// takes the space left of the net column, and the amounts are placed by column key, so they line
// up with the details in either layout.
ReportBand TRpListatoCarteCredito::totals(const ReportTotals &t, bool group)
{
    const QString caption = group ? QStringLiteral(" Totali") : QStringLiteral(" Totali generali");
    ReportBand band(7);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    const ListingColumns &columns = columnsFor(twoColumns());
    band.addText(QRectF(0, 1, columns.column("netto").x, 5), caption, Bold);
    columns.addCell(band, columns.column("netto"), 1, 5, F::Money(t.value("netto")), Bold);
    columns.addCell(band, columns.column("carta"), 1, 5, F::Money(t.value("carta")), Bold);
    return band;
}

ReportBand TRpListatoCarteCredito::pageFooter(const ReportPageInfo &info)
{
    // Two columns: the number is put on the last sheet once the halves are paired.
    return ListingBands::pageNumberFooter(
        pageSetup().contentWidth(), Small, info.last && !twoColumns());
}

// Copies pages in pairs: the first of a pair becomes the sheet and the second has its items moved
// right. Five half pages give three sheets, the last with its right half empty. The document must
// have at least one page, because the number is added to the last sheet.
ReportDocument TRpListatoCarteCredito::pairColumns(const ReportDocument &halves) const
{
    ReportDocument doc = halves;
    // The half pages carry their own narrow paper size, so the sheet has to be set back to A4.
    doc.paperSize = QSizeF(210, 297);
    doc.pages.clear();
    // 94.5 + 1 = 95.5 mm: the right half, whose content starts at 10, moves to 105.5 and ends at
    // 200, which leaves the same 10 mm margin on the right.
    const double shift = pageSetup().contentWidth() + ColumnSpace;
    for (int i = 0; i < halves.pageCount(); i += 2) {
        ReportPage sheet = halves.pages[i];
        if (i + 1 < halves.pageCount())
            for (ReportItem item : halves.pages[i + 1].items) {
                // The loop works on a copy of the item, so the half pages passed in stay
                // unchanged.
                item.rect.translate(shift, 0);
                sheet.items << item;
            }
        doc.pages << sheet;
    }
    ReportItem number;
    number.kind = ReportItem::Kind::Text;
    number.rect = QRectF(Margin, 297 - Margin - 5, 210 - 2 * Margin, 5);
    // The number counts merged sheets, not half pages, which is why it can be known only here.
    number.text = QStringLiteral("Pagina: %1").arg(doc.pageCount());
    number.font = Small;
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    doc.pages.last().items << number;
    return doc;
}

ReportDocument TRpListatoCarteCredito::Execute(
    TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, const Options &options)
{
    data.Apri(dati);
    TRpListatoCarteCredito report(data, dati, options);
    const ReportDocument doc = report.document(QStringLiteral("Listato Carte di Credito"));
    // An empty document skips the pairing, which needs a last page to write on.
    return doc.pageCount() > 0 && report.twoColumns() ? report.pairColumns(doc) : doc;
}

ReportDocument PrintCardListing(
    Database &db, const TDatiStampaCarteCredito &dati, const TRpListatoCarteCredito::Options &o)
{
    TDmListatoCarteCredito data(db);
    return TRpListatoCarteCredito::Execute(data, dati, o);
}

#include "TRpListatoCarteCredito.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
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

struct Column {
    const char *key;
    const char *heading;
    double width; // one page column
    double narrow; // two page columns
    bool right;
};

// Left to right; 190 mm wide in one page column, 94.5 in each of two.
const Column Columns[] = {
    {"data", "Data operazione", 32, 26, false},
    {"progr", "Progr.", 16, 11, true},
    {"tavolo", "Nr. Tavolo", 16, 10, true},
    {"netto", "Importo netto", 24, 15, true},
    {"carta", "Importo carta cr.", 26, 16, true},
    {"note", "Note", 66, 9, false},
    {"doc", "Doc.", 10, 7.5, false},
};
} // namespace

TDmListatoCarteCredito::TDmListatoCarteCredito(Database &db)
    : m_db(db)
{
}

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
        if (d.CartaCredito != 0) {
            sql += QStringLiteral(" AND CT_CARTACREDITO = :CARTA");
            p.insert(QStringLiteral("CARTA"), d.CartaCredito);
        }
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
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmListatoCarteCredito"), QStringLiteral("Apri"),
            QStringLiteral("lettura delle vendite con carta di credito non riuscita"), e);
    }
}

namespace {
ReportPageSetup pageFor(int colonne)
{
    ReportPageSetup s;
    const double content = colonne == 2 ? (210 - 2 * Margin - ColumnSpace) / 2 : 210 - 2 * Margin;
    s.paperSize = QSizeF(content + 2 * Margin, 297);
    s.margins = QMarginsF(Margin, Margin, Margin, Margin);
    s.title = QStringLiteral("Listato Carte di Credito");
    return s;
}
} // namespace

TRpListatoCarteCredito::TRpListatoCarteCredito(
    const TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, Options options)
    : BandReport(pageFor(dati.Colonne))
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
}

QVariant TRpListatoCarteCredito::groupKey(int, int row) const
{
    return m_data.rows()[row].CT_CARTACREDITO;
}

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

ReportBand TRpListatoCarteCredito::groupHeader(int, int firstRow)
{
    const int kind = m_data.rows()[firstRow].CT_CARTACREDITO;
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    band.addText(QRectF(0, 1, w - 16, 5), m_data.carta(kind), Bold);
    band.addText(
        QRectF(w - 15, 1, 15, 5), QString::number(kind), Bold, Qt::AlignRight | Qt::AlignVCenter);
    band.addBox(QRectF(0, 7, w, 8.5), 0, LightGrey);
    double x = 0;
    for (const Column &c : Columns) {
        const double width = twoColumns() ? c.narrow : c.width;
        band.addWrappedText(x + 0.4, 7.3, width - 0.8, QString::fromUtf8(c.heading), Bold,
            c.right ? Qt::AlignRight : Qt::AlignLeft);
        x += width;
    }
    return band;
}

ReportBand TRpListatoCarteCredito::detail(int row)
{
    const CartaCreditoRow &r = m_data.rows()[row];
    QHash<QString, QString> v;
    v.insert("data", F::DateTime(r.DATAINSERIMENTO));
    v.insert("progr", QString::number(r.PROGRESSIVO));
    v.insert("tavolo", QString::number(r.NTAVOLO));
    v.insert("netto", F::Money(r.IMPORTONETTO));
    v.insert("carta", F::Money(r.IMPCARTACREDITO));
    v.insert("doc", r.TIPODOCUMENTO);
    ReportBand band(RowHeight);
    double x = 0;
    const ReportFont font = twoColumns() ? ReportFont::sans(6.5) : Small;
    for (const Column &c : Columns) {
        const double width = twoColumns() ? c.narrow : c.width;
        const QString text = v.value(QLatin1String(c.key));
        if (!text.isEmpty())
            band.addText(QRectF(x + 0.4, 0, width - 0.8, RowHeight), text, font,
                (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += width;
    }
    band.addTotal("netto", r.IMPORTONETTO);
    band.addTotal("carta", r.IMPCARTACREDITO);
    return band;
}

ReportBand TRpListatoCarteCredito::totals(const QString &caption, const ReportTotals &t)
{
    ReportBand band(7);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    double x = 0;
    double nettoX = 0, cartaX = 0, nettoW = 0, cartaW = 0;
    for (const Column &c : Columns) {
        const double width = twoColumns() ? c.narrow : c.width;
        if (QLatin1String(c.key) == QLatin1String("netto")) {
            nettoX = x;
            nettoW = width;
        } else if (QLatin1String(c.key) == QLatin1String("carta")) {
            cartaX = x;
            cartaW = width;
        }
        x += width;
    }
    band.addText(QRectF(0, 1, nettoX, 5), caption, Bold);
    band.addText(QRectF(nettoX + 0.4, 1, nettoW - 0.8, 5), F::Money(t.value("netto")), Bold,
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(cartaX + 0.4, 1, cartaW - 0.8, 5), F::Money(t.value("carta")), Bold,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand TRpListatoCarteCredito::groupFooter(int, int, const ReportTotals &t)
{
    return totals(QStringLiteral(" Totali"), t);
}

ReportBand TRpListatoCarteCredito::summary(const ReportTotals &t)
{
    return totals(QStringLiteral(" Totali generali"), t);
}

ReportBand TRpListatoCarteCredito::pageFooter(const ReportPageInfo &info)
{
    // Two columns: the number is put on the last sheet once the halves are paired.
    ReportBand band(6);
    if (info.last && !twoColumns())
        band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5),
            QStringLiteral("Pagina: %1"), Small, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpListatoCarteCredito::pairColumns(const ReportDocument &halves) const
{
    ReportDocument doc = halves;
    doc.paperSize = QSizeF(210, 297);
    doc.pages.clear();
    const double shift = pageSetup().contentWidth() + ColumnSpace;
    for (int i = 0; i < halves.pageCount(); i += 2) {
        ReportPage sheet = halves.pages[i];
        if (i + 1 < halves.pageCount())
            for (ReportItem item : halves.pages[i + 1].items) {
                item.rect.translate(shift, 0);
                sheet.items << item;
            }
        doc.pages << sheet;
    }
    ReportItem number;
    number.kind = ReportItem::Kind::Text;
    number.rect = QRectF(Margin, 297 - Margin - 5, 210 - 2 * Margin, 5);
    number.text = QStringLiteral("Pagina: %1").arg(doc.pageCount());
    number.font = Small;
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    doc.pages.last().items << number;
    return doc;
}

ReportDocument TRpListatoCarteCredito::Execute(
    TDmListatoCarteCredito &data, const TDatiStampaCarteCredito &dati, const Options &options)
{
    ReportDocument doc;
    data.Apri(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpListatoCarteCredito report(data, dati, options);
    doc = report.build();
    if (report.twoColumns())
        doc = report.pairColumns(doc);
    doc.title = QStringLiteral("Listato Carte di Credito");
    return doc;
}

ReportDocument PrintCardListing(
    Database &db, const TDatiStampaCarteCredito &dati, const TRpListatoCarteCredito::Options &o)
{
    TDmListatoCarteCredito data(db);
    return TRpListatoCarteCredito::Execute(data, dati, o);
}

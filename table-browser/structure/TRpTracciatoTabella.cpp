/*
 * Lays out the field list of one table as a paged report. TracciatoTabellaDocument reads the
 * structure and the record count first, hands both to the report object and then asks BandReport
 * to build the pages, so the band methods work from a snapshot and run no query. Column titles and
 * field lines share the offsets and the line height below, which keeps them aligned. Measures are
 * millimetres, as the A4 size of 210 by 297 shows.
 */
#include "TRpTracciatoTabella.h"

#include "Database.h"
#include "FieldTypeNames.h"

#include <QLocale>
#include <QSqlQuery>

namespace quorlo {

namespace {

const ReportFont Normal = ReportFont::sans(9);
const ReportFont Bold = ReportFont::sans(9, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double LineHeight = 5;

// Columns of the field lines: number, name, type, size, default.
constexpr double ColNumero = 0;
// A text box may end no later than the next offset, or texts overlap: the name runs from 12 to 77,
// the type from 80 to 105, the size from 105 to 123.
constexpr double ColCampo = 12;
constexpr double ColTipo = 80;
constexpr double ColDim = 105;
constexpr double ColDefault = 125;

ReportPageSetup a4()
{
    ReportPageSetup s;
    s.paperSize = QSizeF(210, 297);
    // Left, top, right, bottom: the sides leave 180 of the 210 width, so the default column,
    // starting at 125, gets 55.
    s.margins = QMarginsF(15, 12, 15, 12);
    s.title = QStringLiteral("Stampa Tabella");
    return s;
}

} // namespace

TRpTracciatoTabella::TRpTracciatoTabella(TableStructure structure, qint64 recordCount)
    : BandReport(a4())
    , m_structure(std::move(structure))
    , m_recordCount(recordCount)
{
}

// The height is set last because it depends on the index lines: 15 + 5 + 2 = 22 without indexes,
// 40 + 5 + 2 = 47 with five or more.
ReportBand TRpTracciatoTabella::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band;
    band.addText(
        QRectF(0, 0, w - 40, 7), QStringLiteral("Stampa Tabella: ") + m_structure.table, Title);
    band.addPageNumber(QRectF(w - 40, 0, 40, 7), QStringLiteral("Pagina: %1"), Normal,
        Qt::AlignRight | Qt::AlignVCenter);
    // "%.0n": thousands separators, no decimals.
    const QString count = QLocale(QLocale::Italian, QLocale::Italy).toString(m_recordCount);
    band.addText(QRectF(0, 8, 25, LineHeight), QStringLiteral("N. Record:"), Bold);
    band.addText(QRectF(25, 8, 50, LineHeight), count, Normal);
    double y = 15;
    band.addText(QRectF(0, y, 10, LineHeight), QStringLiteral("N."), Bold);
    band.addText(QRectF(12, y, 60, LineHeight), QStringLiteral("Nome indice"), Bold);
    band.addText(QRectF(75, y, w - 75, LineHeight), QStringLiteral("Lista campi indice"), Bold);
    const int shown = std::min<int>(IndiciInTestata, m_structure.indexes.size());
    for (int i = 0; i < shown; ++i) {
        y += LineHeight;
        const StructureIndex &ix = m_structure.indexes[i];
        band.addText(QRectF(0, y, 10, LineHeight), QString::number(i + 1), Normal);
        band.addText(QRectF(12, y, 60, LineHeight), ix.displayName(), Normal);
        band.addText(QRectF(75, y, w - 75, LineHeight), ix.fieldsText(), Normal);
    }
    // The header grows to its last index line.
    band.setHeight(y + LineHeight + 2);
    return band;
}

ReportBand TRpTracciatoTabella::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(LineHeight + 2);
    band.addLine(QPointF(0, 0), QPointF(w, 0));
    band.addText(QRectF(ColNumero, 0.5, 10, LineHeight), QStringLiteral("N."), Bold);
    band.addText(QRectF(ColCampo, 0.5, 65, LineHeight), QStringLiteral("Campo"), Bold);
    band.addText(QRectF(ColTipo, 0.5, 25, LineHeight), QStringLiteral("Tipo"), Bold);
    band.addText(QRectF(ColDim, 0.5, 18, LineHeight), QStringLiteral("Dim."), Bold);
    band.addText(
        QRectF(ColDefault, 0.5, w - ColDefault, LineHeight), QStringLiteral("Default"), Bold);
    band.addLine(QPointF(0, LineHeight + 1), QPointF(w, LineHeight + 1));
    return band;
}

// row is 0-based and must be below rowCount(), since it indexes the field list directly.
ReportBand TRpTracciatoTabella::detail(int row)
{
    const double w = pageSetup().contentWidth();
    const StructureField &f = m_structure.fields[row];
    ReportBand band(LineHeight);
    band.addText(QRectF(ColNumero, 0, 10, LineHeight), QString::number(row + 1), Normal);
    // TracciatoTabellaDocument leaves currentIndex empty, which means the primary index, so bold
    // marks the key fields there.
    band.addText(QRectF(ColCampo, 0, 65, LineHeight), f.name,
        m_structure.isIndexField(f.name) ? Bold : Normal);
    band.addText(QRectF(ColTipo, 0, 25, LineHeight), NomeTipoCampo(f.typeCode()), Normal);
    // readTableStructure gives a size to Alpha fields only; the other kinds hold 0 and print the
    // dash.
    band.addText(QRectF(ColDim, 0, 18, LineHeight),
        f.size == 0 ? QStringLiteral(" - ") : QString::number(f.size), Normal);
    band.addText(QRectF(ColDefault, 0, w - ColDefault, LineHeight), f.defaultText, Normal);
    return band;
}

ReportDocument TracciatoTabellaDocument(Database &db, const QString &table)
{
    // The query below needs the stored spelling, because a quoted name is case-sensitive in
    // PostgreSQL. It must also be built before s is moved into the report.
    TableStructure s = readTableStructure(db, table);
    // Counted by the engine: the table itself is never read for its size.
    QSqlQuery q = db.execPositional(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM \"%1\"")
                                        .arg(QString(s.table).replace('"', "\"\"")),
        {});
    const qint64 count = q.next() ? q.value(QStringLiteral("QUANTI")).toLongLong() : 0;
    // Ends the statement before the layout starts, so no open SELECT is held meanwhile.
    q.finish();
    TRpTracciatoTabella report(std::move(s), count);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Stampa Tabella: ") + table;
    return doc;
}

} // namespace quorlo

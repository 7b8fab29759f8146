/*
 * Holds two separate helpers: one sets the line widths of report bands and their boxes, the other
 * finds the DESCRIZIONE that belongs to an ID typed as text.
 */
#include "ReportHelpers.h"

#include "Dataset.h"
#include "ReportBand.h"
#include "SqlDialect.h"

void SetReportFrameWidth(ReportBand &band, int frameWidth)
{
    const double mm = frameWidth * FrameWidthUnitMm;
    // Only a line that already has a width is changed; a zero width stays zero, so no new frame
    // appears.
    if (band.frameWidth() > 0)
        band.setFrameWidth(mm);
    for (ReportItem &item : band.items()) {
        if (item.kind == ReportItem::Kind::Box && item.penWidth > 0)
            item.penWidth = mm;
    }
}

void SetReportFrameWidth(QList<ReportBand> &bands, int frameWidth)
{
    for (ReportBand &band : bands)
        SetReportFrameWidth(band, frameWidth);
}

QString ShowLookupDescription(const QString &id, Dataset &table, QString *caption)
{
    QString text;
    if (table.active() && table.hasField(QStringLiteral("ID"))) {
        try {
            const FieldDef def = table.fieldDef(table.fieldIndex(QStringLiteral("ID")));
            // The text is converted to the ID field's own kind, so that the lookup compares like
            // with like.
            const QVariant key = SqlDialect::convert(id.trimmed(), def.kind, def.size);
            // Thrown to reach the catch below, where a null key ends like an unreadable one.
            if (key.isNull())
                throw std::invalid_argument("no key");
            const QVariant found
                = table.lookup(QStringLiteral("ID"), {key}, QStringLiteral("DESCRIZIONE"));
            if (found.isValid() && !found.isNull())
                text = found.toString();
        } catch (const std::exception &) {
            // A text that cannot be an ID names nothing.
        }
    }
    // Written even when nothing was found, so that no earlier description stays beside a new ID.
    if (caption)
        *caption = text;
    return text;
}

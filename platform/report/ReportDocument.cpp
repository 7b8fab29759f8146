#include "ReportDocument.h"

#include <algorithm>

ReportFont ReportFont::sans(double pointSize, bool bold)
{
    ReportFont f;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

ReportFont ReportFont::serif(double pointSize, bool bold)
{
    ReportFont f = sans(pointSize, bold);
    f.family = QStringLiteral("DejaVu Serif");
    return f;
}

ReportFont ReportFont::mono(double pointSize, bool bold)
{
    ReportFont f = sans(pointSize, bold);
    f.family = QStringLiteral("DejaVu Sans Mono");
    return f;
}

QFont ReportFont::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // No ligatures: "ff" stays two letters when the PDF is read back or searched.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// The page's text items grouped in lines: by the item's vertical centre, so texts of
// different heights on one row stay together; an item less than 1 mm below the line's
// first item belongs to that line. Each line is ordered left to right.
QList<QList<const ReportItem *>> textLines(const ReportPage &page)
{
    QList<const ReportItem *> items;
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItem::Kind::Text && !item.text.isEmpty())
            items.append(&item);
    }
    std::stable_sort(items.begin(), items.end(), [](const ReportItem *a, const ReportItem *b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    QList<QList<const ReportItem *>> lines;
    double lineY = 0;
    for (const ReportItem *item : items) {
        const double y = item->rect.center().y();
        if (lines.isEmpty() || y - lineY >= 1.0) {
            lines.append(QList<const ReportItem *>());
            lineY = y;
        }
        lines.last().append(item);
    }
    for (auto &line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const ReportItem *a, const ReportItem *b) {
            return a->rect.left() < b->rect.left();
        });
    }
    return lines;
}

} // namespace

QList<const ReportItem *> ReportDocument::textItems(int page) const
{
    QList<const ReportItem *> items;
    if (page < 0 || page >= pages.size())
        return items;
    for (const auto &line : textLines(pages[page]))
        items += line;
    return items;
}

QStringList ReportDocument::pageLines(int page) const
{
    QStringList lines;
    if (page < 0 || page >= pages.size())
        return lines;
    for (const auto &line : textLines(pages[page])) {
        QStringList texts;
        for (const ReportItem *item : line)
            texts.append(item->text);
        lines.append(texts.join(QLatin1Char(' ')));
    }
    return lines;
}

const ReportItem *ReportDocument::findText(int page, const QString &text) const
{
    for (const ReportItem *item : textItems(page)) {
        if (item->text == text)
            return item;
    }
    return nullptr;
}

QStringList ReportDocument::allTexts() const
{
    QStringList texts;
    for (int p = 0; p < pageCount(); ++p) {
        for (const ReportItem *item : textItems(p))
            texts.append(item->text);
    }
    return texts;
}

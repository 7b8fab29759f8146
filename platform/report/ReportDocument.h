#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A laid-out report: pages of positioned items in millimetres from the paper's top-left
// corner. Reports build it through ReportLayout or BandReport; ReportOutput writes it to
// PDF or a printer and ReportPreview shows it. Tests read its texts and positions.

// Fonts are the installed DejaVu family, so the output is the same on every machine.
struct ReportFont {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static ReportFont sans(double pointSize, bool bold = false);
    static ReportFont serif(double pointSize, bool bold = false);
    static ReportFont mono(double pointSize, bool bold = false);

    // The font at its point size, without hinting, so widths scale with the device.
    QFont toQFont() const;
    bool operator==(const ReportFont &) const = default;
};

struct ReportItem {
    enum class Kind { Text, Line, Box, Picture };

    Kind kind = Kind::Text;
    // Text, Box, Picture: the item's rectangle. Line: from topLeft() to bottomRight().
    QRectF rect;
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    // Text colour, and the pen of lines and box frames.
    QColor color = Qt::black;
    // Box background; invalid: none.
    QColor fill;
    // Millimetres; a box with 0 has no frame.
    double penWidth = 0.2;
    QImage picture;
    // The text is a page-number format: %1 the page, %2 the page count. The layout
    // replaces it with the final text once the page count is known.
    bool pageNumber = false;
};

struct ReportPage {
    QList<ReportItem> items;
};

class ReportDocument {
public:
    // Paper size in millimetres, as it lies in the printer (width first).
    QSizeF paperSize {210, 297};
    // Shown in the preview's caption, the PDF's title and the print job's name.
    QString title;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isLandscape() const { return paperSize.width() > paperSize.height(); }

    // The text items of a page (0-based) in reading order: top to bottom, then left to
    // right; items less than 1 mm apart vertically count as one line.
    QList<const ReportItem *> textItems(int page) const;
    // The page's text lines in reading order, the texts of one line joined by a blank.
    QStringList pageLines(int page) const;
    // The first text item of a page whose text is exactly `text` (nullptr when none).
    const ReportItem *findText(int page, const QString &text) const;
    // Every text of the document, page by page in reading order.
    QStringList allTexts() const;
};

/*
 * Computes key positions, row colours, captions and number conversions from the arguments alone,
 * with no shared state. The paging functions build on each other: ComputePageGeometry yields
 * perPage for PageCount and PageElements, and columns for ElementButtonPos.
 */
#include "TouchComandaRules.h"

#include <QLocale>
#include <algorithm>

PageGeometry ComputePageGeometry(
    int panelWidth, int panelHeight, int elementWidth, int elementHeight)
{
    PageGeometry g;
    if (elementWidth + 2 <= 0 || elementHeight + 2 <= 0)
        return g;
    // Each key takes its size plus a 2 pixel gap. A 410x205 panel with 100x50 keys holds 410 / 102
    // = 4 columns and 205 / 52 = 3 rows, so 12 keys.
    g.columns = std::max(0, panelWidth) / (elementWidth + 2);
    g.rows = std::max(0, panelHeight) / (elementHeight + 2);
    g.perPage = g.columns * g.rows;
    return g;
}

int PageCount(int count, int perPage)
{
    // A panel too small for one key has no pages at all.
    if (perPage <= 0 || count <= 0)
        return 0;
    // Rounds up: 25 elements at 12 a page give 2, and as 24 < 25 a third page is added.
    int pages = count / perPage;
    if (perPage * pages < count)
        ++pages;
    return pages;
}

PageRange PageElements(int page, int perPage, int count)
{
    PageRange r;
    if (perPage <= 0 || page < 1)
        return r;
    // With 12 a page and 25 elements, page 3 is 25 to 25; page 4 would be 37 to 25, which counts
    // as empty.
    r.first = (page - 1) * perPage + 1;
    r.last = std::min(page * perPage, count);
    return r;
}

QPoint ElementButtonPos(int index, int columns, int elementWidth, int elementHeight)
{
    if (columns <= 0)
        return {2, 2};
    // Fills row by row: index 5 in 4 columns is column 1, row 1, so 100x50 keys put it at (104,
    // 54).
    const int col = index % columns;
    const int row = index / columns;
    return {2 + col * (elementWidth + 2), 2 + row * (elementHeight + 2)};
}

bool IsMenuPlaceholder(int code, int first, int n)
{
    if (first == 0 || n == 0)
        return false;
    return code >= first && code <= first + n - 1;
}

QColor ComandaRowColour(double ordered, double served, bool selected)
{
    // Nothing served yet; rows with a zero or negative quantity end here too.
    if (ordered <= 0 || served <= 0)
        return selected ? QColor(Qt::white) : QColor(Qt::blue);
    if (ordered > served)
        return selected ? QColor(255, 159, 113) : QColor(Qt::red);
    if (ordered == served)
        return selected ? QColor(0, 255, 0) : QColor(0, 128, 0);
    return selected ? QColor(Qt::white) : QColor(Qt::black);
}

int DocumentKinds(const QString &tipoDocumento, bool documentPrinted)
{
    const int printed = documentPrinted ? 16 : 0;
    if (tipoDocumento == QLatin1String("SC"))
        return 1;
    if (tipoDocumento == QLatin1String("RI"))
        return 2 + printed;
    if (tipoDocumento == QLatin1String("FA"))
        return 4 + printed;
    if (tipoDocumento == QLatin1String("CP"))
        return 15 + printed;
    // An empty type gives 15 even when the document was printed.
    if (tipoDocumento.isEmpty())
        return 15;
    return 0;
}

QString WaiterCaption(int waiter, const QString &name)
{
    if (waiter < 1)
        return QStringLiteral("Cam. ");
    return QStringLiteral("Cam. ") + QString::number(waiter) + QLatin1Char(' ') + name;
}

QRect WaiterButtonRect(int k, int count, int stripWidth, int stripHeight)
{
    if (count <= 0)
        return {};
    // Whole pixels only: 3 keys on a strip of 320 get steps of 106, so they start at 2, 108 and
    // 214.
    const int w = stripWidth / count;
    return QRect(2 + k * w, 2, w - 2, stripHeight - 4);
}

QString ContoRichiestoText(int documentKind)
{
    switch (documentKind) {
    case 1:
        return QStringLiteral("SCONTRINO");
    case 2:
        return QStringLiteral("RICEVUTA");
    case 3:
        return QStringLiteral("FATTURA");
    case 4:
        return QStringLiteral("CONTO PROVA");
    default:
        return {};
    }
}

// The numbering differs from ContoRichiestoText, where 1 is the "SCONTRINO"; the two are not
// interchangeable.
QString DocumentButtonCaption(int tipoDocumento)
{
    switch (tipoDocumento) {
    case 1:
        return QStringLiteral("Ricevuta");
    case 2:
        return QStringLiteral("Fatture");
    case 3:
        return QStringLiteral("Scontrino");
    case 4:
        return QStringLiteral("Conto Prova");
    default:
        return {};
    }
}

double TypedValue(const QString &typed)
{
    bool ok = false;
    const double v = QLocale(QLocale::Italian, QLocale::Italy).toDouble(typed, &ok);
    return ok ? v : 0;
}

QColor ColourFromNumber(qint64 number)
{
    // Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

// The small rules of the order-entry screen, kept apart from the widgets so that the
// layout and the texts can be checked without a screen.

// How many element keys the element panel holds: columns and rows of keys of the given
// size with 2 pixels between them.
struct PageGeometry {
    int columns = 0;
    int rows = 0;
    int perPage = 0;
};
PageGeometry ComputePageGeometry(
    int panelWidth, int panelHeight, int elementWidth, int elementHeight);

// Number of pages (tabs) for a group of `count` elements; 0 when the panel holds no key.
int PageCount(int count, int perPage);

// 1-based numbers of the first and last element of page `page` (1-based); an empty
// range (first > last) when the page holds nothing.
struct PageRange {
    int first = 1;
    int last = 0;
    bool isEmpty() const { return first > last; }
    int size() const { return isEmpty() ? 0 : last - first + 1; }
};
PageRange PageElements(int page, int perPage, int count);

// Top-left corner of the key at 0-based position `index` of a page.
QPoint ElementButtonPos(int index, int columns, int elementWidth, int elementHeight);

// An article code in first .. first + n - 1 stands for a menu-of-the-day article
// (never with first or n equal to 0).
bool IsMenuPlaceholder(int code, int first, int n);

// Font colour of an order row from the quantity ordered and the quantity served.
QColor ComandaRowColour(double ordered, double served, bool selected);

// Document kinds the bill screen offers, from the bill's TIPODOCUMENTO; 16 more for a
// receipt, an invoice or a test bill when the open order's document was printed.
int DocumentKinds(const QString &tipoDocumento, bool documentPrinted);

// Caption of the waiter button: "Cam. " for no waiter, else "Cam. " + ID + " " + name.
QString WaiterCaption(int waiter, const QString &name);

// Place of the k-th (0-based) of `count` waiter keys on a strip of the given size.
QRect WaiterButtonRect(int k, int count, int stripWidth, int stripHeight);

// The document the handheld server asks for a table: 1 "SCONTRINO", 2 "RICEVUTA",
// 3 "FATTURA", 4 "CONTO PROVA"; a null string for any other value.
QString ContoRichiestoText(int documentKind);

// Caption of the document button for [Generale] TipoDocumento.
QString DocumentButtonCaption(int tipoDocumento);

// The typed quantity or price as a number: the comma is the decimal separator; a text
// that does not read as a number gives 0.
double TypedValue(const QString &typed);

// A colour number as the layout tables store it (0x00BBGGRR).
QColor ColourFromNumber(qint64 number);

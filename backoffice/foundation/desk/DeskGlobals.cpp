#include "DeskGlobals.h"

#include "TLookupCatalogue.h"

#include <QLocale>

namespace DeskGlobals {

QString TableCaption(int n)
{
    const TLookupCatalogue::Entry *e = TLookupCatalogue::entry(n);
    return e ? e->caption.left(34) : QString();
}

void InitGlobals()
{
    // Italian names and "dd/MM/yyyy" come with the Italian locale; the short date
    // format of the program is fixed to four-digit years wherever dates are shown.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

int CentredLeft(int screenWidth, int formWidth)
{
    return (screenWidth - formWidth) / 2;
}

} // namespace DeskGlobals

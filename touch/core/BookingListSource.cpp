#include "BookingListSource.h"

namespace {
BookingListSource *g_source = nullptr;
}

void SetBookingListSource(BookingListSource *source)
{
    g_source = source;
}

BookingListSource *GetBookingListSource()
{
    return g_source;
}

QString BookingClockText(const BookingListRow &row)
{
    return row.dataPrenotazione.toString(QStringLiteral("hh.mm"));
}

QString BookingTableText(const BookingListRow &row)
{
    return row.idAlternativo.isEmpty() ? QString::number(row.tavolo) : row.idAlternativo;
}

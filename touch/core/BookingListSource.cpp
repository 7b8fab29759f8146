/*
 * Turns a booking row into the list's display texts.
 */
#include "BookingListSource.h"

QString BookingClockText(const BookingListRow &row)
{
    // 19:05 gives "19.05"; an invalid date gives an empty text.
    return row.dataPrenotazione.toString(QStringLiteral("hh.mm"));
}

QString BookingTableText(const BookingListRow &row)
{
    return row.idAlternativo.isEmpty() ? QString::number(row.tavolo) : row.idAlternativo;
}

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One open booking of the keyboard's booking search (a row of M_PRENOTAZIONI_T with
// its table's ID and ID_ALTERNATIVO).
struct BookingListRow {
    int id = 0;
    QString nome; // DD_NOME
    QString telefono; // NR_TELEFONO
    int coperti = 0; // NR_COPERTI
    int tavolo = 0; // T_TAVOLO.ID
    QString idAlternativo; // T_TAVOLO.ID_ALTERNATIVO
    QDateTime dataPrenotazione; // DT_PRENOTAZIONE
};

// The booking list of a day: entered, not counted bookings (CT_STATO 'I',
// FL_CONTEGGIATA 'N') of that day whose name begins with the prefix, by name. The
// program wires the bookings data; nullopt means the list could not be opened.
class BookingListSource {
public:
    virtual ~BookingListSource() = default;
    virtual std::optional<QList<BookingListRow>> BookingsOfDay(
        const QDate &day, const QString &namePrefix)
        = 0;
};

// Computed columns of the list: "Ora" (CLK_ORA) as hh.nn, and "Tavolo" (ID_TAVOLO), the
// table's ID_ALTERNATIVO when it has one, else its ID.
QString BookingClockText(const BookingListRow &row);
QString BookingTableText(const BookingListRow &row);

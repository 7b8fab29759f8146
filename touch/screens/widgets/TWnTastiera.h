#pragma once

#include "BookingListSource.h"
#include "ModalResult.h"
#include "TMdWnTastiera.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// Text entry on the on-screen keyboard (edit EtValore, upper case). In booking mode it
// also lists the day's open bookings whose name begins with the typed text, and OK
// gives the chosen booking.
class TWnTastiera : public TMdWnTastiera {
    Q_OBJECT
public:
    explicit TWnTastiera(QWidget *parent = nullptr);

    void SetLabel(const QString &label);
    // Booking mode on the day over the bookings (not owned), the list first opened with
    // the caller's text.
    void SetBookingMode(BookingListSource &bookings, const QDate &day, const QString &namePrefix);

    bool bookingMode() const { return m_bookingMode; }
    bool bookingListOpen() const { return m_listOpen; }
    // The text on OK: the typed text, or in booking mode the current booking's ID
    // (empty when the list is closed or has no rows).
    QString Risultato() const;

    QLineEdit *EtValore() const { return m_etValore; }
    QTableWidget *GrPrenotazioni() const { return m_grid; }
    TColor95Button *BtnPrecedente() const { return m_prev; }
    TColor95Button *BtnSuccessivo() const { return m_next; }

protected:
    // Enter, on the keyboard or the on-screen "Invio", is "OK".
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openList(const QString &prefix);

    QLabel *m_label = nullptr;
    QLineEdit *m_etValore = nullptr;
    QWidget *m_bookingPanel = nullptr;
    QTableWidget *m_grid = nullptr;
    TColor95Button *m_prev = nullptr;
    TColor95Button *m_next = nullptr;
    BookingListSource *m_bookings = nullptr;
    bool m_bookingMode = false;
    bool m_listOpen = false;
    QDate m_day;
    QList<BookingListRow> m_rows;
};

// text: on OK receives the typed text, or in booking mode the chosen booking's ID as
// text (empty when none). dateText: the day of the booking search, "dd/mm/yyyy".
// bookings: booking mode over this list (not owned); nullptr: plain text entry.
// Empty title or label keep "Tastiera..." and "Caratteri:". Returns mrOk or mrCancel.
ModalResult ShowTastiera(QString &text, const QString &dateText, const QString &title,
    const QString &label, BookingListSource *bookings, QWidget *parent = nullptr);

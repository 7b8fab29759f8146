#pragma once

#include "TouchDialogFrame.h"

#include <QDate>

class QCalendarWidget;

// The date-picker base: a month calendar with "Ok" and "Annulla"; "Ok" or a double
// click on a day takes the calendar's date. schermoIntero (the caller's 800x600 setting,
// [Generale] Risoluzione800x600): maximised.
class TMdWnSearchData : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TMdWnSearchData(QWidget *parent = nullptr, bool schermoIntero = false);

    QDate Data() const { return m_date; }
    // Stored for the caller, not shown.
    QString Titolo() const { return m_titolo; }
    void SetTitolo(const QString &title) { m_titolo = title; }

    QCalendarWidget *Calendario() const { return m_calendar; }

protected:
    virtual void Conferma();

private:
    QDate m_date;
    QString m_titolo;
    QCalendarWidget *m_calendar = nullptr;
};

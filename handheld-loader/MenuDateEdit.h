#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// The "Menù del giorno:" date: typed as "dd/mm/yyyy" (the separators are there already, so
// "26122026" and "26/12/2026" both give 26/12/2026 and Backspace takes back one digit at a
// time), or chosen on the calendar opened by its arrow. Empty means no menu of the day; a date
// typed in part, or one that does not exist, is no date (date() invalid, incomplete() true) and
// is never taken for one.
class MenuDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit MenuDateEdit(QWidget *parent = nullptr);

    // The date shown; invalid when the edit is empty or does not hold a whole, real date.
    QDate date() const;
    // Shows the date; an invalid one empties the edit.
    void setDate(const QDate &date);
    // Something is typed that is not a date.
    bool incomplete() const;

    QLineEdit *edit() const { return m_edit; }
    QToolButton *arrow() const { return m_arrow; }
    // The calendar of the pop-up the arrow opens (created with the widget, shown by the arrow).
    QCalendarWidget *calendarWidget() const { return m_calendar; }
    // Opens the calendar under the edit: on the date shown, else on today's month.
    void showCalendar();

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_arrow = nullptr;
    QWidget *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

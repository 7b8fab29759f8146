/*
 * Sets up a month calendar and routes the ways of closing it. "Ok" and the calendar's own
 * activation both go through Conferma(), which stores the selected date and ends with mrOk.
 * "Annulla" ends with mrCancel and leaves m_date untouched, so Data() stays null if nothing was
 * ever confirmed.
 */
#include "TMdWnSearchData.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TouchGeometry.h"
#include "TouchLook.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <tuple>

TMdWnSearchData::TMdWnSearchData(QWidget *parent, bool schermoIntero)
    : TouchDialogFrame(QStringLiteral("Calendario"), parent)
{
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendario"));
    m_calendar->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    SetTouchFont(m_calendar, 16);
    // Month arrows big enough for a finger.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        // The arrows are internal children of QCalendarWidget, found by object name; if the lookup
        // fails they simply keep their normal size.
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIconSize(QSize(36, 36));
            arrow->setMinimumSize(56, 48);
        }
    }
    body()->addWidget(m_calendar, 1);

    addOkAnnullaRow(QSize(140, 64));

    connect(BtnOk(), &TColor95Button::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrCancel); });
    // Emitted for Return or Enter on a date as well as for a double click.
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { Conferma(); });

    resize(560, 480);
    if (schermoIntero)
        TouchGeometry::fillAvailableGeometry(this);
}

void TMdWnSearchData::Conferma()
{
    // Stored before done(), so the date is already in place for whatever reacts to the closing.
    m_date = m_calendar->selectedDate();
    done(mrOk);
}

/*
 * A date field made of a masked edit and an arrow that opens a calendar. The text of the edit is
 * the only place the date is kept: date() parses it, setDate() writes it, and the calendar reports
 * back through setDate(). Callers tell an empty field from a half-typed one with incomplete().
 */
#include "MenuDateEdit.h"

#include "SystemClock.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
// Digits only, each optional, so that the empty edit is no date rather than a wrong one.
const QString kMask = QStringLiteral("00/00/0000; ");

// The mask leaves its slashes in the text even when nothing is typed, so only the digits show
// whether the field is empty.
QString digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}
} // namespace

MenuDateEdit::MenuDateEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EtMenuDelGiorno"));
    m_edit->setInputMask(kMask);
    // Room for one digit more than a full date, plus the frame on both sides.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"))
        + 2 * m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    setFocusProxy(m_edit);
    m_arrow = new QToolButton(this);
    m_arrow->setObjectName(QStringLiteral("BtnCalendario"));
    m_arrow->setArrowType(Qt::DownArrow);
    // Clicking the arrow does not take the focus from the edit.
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setToolTip(QStringLiteral("Calendario"));
    row->addWidget(m_edit, 1);
    row->addWidget(m_arrow);

    m_popup = new QWidget(this, Qt::Popup);
    auto *box = new QVBoxLayout(m_popup);
    box->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    box->addWidget(m_calendar);
    connect(m_arrow, &QToolButton::clicked, this, &MenuDateEdit::showCalendar);
    // A day is chosen by a click or by Enter on it; moving in the calendar chooses nothing.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &day) {
        setDate(day);
        m_popup->hide();
        m_edit->setFocus();
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &day) {
        setDate(day);
        m_popup->hide();
        m_edit->setFocus();
    });
}

QDate MenuDateEdit::date() const
{
    // Gives an invalid date for an empty, partial or impossible text such as 31/02/2024.
    return QDate::fromString(m_edit->text(), kFormat);
}

void MenuDateEdit::setDate(const QDate &date)
{
    m_edit->setText(date.isValid() ? date.toString(kFormat) : QString());
}

bool MenuDateEdit::incomplete() const
{
    // True for "12//" and for 31/02/2024, false for an empty field and for a valid date.
    return !digitsOf(m_edit->text()).isEmpty() && !date().isValid();
}

void MenuDateEdit::showCalendar()
{
    const QDate shown = date().isValid() ? date() : SystemClock::today();
    m_calendar->setCurrentPage(shown.year(), shown.month());
    if (date().isValid())
        m_calendar->setSelectedDate(date());
    // Tall enough for the title and six weeks of a line of text each, below the edit (above
    // it when the screen ends first), inside the screen.
    m_popup->adjustSize();
    QSize size = m_popup->sizeHint();
    // Seven rows are the day names plus six weeks: with a line height of 16 they need (16 + 6) * 7
    // = 154 pixels, in place of the table's own hint.
    if (const auto *month = m_calendar->findChild<QTableView *>())
        size.setHeight(qMax(size.height(),
            (month->fontMetrics().height() + 6) * 7 + m_calendar->sizeHint().height()
                - month->sizeHint().height() + 2));
    const QPoint below = mapToGlobal(QPoint(0, height()));
    QRect r(below, size);
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        if (r.bottom() > avail.bottom())
            r.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        // The last top that fits is bottom - height + 1: for a bottom of 1079 and a height of 200,
        // 880. qMax comes last, so a popup larger than the screen still shows its top left corner.
        r.moveTop(qMax(avail.top(), qMin(r.top(), avail.bottom() - r.height() + 1)));
        r.moveLeft(qMax(avail.left(), qMin(r.left(), avail.right() - r.width() + 1)));
    }
    m_popup->setGeometry(r);
    m_popup->show();
    m_calendar->setFocus();
}

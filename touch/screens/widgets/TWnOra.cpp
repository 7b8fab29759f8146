/*
 * Lets the operator pick an hour and a minute by touch and joins them to the date passed in.
 * SetOrario loads a start value and marks the matching buttons, setDisplay records each choice and
 * shows it, and Risultato builds the answer from the recorded hour and minute. The hour buttons
 * carry their value in their caption, which setOffset rewrites for morning or afternoon.
 */
#include "TWnOra.h"

#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TLEDLabel.h"
#include "TouchLook.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

TColor95Button *timeButton(const QString &caption, int group, QWidget *parent)
{
    auto *b = new TColor95Button(caption, parent);
    // Each group index marks one set of buttons: 1 for Am and Pm, 2 for the hours, 3 for the
    // minutes.
    b->setGroupIndex(group);
    b->setMinimumSize(70, 56);
    b->setColor(QColor(0xd8, 0xe4, 0xf4));
    SetTouchFont(b, 17);
    return b;
}
} // namespace

TWnOra::TWnOra(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Orario"), parent)
{
    auto *top = new QHBoxLayout;
    auto *hourBox = new QGroupBox(QStringLiteral(" Ora "), this);
    auto *hourGrid = new QGridLayout(hourBox);
    m_am = timeButton(QStringLiteral("Am"), 1, hourBox);
    m_pm = timeButton(QStringLiteral("Pm"), 1, hourBox);
    m_am->setColor(QColor(0xf0, 0xd8, 0x90));
    m_pm->setColor(QColor(0xf0, 0xd8, 0x90));
    hourGrid->addWidget(m_am, 0, 0, 1, 2);
    hourGrid->addWidget(m_pm, 0, 2, 1, 2);
    for (int i = 0; i < 12; ++i) {
        TColor95Button *b = timeButton(QString(), 2, hourBox);
        // Four buttons to a row under Am and Pm: i = 7 goes to row 2, column 3.
        hourGrid->addWidget(b, 1 + i / 4, i % 4);
        m_hours.append(b);
        // The hour is read from the caption at the time of the click, because the same button
        // stands for 07 or 19 depending on the offset. toInt reads base 10, so "08" gives 8
        // despite the leading zero.
        connect(b, &TColor95Button::clicked, this,
            [this, b] { setDisplay(b->text().toInt(), m_minute); });
    }
    connect(m_am, &TColor95Button::clicked, this, [this] { setOffset(0); });
    connect(m_pm, &TColor95Button::clicked, this, [this] { setOffset(12); });
    top->addWidget(hourBox, 3);

    auto *minuteBox = new QGroupBox(QStringLiteral(" Minuti "), this);
    auto *minuteLayout = new QVBoxLayout(minuteBox);
    for (int m : {0, 15, 30, 45}) {
        TColor95Button *b = timeButton(twoDigits(m), 3, minuteBox);
        minuteLayout->addWidget(b);
        m_minutes.append(b);
        connect(b, &TColor95Button::clicked, this, [this, m] { setDisplay(m_hour, m); });
    }
    top->addWidget(minuteBox, 1);
    body()->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    auto *shownBox = new QGroupBox(QStringLiteral(" Ora selezionata "), this);
    auto *shownLayout = new QHBoxLayout(shownBox);
    m_display = new TLEDLabel(shownBox);
    m_display->setMinimumSize(220, 72);
    shownLayout->addWidget(m_display);
    bottom->addWidget(shownBox, 1);
    makeOkAnnulla(QStringLiteral("OK"), QStringLiteral("Annulla"));
    BtnOk()->setFixedSize(120, 80);
    BtnAnnulla()->setFixedSize(120, 80);
    bottom->addWidget(BtnOk(), 0, Qt::AlignBottom);
    bottom->addWidget(BtnAnnulla(), 0, Qt::AlignBottom);
    body()->addLayout(bottom);
    connect(BtnOk(), &TColor95Button::clicked, this, [this] { done(mrOk); });
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrCancel); });

    resize(600, 520);
    // Comes last because SetOrario needs the display and all the buttons. Midnight makes the
    // picker start at 12:00.
    SetOrario(QDateTime(SystemClock::today(), QTime(0, 0)));
}

void TWnOra::SetOrario(const QDateTime &value)
{
    m_value = value;
    int h = value.time().hour();
    const int m = value.time().minute();
    // Exactly 00:00 is shown as 12:00 with Pm down, whereas 00:30 keeps hour 0 and Am.
    if (h == 0 && m == 0)
        h = 12;
    setDisplay(h, m);
    const bool pm = h > 11;
    (pm ? m_pm : m_am)->setDown(true);
    // The captions must be set before the loop below, which finds the hour button by its caption:
    // for 19:30 the offset 12 makes the eighth button "19".
    setOffset(pm ? 12 : 0);
    for (TColor95Button *b : std::as_const(m_hours))
        b->setChecked(b->text().toInt() == h);
    // A minute that is not a quarter, such as 10, checks no button, but the display and the result
    // keep it.
    for (TColor95Button *b : std::as_const(m_minutes))
        b->setChecked(b->text().toInt() == m);
}

void TWnOra::setOffset(int offset)
{
    // Changes only the captions: with 09:15 shown, Pm relabels the buttons 12 to 23 and the
    // display stays at 09:15 until an hour is pressed.
    for (int i = 0; i < m_hours.size(); ++i)
        m_hours.at(i)->setText(twoDigits(i + offset));
}

void TWnOra::setDisplay(int hour, int minute)
{
    // Both numbers and the display change together here, so Risultato returns what is shown.
    m_hour = hour;
    m_minute = minute;
    m_display->setText(twoDigits(hour) + QLatin1Char(':') + twoDigits(minute));
}

QString TWnOra::displayText() const
{
    return m_display->text();
}

QDateTime TWnOra::Risultato() const
{
    // Seconds are dropped: a start value of 19:30:45 comes back as 19:30:00 if nothing is pressed.
    return QDateTime(m_value.date(), QTime(m_hour, m_minute));
}

ModalResult ShowOra(QDateTime &value, QWidget *parent)
{
    TWnOra dlg(parent);
    dlg.SetOrario(value);
    return execInto(dlg, value, &TWnOra::Risultato);
}

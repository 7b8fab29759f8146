#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

#include <QDateTime>
#include <QList>

class TLEDLabel;

// Time picker: "Am"/"Pm" switch the twelve hour buttons between 00-11 and 12-23, four
// minute buttons (00, 15, 30, 45), and a LED display of the chosen time.
class TWnOra : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnOra(QWidget *parent = nullptr);

    void SetOrario(const QDateTime &value);
    // The given date with the displayed hour and minute.
    QDateTime Risultato() const;

    QString displayText() const;
    TColor95Button *BtnAm() const { return m_am; }
    TColor95Button *BtnPm() const { return m_pm; }
    // Hour button 1..12 and minute button 0..3.
    TColor95Button *HourButton(int i) const { return m_hours.value(i - 1); }
    TColor95Button *MinuteButton(int i) const { return m_minutes.value(i); }

private:
    void setOffset(int offset);
    void setDisplay(int hour, int minute);

    QDateTime m_value;
    int m_hour = 12;
    int m_minute = 0;
    TLEDLabel *m_display = nullptr;
    TColor95Button *m_am = nullptr;
    TColor95Button *m_pm = nullptr;
    QList<TColor95Button *> m_hours;
    QList<TColor95Button *> m_minutes;
};

// value: on OK its date with the chosen time. Returns mrOk or mrCancel.
ModalResult ShowOra(QDateTime &value, QWidget *parent = nullptr);

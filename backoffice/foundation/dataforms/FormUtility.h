#pragma once

#include <QChar>
#include <QObject>
#include <QString>

class QWidget;

// The feel every data form shares: the edit with the focus painted aqua with its hint
// in the form's status panel, and the key filters of numeric and date edits.

// OnEnter: an edit box (line, multi-line or spin edit) remembers its colour and turns
// aqua; the panel, when given, shows the control's hint (whatever the control).
void FieldFocus(QWidget *control, QWidget *panel);
// OnExit: an edit box gets the remembered colour back; the panel, when given, is emptied.
void FieldNoFocus(QWidget *control, QWidget *panel);
// Digits, Backspace, Enter and Escape pass; any other character becomes 0 with a beep.
void DigitKeyFilter(QChar &key);
// Digits, "," "." "/" ":" ";" and Backspace pass; any other character (Enter and Escape
// too) becomes 0 with a beep.
void DateKeyFilter(QChar &key);
// The caption of a label-like control becomes text and is painted at once, so the
// progress of a long job on the main thread shows; no control does nothing.
void ShowStatusText(QWidget *control, const QString &text);

// The aqua of the focused edit.
inline constexpr unsigned FocusColorRgb = 0x00FFFF;

// Applies DateKeyFilter to the characters typed into a date edit (a digits-only edit is
// FormBase::TypeDigitsOnly, which refuses a paste too).
class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum Kind { Date };
    // Installs itself on the edit (owned by it).
    static KeyFilter *install(QWidget *edit, Kind = Date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyFilter(QWidget *edit);
};

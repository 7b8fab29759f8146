#pragma once

#include <QLineEdit>

// An edit that keeps the text it was given when it takes the focus, unselected, the caret at
// its end: typing goes on after it.
class AppendingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

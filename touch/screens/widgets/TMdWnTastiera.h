#pragma once

#include "TouchDialogFrame.h"

class QLineEdit;
class TKeyboard;

// The keyboard base: the dialog's own controls on top, the on-screen keyboard
// (alphanumeric) along the bottom, "OK" and "Annulla" on the right.
class TMdWnTastiera : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TMdWnTastiera(QWidget *parent = nullptr);

    TKeyboard *Keyboard1() const { return m_keyboard; }

protected:
    // Where derived dialogs put their controls, above the keyboard.
    QVBoxLayout *Content() const { return m_content; }
    // "OK": mrOk.
    virtual void Conferma();
    // The edit of the text typed on the keyboard: upper case, in a large font (bold when
    // asked), at least minHeight high.
    static QLineEdit *CampoMaiuscolo(
        const char *name, QWidget *parent, int pointSize, bool bold, int minHeight);

private:
    TKeyboard *m_keyboard = nullptr;
    QVBoxLayout *m_content = nullptr;
};

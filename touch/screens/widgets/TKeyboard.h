#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TColor95Button;
class QGridLayout;

// The on-screen keyboard of the touch dialogs. Alphanumeric mode: digits, letters,
// a few signs, space, "Back", "Maiusc" (upper/lower case) and "Invio"; numeric mode:
// a calculator-style pad with "," "Back" and "Invio". A touched key is sent as key
// events to the linked control (which receives the focus), or to the window's focused
// widget when none is linked.
class TKeyboard : public QWidget {
    Q_OBJECT
public:
    enum Mode { Alphanumeric, Numeric };

    explicit TKeyboard(Mode mode = Alphanumeric, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QWidget *linkedControl() const { return m_linked; }
    void setLinkedControl(QWidget *control);
    // Letters typed as capitals (true) or small letters.
    bool upperCase() const { return m_upper; }
    void setUpperCase(bool upper);

    // The key whose caption is text ("A", "7", "Back", "Invio", "Spazio", "Maiusc").
    TColor95Button *key(const QString &caption) const;

signals:
    // After a key was sent: the text typed, or the name of a function key.
    void keyPressed(const QString &text);
    // The "Invio" key, after Return was sent.
    void enterPressed();

private:
    void build();
    void touched(TColor95Button *key);
    QWidget *target() const;
    TColor95Button *addKey(QGridLayout *grid, const QString &caption, int row, int column,
        int columnSpan = 1, int rowSpan = 1);

    Mode m_mode;
    bool m_upper = true;
    QPointer<QWidget> m_linked;
    QList<TColor95Button *> m_keys;
};

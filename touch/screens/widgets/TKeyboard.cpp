/*
 * Builds a grid of buttons for the current mode and turns each click into keystrokes for a target
 * widget. A key's caption is also its identity: touched() reads it at click time to tell shift,
 * Back and Invio from keys that type text, so changing the case of a letter's caption changes what
 * it types. A change of mode replaces the buttons, while the case kept in m_upper carries over.
 */
#include "TKeyboard.h"

#include "TColor95Button.h"
#include "TouchKeystrokes.h"

#include <QGridLayout>

namespace {
const QString kBack = QStringLiteral("Back");
const QString kEnter = QStringLiteral("Invio");
const QString kSpace = QStringLiteral("Spazio");
const QString kShift = QStringLiteral("Maiusc");

// The named keys have captions longer than one character, so they keep their case when the letters
// change.
bool isLetter(const QString &caption)
{
    return caption.size() == 1 && caption.at(0).isLetter();
}
} // namespace

TKeyboard::TKeyboard(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    build();
}

void TKeyboard::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    build();
}

void TKeyboard::setLinkedControl(QWidget *control)
{
    // Held in a QPointer: once the control is destroyed it reads as null and target() falls back
    // to the focused widget.
    m_linked = control;
}

void TKeyboard::setUpperCase(bool upper)
{
    m_upper = upper;
    for (TColor95Button *k : std::as_const(m_keys)) {
        if (isLetter(k->text()))
            k->setText(upper ? k->text().toUpper() : k->text().toLower());
    }
    // The numeric pad has no shift key, so key() gives null there; m_upper still applies when the
    // letters are next built.
    if (TColor95Button *shift = key(kShift))
        shift->setDown(upper);
}

// Letters match in either case, so "A" finds its key while it shows "a"; other captions must match
// exactly.
TColor95Button *TKeyboard::key(const QString &caption) const
{
    for (TColor95Button *k : m_keys) {
        if (k->text() == caption
            || (isLetter(caption) && k->text().compare(caption, Qt::CaseInsensitive) == 0))
            return k;
    }
    return nullptr;
}

TColor95Button *TKeyboard::addKey(
    QGridLayout *grid, const QString &caption, int row, int column, int columnSpan, int rowSpan)
{
    auto *k = new TColor95Button(caption, this);
    k->setMinimumSize(52, 48);
    k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont f = k->font();
    f.setPointSize(15);
    k->setFont(f);
    if (caption == kBack || caption == kEnter || caption == kShift) {
        k->setColor(QColor(0xb8, 0xc4, 0xd6));
        f.setPointSize(12);
        k->setFont(f);
    }
    grid->addWidget(k, row, column, rowSpan, columnSpan);
    connect(k, &TColor95Button::clicked, this, [this, k] { touched(k); });
    m_keys.append(k);
    return k;
}

// Pointers obtained earlier from key() are invalid after this. The old layout has to go first, as
// a widget accepts only one.
void TKeyboard::build()
{
    qDeleteAll(m_keys);
    m_keys.clear();
    delete layout();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);

    if (m_mode == Numeric) {
        const char *rows[4][3]
            = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ",", nullptr}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                if (rows[r][c])
                    addKey(grid, QLatin1String(rows[r][c]), r, c);
        // Fills the cell that the null entry leaves free in the last digit row.
        addKey(grid, kBack, 3, 2);
        addKey(grid, kEnter, 4, 0, 3);
        return;
    }

    const QString rows[4] = {QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOP"),
        QStringLiteral("ASDFGHJKL'"), QStringLiteral("ZXCVBNM,.")};
    for (int r = 0; r < 4; ++r) {
        // Leaves column 0 of the last letter row to the shift key: "Z" goes to column 1 and the
        // full stop to column 9.
        const int offset = r == 3 ? 1 : 0;
        for (int c = 0; c < rows[r].size(); ++c)
            addKey(grid, QString(rows[r].at(c)), r, c + offset);
    }
    TColor95Button *shift = addKey(grid, kShift, 3, 0);
    shift->setCheckable(true);
    addKey(grid, QStringLiteral("-"), 4, 0);
    addKey(grid, QStringLiteral("/"), 4, 1);
    addKey(grid, kSpace, 4, 2, 5);
    addKey(grid, kBack, 4, 7);
    addKey(grid, kEnter, 4, 8, 2);
    // The new letter keys start as capitals, so the stored case is applied to them and to the
    // shift key.
    setUpperCase(m_upper);
}

QWidget *TKeyboard::target() const
{
    if (m_linked)
        return m_linked;
    return window() ? window()->focusWidget() : nullptr;
}

void TKeyboard::touched(TColor95Button *k)
{
    const QString caption = k->text();
    if (caption == kShift) {
        // The new case comes from m_upper, not from the button's checked state, which
        // setUpperCase() then sets to match.
        setUpperCase(!m_upper);
        emit keyPressed(caption);
        return;
    }
    QWidget *t = target();
    // Only a linked control can lack the focus here; the fallback target is the focused widget
    // itself.
    if (t && t != t->window()->focusWidget())
        t->setFocus(Qt::OtherFocusReason);
    if (caption == kBack) {
        TouchKeystrokes::pressKey(t, Qt::Key_Backspace);
        emit keyPressed(caption);
    } else if (caption == kEnter) {
        TouchKeystrokes::pressKey(t, Qt::Key_Return, QStringLiteral("\r"));
        emit keyPressed(caption);
        emit enterPressed();
    } else {
        // The space key shows a word, so it is translated; keyPressed then reports the blank, not
        // the caption.
        const QString text = caption == kSpace ? QStringLiteral(" ") : caption;
        TouchKeystrokes::typeText(t, text);
        emit keyPressed(text);
    }
}

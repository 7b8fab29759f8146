/*
 * Converts the text to the chosen letter case on each text change and when the case itself is set.
 */
#include "TMrvEdit.h"

TMrvEdit::TMrvEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TMrvEdit::convert);
}

void TMrvEdit::setCharCase(TEditCharCase c)
{
    m_charCase = c;
    convert();
}

void TMrvEdit::convert()
{
    if (m_charCase == TEditCharCase::ecNormal)
        return;
    const QString t = text();
    const QString c = m_charCase == TEditCharCase::ecUpperCase ? t.toUpper() : t.toLower();
    if (c != t) {
        const int pos = cursorPosition();
        setText(c); // re-enters once with nothing left to change
        // setText moves the cursor to the end, so it is put back; the limit covers a conversion
        // that shortens the text.
        setCursorPosition(qMin(pos, static_cast<int>(c.size())));
    }
}

/*
 * Keeps the caption lines as given and shows them joined by line feeds.
 */
#include "TdxfColorButton.h"

TdxfColorButton::TdxfColorButton(QWidget *parent)
    : TColor95Button(parent)
{
}

void TdxfColorButton::setLines(const QStringList &lines)
{
    m_lines = lines;
    setText(lines.join(QLatin1Char('\n')));
    updateGeometry();
}

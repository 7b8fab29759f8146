/*
 * Builds the run-time touch buttons, the table button being the one with behaviour of its own:
 * entering it creates and shows the hint, leaving it hides the hint, each after the base class has
 * handled the event. The four direct TColor95Button descendants drop the mouse-focus option in
 * their constructors.
 */
#include "TouchButtons.h"

#include "TableHint.h"

namespace {
void dropMouseFocus(TColor95Button *button)
{
    button->setOptions(
        button->options() & ~TColor95Button::Options(TColor95Button::boShowMouseFocus));
}
} // namespace

TTavoloColor95Button::TTavoloColor95Button(QWidget *parent)
    : TColor95Button(parent)
{
    dropMouseFocus(this);
}

void TTavoloColor95Button::enterEvent(QEnterEvent *event)
{
    TColor95Button::enterEvent(event);
    // Calling an unset hintAttivo would throw, so it is tested first.
    if (hintAttivo && hintAttivo() && flStato != QLatin1String("L")) {
        CreateTableHint(this);
        QString hint;
        if (hintText)
            hintText(idTavolo, text(), hint);
        // The point lies 50 pixels right and 10 down inside the button, turned into screen
        // coordinates.
        ShowTableHint(hint, mapToGlobal(QPoint(50, 10)));
    }
}

void TTavoloColor95Button::leaveEvent(QEvent *event)
{
    TColor95Button::leaveEvent(event);
    if (hintAttivo && hintAttivo())
        HideTableHint();
}

TMrvColor95Button::TMrvColor95Button(QWidget *parent)
    : TColor95Button(parent)
{
    dropMouseFocus(this);
}

TDettTicketColor95Button::TDettTicketColor95Button(QWidget *parent)
    : TColor95Button(parent)
{
    dropMouseFocus(this);
}

TOperatoreColor95Button::TOperatoreColor95Button(QWidget *parent)
    : TColor95Button(parent)
{
    dropMouseFocus(this);
}

TSaladxfColorButton::TSaladxfColorButton(QWidget *parent)
    : TdxfColorButton(parent)
{
}

TMrvdxfColorButton::TMrvdxfColorButton(QWidget *parent)
    : TdxfColorButton(parent)
{
}

TSaleLabel::TSaleLabel(QWidget *parent)
    : QLabel(parent)
{
}

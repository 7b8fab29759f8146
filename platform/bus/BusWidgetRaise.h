#pragma once

#include "PrevInstance.h"

class QWidget;

// The widget side of the single-instance handshake, apart so that the bus itself
// needs no widgets: a running instance asked by a second start brings its window to
// the front (restored when minimised, shown, raised and activated).
void RaiseToFront(QWidget *widget);

// The raiser for PrevInstance::answerOn and answer: raises the widget while it exists;
// raises nothing (and so answers 0) once it is gone.
PrevInstance::Raiser RaiserOf(QWidget *widget);

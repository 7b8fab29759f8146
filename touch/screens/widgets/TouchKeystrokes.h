#pragma once

#include <QString>

class QWidget;

// Synthesised keystrokes for the touch keypads: key press and release events sent to a
// widget as if typed on a keyboard, so the widget's own input rules (validators, upper
// case, maximum length) apply to touch input as well.
namespace TouchKeystrokes {

// One press and release per character of text.
void typeText(QWidget *target, const QString &text);
// One press and release of a key without text (Backspace, Return, ...) or with it.
void pressKey(QWidget *target, int key, const QString &text = QString());

} // namespace TouchKeystrokes

#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Where the screen checks look and how they name what they found.
namespace ScreenFit {

// The primary screen's available geometry: what a window and its buttons must stay in.
QRect available();

// "QPushButton BtnOk \"Conferma\" at 10,20 80x30": the widget's class, name, button text
// and the rectangle given.
QString describe(const QWidget *w, const QRect &r);

} // namespace ScreenFit

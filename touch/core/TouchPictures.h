#pragma once

#include <QColor>
#include <QPixmap>

// The pictures of the touch dialogs, drawn at run time: message kinds and table states.
namespace TouchPictures {

enum Message { Question = 0, Error = 1, Warning = 2, Information = 3, WarningBlink = 4 };

// One of the five pictures of the message box (its image list order).
QPixmap messagePicture(int index, int size = 64);
// A table picture in the colour of its state.
QPixmap tablePicture(const QColor &color, int size = 64);

} // namespace TouchPictures

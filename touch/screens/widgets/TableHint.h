#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

// The hint window that shows a table's order while the pointer rests on its button:
// one at a time, fixed-pitch text on the tooltip colour, at most 300 pixels wide.

// A new hint window owned by the button (the previous one is dropped).
void CreateTableHint(QWidget *tableButton);
// Shows text with its top left near the screen point (offset by the cursor size less
// 20 pixels). Ignored while a call is already running.
void ShowTableHint(const QString &text, const QPoint &screenPoint);
void HideTableHint();

bool IsTableHintShowing();
// The current hint window (nullptr when none): for tests.
QLabel *CurrentTableHint();

// The hint text of a table: the rooms screen gives its buttons the table queries'
// GetHintTavolo (appends the table's order to hint); without it the hint stays as given.
using TableHintText = std::function<void(int tavolo, const QString &nome, QString &hint)>;

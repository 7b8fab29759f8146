#pragma once

#include <QString>

class QWidget;

// A window's widgets as text, for comparing a form before and after its layout code
// changes: one line per shown widget (class, object name, text, Tag and the rectangle in
// the window), sorted by place, then the Tab chain from the window's first field. Plain
// unnamed containers and Qt's own parts are left out, so that regrouping the same
// controls under other panels reads the same.
namespace WidgetDump {

QString describe(QWidget *window);

// Writes describe(window) as `name` into the folder POS_DUMP_DIR names, when it is set.
void save(QWidget *window, const QString &name);

} // namespace WidgetDump

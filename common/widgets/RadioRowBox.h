#pragma once

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QWidget;

// A group box titled title with one radio button per caption, side by side; the buttons go
// into group, each with its index as id.
QGroupBox *NewRadioRowBox(
    const QString &title, const QStringList &captions, QButtonGroup *group, QWidget *parent);

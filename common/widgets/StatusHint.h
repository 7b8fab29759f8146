#pragma once

class QLabel;
class QWidget;

// The framed one-line panel PAN_HINT1 at the foot of a dialog, where the hints of its
// fields and the progress of its work are shown; the caller places it.
QLabel *newStatusHint(QWidget *parent);

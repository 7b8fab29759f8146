#pragma once

class QHBoxLayout;
class QLabel;
class QWidget;

// The hint row at the foot of a back-office window: PAN_HINT1 (120 wide, the short
// hint) and PAN_HINT2 (the rest of the row, the help line of the field in use), both
// sunken panels, the form base's caption rows. Made on parent; the caller places the row
// in its layout.
QHBoxLayout *HintPanels(QWidget *parent, QLabel *&hint1, QLabel *&hint2);

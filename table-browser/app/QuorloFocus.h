#pragma once

class QLabel;
class QWidget;

namespace quorlo {

// The focus scheme of the browser's controls: an edit control that takes the focus
// turns aqua with a one-character selection at its selection start, and the status
// panel shows the control's hint; leaving it gives the edit the window colour back
// and clears the panel. Other controls keep their look.
void EntraFuoco(QWidget *control, QLabel *panel);
void EsciFuoco(QWidget *control, QLabel *panel);
// Runs the scheme for every control inside window as the focus moves.
void InstallaSchemaFuoco(QWidget *window, QLabel *panel);

} // namespace quorlo

#pragma once

class QLineEdit;

// An amount is retyped, not edited in place: a click that brings the focus into the edit
// selects its whole text, as Tab does, so that what the cashier types replaces it ("20"
// typed into "14,50" is 20, not 2.014,50). A click into the edit that already has the
// focus places the cursor as usual.
void ClickSelectsAll(QLineEdit *edit);

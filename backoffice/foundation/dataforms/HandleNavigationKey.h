#pragma once

class QKeyEvent;
class QWidget;
class TDeskPrompter;

// The keyboard scheme of the data forms, keys pressed with Ctrl alone on the active form:
// Enter posts and Z cancels through navigator DB_NAV1 (while its dataset edits); Home,
// PgUp, PgDn and End move through DB_NAV2; Ins inserts and Del deletes (after "Elimino
// il Record ?") through DB_NAV3; M pops up PopupMenu1; T clicks BTN_DECOD<n> of the
// focused edit whose Tag is n (1 to 999); U closes the form. A navigator command needs
// the navigator on the form, enabled, with a dataset. True when the key was consumed
// (every command but Insert): the caller then drops the key and its character.
bool HandleNavigationKey(QWidget *form, QKeyEvent *event, TDeskPrompter &prompter);

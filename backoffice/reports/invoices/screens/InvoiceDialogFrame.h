#pragma once

class QHBoxLayout;
class QString;
class QVBoxLayout;
class TDataForm;

// The frame of an invoice dialog: its object name, title and help context, no help
// button in its title bar, and its column with the tool panel on top. The dialog fills
// the column below the panel and the panel's row (the panel is its parentWidget()).
struct InvoiceDialogFrame {
    InvoiceDialogFrame(
        TDataForm &dialog, const QString &name, const QString &title, int helpContext);

    QVBoxLayout *column;
    QHBoxLayout *tools;
};

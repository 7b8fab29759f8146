#pragma once

class DatasetGrid;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The parts every lookup form of the back office starts with.
struct LookupToolBar {
    QWidget *panel = nullptr; // "Panel1"
    QHBoxLayout *layout = nullptr;
    QPushButton *ok = nullptr; // "BTN_OK", "Conferma la selezione"
    QPushButton *exit = nullptr; // "SpeedButton5", "uscita dalla funzione"
};

// The tool panel with the confirm and exit buttons, added to the top of the form's column.
LookupToolBar AddLookupToolBar(QWidget *form, QVBoxLayout *column);
// The read-only result grid "DBGrid1", in the dataset's own order.
DatasetGrid *NewLookupGrid(QWidget *form);

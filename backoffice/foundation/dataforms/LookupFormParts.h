#pragma once

#include <QStringList>
#include <functional>

class DatasetGrid;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class TDeskLookups;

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

// The pop-up menu "PopupMenu1": "Conferma" (Enter) calls confirm, "Ritorno al menù" (Alt+U)
// leaves the form.
QMenu *AddLookupMenu(QDialog *form, const std::function<void()> &confirm);

// The bottom row of a lookup form: the group " Ricerca ", whose row the form fills with its
// search edits, then (AddLookupOrders, after them, so that Tab reaches the edits first) the
// group " Ordinamento " with one radio button "RB_ORDINEn" per order, stacked or side by
// side; radios gets the buttons, and a click calls onOrder with its index.
struct LookupSearchRow {
    QGroupBox *search = nullptr;
    QHBoxLayout *searchLayout = nullptr;
    QHBoxLayout *row = nullptr;
};
LookupSearchRow AddLookupSearchRow(QWidget *form, QVBoxLayout *column);
void AddLookupOrders(const LookupSearchRow &row, const QStringList &orders, bool stacked,
    QRadioButton **radios, const std::function<void(int)> &onOrder);

// The product-group search of the article lookups, added to the search row after what the
// form put there: the group code "FIELD_DECOD3" (Tag 3, six characters), its button
// "BTN_DECOD3" and the group's name "LBL_DECOD3" (Tag 5). Shown only in the group order.
struct LookupGroupSearch {
    QLineEdit *code = nullptr;
    QPushButton *button = nullptr;
    QLabel *name = nullptr;
    void setVisible(bool visible) const;
};
LookupGroupSearch AddLookupGroupSearch(const LookupSearchRow &row);

// The product group the operator picks in the group tree (through chooser instead, when
// given); empty when none is picked.
QString ChooseProductGroup(TDeskLookups &lookups, const std::function<QString()> &chooser);

#pragma once

#include <QStringList>
#include <QStyle>
#include <functional>

class Dataset;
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
class TMrvEdit;

// The parts every lookup form of the back office starts with.
struct LookupToolBar {
    QWidget *panel = nullptr; // "Panel1"
    QHBoxLayout *layout = nullptr;
    QPushButton *ok = nullptr; // "BTN_OK", "Conferma la selezione"
    QPushButton *exit = nullptr; // "SpeedButton5", "uscita dalla funzione"
};

// The tool panel with the confirm and exit buttons, added to the top of the form's column.
LookupToolBar AddLookupToolBar(QWidget *form, QVBoxLayout *column);
// The same, its confirm button calling confirm and its exit button leaving the form.
LookupToolBar AddLookupToolBar(
    QDialog *form, QVBoxLayout *column, const std::function<void()> &confirm);
// The read-only result grid "DBGrid1", in the dataset's own order.
DatasetGrid *NewLookupGrid(QWidget *form);

// The top of a lookup over a grid: the form's column, the connected tool panel and below
// it the result grid over dataset (none: given later), a double click on it confirming too.
struct LookupFrame {
    QVBoxLayout *column = nullptr;
    DatasetGrid *grid = nullptr;
};
LookupFrame AddLookupFrame(QDialog *form, Dataset *dataset, const std::function<void()> &confirm);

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
// The search edit named name in the search group, after label when there is one; the edit
// takes stretch of the row.
TMrvEdit *AddLookupSearchEdit(
    const LookupSearchRow &row, const QString &name, QLabel *label = nullptr, int stretch = 0);

struct LookupOrders {
    QList<QRadioButton *> radios;
    // The label before the search edit and what it says in each order (none: no label).
    QLabel *searchLabel = nullptr;
    QStringList searchCaptions;
    // Ticks the radio of order and none of the others, and names the search of the order.
    void check(int order) const;
};
LookupOrders AddLookupOrders(const LookupSearchRow &row, const QStringList &orders, bool stacked,
    const std::function<void(int)> &onOrder);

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

// --- the search caption and the tool buttons of the look-ups (LookupFormRows.cpp) -------

// A tool button of a look-up's panel: the icon only, named name with its hint, added to
// layout and never pressed by Enter.
QPushButton *AddLookupToolButton(QWidget *panel, QHBoxLayout *layout, QStyle::StandardPixmap icon,
    const QString &name, const QString &hint);
// The search edit named name in the search group, after its caption label (named
// labelName when given) saying caption; the edit takes stretch of the row.
struct LookupSearchEdit {
    QLabel *label = nullptr;
    TMrvEdit *edit = nullptr;
};
LookupSearchEdit AddLookupCaptionedSearch(const LookupSearchRow &row, const QString &name,
    const QString &caption, const QString &labelName = {}, int stretch = 0);

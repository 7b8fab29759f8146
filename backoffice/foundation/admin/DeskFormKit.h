#pragma once

#include "DatasetNavigator.h"

#include <QList>
#include <QString>

class Dataset;
class DatasetMapper;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDataForm;

// Small builders shared by the master-data and administration forms, so that each form
// is its fields and rules.
namespace DeskFormKit {

// A navigator named name over dataset with the given buttons, added to layout.
DatasetNavigator *AddNavigator(QWidget *parent, QHBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons);
// The navigators of a master-data form: DB_NAV2 (move), DB_NAV1 (post and cancel; Tag 2,
// so an insert leaves it enabled) and DB_NAV3 (insert and delete), in that order.
QList<DatasetNavigator *> AddMasterNavigators(
    QWidget *parent, QHBoxLayout *layout, Dataset *dataset);
// A tool button with a caption and a hint; tag 2 keeps it enabled during an insert.
QPushButton *AddButton(
    QWidget *parent, QHBoxLayout *layout, const QString &name, const QString &caption, int tag = 0);
// A label and a line edit bound to field, at row/column of grid (the edit spans span
// columns); hint is the status text.
QLineEdit *AddEdit(QWidget *parent, QGridLayout *grid, int row, int column, const QString &label,
    const QString &field, DatasetMapper *mapper, int span = 1);
// A check box CbFIELD bound to field ("S" checked, "N" not), at row/column of grid over
// two columns.
QCheckBox *AddCheck(QWidget *parent, QGridLayout *grid, int row, int column, const QString &caption,
    const QString &field, DatasetMapper *mapper);
// The decode field n of a code: edit FIELD_DECODn (Tag n), button BTN_DECODn and label
// LBL_DECODn (Tag: the catalogue table), in one row of grid.
QLineEdit *AddDecode(QWidget *parent, QGridLayout *grid, int row, const QString &label,
    const QString &field, DatasetMapper *mapper, int n, int table);
// The status line at the foot of form (a sunken panel showing the field's hint), added
// to layout.
QLabel *AddStatusPanel(TDataForm *form, QBoxLayout *layout);
// Money: "€ " and the amount with thousands separators and two decimals, empty for 0;
// while the edit has the focus it shows the plain number, and typing keeps digits, the
// decimal separator and (when negative is allowed) the minus sign.
QString MoneyText(const QVariant &value);
void MakeMoneyEdit(QLineEdit *edit, DatasetMapper *mapper, bool allowNegative);

} // namespace DeskFormKit

#pragma once

#include "DatasetErrors.h"
#include "DatasetNavigator.h"
#include "ExportHooks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Dataset;
class DatasetMapper;
class QAction;
class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QGroupBox;
class QDialog;
class QMenu;
class QLineEdit;
class QPushButton;
class QTreeView;
class QVBoxLayout;
class QWidget;
class TDataForm;

// The pieces the article, menu and variant forms build their tool panels and edits from.
namespace FormParts {

// A navigator named `name` in the panel, showing the given buttons.
DatasetNavigator *addNavigator(QWidget *panel, QBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons,
    const DatasetErrors::Handler &onError);
// The navigators of a master-data form over its dataset: DB_NAV2 (move), DB_NAV1 (post and
// cancel; Tag 2, so an insert leaves it enabled) and DB_NAV3 (insert and delete, asking
// confirmDelete first when given).
struct MasterNavigators {
    DatasetNavigator *move = nullptr;
    DatasetNavigator *post = nullptr;
    DatasetNavigator *insertDelete = nullptr;
};
// The question the form asks before a record is deleted: "Cancellare il record?".
std::function<bool()> confirmDelete(const TDataForm &form);
MasterNavigators addMasterNavigators(QWidget *panel, QBoxLayout *layout, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete = {});
// The form's tool panel at the top of its column, with the master navigators over the
// dataset; the form adds its own buttons and its exit to `tools`.
struct MasterPanel {
    QHBoxLayout *tools = nullptr;
    QWidget *panel = nullptr;
    MasterNavigators navigators;
};
MasterPanel addMasterPanel(TDataForm &form, QBoxLayout *column, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete = {});
// The failures of the form's controls shown in its prompter's error dialog.
DatasetErrors::Handler showError(const TDataForm &form);
// The frame of a master-data form: its failures shown in its error dialog (the form's
// error handler too), its column, and on top the tool panel with the master navigators
// over the dataset, asking before a record is deleted.
struct MasterFrame {
    DatasetErrors::Handler onError;
    QVBoxLayout *column = nullptr;
    QHBoxLayout *tools = nullptr;
    QWidget *panel = nullptr;
    MasterNavigators navigators;
};
MasterFrame buildMasterFrame(TDataForm &form, Dataset *dataset);
// A tool button with its hint; Tag as the insert protocol uses it.
QPushButton *addButton(QWidget *panel, QBoxLayout *layout, const QString &name, const QString &text,
    const QString &hint, int tag = 0);
// The pop-up menu's "Ritorno al menù" (Alt+U, Tag 2), closing the form as Escape does.
QAction *addReturnEntry(QDialog *form, QMenu *menu);
// A pending change of one of the form's datasets, when the form closes: after a beep,
// saved or dropped as the operator answers. False when the save failed (reported through
// the form's error handler); the row then stays in edit.
bool SettlePendingChange(TDataForm &form, Dataset &dataset);
// Before a form's data module goes: its datasets signal nothing more, so closing them
// reaches no half-destroyed widget.
void ReleaseDatasets(QObject *module);
// The grid's column chooser: a menu of the columns, ticked when shown.
void ChooseColumns(QTreeView *grid, QWidget *anchor);
// The export command, button and menu entry: on when the export is configured (the
// settings' ExportConfigured) and the module has its hooks.
void UpdateExportCommand(
    QPushButton *button, QAction *action, const ExportHooks &hooks, bool exportConfigured);
// The whole table of the kind written through the hooks under the hourglass; a failure
// goes to onError.
void ExportTable(QObject *context, const ExportHooks &hooks, ExportHooks::Kind kind,
    const DatasetErrors::Handler &onError);

} // namespace FormParts

// An amount edit bound to a field: shows the field with the given format (zero empty),
// keeps only digits and the decimal separator of what is typed (or the sign too when
// signed), and writes it into the field when the edit is left, the record put in edit.
class AmountBinding : public QObject {
    Q_OBJECT
public:
    AmountBinding(QLineEdit *edit, Dataset *dataset, const QString &field, bool isSigned,
        std::function<QString(const QVariant &)> format, DatasetErrors::Handler onError);
    // Writes pending typing into the field (before a post).
    void submit();
    void show();

private:
    QPointer<QLineEdit> m_edit;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_signed;
    std::function<QString(const QVariant &)> m_format;
    DatasetErrors::Handler m_onError;
};

// The print-style flags of a record as check boxes: per suffix a group of the ten styles,
// each box named after its field FL_<style><suffix> and bound to it ("S"/"N"). Ticking a
// style while the record is edited unticks the styles it excludes.
class PrintStyleBoxes : public QObject {
    Q_OBJECT
public:
    PrintStyleBoxes(Dataset *record, DatasetMapper *mapper, QObject *parent);
    // The group of the suffix's styles, under the caption; the caller places it.
    QGroupBox *addGroup(const QString &suffix, const QString &caption);
    QCheckBox *box(const QString &field) const { return m_boxes.value(field); }

private:
    void ticked(const QString &field);

    QPointer<Dataset> m_record;
    DatasetMapper *m_mapper;
    QHash<QString, QCheckBox *> m_boxes;
    // The unticking moves other boxes, whose clicks come back here.
    bool m_busy = false;
};

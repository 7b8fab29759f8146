/*
 * Assembles the tool panel, navigators, buttons and bound edits of a master-data form.
 * buildMasterFrame creates the error handler, then the column layout, then the panel with its
 * three navigators, and returns the pieces for the form to extend. AmountBinding carries a value
 * both ways between an edit and a dataset field, using the edit's modified flag to tell typing
 * from displayed text. SettlePendingChange and ReleaseDatasets serve the closing of a form.
 */
#include "FormParts.h"

#include "Dataset.h"
#include "DatasetMapper.h"
#include "PrintStyles.h"
#include "TDataForm.h"
#include "TDeskPrompter.h"
#include "UtilsNumber.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>

namespace FormParts {

DatasetNavigator *addNavigator(QWidget *panel, QBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons,
    const DatasetErrors::Handler &onError)
{
    auto *nav = new DatasetNavigator(panel);
    nav->setObjectName(name);
    nav->setVisibleButtons(buttons);
    nav->setDataset(dataset);
    nav->setErrorHandler(onError);
    layout->addWidget(nav);
    return nav;
}

// The returned function keeps a reference to the form and asks for its prompter at each call, so
// it must not be called after the form is destroyed.
std::function<bool()> confirmDelete(const TDataForm &form)
{
    return [&form] {
        return form.prompter().askConfirmYesNo(QStringLiteral("Cancellare il record?"));
    };
}

MasterNavigators addMasterNavigators(QWidget *panel, QBoxLayout *layout, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete)
{
    using B = DatasetNavigator;
    MasterNavigators navs;
    navs.move = addNavigator(panel, layout, QStringLiteral("DB_NAV2"), dataset,
        {B::First, B::Prior, B::Next, B::Last}, onError);
    navs.post = addNavigator(
        panel, layout, QStringLiteral("DB_NAV1"), dataset, {B::Post, B::Cancel}, onError);
    navs.post->setProperty("Tag", 2);
    navs.insertDelete = addNavigator(
        panel, layout, QStringLiteral("DB_NAV3"), dataset, {B::Insert, B::Delete}, onError);
    if (confirmDelete)
        navs.insertDelete->setConfirmDelete(std::move(confirmDelete));
    return navs;
}

MasterPanel addMasterPanel(TDataForm &form, QBoxLayout *column, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete)
{
    MasterPanel top;
    top.tools = form.newToolPanel();
    // Relies on newToolPanel returning a layout already installed on its panel widget; otherwise
    // parentWidget would be null.
    top.panel = top.tools->parentWidget();
    top.navigators
        = addMasterNavigators(top.panel, top.tools, dataset, onError, std::move(confirmDelete));
    column->addWidget(top.panel);
    return top;
}

DatasetErrors::Handler showError(const TDataForm &form)
{
    return [&form](const QString &message) { form.prompter().showError(message); };
}

MasterFrame buildMasterFrame(TDataForm &form, Dataset *dataset)
{
    MasterFrame frame;
    frame.onError = showError(form);
    form.setErrorHandler(frame.onError);
    // Installs the column as the form's own layout, so this may run once per form and only while
    // the form has no layout yet.
    frame.column = new QVBoxLayout(&form);
    const MasterPanel top
        = addMasterPanel(form, frame.column, dataset, frame.onError, confirmDelete(form));
    frame.tools = top.tools;
    frame.panel = top.panel;
    frame.navigators = top.navigators;
    return frame;
}

QPushButton *addButton(QWidget *panel, QBoxLayout *layout, const QString &name, const QString &text,
    const QString &hint, int tag)
{
    auto *b = new QPushButton(text, panel);
    b->setObjectName(name);
    b->setToolTip(hint);
    // In a dialog, an auto-default button could be pressed by an Enter typed in an edit.
    b->setAutoDefault(false);
    b->setProperty("Tag", tag);
    layout->addWidget(b);
    return b;
}

QAction *addReturnEntry(QDialog *form, QMenu *menu)
{
    QAction *exit = menu->addAction(QString::fromUtf8("Ritorno al menù"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    exit->setProperty("Tag", 2);
    QObject::connect(exit, &QAction::triggered, form, &QDialog::reject);
    return exit;
}

// Yes posts the row, no cancels it. Either may throw; the caller then gets false with the error
// already reported, and can call off the close.
bool SettlePendingChange(TDataForm &form, Dataset &dataset)
{
    if (!dataset.isEditing())
        return true;
    form.prompter().beep();
    try {
        if (form.prompter().askWarningYesNo(TDataForm::PendingChangesQuestion))
            dataset.post();
        else
            dataset.cancel();
    } catch (...) {
        DatasetErrors::report(&form, form.errorHandler());
        return false;
    }
    return true;
}

void ReleaseDatasets(QObject *module)
{
    if (!module)
        return;
    // Without arguments, disconnect cuts every connection made from the dataset's signals, also
    // those to objects of the module itself. The search is recursive but finds only datasets that
    // are QObject descendants of the module.
    for (Dataset *d : module->findChildren<Dataset *>())
        d->disconnect();
}

void ChooseColumns(QTreeView *grid, QWidget *anchor)
{
    QMenu menu(anchor);
    QAbstractItemModel *model = grid->model();
    // Without a model the menu stays empty. The column number is captured by value, so each entry
    // toggles the column it was made for.
    for (int c = 0; model && c < model->columnCount(); ++c) {
        QAction *a = menu.addAction(model->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!grid->isColumnHidden(c));
        QObject::connect(
            a, &QAction::toggled, grid, [grid, c](bool on) { grid->setColumnHidden(c, !on); });
    }
    menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void UpdateExportCommand(
    QPushButton *button, QAction *action, const ExportHooks &hooks, bool exportConfigured)
{
    // Tag -1 keeps the command off through the insert protocol until it is configured.
    const bool on = exportConfigured && hooks.exportTable;
    for (QObject *o : {static_cast<QObject *>(button), static_cast<QObject *>(action)})
        o->setProperty("Tag", on ? 0 : -1);
    button->setEnabled(on);
    action->setEnabled(on);
}

void ExportTable(QObject *context, const ExportHooks &hooks, ExportHooks::Kind kind,
    const DatasetErrors::Handler &onError)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // An unset exportTable throws std::bad_function_call here, which is reported like a
        // failure of the export itself.
        hooks.exportTable(kind);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        DatasetErrors::report(context, onError);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace FormParts

AmountBinding::AmountBinding(QLineEdit *edit, Dataset *dataset, const QString &field, bool isSigned,
    std::function<QString(const QVariant &)> format, DatasetErrors::Handler onError)
    : QObject(edit)
    , m_edit(edit)
    , m_dataset(dataset)
    , m_field(field)
    , m_signed(isSigned)
    , m_format(std::move(format))
    , m_onError(std::move(onError))
{
    connect(edit, &QLineEdit::editingFinished, this, &AmountBinding::submit);
    // An edit that has the focus is left alone: redrawing it on a data change would wipe what the
    // operator is typing.
    connect(dataset, &Dataset::dataChanged, this, [this] {
        if (m_edit && !m_edit->hasFocus())
            show();
    });
    // Here pending typing, not focus, decides: a focused edit without changes is redrawn too.
    connect(dataset, &Dataset::stateChanged, this, [this] {
        if (m_edit && !m_edit->isModified())
            show();
    });
    // Lets the dataset collect typing from an edit that has not been left yet.
    connect(dataset, &Dataset::updateRecord, this, &AmountBinding::submit);
    show();
}

// With no row and no insert under way the edit is cleared; on an inactive dataset it keeps its
// text.
void AmountBinding::show()
{
    if (!m_edit || !m_dataset || !m_dataset->active())
        return;
    m_edit->setText(m_dataset->isEmpty() && !m_dataset->isEditing()
            ? QString()
            : m_format(m_dataset->value(m_field)));
    m_edit->setModified(false);
}

void AmountBinding::submit()
{
    if (!m_edit || !m_dataset || !m_edit->isModified() || !m_dataset->active())
        return;
    // Cleared before the work, so a submit coming back through the dataset's signals returns at
    // once, and typing that failed is not submitted a second time.
    m_edit->setModified(false);
    try {
        // Read before edit(), because the state change that follows may redraw the edit with the
        // old field value.
        const QString text = m_edit->text();
        const double v = m_signed ? SignedDigitsToFloat(text) : DigitsToFloat(text);
        if (!m_dataset->isEditing())
            m_dataset->edit();
        // Blank typing stores null, while a typed 0 stores the number 0.
        m_dataset->setValue(m_field, text.trimmed().isEmpty() ? QVariant() : QVariant(v));
    } catch (...) {
        DatasetErrors::report(m_edit, m_onError);
    }
    // Shows the formatted value or, after a failure, whatever the field holds.
    if (!m_edit->hasFocus())
        show();
}

PrintStyleBoxes::PrintStyleBoxes(Dataset *record, DatasetMapper *mapper, QObject *parent)
    : QObject(parent)
    , m_record(record)
    , m_mapper(mapper)
{
}

// The group is created without a parent, so nothing owns it until the caller places it.
QGroupBox *PrintStyleBoxes::addGroup(const QString &suffix, const QString &caption)
{
    auto *group = new QGroupBox(caption);
    auto *v = new QVBoxLayout(group);
    for (const QString &style : PrintStyles::Styles()) {
        const QString field = QStringLiteral("FL_") + style + suffix;
        auto *check = new QCheckBox(PrintStyles::Caption(style));
        check->setObjectName(field);
        v->addWidget(check);
        m_mapper->addCheckMapping(check, field, QStringLiteral("S"), QStringLiteral("N"));
        m_boxes.insert(field, check);
        connect(check, &QCheckBox::clicked, this, [this, field] { ticked(field); });
    }
    return group;
}

void PrintStyleBoxes::ticked(const QString &field)
{
    if (m_busy || !m_record || !m_record->isEditing())
        return;
    // The guard falls back to false on every exit, also when setValue throws.
    const QScopedValueRollback<bool> busy(m_busy, true);
    for (const QString &other : PrintStyles::ExcludedBy(field))
        m_record->setValue(other, QStringLiteral("N"));
}

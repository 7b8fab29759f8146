/*
 * Wires the controls of the article, menu and variant forms to the shared form base. Export goes
 * through the hooks, amount edits and field rows are thin presets over FormBase, and
 * PrintStyleBoxes builds one group of check boxes per suffix, remembering each box by its field
 * name. A click on such a box leads to ticked, which asks PrintStyles for the excluded flags and
 * writes them to the record the boxes are bound to.
 */
#include "ArticleWidgets.h"

#include "ArticleFormats.h"
#include "Dataset.h"
#include "DatasetMapper.h"
#include "FormBase.h"
#include "PrintStyles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>

namespace ArticleExport {

// Both pointers are used unconditionally, so neither may be null. The hooks are read at this call
// only: after a change of hooks or configuration it has to be called again.
void UpdateCommand(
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
        hooks.exportTable(kind);
    } catch (...) {
        // Restored before the error is reported, so an error dialog does not appear under the
        // hourglass.
        QApplication::restoreOverrideCursor();
        DatasetErrors::report(context, onError);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace ArticleExport

namespace ArticleMoney {

void MakeAmountEdit(QLineEdit *edit, DatasetMapper *mapper, bool isSigned)
{
    FormBase::MakeMoneyEdit(edit, mapper,
        FormBase::MoneyStyle {isSigned, ArticleFormats::Euro, /*plainWhileEditing*/ false,
            FormBase::DigitsAmount(isSigned)});
}

} // namespace ArticleMoney

namespace ArticleFields {

namespace {
// Field passes 0 for both n and table; DecodeField is the way to give them values.
FormBase::FormField makeField(int row, int column, const QString &label, const QString &field,
    FormBase::RowKind kind, int n, int table)
{
    // span, width, name and hint: the form base's defaults
    return {row, column, label, field, kind, 1, 0, n, table, QString(), QString()};
}
} // namespace

FormBase::FormField Field(
    int row, int column, const QString &label, const QString &field, FormBase::RowKind kind)
{
    return makeField(row, column, label, field, kind, 0, 0);
}

FormBase::FormField DecodeField(
    int row, int column, const QString &label, const QString &field, int n, int table)
{
    return makeField(row, column, label, field, FormBase::RowKind::Decode, n, table);
}

} // namespace ArticleFields

PrintStyleBoxes::PrintStyleBoxes(Dataset *record, DatasetMapper *mapper, QObject *parent)
    : QObject(parent)
    , m_record(record)
    , m_mapper(mapper)
{
}

QGroupBox *PrintStyleBoxes::addGroup(const QString &suffix, const QString &caption)
{
    const FormBase::FieldBox group = FormBase::AddFieldBox(nullptr, caption, nullptr, {});
    QList<FormBase::FormField> checks;
    for (const QString &style : PrintStyles::Styles())
        checks << FormBase::CheckRow(
            0, 0, PrintStyles::Caption(style), QStringLiteral("FL_") + style + suffix);
    // Each box named after its field, one under the other.
    const FormBase::FormFields made
        = FormBase::LayOutChecks(group.box, group.grid, m_mapper, checks);
    for (const FormBase::FormField &check : std::as_const(checks)) {
        m_boxes.insert(check.field, made.check(check.field));
        // Qt emits clicked for the operator's clicks and not for setChecked, so a box moved by
        // showing another record writes nothing.
        connect(made.check(check.field), &QCheckBox::clicked, this,
            [this, field = check.field] { ticked(field); });
    }
    return group.box;
}

void PrintStyleBoxes::ticked(const QString &field)
{
    // When the record is not in edit, or is already destroyed (m_record is then null), the other
    // flags stay untouched.
    if (m_busy || !m_record || !m_record->isEditing())
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    for (const QString &other : PrintStyles::ExcludedBy(field))
        m_record->setValue(other, QStringLiteral("N"));
}

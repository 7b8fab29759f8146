#pragma once

#include "DatasetErrors.h"
#include "ExportHooks.h"
#include "FormBase.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class Dataset;
class DatasetMapper;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// What only the article, menu and variant forms show: the export command of the outside
// order-printing program, the amount edits, the print-style boxes.
namespace ArticleExport {
// The export command, button and menu entry: on when the export is configured (the
// settings' ExportConfigured) and the module has its hooks.
void UpdateCommand(
    QPushButton *button, QAction *action, const ExportHooks &hooks, bool exportConfigured);
// The whole table of the kind written through the hooks under the hourglass; a failure
// goes to onError.
void ExportTable(QObject *context, const ExportHooks &hooks, ExportHooks::Kind kind,
    const DatasetErrors::Handler &onError);
} // namespace ArticleExport

// The article forms' amount edits: bound to their field through mapper, shown as euros
// (zero empty), written from the digits and the decimal separator typed (and the minus
// sign when signed); an empty edit writes no value.
namespace ArticleMoney {
void MakeAmountEdit(QLineEdit *edit, DatasetMapper *mapper, bool isSigned);
} // namespace ArticleMoney

// The rows of the article forms' field tables.
namespace ArticleFields {
// The label at (row, column) and its edit beside it.
FormBase::FormField Field(int row, int column, const QString &label, const QString &field,
    FormBase::RowKind kind = FormBase::RowKind::Text);
// Decode field n over the catalogue table.
FormBase::FormField DecodeField(
    int row, int column, const QString &label, const QString &field, int n, int table);
} // namespace ArticleFields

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

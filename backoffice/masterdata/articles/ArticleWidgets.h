#pragma once

#include "DatasetErrors.h"
#include "ExportHooks.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Dataset;
class DatasetMapper;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// What only the article, menu and variant forms show: the export command of the outside
// order-printing program, amounts edited straight on a dataset, the print-style boxes.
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

#include "ArticleWidgets.h"

#include "Dataset.h"
#include "DatasetMapper.h"
#include "PrintStyles.h"
#include "UtilsNumber.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace ArticleExport {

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
        QApplication::restoreOverrideCursor();
        DatasetErrors::report(context, onError);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace ArticleExport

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
    connect(dataset, &Dataset::dataChanged, this, [this] {
        if (m_edit && !m_edit->hasFocus())
            show();
    });
    connect(dataset, &Dataset::stateChanged, this, [this] {
        if (m_edit && !m_edit->isModified())
            show();
    });
    connect(dataset, &Dataset::updateRecord, this, &AmountBinding::submit);
    show();
}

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
    m_edit->setModified(false);
    try {
        const QString text = m_edit->text();
        const double v = m_signed ? SignedDigitsToFloat(text) : DigitsToFloat(text);
        if (!m_dataset->isEditing())
            m_dataset->edit();
        m_dataset->setValue(m_field, text.trimmed().isEmpty() ? QVariant() : QVariant(v));
    } catch (...) {
        DatasetErrors::report(m_edit, m_onError);
    }
    if (!m_edit->hasFocus())
        show();
}

PrintStyleBoxes::PrintStyleBoxes(Dataset *record, DatasetMapper *mapper, QObject *parent)
    : QObject(parent)
    , m_record(record)
    , m_mapper(mapper)
{
}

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
    const QScopedValueRollback<bool> busy(m_busy, true);
    for (const QString &other : PrintStyles::ExcludedBy(field))
        m_record->setValue(other, QStringLiteral("N"));
}

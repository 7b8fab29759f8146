#include "FieldBindings.h"

#include "Dataset.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

bool FieldBindings::usable(Dataset *ds)
{
    return ds && ds->active() && (!ds->isEmpty() || ds->isEditing());
}

void FieldBindings::set(Dataset *ds, const QString &field, const QVariant &value)
{
    if (!usable(ds))
        return;
    const QVariant current = ds->value(field);
    if (current.toString() == value.toString() && !current.isNull())
        return;
    if (!ds->isEditing())
        ds->edit();
    ds->setValue(field, value);
}

void FieldBindings::check(QCheckBox *box, Dataset *ds, const QString &field, const QVariant &on,
    const QVariant &off, const QString &hint)
{
    if (!hint.isEmpty())
        box->setToolTip(hint);
    m_bindings.append({[=] {
                           if (usable(ds))
                               box->setChecked(ds->value(field).toString() == on.toString());
                       },
        [=] {
            if (usable(ds) && (ds->value(field).toString() == on.toString()) != box->isChecked())
                set(ds, field, box->isChecked() ? on : off);
        }});
}

void FieldBindings::spin(QSpinBox *spin, Dataset *ds, const QString &field, const QString &hint)
{
    if (!hint.isEmpty())
        spin->setToolTip(hint);
    m_bindings.append({[=] {
                           if (usable(ds))
                               spin->setValue(ds->value(field).toInt());
                       },
        [=] {
            if (usable(ds) && ds->value(field).toInt() != spin->value())
                set(ds, field, spin->value());
        }});
}

void FieldBindings::edit(QLineEdit *edit, Dataset *ds, const QString &field, const QString &hint)
{
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    m_bindings.append({[=] {
                           if (usable(ds))
                               edit->setText(ds->value(field).toString());
                       },
        [=] {
            if (usable(ds) && ds->value(field).toString() != edit->text())
                set(ds, field, edit->text());
        }});
}

void FieldBindings::comboText(
    QComboBox *combo, Dataset *ds, const QString &field, const QString &hint)
{
    if (!hint.isEmpty())
        combo->setToolTip(hint);
    m_bindings.append({[=] {
                           if (usable(ds))
                               combo->setCurrentText(ds->value(field).toString());
                       },
        [=] {
            if (usable(ds) && ds->value(field).toString() != combo->currentText())
                set(ds, field, combo->currentText());
        }});
}

void FieldBindings::radio(QButtonGroup *group, Dataset *ds, const QString &field,
    const QList<QVariant> &values, const QString &hint)
{
    if (!hint.isEmpty()) {
        for (QAbstractButton *b : group->buttons())
            b->setToolTip(hint);
    }
    m_bindings.append({[=] {
                           if (!usable(ds))
                               return;
                           const QString v = ds->value(field).toString();
                           for (int i = 0; i < values.size(); ++i) {
                               if (values.at(i).toString() == v && group->button(i))
                                   group->button(i)->setChecked(true);
                           }
                       },
        [=] {
            const int id = group->checkedId();
            if (usable(ds) && id >= 0 && id < values.size()
                && ds->value(field).toString() != values.at(id).toString())
                set(ds, field, values.at(id));
        }});
}

void FieldBindings::load() const
{
    for (const Binding &b : m_bindings)
        b.load();
}

void FieldBindings::store() const
{
    for (const Binding &b : m_bindings)
        b.store();
}

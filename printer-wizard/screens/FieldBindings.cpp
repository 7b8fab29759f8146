/*
 * Ties page controls to dataset fields through pairs of closures, one that shows the field and one
 * that writes it back. The binding methods only record a pair; nothing is read or written until
 * load() or store() runs the pairs in the order they were added. The closures keep plain pointers
 * to the control and the dataset, so both must outlive the bindings. Writes go through set(),
 * which leaves the record in edit for others to post.
 */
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
    // An empty dataset still counts while it is being edited, so a first record not yet posted can
    // be shown and filled.
    return ds && ds->active() && (!ds->isEmpty() || ds->isEditing());
}

void FieldBindings::set(Dataset *ds, const QString &field, const QVariant &value)
{
    if (!usable(ds))
        return;
    const QVariant current = ds->value(field);
    // Equal text means no change, which keeps an untouched record out of edit mode. A null field
    // is written even when the new value also reads as empty text.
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
            // Compares checked states, not values: with on 1 and off 0, a field holding 2 shows as
            // unchecked and stays 2 unless the box is ticked.
            if (usable(ds) && (ds->value(field).toString() == on.toString()) != box->isChecked())
                set(ds, field, box->isChecked() ? on : off);
        }});
}

template<class T>
void FieldBindings::bindValue(QWidget *control, Dataset *ds, const QString &field,
    const QString &hint, std::function<T(const QVariant &)> fromField,
    std::function<void(const T &)> show, std::function<T()> shown)
{
    if (!hint.isEmpty())
        control->setToolTip(hint);
    m_bindings.append({[=] {
                           if (usable(ds))
                               show(fromField(ds->value(field)));
                       },
        [=] {
            // Both sides are compared as T, so a null text field and an empty edit box count as
            // equal and the null is kept.
            if (usable(ds) && fromField(ds->value(field)) != shown())
                set(ds, field, shown());
        }});
}

void FieldBindings::spin(QSpinBox *spin, Dataset *ds, const QString &field, const QString &hint)
{
    // The box's range must cover the field's values before load(): setValue() clamps to the range,
    // and store() would then write the clamped number.
    bindValue<int>(
        spin, ds, field, hint, [](const QVariant &v) { return v.toInt(); },
        [spin](const int &v) { spin->setValue(v); }, [spin] { return spin->value(); });
}

void FieldBindings::edit(QLineEdit *edit, Dataset *ds, const QString &field, const QString &hint)
{
    bindValue<QString>(
        edit, ds, field, hint, [](const QVariant &v) { return v.toString(); },
        [edit](const QString &v) { edit->setText(v); }, [edit] { return edit->text(); });
}

void FieldBindings::comboText(
    QComboBox *combo, Dataset *ds, const QString &field, const QString &hint)
{
    bindValue<QString>(
        combo, ds, field, hint, [](const QVariant &v) { return v.toString(); },
        [combo](const QString &v) { combo->setCurrentText(v); },
        [combo] { return combo->currentText(); });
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
                           // The position in values is the button id, so the ids must run from 0
                           // in the same order. A field value not in the list leaves the checked
                           // button as it was.
                           for (int i = 0; i < values.size(); ++i) {
                               if (values.at(i).toString() == v && group->button(i))
                                   group->button(i)->setChecked(true);
                           }
                       },
        [=] {
            // checkedId() is -1 when no button is checked, and the field then keeps its value.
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

#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class Dataset;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

// The controls of one wizard page bound to fields of the data modules' records: load()
// shows the records, store() puts a record in edit and sets the fields whose control
// changed. The data modules post the records when the page is left.
class FieldBindings {
public:
    // hint: shown as the control's tooltip, "[Section] Key".
    void check(QCheckBox *box, Dataset *ds, const QString &field, const QVariant &on = true,
        const QVariant &off = false, const QString &hint = {});
    void spin(QSpinBox *spin, Dataset *ds, const QString &field, const QString &hint = {});
    void edit(QLineEdit *edit, Dataset *ds, const QString &field, const QString &hint = {});
    // An editable list whose text is the value.
    void comboText(QComboBox *combo, Dataset *ds, const QString &field, const QString &hint = {});
    // Button id i stands for values[i].
    void radio(QButtonGroup *group, Dataset *ds, const QString &field,
        const QList<QVariant> &values, const QString &hint = {});

    void load() const;
    void store() const;

private:
    struct Binding {
        std::function<void()> load;
        std::function<void()> store;
    };
    // A control that shows the field's value as a T: load() shows it, store() sets the
    // field to the control's value where the two differ.
    template<class T>
    void bindValue(QWidget *control, Dataset *ds, const QString &field, const QString &hint,
        std::function<T(const QVariant &)> fromField, std::function<void(const T &)> show,
        std::function<T()> shown);
    static void set(Dataset *ds, const QString &field, const QVariant &value);
    static bool usable(Dataset *ds);
    QList<Binding> m_bindings;
};

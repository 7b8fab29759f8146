/*
 * Carries values both ways between widgets and the fields of the dataset's current record. News
 * from the dataset arrives in datasetChanged and reaches the widgets through show; input arrives
 * from widget signals in edited and finished and reaches the fields through write. A binding's
 * dirty flag marks input that is not in its field yet, and m_loading tells the mapper's own
 * changes from the user's. A widget must be mapped before it can be given a display format or an
 * input parser, since both are kept in its binding.
 */
#include "DatasetMapper.h"

#include "Dataset.h"
#include "DatasetFollow.h"
#include "DatasetValueText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// One item with valid data is enough for the whole box to be matched and read by data instead of
// by text. In such a box, choosing an item without data writes an invalid value, not the item's
// text.
bool comboHasData(const QComboBox *box)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).isValid())
            return true;
    }
    return false;
}

// Focus leaving a multi-line edit ends its typing, as editingFinished does for a line.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject *parent, std::function<void(QWidget *)> onLeave)
        : QObject(parent)
        , m_onLeave(std::move(onLeave))
    {
    }
    // Runs the callback before the widget handles the event itself; returning false lets the event
    // go on, so the widget still does its own focus-out work.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onLeave(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<void(QWidget *)> m_onLeave;
};

} // namespace

DatasetMapper::DatasetMapper(QObject *parent)
    : QObject(parent)
{
}

DatasetMapper::~DatasetMapper() = default;

// A null dataset is accepted: the closing refresh then shows empty values. That refresh also drops
// pending input, which belonged to the previous dataset's record.
void DatasetMapper::setDataset(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    followDataset(m_dataset, dataset, this, &DatasetMapper::datasetChanged);
    // Before a post the typed values go into the fields; a refusal stops the post.
    if (m_dataset)
        connect(m_dataset, &Dataset::updateRecord, this, &DatasetMapper::submit);
    refresh();
}

// The flag is kept as well as applied, because bind applies it to widgets mapped later and edited
// checks it for check boxes and combo boxes, which applyReadOnly leaves alone.
void DatasetMapper::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.widget)
            applyReadOnly(b.widget);
    }
}

// QAbstractSpinBox is the base of the number spin boxes and of the date and time edits, so one
// test covers them all.
void DatasetMapper::applyReadOnly(QWidget *widget)
{
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        e->setReadOnly(m_readOnly);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(widget))
        p->setReadOnly(m_readOnly);
    else if (auto *t = qobject_cast<QTextEdit *>(widget))
        t->setReadOnly(m_readOnly);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(widget))
        s->setReadOnly(m_readOnly);
}

// The pointer leads into m_bindings and holds only until the list changes. Code that calls out to
// the dataset looks the binding up again afterwards.
DatasetMapper::Binding *DatasetMapper::bindingOf(const QObject *widget)
{
    for (Binding &b : m_bindings) {
        if (b.widget == widget)
            return &b;
    }
    return nullptr;
}

void DatasetMapper::addMapping(QWidget *widget, const QString &field)
{
    Binding b;
    b.widget = widget;
    b.field = field;
    bind(std::move(b));
}

void DatasetMapper::addCheckMapping(
    QCheckBox *box, const QString &field, const QVariant &checked, const QVariant &unchecked)
{
    Binding b;
    b.widget = box;
    b.field = field;
    b.checked = checked;
    b.unchecked = unchecked;
    bind(std::move(b));
}

// Every mapping passes through here. An earlier binding of the same widget is removed first, so a
// widget has one field at most, and its format and parser go with the old binding.
void DatasetMapper::bind(Binding binding)
{
    if (!binding.widget)
        return;
    removeMapping(binding.widget);
    QWidget *w = binding.widget;
    // With a special text set, Qt shows it in place of the minimum date. show puts a null value at
    // that minimum and widgetValue reads the minimum back as null, so both depend on this text. A
    // text already set is kept.
    if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        // The lowest date stands for an empty field.
        if (d->specialValueText().isEmpty())
            d->setSpecialValueText(QStringLiteral(" "));
    }
    m_bindings << std::move(binding);
    connectWidget(w);
    applyReadOnly(w);
    // The QPointer can already be null when destroyed is sent, so null entries are removed along
    // with the matching one. Stepping i back after a removal keeps the next entry from being
    // skipped: with entry 2 removed, the old entry 3 is looked at as the new 2.
    connect(w, &QObject::destroyed, this, [this, w] {
        for (qsizetype i = 0; i < m_bindings.size(); ++i) {
            if (!m_bindings.at(i).widget || m_bindings.at(i).widget == w)
                m_bindings.removeAt(i--);
        }
    });
    // The binding was moved into the list, so the stored one is shown, not the emptied parameter.
    show(m_bindings.last());
}

// Does nothing for a widget that is not mapped; otherwise the new format shows at once.
void DatasetMapper::setDisplayFormat(
    QWidget *widget, std::function<QString(const QVariant &)> format)
{
    if (Binding *b = bindingOf(widget)) {
        b->format = std::move(format);
        show(*b);
    }
}

void DatasetMapper::setInputParser(QWidget *widget, std::function<QVariant(const QString &)> parse)
{
    if (Binding *b = bindingOf(widget))
        b->parse = std::move(parse);
}

// The disconnect comes before the removal, so signals the widget sends directly no longer reach
// this mapper. The widget keeps what it shows.
void DatasetMapper::removeMapping(QWidget *widget)
{
    for (qsizetype i = 0; i < m_bindings.size(); ++i) {
        if (m_bindings.at(i).widget == widget) {
            disconnect(widget, nullptr, this, nullptr);
            m_bindings.removeAt(i);
            return;
        }
    }
}

void DatasetMapper::clearMappings()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.widget)
            disconnect(b.widget, nullptr, this, nullptr);
    }
    m_bindings.clear();
}

QString DatasetMapper::mappedField(QWidget *widget) const
{
    for (const Binding &b : m_bindings) {
        if (b.widget == widget)
            return b.field;
    }
    return {};
}

// Field names match without regard to case. When several widgets show one field, the one mapped
// first is returned.
QWidget *DatasetMapper::mappedWidget(const QString &field) const
{
    for (const Binding &b : m_bindings) {
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    }
    return nullptr;
}

// Chooses the signals that mean input. Widgets with a single complete value call edited with
// writeNow true; text only marks the binding and is written when finished is called. A label
// matches no branch, so it is never written from.
void DatasetMapper::connectWidget(QWidget *w)
{
    auto leave = [this](QWidget *widget) { finished(widget); };
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        connect(e, &QLineEdit::textEdited, this, [this, e] { edited(e, false); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { finished(e); });
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        // Unlike textEdited, textChanged is also sent when the program sets the text. The
        // m_loading test in edited is what keeps show from marking the binding dirty.
        connect(p, &QPlainTextEdit::textChanged, this, [this, p] { edited(p, false); });
        // The watcher is a child of the edit it watches, so it is deleted with it.
        p->installEventFilter(new FocusOutWatcher(p, leave));
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        connect(t, &QTextEdit::textChanged, this, [this, t] { edited(t, false); });
        t->installEventFilter(new FocusOutWatcher(t, leave));
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        connect(c, &QCheckBox::toggled, this, [this, c] { edited(c, true); });
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        connect(b, &QComboBox::currentIndexChanged, this, [this, b] { edited(b, true); });
        // Only an editable box has a line edit, so the box must be made editable before it is
        // mapped for its typing to be followed.
        if (b->lineEdit()) {
            connect(b->lineEdit(), &QLineEdit::textEdited, this, [this, b] { edited(b, false); });
            connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this, b] { finished(b); });
        }
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] { edited(d, true); });
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        connect(s, &QSpinBox::valueChanged, this, [this, s] { edited(s, true); });
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
        connect(ds, &QDoubleSpinBox::valueChanged, this, [this, ds] { edited(ds, true); });
    }
}

void DatasetMapper::refresh()
{
    for (Binding &b : m_bindings) {
        b.dirty = false;
        show(b);
    }
}

// Called for the dataset's changes and at the end of write. While m_loading is set the call is
// ignored: the mapper is then setting a widget or a field itself, and write calls again once its
// field is set.
void DatasetMapper::datasetChanged()
{
    if (m_loading)
        return;
    const bool editing = m_dataset && m_dataset->isEditing();
    for (Binding &b : m_bindings) {
        if (b.dirty && editing)
            continue; // the typing stays until it is written or the edit cancelled
        // Reached by clean bindings, and by dirty ones once the edit is over. After a cancel the
        // typing is therefore dropped and the stored value shown.
        b.dirty = false;
        show(b);
    }
}

// Puts the field's value into the widget, in the form its class needs. With no active dataset, or
// a field name the dataset does not know, the value stays null and the widget shows empty, off or
// zero.
void DatasetMapper::show(Binding &b)
{
    QWidget *w = b.widget;
    if (!w)
        return;
    QVariant v;
    FieldKind kind = FieldKind::Alpha;
    if (m_dataset && m_dataset->active()) {
        const int i = m_dataset->fieldIndex(b.field);
        if (i >= 0) {
            v = m_dataset->fieldValue(i);
            kind = m_dataset->fieldDef(i).kind;
        }
    }
    // The earlier state is put back at the end instead of false, so a show running inside another
    // guarded step does not lift that step's guard.
    const bool was = m_loading;
    m_loading = true;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(b.format ? b.format(v) : DatasetValueText::edit(v, kind));
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(b.format ? b.format(v) : DatasetValueText::display(v, kind));
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        // Setting the text would move the cursor to the start and clear the undo history, so equal
        // text is left alone.
        if (p->toPlainText() != v.toString())
            p->setPlainText(v.toString());
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        if (t->toPlainText() != v.toString())
            t->setPlainText(v.toString());
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        // Three ways to read a check: against the binding's own checked value, as a boolean for a
        // logical field, or as the letter S in either case. In the last, a null gives an empty
        // text and so an unchecked box.
        if (b.checked.isValid())
            c->setChecked(DatasetValueText::sameValue(v, b.checked));
        else if (kind == FieldKind::Logical)
            c->setChecked(v.toBool());
        else
            c->setChecked(v.toString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        int index = -1;
        if (comboHasData(box)) {
            for (int i = 0; i < box->count() && index < 0; ++i) {
                if (DatasetValueText::sameValue(box->itemData(i), v))
                    index = i;
            }
        } else {
            index = box->findText(v.toString());
        }
        // An index of -1 clears the choice, so a value missing from the list does not leave the
        // previous record's item selected. An editable box then shows the value as text.
        box->setCurrentIndex(index);
        if (index < 0 && box->isEditable())
            box->setEditText(DatasetValueText::edit(v, kind));
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        // The minimum is the empty mark set up in bind.
        if (v.isNull())
            d->setDateTime(d->minimumDateTime());
        else if (kind == FieldKind::Date)
            d->setDate(v.toDate());
        else if (kind == FieldKind::Time)
            d->setTime(v.toTime());
        else
            d->setDateTime(v.toDateTime());
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        s->setValue(v.toInt());
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
        ds->setValue(v.toDouble());
    }
    m_loading = was;
}

// The reverse of show: what one displays for a value, the other must read back as that value. It
// only reads, and is called by write with the binding's current input.
QVariant DatasetMapper::widgetValue(const Binding &b) const
{
    QWidget *w = b.widget;
    FieldKind kind = FieldKind::Alpha;
    if (m_dataset) {
        const int i = m_dataset->fieldIndex(b.field);
        if (i >= 0)
            kind = m_dataset->fieldDef(i).kind;
    }
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return b.parse ? b.parse(e->text()) : DatasetValueText::parse(e->text(), kind);
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        const bool on = c->isChecked();
        if (b.checked.isValid())
            return on ? b.checked : b.unchecked;
        if (kind == FieldKind::Logical)
            return on;
        return on ? QStringLiteral("S") : QStringLiteral("N");
    }
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        // When items carry data, the text is not read: the current item's data is the value, or
        // null when no item is current.
        if (comboHasData(box))
            return box->currentIndex() < 0 ? QVariant() : box->currentData();
        return DatasetValueText::parse(box->currentText(), kind);
    }
    if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        if (!d->specialValueText().isEmpty() && d->dateTime() == d->minimumDateTime())
            return {};
        if (kind == FieldKind::Date)
            return d->date();
        if (kind == FieldKind::Time)
            return d->time();
        return d->dateTime();
    }
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return s->value();
    if (auto *ds = qobject_cast<QDoubleSpinBox *>(w))
        return ds->value();
    return {};
}

// Sets one field from its widget. If the field refuses the value, the exception goes on to the
// caller and dirty stays true, so the input is kept and tried again at the next submit.
void DatasetMapper::write(Binding &b)
{
    const QVariant v = widgetValue(b);
    // Setting the field makes the dataset send its changes while this binding is still dirty. The
    // guard holds them off until the flag is cleared; datasetChanged then shows the value as the
    // field took it.
    m_loading = true;
    try {
        m_dataset->fieldByName(b.field).setValue(v);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    b.dirty = false;
    // Other widgets may show calculated or look-up values of the field just set.
    datasetChanged();
}

// Outside an edit there is nothing to write to. The first refusal leaves the loop by exception;
// the bindings after it stay dirty.
void DatasetMapper::submit()
{
    if (!m_dataset || !m_dataset->isEditing())
        return;
    for (Binding &b : m_bindings) {
        if (b.dirty && b.widget)
            write(b);
    }
}

bool DatasetMapper::hasPendingInput() const
{
    for (const Binding &b : m_bindings) {
        if (b.dirty)
            return true;
    }
    return false;
}

// Handles one input from a widget. For text typed into a browsing record: dirty is set, the
// dataset goes into edit, and the text waits for finished or submit. For a check box the same
// steps end with write at once.
void DatasetMapper::edited(QWidget *widget, bool writeNow)
{
    if (m_loading)
        return;
    Binding *b = bindingOf(widget);
    if (!b || !m_dataset || !m_dataset->active())
        return;
    // Input that cannot be taken is undone by showing the field again. This is how check boxes and
    // combo boxes behave as read-only.
    if (m_readOnly || (!m_dataset->isEditing() && !m_autoEdit) || !m_dataset->canModify()) {
        show(*b);
        return;
    }
    // Marked first: starting the edit shows the record again, but not over the typing.
    b->dirty = true;
    if (!m_dataset->isEditing()) {
        try {
            m_dataset->edit();
        } catch (...) {
            // Starting the edit runs handlers that may change the mappings, so the old pointer is
            // not used again. A failed edit takes the input back and shows the record.
            if ((b = bindingOf(widget))) {
                b->dirty = false;
                show(*b);
            }
            reportError();
            return;
        }
    }
    if (!writeNow)
        return;
    try {
        if ((b = bindingOf(widget)))
            write(*b);
    } catch (...) {
        reportError();
    }
}

// The dirty test means that passing through a field without typing writes nothing and starts no
// edit.
void DatasetMapper::finished(QWidget *widget)
{
    Binding *b = bindingOf(widget);
    if (!b || !b->dirty || !m_dataset || !m_dataset->isEditing())
        return;
    try {
        write(*b);
    } catch (...) {
        reportError();
    }
}

// No exception is passed in, so this is called only from inside a catch block, while the error is
// being handled.
void DatasetMapper::reportError()
{
    DatasetErrors::report(this, m_onError);
}

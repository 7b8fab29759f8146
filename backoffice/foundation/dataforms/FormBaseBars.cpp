// The form base's bars: a window's head of captions, choices, decode fields and tool
// buttons side by side, its framed boxes, and the bands over a window's sections.
#include "FormBase.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace FormBase {

namespace {

// Fills a box layout with captions, controls and tool buttons, and builds the framed box and the
// coloured band that go with it. LayOutBar chooses one of three ways for each row, leaving decode
// fields to addDecode, and AddBarBox runs it inside a new group box. What gets made is collected
// in a FormFields, where a caller finds a control again by its key.
void addDecode(QWidget *parent, QBoxLayout *row, const FormField &f, const ColumnOptions &options,
    FormFields &made)
{
    QLabel *caption = nullptr;
    if (!f.label.isEmpty()) {
        caption = new QLabel(f.label, parent);
        row->addWidget(caption);
    }
    DecodeLookup lookup;
    // The lambda keeps its own copies of the callback and the number, because it runs on a later
    // click, when options and f may be gone.
    if (options.decodeLookup)
        lookup = [call = options.decodeLookup, n = f.decode] { call(n); };
    const DecodeParts parts = AddDecode(parent, f.decode, f.table, options.decode, lookup);
    if (!f.hint.isEmpty())
        parts.edit->setToolTip(f.hint);
    if (caption)
        caption->setBuddy(parts.edit);
    row->addWidget(parts.edit);
    made.add(f.field, parts.edit, caption);
    if (parts.button) {
        row->addWidget(parts.button);
        // The button and the label have no field of their own, so their object names serve as
        // keys: decode 3 gives BTN_DECOD3 and LBL_DECOD3.
        made.add(parts.button->objectName(), parts.button, nullptr);
    }
    row->addWidget(parts.label);
    made.add(parts.label->objectName(), parts.label, nullptr);
}

} // namespace

FormFields LayOutBar(
    QWidget *parent, QBoxLayout *row, const QList<BarRow> &rows, const ColumnOptions &options)
{
    FormFields made;
    for (const BarRow &r : rows) {
        // A tool name wins over whatever r.field holds, so a field's row must leave it empty.
        if (!r.tool.name.isEmpty()) {
            made.add(r.tool.name, AddToolButton(parent, row, r.tool), nullptr);
        } else if (r.field.kind == RowKind::Decode) {
            addDecode(parent, row, r.field, options, made);
        } else {
            // The null mapper leaves the control unbound. The result of this one row is then
            // unpacked into made under the same key.
            const FormFields one = LayOutLine(parent, row, nullptr, {r.field}, options);
            made.add(r.field.field, one.control(r.field.field), one.label(r.field.field));
        }
    }
    return made;
}

FieldBox AddBarBox(QWidget *parent, QBoxLayout *row, const QString &title, const QString &name,
    const QList<BarRow> &rows)
{
    FieldBox made;
    made.box = new QGroupBox(title, parent);
    made.box->setObjectName(name);
    made.line = new QHBoxLayout(made.box);
    made.line->setContentsMargins(4, 2, 4, 2);
    made.fields = LayOutBar(made.box, made.line, rows);
    row->addWidget(made.box);
    return made;
}

QLabel *AddBand(QWidget *parent, QBoxLayout *column, const QString &title)
{
    auto *band = new QLabel(title, parent);
    band->setAlignment(Qt::AlignCenter);
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background-color: #004080; color: white; padding: 2px;"));
    column->addWidget(band);
    return band;
}

} // namespace FormBase

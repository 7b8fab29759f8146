// The form base's decode fields, columns of fields, report frame and dialog buttons.
#include "DatasetMapper.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "PrintMenu.h"
#include "TDataForm.h"
#include "TFRM_ALBGM.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace FormBase {

// Builds decode fields (an edit, an optional button and a label), lays lists of field rows out in
// a form layout, and sets up the frame of a report dialog. The AddDecode overloads all end in the
// one that takes an existing edit. LayOutColumn sends each row to a branch by its kind, and the
// period and date helpers call it with ready-made rows, then pick their edits out of the
// FormFields by key. Controls are bound to data only when a mapper is given.
DecodeParts AddDecode(QWidget *parent, int n, int table, const DecodeStyle &style,
    const DecodeLookup &lookup, bool connect)
{
    return AddDecode(new QLineEdit(parent), n, table, style, lookup, connect);
}

// Completes an edit that already exists. The button and the label take the edit's parent, so the
// edit must have one by now. Nothing is put in a layout here: the caller places the three parts.
// The number n goes into the object names, so n = 7 gives FIELD_DECOD7, BTN_DECOD7 and LBL_DECOD7.
DecodeParts AddDecode(QLineEdit *edit, int n, int table, const DecodeStyle &style,
    const DecodeLookup &lookup, bool connect)
{
    QWidget *parent = edit->parentWidget();
    DecodeParts parts;
    parts.edit = edit;
    parts.edit->setObjectName(QStringLiteral("FIELD_DECOD%1").arg(n));
    if (style.editTag)
        parts.edit->setProperty("Tag", n);
    if (style.editWidth > 0)
        parts.edit->setMaximumWidth(style.editWidth);
    if (style.digitsOnly)
        TypeDigitsOnly(parts.edit);
    if (style.withButton) {
        if (style.toolButton) {
            auto *b = new QToolButton(parent);
            b->setText(QStringLiteral("..."));
            parts.button = b;
        } else {
            auto *b = new QPushButton(QStringLiteral("..."), parent);
            // A focused auto-default button would become what Enter presses.
            b->setAutoDefault(false);
            parts.button = b;
        }
        parts.button->setObjectName(QStringLiteral("BTN_DECOD%1").arg(n));
        // One width serves two purposes: fixed when fixedButtonWidth is set, otherwise only an
        // upper limit. Zero leaves the size to the layout.
        if (style.buttonWidth > 0 && style.fixedButtonWidth)
            parts.button->setFixedWidth(style.buttonWidth);
        else if (style.buttonWidth > 0)
            parts.button->setMaximumWidth(style.buttonWidth);
        if (!style.buttonTakesFocus)
            parts.button->setFocusPolicy(Qt::NoFocus);
        // A given lookup replaces the standard connection, so one click never runs both. With no
        // lookup and connect false, the button is left for the caller to connect.
        if (lookup)
            QObject::connect(parts.button, &QAbstractButton::clicked, parts.button, lookup);
        else if (connect)
            ConnectDecodeButton(parts.button, n);
    }
    parts.label = new QLabel(style.labelText, parent);
    parts.label->setObjectName(QStringLiteral("LBL_DECOD%1").arg(n));
    // Here Tag holds the table, while the edit's Tag, when the style asks for one, holds n.
    parts.label->setProperty("Tag", table);
    if (style.labelMinWidth > 0)
        parts.label->setMinimumWidth(style.labelMinWidth);
    return parts;
}

// The label's stretch of 1 gives it the width that the edit and the button leave over. The line
// has no parent yet, so the caller must add it to a layout.
QHBoxLayout *DecodeLine(const DecodeParts &parts)
{
    auto *line = new QHBoxLayout;
    line->addWidget(parts.edit);
    line->addWidget(parts.button);
    line->addWidget(parts.label, 1);
    return line;
}

namespace {
// A row panel of a column: its controls side by side without margins.
QHBoxLayout *newRowPanel(QFormLayout *column, QWidget *&panel)
{
    // The column must already be installed on a widget, since the panel takes its parent from
    // there.
    panel = new QWidget(column->parentWidget());
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    return h;
}

} // namespace

DecodeParts AddDecode(QFormLayout *column, const QString &caption, int n, int table,
    const DecodeStyle &style, const DecodeLookup &lookup)
{
    QWidget *panel = nullptr;
    QHBoxLayout *h = newRowPanel(column, panel);
    const DecodeParts parts = AddDecode(panel, n, table, style, lookup);
    h->addWidget(parts.edit);
    h->addWidget(parts.button);
    h->addWidget(parts.label, 1);
    column->addRow(caption, panel);
    return parts;
}

namespace {
// The rows standing on the line of fields[at] (those after it whose column is above 0),
// laid out with it in a row panel of column: its control, then each one's caption and
// control, then a stretch. at moves to the last of them.
template<class MakeControl>
void layOutLine(QFormLayout *column, const QList<FormField> &fields, qsizetype &at,
    FormFields &made, const MakeControl &control)
{
    // The reference stays on the opening row while at moves on below.
    const FormField &first = fields[at];
    QWidget *panel = nullptr;
    QHBoxLayout *line = newRowPanel(column, panel);
    QWidget *w = control(panel, first);
    line->addWidget(w);
    // Since at is the caller's own index, rows taken here are not laid out a second time. With
    // columns 0, 1, 1, 0 and at = 0, the loop stops at 2 and the caller goes on with row 3.
    while (at + 1 < fields.size() && fields[at + 1].column > 0) {
        const FormField &beside = fields[++at];
        QLabel *caption = nullptr;
        if (!beside.label.isEmpty()) {
            caption = new QLabel(beside.label, panel);
            line->addWidget(caption);
        }
        QWidget *b = control(panel, beside);
        line->addWidget(b);
        made.add(beside.field, b, caption);
    }
    line->addStretch();
    column->addRow(first.label, panel);
    // The opening row is recorded last because its caption is made by addRow. An empty label makes
    // no QLabel, and a null caption is recorded.
    made.add(first.field, w, qobject_cast<QLabel *>(column->labelForField(panel)));
}
} // namespace

// Walks the rows once and returns the controls keyed by field name. The test for a shared line
// comes after those for checks, options, captions and decodes, so a row of these kinds never opens
// a line, even when the next row has a column above 0.
FormFields LayOutColumn(QWidget *parent, QFormLayout *column, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options)
{
    FormFields made;
    // The row's own name comes first, then the options' prefix with the field, then the built-in
    // prefix. A field Total with no name becomes EdTotal, or XTotal under the name prefix X.
    const auto named = [&](QWidget *w, const FormField &f, const char *prefix) {
        w->setObjectName(!f.name.isEmpty()     ? f.name
                : options.namePrefix.isEmpty() ? QLatin1String(prefix) + f.field
                                               : options.namePrefix + f.field);
    };
    const auto control = [&](QWidget *in, const FormField &f) {
        QWidget *w = NewFieldControl(in, f);
        // Dates and times get exactly the name in their row, even an empty one, and no prefix.
        if (f.kind == RowKind::Date || f.kind == RowKind::Time)
            w->setObjectName(f.name);
        else
            named(w, f, "Ed");
        w->setToolTip(f.hint.isEmpty() ? f.label : f.hint);
        if (f.width > 0)
            w->setMaximumWidth(f.width);
        if (mapper) {
            mapper->addMapping(w, f.field);
            if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                MakeMoneyRow(edit, mapper, f.kind);
                // The mapper makes its edits typeable: a row shown only stays so.
                if (f.kind == RowKind::ReadOnly)
                    edit->setReadOnly(true);
            }
        }
        return w;
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FormField &f = fields[i];
        // Both kinds rely on NewFieldControl returning a QCheckBox, as the cast does not check it.
        if (f.kind == RowKind::Check || f.kind == RowKind::Option) {
            auto *box = static_cast<QCheckBox *>(NewFieldControl(parent, f));
            if (mapper)
                mapper->addCheckMapping(box, f.field, QStringLiteral("S"), QStringLiteral("N"));
            if (f.kind == RowKind::Option) {
                box->setObjectName(f.name);
                // A single widget spans both columns of the form, whereas the empty caption used
                // for a plain check keeps its box in the field column.
                column->addRow(box);
            } else {
                named(box, f, "Cb");
                column->addRow(QString(), box);
            }
            made.add(f.field, box, nullptr);
        } else if (f.kind == RowKind::Caption) {
            QWidget *caption = NewFieldControl(parent, f);
            caption->setObjectName(f.name);
            column->addRow(caption);
            made.add(f.field, caption, nullptr);
        } else if (f.kind == RowKind::Decode) {
            DecodeLookup lookup;
            if (options.decodeLookup)
                lookup = [call = options.decodeLookup, n = f.decode] { call(n); };
            const DecodeParts parts
                = AddDecode(column, f.label, f.decode, f.table, options.decode, lookup);
            // Only the edit is bound to the data; the button and the label stay outside the
            // mapper.
            if (mapper)
                mapper->addMapping(parts.edit, f.field);
            parts.edit->setToolTip(f.hint.isEmpty() ? f.label : f.hint);
            // The widget in the form's row is the panel around the edit, so the caption has to be
            // looked up through the edit's parent.
            made.add(f.field, parts.edit,
                qobject_cast<QLabel *>(column->labelForField(parts.edit->parentWidget())));
        } else if (i + 1 < fields.size() && fields[i + 1].column > 0) {
            // Passing i by reference lets the call skip the rows it has used.
            layOutLine(column, fields, i, made, control);
        } else {
            QWidget *w = control(parent, f);
            column->addRow(f.label, w);
            made.add(f.field, w, qobject_cast<QLabel *>(column->labelForField(w)));
        }
    }
    return made;
}

// Gives the form a tool panel above an empty column, which the caller fills through frame.column.
// The tool buttons and the print menu both end in run, with 0 for the preview and 1 for the print.
ReportFrame BuildReportFrame(TDataForm &form, const std::function<void(int tag)> &run)
{
    ReportFrame frame;
    auto *root = new QVBoxLayout(&form);
    frame.tools = form.newToolPanel();
    QWidget *panel = frame.tools->parentWidget();
    const auto tool = [&](const QString &text, const QString &hint) {
        return AddReportTool(frame.tools, text, hint);
    };
    frame.preview = tool(QStringLiteral("Anteprima"), QStringLiteral("Anteprima"));
    frame.preview->setProperty("Tag", 0);
    frame.print = tool(QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    frame.print->setProperty("Tag", 1);
    QToolButton *help = tool(QStringLiteral("Guida in linea"), QStringLiteral("Guida in linea"));
    help->setEnabled(false); // no help files in this installation
    QToolButton *exit = tool(QStringLiteral("Uscita"), QStringLiteral("uscita dalla funzione"));
    // Takes up the free width, so the tools keep together at the left.
    frame.tools->addStretch();
    root->addWidget(panel);
    // A disabled preview (the text print) still runs through its key, as the print.
    const auto runTag = [run](int tag) {
        // The wait cursor is undone by the destructor of restore, so it goes away even when run
        // leaves by an exception. Override cursors stack, and each set needs its own restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        run(tag);
    };
    QObject::connect(frame.preview, &QToolButton::clicked, &form, [runTag] { runTag(0); });
    QObject::connect(frame.print, &QToolButton::clicked, &form, [runTag] { runTag(1); });
    QObject::connect(exit, &QToolButton::clicked, &form, &QDialog::reject);

    // This object ends with the function, so the popup handler below copies the menu pointer
    // instead of referring to it.
    const PrintMenu menu(&form);
    QObject::connect(menu.preview, &QAction::triggered, &form, [runTag] { runTag(0); });
    QObject::connect(menu.print, &QAction::triggered, &form, [runTag] { runTag(1); });
    QObject::connect(menu.back, &QAction::triggered, &form, &QDialog::reject);
    // Without this policy Qt does not emit customContextMenuRequested, and the popup would not
    // open.
    form.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&form, &QWidget::customContextMenuRequested, &form,
        [f = &form, popup = menu.menu](const QPoint &p) { popup->popup(f->mapToGlobal(p)); });

    auto *body = new QWidget(&form);
    frame.column = new QFormLayout(body);
    root->addWidget(body);
    return frame;
}

// The time row has column 1, so LayOutColumn puts it on the date's line. Both edits are unbound,
// and the caller receives them through the reference parameters.
void AddPeriodRow(QFormLayout *column, const QString &caption, QLineEdit *&date, QLineEdit *&time,
    const QString &hhmm)
{
    const FormFields made = LayOutColumn(column->parentWidget(), column, nullptr,
        {DateRow(caption, FromDate, {}, true), TimeRow(FromTime, hhmm)});
    date = made.edit(FromDate);
    time = made.edit(FromTime);
}

// The edits come back in the order from date, from time, to date, to time, matching the rows of
// PeriodRows.
PeriodEdits AddPeriod(QFormLayout *column, const QString &fromTime)
{
    const FormFields made
        = LayOutColumn(column->parentWidget(), column, nullptr, PeriodRows(fromTime));
    return {made.edit(FromDate), made.edit(FromTime), made.edit(ToDate), made.edit(ToTime)};
}

// Both dates share one line, as the second row has column 1. With startToday false they start
// empty.
void AddDateRange(QFormLayout *column, QLineEdit *&from, QLineEdit *&to, bool startToday,
    const QString &fromName, const QString &toName)
{
    const FormFields made = LayOutColumn(
        column->parentWidget(), column, nullptr, DateRangeRows(startToday, fromName, toName));
    from = made.edit(FromDate);
    to = made.edit(ToDate);
}

void AddDateRows(QFormLayout *column, QLineEdit *&from, QLineEdit *&to)
{
    const FormFields made = LayOutColumn(column->parentWidget(), column, nullptr, DateRows());
    from = made.edit(FromDate);
    to = made.edit(ToDate);
}

// Offers the merchandise class through a tree dialog and returns the edit. The form is captured by
// pointer, so it must outlive the button.
QLineEdit *AddMerchClassDecode(TDataForm &form, QFormLayout *column, int n)
{
    // The lookup needs the edit that AddDecode is about to make.
    auto field = std::make_shared<QLineEdit *>(nullptr);
    // The lambda holds the shared pointer and reads it only on a click, by which time the edit has
    // been stored in it.
    const DecodeParts parts = AddDecode(column, QStringLiteral("Class. merceologica"), n, 5,
        ColumnDecode(false, 220), [f = &form, n, field] {
            QLineEdit *edit = *field;
            TFRM_ALBGM &tree = f->lookups().Albgm();
            // Clearing the choice first means that leaving the tree without choosing gives an
            // empty group, not the one picked last time.
            tree.SelectedGroup.clear();
            tree.exec();
            // An empty or unchanged choice leaves the text alone and skips the decoding. Focus
            // returns to the edit in either case.
            if (!tree.SelectedGroup.isEmpty() && tree.SelectedGroup != edit->text()) {
                edit->setText(tree.SelectedGroup);
                f->DecodeFields(n);
            }
            edit->setFocus();
        });
    *field = parts.edit;
    return parts.edit;
}

// Makes the pair with the dialog as owner, but neither places nor connects them: that is left to
// the caller.
DialogButtons AddDialogButtons(QDialog *dialog, const QString &okText, const QString &cancelText)
{
    DialogButtons b;
    b.ok = new QPushButton(okText, dialog);
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelText, dialog);
    // Otherwise the cancel button, once focused, would take over Enter from the default button.
    b.cancel->setAutoDefault(false);
    return b;
}

} // namespace FormBase

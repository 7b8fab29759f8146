/*
 * Makes the widgets of the data forms and ties them to a dataset, a mapper and the form's prompter
 * and error handler. BuildMasterFrame sets up the column and the navigators; LayOutFields then
 * walks a table of rows, makes and binds each control by its kind and files it in a FormFields
 * under its field name. Delete questions and decode buttons look for their TDataForm among the
 * control's parents only when used, so the control must stand on one by then. On closing,
 * SettlePendingChange saves or drops an open edit, and ReleaseDatasets silences the datasets
 * before their module is destroyed.
 */
#include "FormBase.h"

#include "ClickSelectsAll.h"
#include "Dataset.h"
#include "DatasetMapper.h"
#include "OperationError.h"
#include "TDataForm.h"
#include "TDeskPrompter.h"
#include "UtilsNumber.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace FormBase {

namespace {
// The data form a control stands on; whoever builds a form's controls builds them on one.
TDataForm &formOf(QWidget *control)
{
    // The walk starts at the control itself and stops at the nearest data form, should one stand
    // inside another.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<TDataForm *>(w))
            return *form;
    }
    throw OperationError(
        QStringLiteral("%1 non sta su una finestra dati").arg(control->objectName()));
}

// Shows the plain number while the edit has the focus and drops other characters.
class MoneyFilter : public QObject {
public:
    MoneyFilter(QLineEdit *edit, bool negative)
        : QObject(edit)
        , m_negative(negative)
    {
        // The edit is also the filter's parent, so the filter lives exactly as long as the edit
        // and no pointer to it is kept.
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = static_cast<QLineEdit *>(watched);
        // A read-only edit keeps its money format on focus, as nothing will be typed into it.
        if (event->type() == QEvent::FocusIn && !edit->isReadOnly()) {
            QString plain = edit->text();
            // With "." as the locale's group separator, "€ 1.234,50" becomes "1234,50"; the blank
            // left by the euro sign goes with trimmed().
            plain.remove(QStringLiteral("€")).remove(QLocale().groupSeparator());
            edit->setText(plain.trimmed());
        } else if (event->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(event)->text();
            // Only a key giving one printable character is judged. Arrows, Backspace, Tab and Ctrl
            // shortcuts carry no text or a control character and must pass, or the edit could not
            // be operated.
            if (t.size() == 1 && t.at(0).isPrint()) {
                const QChar c = t.at(0);
                const bool ok = c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')
                    || (m_negative && c == QLatin1Char('-'));
                // Returning true swallows the key before the edit sees it; comma and dot both
                // pass, whatever the locale.
                return !ok;
            }
        }
        return false;
    }

private:
    bool m_negative;
};
} // namespace

DatasetNavigator *AddNavigator(QWidget *panel, QBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons,
    const DatasetErrors::Handler &onError)
{
    auto *nav = new DatasetNavigator(panel);
    nav->setObjectName(name);
    nav->setVisibleButtons(buttons);
    nav->setDataset(dataset);
    if (onError)
        nav->setErrorHandler(onError);
    // Runs over every button of the navigator, including those not in the given list.
    for (int b = 0; b < DatasetNavigator::ButtonCount; ++b)
        nav->button(DatasetNavigator::Button(b))->setFocusPolicy(Qt::NoFocus);
    // The form is looked up when the question is asked, not here, so the panel may still be
    // without its form while the navigator is built.
    if (buttons.contains(DatasetNavigator::Delete))
        nav->setConfirmDelete([nav] { return ConfirmDelete(formOf(nav))(); });
    if (layout)
        layout->addWidget(nav);
    return nav;
}

MasterNavigators AddMasterNavigators(QWidget *panel, QBoxLayout *layout, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete)
{
    using B = DatasetNavigator;
    MasterNavigators navs;
    navs.move = AddNavigator(panel, layout, QStringLiteral("DB_NAV2"), dataset,
        {B::First, B::Prior, B::Next, B::Last}, onError);
    navs.post = AddNavigator(
        panel, layout, QStringLiteral("DB_NAV1"), dataset, {B::Post, B::Cancel}, onError);
    navs.post->setProperty("Tag", 2);
    navs.insertDelete = AddNavigator(
        panel, layout, QStringLiteral("DB_NAV3"), dataset, {B::Insert, B::Delete}, onError);
    // Replaces the common question AddNavigator has just set; an empty function must not be passed
    // on, or that question would be lost.
    if (confirmDelete)
        navs.insertDelete->setConfirmDelete(std::move(confirmDelete));
    return navs;
}

std::function<bool()> ConfirmDelete(const TDataForm &form)
{
    // The form is captured by reference, so the function must not outlive it. Its prompter is
    // fetched at each call, so one set on the form later is the one used.
    return [&form] {
        return form.prompter().askConfirmYesNo(QStringLiteral("Cancellare il record?"));
    };
}

DatasetErrors::Handler ShowError(const TDataForm &form)
{
    // Holds the form by reference too: whoever keeps this handler must go before the form or with
    // it.
    return [&form](const QString &message) { form.prompter().showError(message); };
}

MasterFrame AddMasterPanel(TDataForm &form, QBoxLayout *column, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete)
{
    MasterFrame frame;
    frame.onError = onError;
    frame.tools = form.newToolPanel();
    // newToolPanel returns the layout, and the panel is the widget that layout belongs to. The
    // frame's column stays null here; BuildMasterFrame fills it in.
    frame.panel = frame.tools->parentWidget();
    frame.navigators
        = AddMasterNavigators(frame.panel, frame.tools, dataset, onError, std::move(confirmDelete));
    // Added at the end of the column, so a panel meant to stand on top has to be added before the
    // body.
    column->addWidget(frame.panel);
    return frame;
}

MasterFrame BuildMasterFrame(TDataForm &form, Dataset *dataset, FrameOptions options)
{
    // Stays empty when showErrors is false; the navigators then get no handler, the form's own is
    // left untouched, and the returned frame carries the empty one.
    DatasetErrors::Handler onError;
    if (options.showErrors) {
        onError = ShowError(form);
        form.setErrorHandler(onError);
    }
    // Becomes the form's layout on construction, so the form must not have one already.
    auto *column = new QVBoxLayout(&form);
    MasterFrame frame = AddMasterPanel(form, column, dataset, onError);
    frame.column = column;
    return frame;
}

QPushButton *AddButton(QWidget *panel, QBoxLayout *layout, const QString &name, const QString &text,
    const QString &hint, int tag)
{
    auto *b = new QPushButton(text, panel);
    b->setObjectName(name);
    b->setToolTip(hint.isEmpty() ? text : hint);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a field could
    // then press it.
    b->setAutoDefault(false);
    b->setProperty("Tag", tag);
    if (layout)
        layout->addWidget(b);
    return b;
}

QAction *AddReturnEntry(QDialog *form, QMenu *menu)
{
    QAction *exit = menu->addAction(QString::fromUtf8("Ritorno al menù"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    exit->setProperty("Tag", 2);
    QObject::connect(exit, &QAction::triggered, form, &QDialog::reject);
    return exit;
}

QLabel *AddStatusPanel(TDataForm &form, QBoxLayout *layout)
{
    auto *hint = new QLabel(&form);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    layout->addWidget(hint);
    form.setStatusPanel(hint);
    return hint;
}

QLineEdit *FormFields::edit(const QString &field) const
{
    // Null for an unknown field and also for one whose control is of another kind, such as a combo
    // box; use control() for those.
    return qobject_cast<QLineEdit *>(m_controls.value(field));
}

QCheckBox *FormFields::check(const QString &field) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(field));
}

QLabel *FormFields::label(const QString &field) const
{
    // Null when the row was filed without a caption of its own, as check boxes and buttons are.
    return m_labels.value(field);
}

QWidget *FormFields::control(const QString &field) const
{
    return m_controls.value(field);
}

void FormFields::add(const QString &field, QWidget *control, QLabel *label)
{
    // A second row with the same field takes the place of the first, whose control stays on the
    // form but is no longer found. A null label leaves an earlier one in place.
    m_controls.insert(field, control);
    if (label)
        m_labels.insert(field, label);
}

namespace {
QLabel *labelBefore(QGridLayout *grid, int row, int column)
{
    // An empty cell, a cell holding a nested layout and a cell holding another kind of widget all
    // give null.
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}
} // namespace

QWidget *NewFieldControl(QWidget *parent, const FormField &f)
{
    switch (f.kind) {
    case RowKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setMaximumHeight(70);
        return memo;
    }
    case RowKind::Choice: {
        auto *combo = new QComboBox(parent);
        combo->addItems(f.choices);
        return combo;
    }
    // The caption is the box's own text, so callers make no separate label for it.
    case RowKind::Check:
    case RowKind::Option:
        return new QCheckBox(f.label, parent);
    case RowKind::Spin:
        return NewSpinBox(parent, f);
    case RowKind::Date:
    case RowKind::Time:
        return NewDateTimeEdit(parent, f);
    case RowKind::TypedDate:
    case RowKind::CalendarDate:
    case RowKind::DigitsOnly:
    case RowKind::Caption:
    case RowKind::PushButton:
    case RowKind::LineStretch:
        return NewDialogControl(parent, f);
    // Text, money and decode kinds all end here as a bare edit; their formatting or button is
    // added by the caller.
    default: {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(f.kind == RowKind::ReadOnly);
        return edit;
    }
    }
}

void MakeMoneyRow(QLineEdit *edit, DatasetMapper *mapper, RowKind kind)
{
    // The money format is kept by the mapper, so an unbound row stays a plain edit.
    if (!mapper)
        return;
    // Amount turns plainWhileEditing off: no MoneyFilter is installed, the euro sign stays in the
    // text while typing, and the parser has to pick the number out of it.
    if (kind == RowKind::Amount)
        // Shown as money, read back from whatever was typed (digits, separator, sign).
        MakeMoneyEdit(edit, mapper,
            MoneyStyle {true, {}, false,
                [](const QString &text) -> QVariant { return SignedDigitsToFloat(text); }});
    else if (kind == RowKind::Money || kind == RowKind::SignedMoney)
        MakeMoneyEdit(edit, mapper, kind == RowKind::SignedMoney);
}

namespace {
// A row of a grid other than an edit, a check box or a decode field: its control placed
// (after its caption, or in a cell of its own) and bound through mapper.
QWidget *placeInGrid(QWidget *parent, QGridLayout *grid, DatasetMapper *mapper, const FormField &f)
{
    QWidget *control = nullptr;
    switch (f.kind) {
    case RowKind::Option: {
        auto *box = static_cast<QCheckBox *>(NewFieldControl(parent, f));
        grid->addWidget(box, f.row, f.column, 1, f.span);
        if (mapper)
            mapper->addCheckMapping(box, f.field, QStringLiteral("S"), QStringLiteral("N"));
        return box;
    }
    case RowKind::Date:
    case RowKind::Time:
        // Without a caption the control takes the caption's own cell instead of the one after it;
        // with one, the row is laid out like a memo or a combo box.
        if (f.label.isEmpty()) {
            // A control beside those before it (a period's time beside its date).
            control = NewFieldControl(parent, f);
            grid->addWidget(control, f.row, f.column, 1, f.span);
            if (mapper)
                mapper->addMapping(control, f.field);
            return control;
        }
        [[fallthrough]];
    case RowKind::Memo:
    case RowKind::Choice:
    case RowKind::Spin: {
        auto *l = new QLabel(f.label, parent);
        control = NewFieldControl(parent, f);
        control->setToolTip(f.label.trimmed());
        l->setBuddy(control);
        grid->addWidget(l, f.row, f.column);
        grid->addWidget(control, f.row, f.column + 1, 1, f.span);
        if (mapper)
            mapper->addMapping(control, f.field);
        return control;
    }
    case RowKind::Caption:
    case RowKind::PushButton:
        control = NewDialogControl(parent, f);
        grid->addWidget(control, f.row, f.column, 1, f.span);
        return control;
    // The mapper is ignored for these. With an empty label the control still goes to the next
    // column, in line with the captioned rows.
    default: // the unbound dialog kinds: typed and calendar dates, digits
        control = NewDialogControl(parent, f);
        if (!f.label.isEmpty()) {
            auto *l = new QLabel(f.label, parent);
            l->setBuddy(control);
            grid->addWidget(l, f.row, f.column);
        }
        grid->addWidget(control, f.row, f.column + 1, 1, f.span);
        return control;
    }
}
} // namespace

FormFields LayOutFields(
    QWidget *parent, QGridLayout *grid, DatasetMapper *mapper, const QList<FormField> &fields)
{
    FormFields made;
    for (const FormField &f : fields) {
        QWidget *control = nullptr;
        switch (f.kind) {
        case RowKind::Check:
            // CheckRow sets a span of 1, which becomes 2 here so that the box covers a caption
            // column and a control column; a span of 3 stays 3.
            control = AddCheck(
                parent, grid, f.row, f.column, f.label, f.field, mapper, qMax(2, f.span));
            break;
        case RowKind::Decode:
            control = AddDecode(parent, grid, f.row, f.label, f.field, mapper, f.decode, f.table);
            break;
        case RowKind::LineStretch:
            // Leaves before the common steps below, which need a control.
            continue; // a line's, not a grid's
        case RowKind::Text:
        case RowKind::ReadOnly:
        case RowKind::Money:
        case RowKind::SignedMoney:
        case RowKind::Amount: {
            auto *e = AddEdit(parent, grid, f.row, f.column, f.label, f.field, mapper, f.span);
            e->setReadOnly(f.kind == RowKind::ReadOnly);
            MakeMoneyRow(e, mapper, f.kind);
            control = e;
            break;
        }
        default:
            control = placeInGrid(parent, grid, mapper, f);
            break;
        }
        // These come after the switch so that the row's own name and hint win over the defaults
        // set while making the control, such as "Ed" + field and the label as tooltip.
        if (!f.name.isEmpty())
            control->setObjectName(f.name);
        if (!f.hint.isEmpty())
            control->setToolTip(f.hint);
        if (f.width > 0)
            control->setMaximumWidth(f.width);
        const bool ownCaption = f.kind == RowKind::Check || f.kind == RowKind::Option
            || f.kind == RowKind::Caption || f.kind == RowKind::PushButton;
        // The caption is read back from the grid, since the makers return only the control. For a
        // date without a label that cell holds the date edit itself, so no label is filed.
        made.add(f.field, control, ownCaption ? nullptr : labelBefore(grid, f.row, f.column));
    }
    return made;
}

QLineEdit *AddEdit(QWidget *parent, QGridLayout *grid, int row, int column, const QString &label,
    const QString &field, DatasetMapper *mapper, int span)
{
    auto *l = new QLabel(label, parent);
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Ed") + field);
    e->setToolTip(label.trimmed());
    l->setBuddy(e);
    grid->addWidget(l, row, column);
    // A field takes its caption's column plus span columns: at column 0 with span 1 it fills
    // columns 0 and 1, and the next field of the row starts at 2.
    grid->addWidget(e, row, column + 1, 1, span);
    if (mapper)
        mapper->addMapping(e, field);
    return e;
}

QCheckBox *AddCheck(QWidget *parent, QGridLayout *grid, int row, int column, const QString &caption,
    const QString &field, DatasetMapper *mapper, int span)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QStringLiteral("Cb") + field);
    grid->addWidget(c, row, column, 1, span);
    if (mapper)
        mapper->addCheckMapping(c, field, QStringLiteral("S"), QStringLiteral("N"));
    return c;
}

QLineEdit *AddDecode(QWidget *parent, QGridLayout *grid, int row, const QString &label,
    const QString &field, DatasetMapper *mapper, int n, int table)
{
    auto *l = new QLabel(label, parent);
    const DecodeParts parts = AddDecode(parent, n, table, DecodeStyle {});
    parts.edit->setToolTip(label.trimmed());
    grid->addWidget(l, row, 0);
    // Decode rows have fixed places, the caption in column 0 and the line over columns 1 to 3, so
    // another field on the same row must start at column 4 or later.
    grid->addLayout(DecodeLine(parts), row, 1, 1, 3);
    // Only the code in the edit is bound; the label beside it has no field of its own.
    if (mapper)
        mapper->addMapping(parts.edit, field);
    return parts.edit;
}

void ConnectDecodeButton(QAbstractButton *button, int n)
{
    // The button is also the context object, so the connection ends with it.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, n] {
        TDataForm &form = formOf(button);
        try {
            form.ATTIVA_DECOD(n);
        } catch (...) {
            // Exceptions must not travel out of a slot through Qt's signal code. The report is
            // given no exception, so it has to be called inside the catch.
            DatasetErrors::report(&form, form.errorHandler());
        }
    });
}

void TypeUpperCase(QLineEdit *edit)
{
    // textEdited fires for the operator's typing but not for setText, so the change below does not
    // call this again and texts loaded by the program keep their case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        if (t == t.toUpper())
            return;
        // setText puts the cursor at the end. Typing x inside "AB" gives "AxB" with the cursor at
        // 2; it would jump to 3 unless restored.
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}

QString MoneyText(const QVariant &value)
{
    const double v = value.toDouble();
    if (value.isNull() || v == 0)
        return {};
    return QStringLiteral("€ ") + QLocale().toString(v, 'f', 2);
}

std::function<QVariant(const QString &)> DigitsAmount(bool isSigned)
{
    return [isSigned](const QString &text) -> QVariant {
        // Blank text gives an invalid QVariant rather than 0, so a cleared field can be told from
        // a typed zero.
        if (text.trimmed().isEmpty())
            return {};
        return isSigned ? SignedDigitsToFloat(text) : DigitsToFloat(text);
    };
}

void MakeMoneyEdit(QLineEdit *edit, DatasetMapper *mapper, const MoneyStyle &style)
{
    // The mapper is used unchecked and must not be null, unlike in the row makers above.
    mapper->setDisplayFormat(edit, style.format ? style.format : MoneyText);
    if (style.parse)
        mapper->setInputParser(edit, style.parse);
    if (style.plainWhileEditing)
        new MoneyFilter(edit, style.allowNegative);
    // The selection happens at mouse release, after MoneyFilter has put in the plain number at
    // FocusIn, so it covers the text then shown.
    ClickSelectsAll(edit);
}

bool SettlePendingChange(TDataForm &form, Dataset &dataset)
{
    if (!dataset.isEditing())
        return true;
    form.prompter().beep();
    try {
        // There are only two answers, save or drop; none of them leaves the row in edit. Both
        // calls may throw, so both stand inside the try.
        if (form.prompter().askWarningYesNo(TDataForm::PendingChangesQuestion))
            dataset.post();
        else
            dataset.cancel();
    } catch (...) {
        DatasetErrors::report(&form, form.errorHandler());
        return false;
    }
    return true;
}

void ReleaseDatasets(QObject *module)
{
    if (!module)
        return;
    // Drops every connection from the datasets' own signals, at any depth below the module. Call
    // it after SettlePendingChange, as a later post would no longer reach the form.
    for (Dataset *d : module->findChildren<Dataset *>())
        d->disconnect();
}

void ChooseColumns(QTreeView *grid, QWidget *anchor)
{
    QMenu menu(anchor);
    QAbstractItemModel *model = grid->model();
    // A grid without a model gives an empty menu.
    for (int c = 0; model && c < model->columnCount(); ++c) {
        QAction *a = menu.addAction(model->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        // Set before the connection is made, so that ticking the visible columns does not fire the
        // handler.
        a->setChecked(!grid->isColumnHidden(c));
        QObject::connect(
            a, &QAction::toggled, grid, [grid, c](bool on) { grid->setColumnHidden(c, !on); });
    }
    // exec waits until the menu closes, so the menu can live on the stack with its actions. It
    // opens at the anchor's lower left corner.
    menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace FormBase

#pragma once

#include "DatasetErrors.h"
#include "DatasetNavigator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;
class DatasetMapper;
class QAbstractButton;
class QAction;
class QBoxLayout;
class QCheckBox;
class QDate;
class QDateEdit;
class QDialog;
class QFormLayout;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class QWidget;
class TDataForm;

// What the back office's forms are built from, so that a form is its fields and rules:
// the tool panel with the navigators, the delete question, the error handler, the
// status panel, the field rows (edits, check boxes, decode fields, money) laid out from a
// table, and closing with a pending change. The lookup forms' frame is in
// LookupFormParts.h. docs/FORMS.md shows how a form is written with it.
namespace FormBase {

// --- tool panel -------------------------------------------------------------------------

// A navigator named name over dataset with the given buttons, added to layout; its
// failures go to onError (none: the navigator's own report). Every navigator of the back
// office is made here. Its buttons take no focus, so a click leaves the operator in the
// field; one with Delete asks the common question of its form first ("Cancellare il
// record?"), which a form with a question of its own replaces with setConfirmDelete.
DatasetNavigator *AddNavigator(QWidget *panel, QBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons,
    const DatasetErrors::Handler &onError = {});

// The navigators of a master-data form over its dataset: DB_NAV2 (move), DB_NAV1 (post and
// cancel; Tag 2, so an insert leaves it enabled) and DB_NAV3 (insert and delete, asking
// confirmDelete first when given, else the common question), in that order.
struct MasterNavigators {
    DatasetNavigator *move = nullptr;
    DatasetNavigator *post = nullptr;
    DatasetNavigator *insertDelete = nullptr;
};
MasterNavigators AddMasterNavigators(QWidget *panel, QBoxLayout *layout, Dataset *dataset,
    const DatasetErrors::Handler &onError = {}, std::function<bool()> confirmDelete = {});

// The question the form asks before a record is deleted: "Cancellare il record?".
std::function<bool()> ConfirmDelete(const TDataForm &form);
// The failures of the form's controls shown in its prompter's error dialog.
DatasetErrors::Handler ShowError(const TDataForm &form);

// The frame of a master-data form: its column, and on top the tool panel "Panel1" with
// the master navigators over the dataset; a delete is always asked first. With the
// default options the form's failures go to its error dialog (the form's error handler
// too); showErrors false leaves them to the program's error boundary.
struct FrameOptions {
    bool showErrors = true;
};
struct MasterFrame {
    DatasetErrors::Handler onError;
    QVBoxLayout *column = nullptr;
    QHBoxLayout *tools = nullptr;
    QWidget *panel = nullptr;
    MasterNavigators navigators;
};
MasterFrame BuildMasterFrame(TDataForm &form, Dataset *dataset, FrameOptions options = {});
// The same tool panel added to an existing column.
MasterFrame AddMasterPanel(TDataForm &form, QBoxLayout *column, Dataset *dataset,
    const DatasetErrors::Handler &onError, std::function<bool()> confirmDelete = {});

// A tool button with its hint (none: the caption); Tag as the insert protocol uses it
// (0: disabled while a record is inserted, 2: left enabled).
QPushButton *AddButton(QWidget *panel, QBoxLayout *layout, const QString &name, const QString &text,
    const QString &hint = {}, int tag = 0);
inline QPushButton *AddButton(
    QWidget *panel, QBoxLayout *layout, const QString &name, const QString &text, int tag)
{
    return AddButton(panel, layout, name, text, QString(), tag);
}
// The pop-up menu's "Ritorno al menù" (Alt+U, Tag 2), closing the form as Escape does.
QAction *AddReturnEntry(QDialog *form, QMenu *menu);
// The status line at the foot of form (a sunken panel showing the field's hint), added
// to layout.
QLabel *AddStatusPanel(TDataForm &form, QBoxLayout *layout);

// --- field rows -------------------------------------------------------------------------

enum class RowKind {
    Text, // line edit "Ed<FIELD>"
    Check, // check box "Cb<FIELD>", "S" checked and "N" not, over two columns (or span)
    Decode, // FIELD_DECOD<n> (Tag n), BTN_DECOD<n>, LBL_DECOD<n> (Tag the catalogue table)
    Money, // a line edit showing the amount as money (see MakeMoneyEdit), no sign
    SignedMoney, // the same, negative amounts allowed
    // In a column of fields (LayOutColumn) only:
    Amount, // money with its sign, read back from whatever digits and sign were typed
    Memo, // a text of several lines
    Choice, // a combo box of the row's choices
    ReadOnly, // a line edit shown, not typed into
    // Unbound controls of the run and tool dialogs (DialogRow, LayOutLine):
    TypedDate, // a date typed as day/month/year, today; width > 0 fixes its width
    CalendarDate, // a date edit "dd/MM/yyyy" with its calendar, today
    DigitsOnly, // a line edit taking digits only; width > 0 fixes its width
    PushButton, // a button captioned by the row's label, pressed by Enter while focused
    LineStretch, // in a line of fields, the room left over (span: its stretch factor)
    // Report selections:
    Spin, // a spin box over the row's minimum..maximum
    Option, // in a column, a check box across the row, named by the row's name alone
    Caption, // a label alone (the caption of controls placed beside it), named by name
    Date, // a date edit (dd/mm/yyyy typed), opening with the row's text
    Time, // a time edit ("99.99"), opening with the row's text
};

// One row of a form's body: the label at (row, column) and its control beside it,
// spanning span columns. width > 0 caps the control's width; name replaces the default
// object name; hint replaces the label as the status text.
struct FormField {
    int row = 0;
    int column = 0;
    QString label {};
    QString field {};
    RowKind kind = RowKind::Text;
    int span = 1;
    int width = 0;
    int decode = 0; // Decode: n of FIELD_DECOD<n>
    int table = 0; // Decode: the catalogue table
    QString name {};
    QString hint {};
    QStringList choices {}; // Choice: the combo box's entries
    int minimum = 0; // Spin: the range
    int maximum = 0;
    QString text {}; // Date, Time: the text the control opens with
};

// The rows by kind, each naming only what it sets, so that a form's table reads row by row.
// A line edit spanning span columns, capped at width when width > 0; name replaces the
// default object name.
inline FormField TextRow(int row, int column, const QString &label, const QString &field,
    int span = 1, int width = 0, const QString &name = {})
{
    return {row, column, label, field, RowKind::Text, span, width, 0, 0, name, {}};
}
inline FormField CheckRow(int row, int column, const QString &caption, const QString &field)
{
    return {row, column, caption, field, RowKind::Check, 1, 0, 0, 0, {}, {}};
}
// FIELD_DECOD<n> with its button and the description from catalogue table.
inline FormField DecodeRow(int row, const QString &label, const QString &field, int n, int table)
{
    return {row, 0, label, field, RowKind::Decode, 1, 0, n, table, {}, {}};
}
inline FormField MoneyRow(
    int row, int column, const QString &label, const QString &field, bool allowNegative)
{
    return {row, column, label, field, allowNegative ? RowKind::SignedMoney : RowKind::Money, 1, 0,
        0, 0, {}, {}};
}

// The controls laid out from a table of fields, found by field name.
class FormFields {
public:
    QLineEdit *edit(const QString &field) const;
    QCheckBox *check(const QString &field) const;
    QLabel *label(const QString &field) const;
    // The control of any kind.
    QWidget *control(const QString &field) const;
    void add(const QString &field, QWidget *control, QLabel *label);

private:
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QLabel *> m_labels;
};

// Lays out fields in grid, each control bound through mapper (none: not bound) and made
// a child of parent. Money fields show MoneyText and take the amount through the mapper.
// A Date or Time row without a label stands alone at (row, column).
FormFields LayOutFields(
    QWidget *parent, QGridLayout *grid, DatasetMapper *mapper, const QList<FormField> &fields);
// The control of a row of kind Memo, Choice, Check or Option, Spin, Caption, Date or Time,
// or an edit (read-only for ReadOnly), unnamed and unbound.
QWidget *NewFieldControl(QWidget *parent, const FormField &field);
// Edit bound through mapper made the money edit its row kind asks for (none for Text).
void MakeMoneyRow(QLineEdit *edit, DatasetMapper *mapper, RowKind kind);
// The single rows, for the forms that place a control by hand among the table's.
QLineEdit *AddEdit(QWidget *parent, QGridLayout *grid, int row, int column, const QString &label,
    const QString &field, DatasetMapper *mapper, int span = 1);
QCheckBox *AddCheck(QWidget *parent, QGridLayout *grid, int row, int column, const QString &caption,
    const QString &field, DatasetMapper *mapper, int span = 2);
// A decode field n: its edit, the button "..." opening the table lookup (as Ctrl+T in
// the edit does, through the form's ATTIVA_DECOD) and the label naming the code.
QLineEdit *AddDecode(QWidget *parent, QGridLayout *grid, int row, const QString &label,
    const QString &field, DatasetMapper *mapper, int n, int table);
// The button of decode field n opens the form's table lookup (ATTIVA_DECOD); its failures
// go to the form's error handler.
void ConnectDecodeButton(QAbstractButton *button, int n);

// How the parts of a decode field are shaped where they stand.
struct DecodeStyle {
    int editWidth = 80; // the edit's largest width (0: no limit)
    int buttonWidth = 28; // 0: as wide as its text
    bool fixedButtonWidth = true; // else buttonWidth is the button's largest width
    bool buttonTakesFocus = true;
    bool toolButton = false; // a QToolButton "..." instead of a push button
    int labelMinWidth = 0;
    bool digitsOnly = false; // the edit takes digits only
    // The edit's Tag n, by which the data form names the label as the code is typed and
    // when the edit is left; false where the form names the label itself.
    bool editTag = true;
    bool withButton = true; // none: a code only shown, named by its label
    QString labelText = QStringLiteral("....");
};
// The decode field of a column of fields (the report dialogs', the lookup tables'): the
// edit up to 90 wide, the button up to 30, taking no focus.
inline DecodeStyle ColumnDecode(bool digitsOnly = false, int labelMinWidth = 0)
{
    return {90, 30, false, false, false, labelMinWidth, digitsOnly};
}
// The decode field of a window that names its codes and answers its buttons itself (the
// sale's): a tool button "...", no Tag on the edit, the edit as wide as editWidth (0: no
// limit).
inline DecodeStyle OwnDecode(int editWidth = 0)
{
    DecodeStyle s;
    s.editWidth = editWidth;
    s.buttonWidth = 0;
    s.toolButton = true;
    s.editTag = false;
    return s;
}
// What calls a decode button: none opens the form's table lookup (ConnectDecodeButton).
using DecodeLookup = std::function<void()>;
struct DecodeParts {
    QLineEdit *edit = nullptr;
    QAbstractButton *button = nullptr;
    QLabel *label = nullptr;
};
// Decode field n, children of parent: the edit FIELD_DECOD<n> (Tag n), the button
// BTN_DECOD<n> "..." and the label LBL_DECOD<n> (Tag table); placed by the caller. The
// button calls lookup; without one it opens the form's table lookup, unless connect is
// false (the caller connects it). Every decode field of the back office is made here.
DecodeParts AddDecode(QWidget *parent, int n, int table, const DecodeStyle &style,
    const DecodeLookup &lookup = {}, bool connect = true);
// The same around an edit made already (a field table's row): it is named and tagged,
// its button and label made beside it, children of its parent.
DecodeParts AddDecode(QLineEdit *edit, int n, int table, const DecodeStyle &style,
    const DecodeLookup &lookup = {}, bool connect = true);
// The parts side by side in a new row (the label taking the rest), to be placed in a grid.
QHBoxLayout *DecodeLine(const DecodeParts &parts);
// The same as a row of a column of fields: caption, then the edit, the button and the
// label (taking the rest) side by side.
DecodeParts AddDecode(QFormLayout *column, const QString &caption, int n, int table,
    const DecodeStyle &style, const DecodeLookup &lookup = {});

// --- a column of fields -----------------------------------------------------------------

// How a column's controls are named and its decode buttons answered.
struct ColumnOptions {
    // The object names: prefix + field (none: "Ed" for edits, "Cb" for check boxes).
    QString namePrefix {};
    DecodeStyle decode = ColumnDecode();
    // What a decode button n calls (none: the form's table lookup).
    std::function<void(int n)> decodeLookup {};
};
// Lays out fields as rows of column (caption beside the control; a check box alone), each
// control bound through mapper (none: not bound) and made a child of parent. The order of
// the table is the order of the column; a row whose column is above 0 stands on the line
// of the row before it, after that row's control (its caption, when it has one, between
// them), the line ending in a stretch.
FormFields LayOutColumn(QWidget *parent, QFormLayout *column, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options = {});
inline FormField ColumnRow(const QString &label, const QString &field, RowKind kind = RowKind::Text)
{
    return {0, 0, label, field, kind, 1, 0, 0, 0, {}, {}, {}};
}
inline FormField ColumnDecodeRow(const QString &label, const QString &field, int n, int table)
{
    return {0, 0, label, field, RowKind::Decode, 1, 0, n, table, {}, {}, {}};
}
inline FormField ColumnChoiceRow(
    const QString &label, const QString &field, const QStringList &choices, const QString &hint)
{
    return {0, 0, label, field, RowKind::Choice, 1, 0, 0, 0, {}, hint, choices};
}

// --- report dialogs ---------------------------------------------------------------------

// The frame of a report dialog: on top the tool panel "Panel1" with "Anteprima" (Tag 0),
// "Stampa" (Tag 1), "Guida in linea" (off: the installation has no help files) and
// "Uscita", then the column of its selections; the pop-up menu "Anteprima" (Ctrl+A),
// "Stampa" (Ctrl+S), "Ritorno al menù" (Alt+U). The print buttons and entries call run
// with their tag under a wait cursor; the exit leaves the form.
struct ReportFrame {
    QToolButton *preview = nullptr;
    QToolButton *print = nullptr;
    QHBoxLayout *tools = nullptr;
    QFormLayout *column = nullptr;
};
ReportFrame BuildReportFrame(TDataForm &form, const std::function<void(int tag)> &run);
// The decode field of a report's selections: a column's, its label at least 220 wide.
inline DecodeStyle ReportDecode(bool digitsOnly = false)
{
    return ColumnDecode(digitsOnly, 220);
}
// A date edit (today, typed as a date) and a time edit ("99.99", hhmm) side by side.
void AddPeriodRow(QFormLayout *column, const QString &caption, QLineEdit *&date, QLineEdit *&time,
    const QString &hhmm);
// The date and time edits of a period.
struct PeriodEdits {
    QLineEdit *fromDate = nullptr;
    QLineEdit *fromTime = nullptr;
    QLineEdit *toDate = nullptr;
    QLineEdit *toTime = nullptr;
};
// "Periodo dal" today at fromTime and "al" today at 23.59, as two period rows.
PeriodEdits AddPeriod(QFormLayout *column, const QString &fromTime);
// "Periodo dal" with the date edits from "al" to on one row, named fromName and toName
// (empty: EdDataInizio and EdDataFine), empty unless today is set.
void AddDateRange(QFormLayout *column, QLineEdit *&from, QLineEdit *&to, bool today = false,
    const QString &fromName = {}, const QString &toName = {});
// "Periodo dal" DEInizio and "al" DEFine on two rows, both today.
void AddDateRows(QFormLayout *column, QLineEdit *&from, QLineEdit *&to);
// Decode field n for a merchandise class ("Class. merceologica"), looked up in the class
// tree of the form's lookups.
QLineEdit *AddMerchClassDecode(TDataForm &form, QFormLayout *column, int n);

// --- dialogs ----------------------------------------------------------------------------

// The confirm and cancel buttons of a dialog, made in this order (after the dialog's
// fields, so that Tab reaches them last) and placed and connected by the dialog: ok is
// the dialog's default (Enter presses it wherever no field takes Enter for itself),
// cancel is never pressed by Enter.
struct DialogButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
DialogButtons AddDialogButtons(QDialog *dialog, const QString &okText = QStringLiteral("OK"),
    const QString &cancelText = QStringLiteral("Annulla"));

// What the operator types into edit is written in capitals, the cursor where it was.
void TypeUpperCase(QLineEdit *edit);

// --- money ------------------------------------------------------------------------------

// Money: "€ " and the amount with thousands separators and two decimals, empty for 0.
QString MoneyText(const QVariant &value);

// How a money edit shows and takes its amount.
struct MoneyStyle {
    bool allowNegative = false;
    // What the edit shows for the field's value (none: MoneyText).
    std::function<QString(const QVariant &)> format;
    // While the edit has the focus it shows the plain number, and typing keeps digits,
    // the decimal separator and (when negative is allowed) the minus sign.
    bool plainWhileEditing = true;
    // The amount the typed text writes (none: the text read as the field's number).
    std::function<QVariant(const QString &)> parse;
};
// The amount of a typed text from its digits and decimal separator alone (and the minus
// sign when signed), anything else dropped; empty text gives no value.
std::function<QVariant(const QString &)> DigitsAmount(bool isSigned);
// Makes edit, bound to its field through mapper, a money edit. Every money edit of the
// back office is made here.
void MakeMoneyEdit(QLineEdit *edit, DatasetMapper *mapper, const MoneyStyle &style);
inline void MakeMoneyEdit(QLineEdit *edit, DatasetMapper *mapper, bool allowNegative)
{
    MakeMoneyEdit(edit, mapper, MoneyStyle {allowNegative, {}, true, {}});
}

// --- closing ----------------------------------------------------------------------------

// A pending change of one of the form's datasets, when the form closes: after a beep,
// saved or dropped as the operator answers. False when the save failed (reported through
// the form's error handler); the row then stays in edit.
[[nodiscard]] bool SettlePendingChange(TDataForm &form, Dataset &dataset);
// Before a form's data module goes: its datasets signal nothing more, so closing them
// reaches no half-destroyed widget.
void ReleaseDatasets(QObject *module);
// The grid's column chooser: a menu of the columns, ticked when shown.
void ChooseColumns(QTreeView *grid, QWidget *anchor);

// --- rows of the run and tool dialogs (FormBaseRunDialogs.cpp) --------------------------

// A row of a dialog's own control, unbound: its label, the object name the code and the
// tests find it by (also its key in FormFields), its hint (none: no tooltip), the width
// (see the kind) and, in a grid, its place. A caption or a button is its label alone; the
// other kinds have the label before them when it is not empty.
inline FormField DialogRow(const QString &label, const QString &name, RowKind kind, int width = 0,
    const QString &hint = {}, int row = 0, int column = 0, int span = 1)
{
    return {row, column, label, name, kind, span, width, 0, 0, name, hint, {}};
}
inline FormField StretchRow(int factor = 1)
{
    return {0, 0, {}, {}, RowKind::LineStretch, factor, 0, 0, 0, {}, {}, {}};
}
// The control of a dialog row of the kinds above (none for another kind), named and
// hinted, its label not made.
QWidget *NewDialogControl(QWidget *parent, const FormField &field);

// --- master data: fields side by side, boxes of fields, the body's buttons -------------

// Fields side by side in row, children of parent: each caption (none when the row's label
// is empty, and none for a check box, a caption or a button row) before its control, the
// caption its buddy; a LineStretch row is a stretch of its span. The dialog kinds are made
// by NewDialogControl and never bound. Controls are made as in a column
// (NewFieldControl), named by the row's name, else options.namePrefix + field ("Ed" for
// edits, "Cb" for check boxes when none); width > 0 caps the control's width, the hint
// (none: no tooltip) is its tooltip. prepare, when given, is called on each control before
// it is bound through mapper (none: not bound), e.g. to fill a combo box with codes.
FormFields LayOutLine(QWidget *parent, QBoxLayout *row, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options = {},
    const std::function<void(QWidget *control, const FormField &row)> &prepare = {});
// A box of parent titled title, its fields laid out in its grid (LayOutFields), side by
// side in its line (LayOutLine, prepare as there) or in its column (LayOutColumn).
struct FieldBox {
    QGroupBox *box = nullptr;
    QGridLayout *grid = nullptr; // AddFieldBox
    QHBoxLayout *line = nullptr; // AddLineBox
    QFormLayout *column = nullptr; // AddColumnBox
    FormFields fields;
};
FieldBox AddFieldBox(
    QWidget *parent, const QString &title, DatasetMapper *mapper, const QList<FormField> &fields);
FieldBox AddLineBox(QWidget *parent, const QString &title, DatasetMapper *mapper,
    const QList<FormField> &fields,
    const std::function<void(QWidget *control, const FormField &row)> &prepare = {});
FieldBox AddColumnBox(QWidget *parent, const QString &title, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options = {});
// A push button of a form's body or of a panel that the insert protocol leaves alone (no
// Tag): named name, with its caption; takesFocus false keeps it out of Tab and clicks;
// width > 0 caps it; a hint is its tooltip.
struct ButtonField {
    QString name;
    QString text;
    bool takesFocus = true;
    int width = 0;
    QString hint {};
    std::function<void()> onClick {}; // AddButtonRow: what a click calls
};
// The buttons made in the order given, children of parent, added to layout when given.
QList<QPushButton *> AddButtons(
    QWidget *parent, QBoxLayout *layout, const QList<ButtonField> &buttons);
QPushButton *AddPlainButton(QWidget *parent, QBoxLayout *layout, const ButtonField &button);

// --- the tables view's dialogs: number edits, edits typed after their text, button rows -

// A row of a column of fields whose control is named name, its hint the caption without
// the colon after it.
FormField NamedColumnRow(
    const QString &label, const QString &field, const QString &name, RowKind kind = RowKind::Text);
// What the operator types or pastes into edit is digits only (a table's or a transaction's
// number), at most maxDigits of them when above 0; a paste with anything else, or too
// long, is refused whole.
void TypeDigitsOnly(QLineEdit *edit, int maxDigits = 0);
// Edit keeps the text it was given whenever it takes the focus (by Tab too): unselected,
// the caret at its end, so that typing goes on after it.
void TypeAfterText(QLineEdit *edit);
// The buttons side by side at the right of a new row added to layout, children of parent,
// made in the table's order (Tab's too); Enter presses none of them.
QList<QPushButton *> AddButtonRow(
    QWidget *parent, QBoxLayout *layout, const QList<ButtonField> &buttons);
// A dialog's confirm and cancel (AddDialogButtons) at the right of a new row, for the
// dialog to place; with closes, the confirm accepts the dialog and the cancel rejects it.
QHBoxLayout *DialogButtonsRow(QDialog *dialog, const DialogButtons &buttons, bool closes = true);

// --- rows of the article and log forms (FormBaseArticleRows.cpp) ------------------------

// The hints of the rows' edits taken away again, for the windows whose fields show none in
// the status line (a table's rows take their label as hint).
void ClearHints(const FormFields &made, const QList<FormField> &fields);
// The check rows stacked in layout (a group's column of flags; in a column of fields each
// takes the whole row), each a child of parent, named by its row's name (none: namePrefix
// + field) and bound through mapper ("S"/"N"; none: not bound).
FormFields LayOutChecks(QWidget *parent, QLayout *layout, DatasetMapper *mapper,
    const QList<FormField> &checks, const QString &namePrefix = {});
// Decode field f.decode of a grid row: its label at (f.row, f.column), then the edit, the
// button and the label naming the code side by side over the next column, spaced as the
// grid's columns; the edit bound to f.field through mapper. The button calls lookup (none:
// the form's table lookup).
DecodeParts AddGridDecode(QWidget *parent, QGridLayout *grid, const FormField &f,
    DatasetMapper *mapper, const DecodeLookup &lookup = {});
// The head of a grid page: the record's field shown read-only (taking the row), named
// name, and the column chooser "sbCustomizeColumns" ("Personalizza colonne") beside it,
// which opens ChooseColumns over grid when pressed (grid made later: given by the getter).
QPushButton *AddGridPageHead(QBoxLayout *column, DatasetMapper *mapper, const QString &field,
    const QString &name, const std::function<QTreeView *()> &grid);
// A tool row of the form below its body (a detail's navigators and commands), its controls
// side by side without margins: the row's layout (the panel is its parentWidget()).
QHBoxLayout *AddToolRow(QWidget *parent, QBoxLayout *column);
// A figure shown at the end of a tool row: its caption, then the framed panel named name
// (right-aligned, at least minWidth wide) whose text the form sets.
QLabel *AddFigurePanel(
    QBoxLayout *tools, const QString &caption, const QString &name, int minWidth);
// A day of a selection, typed or picked in the calendar ("dd/MM/yyyy"), today at first.
QDateEdit *NewCalendarDateEdit(QWidget *parent, const QString &name);
// A time of a selection as hours and minutes with the locale's separator, 60 wide.
QLineEdit *NewClockEdit(
    QWidget *parent, const QString &name, const QString &hours, const QString &minutes);

// --- boxes of amounts (the sale's totals and payments; FormBaseAmounts.cpp) -------------

// A row of a box of amounts: the row's caption, or a push button named button showing it,
// and beside it the row's control.
struct AmountRow {
    FormField field;
    QString button {};
};
// Lays out rows in grid, each control made a child of parent: kind Text an edit typed into,
// ReadOnly one only shown, both aligned right, capped at the row's width and (typed into)
// selecting their whole text at a click; Choice a combo box of the row's choices. The row's
// name names the control and its hint, when given, is its tooltip. A row naming a field is
// bound to it through mapper (none: not bound), its amount shown through format (none: the
// field kind's). The controls and captions are found by field, else by name.
FormFields LayOutAmounts(QWidget *parent, QGridLayout *grid, DatasetMapper *mapper,
    const QList<AmountRow> &rows, const std::function<QString(const QVariant &)> &format = {});
inline AmountRow AmountFieldRow(
    int row, const QString &caption, const QString &field, const QString &name, bool typed)
{
    return {{row, 0, caption, field, typed ? RowKind::Text : RowKind::ReadOnly, 1, 120, 0, 0, name,
                {}, {}},
        {}};
}
inline AmountRow AmountButtonRow(int row, const QString &button, const QString &caption,
    const QString &field, const QString &name, bool typed)
{
    AmountRow r = AmountFieldRow(row, caption, field, name, typed);
    r.button = button;
    return r;
}
inline AmountRow AmountChoiceRow(
    int row, const QString &caption, const QString &name, const QStringList &choices)
{
    return {{row, 0, caption, {}, RowKind::Choice, 1, 0, 0, 0, name, {}, choices}, {}};
}

// --- report selections: spin boxes, options, captions, dates and periods ---------------

// A spin box row named name over minimum..maximum, capped at width (0: no cap), its
// hint the status text (none: the label).
FormField SpinRow(const QString &label, const QString &name, int minimum, int maximum,
    int width = 0, const QString &hint = {});
// A report's option: a check box across the column (in a grid at (row, column) over
// span columns), its caption its text, named name (none: unnamed), found again by field.
FormField OptionRow(const QString &caption, const QString &field, const QString &name = {},
    int row = 0, int column = 0, int span = 2);
// A caption alone at (row, column) of a grid, spanning span columns (none: a label
// across a column), found again by field.
inline FormField CaptionRow(int row, int column, const QString &text, const QString &field,
    int span = 1, const QString &name = {})
{
    return {row, column, text, field, RowKind::Caption, span, 0, 0, 0, name, {}, {}};
}
// The unnamed control of a Spin row.
QSpinBox *NewSpinBox(QWidget *parent, const FormField &field);
// The unnamed control of a Date or Time row.
QLineEdit *NewDateTimeEdit(QWidget *parent, const FormField &field);
// The date and time rows of a period, found again by these fields.
inline const QString FromDate = QStringLiteral("FromDate");
inline const QString FromTime = QStringLiteral("FromTime");
inline const QString ToDate = QStringLiteral("ToDate");
inline const QString ToTime = QStringLiteral("ToTime");
// A date row captioned label, named name (none: unnamed), opening today when today is set
// (else empty); column 1 puts it beside the row before it.
FormField DateRow(
    const QString &label, const QString &field, const QString &name, bool today, int column = 0);
// A time row beside the row before it, opening at hhmm.
FormField TimeRow(const QString &field, const QString &hhmm);
// "Periodo dal" today at fromTime and "al" today at 23.59: the date and the time of each
// on one line (FromDate, FromTime, ToDate, ToTime).
QList<FormField> PeriodRows(const QString &fromTime);
// "Periodo dal" FromDate "al" ToDate on one line, named fromName and toName (empty:
// EdDataInizio and EdDataFine), empty unless today is set.
QList<FormField> DateRangeRows(
    bool today = false, const QString &fromName = {}, const QString &toName = {});
// "Periodo dal" DEInizio and "al" DEFine on two lines, both today.
QList<FormField> DateRows();
// A text tool button of a report frame's tool panel (BuildReportFrame) with its hint, at
// index at of its row (-1: at the end).
QToolButton *AddReportTool(
    QHBoxLayout *tools, const QString &text, const QString &hint, int at = -1);

// --- rows of the invoice windows: step arrows (FormBaseInvoiceRows.cpp) -------------------

// The down and up arrows after a number's edit, tool buttons added to row, children of
// parent: a click calls step with -1 (down) or +1 (up).
struct StepArrows {
    QToolButton *down = nullptr;
    QToolButton *up = nullptr;
};
StepArrows AddStepArrows(
    QWidget *parent, QBoxLayout *row, const std::function<void(int delta)> &step);

// --- bars: a window's head of fields and tool buttons, its framed boxes, bands ----------
// --- (FormBaseBars.cpp)

// A row of a bar: a field row, or a tool button when tool is named.
struct BarRow {
    FormField field {};
    ButtonField tool {};
};
// A tool button of a bar named name, captioned text, its hint its tooltip, a click calling
// onClick (none: connected by the window).
inline BarRow BarToolRow(const QString &name, const QString &text, const QString &hint = {},
    const std::function<void()> &onClick = {})
{
    return {{}, {name, text, true, 0, hint, onClick}};
}
// Lays out rows side by side in row, children of parent, unbound. A field row is laid out
// as LayOutLine lays it (a Caption row named by its name alone, none: unnamed); a Decode
// row is its caption (none when empty), then the edit, the button and the label of decode
// field f.decode made by AddDecode, shaped by options.decode, the button calling
// options.decodeLookup(n) (none: the form's table lookup); a tool row is a QToolButton
// named, captioned and hinted by it, kept out of Tab when it takes no focus, capped at its
// width when above 0. Found again by field, a decode row's button and label and a tool
// button by their names.
FormFields LayOutBar(
    QWidget *parent, QBoxLayout *row, const QList<BarRow> &rows, const ColumnOptions &options = {});
// A framed box titled title and named name, child of parent and added to row, its rows
// side by side (LayOutBar) close to its frame.
FieldBox AddBarBox(QWidget *parent, QBoxLayout *row, const QString &title, const QString &name,
    const QList<BarRow> &rows);
// The band of a section added to column, child of parent: its title centred, white on
// dark blue across the column.
QLabel *AddBand(QWidget *parent, QBoxLayout *column, const QString &title);

// --- texts shown in a column: the admin forms' login (FormBaseAdminRows.cpp) ----------

// A row of a column showing text beside its caption, not typed into; named name (none:
// unnamed), found again by field.
inline FormField ShownTextRow(
    const QString &label, const QString &field, const QString &text, const QString &name = {})
{
    FormField f = ColumnRow(label, field);
    f.name = name;
    f.text = text;
    return f;
}
// The rows as rows of column, children of parent: each caption beside a label showing the
// row's text.
FormFields LayOutShownTexts(QWidget *parent, QFormLayout *column, const QList<FormField> &rows);

// --- the sale's dialogs: radio buttons in a grid's cells (FormBaseSaleRows.cpp) --------

// A radio button of a grid: where the dialog keeps it (nowhere when null), its caption, its
// cell and its name (none: unnamed).
struct GridChoice {
    QRadioButton **button = nullptr;
    QString caption;
    int row = 0;
    int column = 0;
    QString name {};
};
// The choices as the radio buttons of one group, children of parent, each in its own cell
// of grid (so that they stand over the columns of the rows below), made in the table's
// order (Tab's too); none checked.
QList<QRadioButton *> AddGridChoices(
    QWidget *parent, QGridLayout *grid, const QList<GridChoice> &choices);

// --- grids of tool buttons: the touch keys' colour swatches (FormBaseToolGrid.cpp) --------

// The buttons as tool buttons in grid, children of parent, columns of them to a row in the
// table's order (Tab's too), each made as AddToolButton makes one.
QList<QToolButton *> AddToolGrid(
    QWidget *parent, QGridLayout *grid, const QList<ButtonField> &buttons, int columns);

// --- tool buttons and framed panels of the sale's back-office windows ------------------
// --- (FormBaseSaleTools.cpp)

// A tool button of a window's body or tool panel, child of parent and added to layout when
// given: named by the button's name (none: unnamed), captioned by its text, its hint (only)
// its tooltip, kept out of Tab when it takes no focus, capped at its width when above 0; a
// click calls onClick when given.
QToolButton *AddToolButton(QWidget *parent, QBoxLayout *layout, const ButtonField &button);
// The same showing icon, its caption beside it (the icon alone when it has none).
QToolButton *AddToolButton(
    QWidget *parent, QBoxLayout *layout, const ButtonField &button, const QIcon &icon);
// A framed panel of parent (a styled panel without a title), its fields laid out in its
// column (LayOutColumn), for the window to place.
struct FieldPanel {
    QFrame *panel = nullptr;
    QFormLayout *column = nullptr;
    FormFields fields;
};
FieldPanel AddColumnPanel(QWidget *parent, DatasetMapper *mapper, const QList<FormField> &fields,
    const ColumnOptions &options = {});

} // namespace FormBase

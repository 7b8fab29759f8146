/*
 * Builds the shared pieces of the lookup dialogs: tool bar, result grid, pop-up menu, search row
 * and order radios. The builders make Qt children of the form or of a group in it, and the
 * returned structs only point at them, so the widgets live as long as their parents. The search
 * row has to exist before edits, orders or the group search are added to it. The confirm button,
 * the double click and the menu action can all run the same confirm callback, while the exits
 * reject the dialog.
 */
#include "LookupFormParts.h"

#include "DatasetGrid.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "TFRM_ALBGM.h"
#include "TMrvEdit.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton *toolButton(
    QWidget *panel, QStyle::StandardPixmap icon, const char *name, const char *hint)
{
    auto *b = new QPushButton(panel->style()->standardIcon(icon), QString(), panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    // Push buttons in a dialog are auto-default by default, and Enter would then press this one
    // instead of confirming.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The buttons come back unconnected; a form that uses this overload wires them itself.
LookupToolBar AddLookupToolBar(QWidget *form, QVBoxLayout *column)
{
    LookupToolBar bar;
    bar.panel = new QWidget(form);
    bar.panel->setObjectName(QStringLiteral("Panel1"));
    bar.layout = new QHBoxLayout(bar.panel);
    bar.layout->setContentsMargins(0, 0, 0, 0);
    bar.ok = toolButton(bar.panel, QStyle::SP_DialogApplyButton, "BTN_OK", "Conferma la selezione");
    bar.exit = toolButton(
        bar.panel, QStyle::SP_DialogCloseButton, "SpeedButton5", "uscita dalla funzione");
    bar.layout->addWidget(bar.ok);
    bar.layout->addWidget(bar.exit);
    bar.layout->addStretch(1);
    column->addWidget(bar.panel);
    return bar;
}

LookupToolBar AddLookupToolBar(
    QDialog *form, QVBoxLayout *column, const std::function<void()> &confirm)
{
    const LookupToolBar bar = AddLookupToolBar(form, column);
    // With form as the context object, the connection and its copy of confirm end with the dialog.
    QObject::connect(bar.ok, &QPushButton::clicked, form, confirm);
    QObject::connect(bar.exit, &QPushButton::clicked, form, &QDialog::reject);
    return bar;
}

DatasetGrid *NewLookupGrid(QWidget *form)
{
    auto *grid = new DatasetGrid(form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setSortable(false);
    return grid;
}

LookupFrame AddLookupFrame(QDialog *form, Dataset *dataset, const std::function<void()> &confirm)
{
    LookupFrame frame;
    // Constructing the layout on form makes it the form's top layout, so the form must not have
    // one already.
    frame.column = new QVBoxLayout(form);
    AddLookupToolBar(form, frame.column, confirm);
    frame.grid = NewLookupGrid(form);
    if (dataset)
        frame.grid->setDataset(dataset);
    frame.column->addWidget(frame.grid, 1);
    QObject::connect(frame.grid, &QAbstractItemView::doubleClicked, form, confirm);
    return frame;
}

QMenu *AddLookupMenu(QDialog *form, const std::function<void()> &confirm)
{
    auto *menu = new QMenu(form);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *conferma = menu->addAction(QStringLiteral("Conferma"));
    conferma->setShortcut(Qt::Key_Return);
    QAction *ritorno = menu->addAction(QStringLiteral("Ritorno al menù"));
    ritorno->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    // Added to the dialog as well as the menu, so that the shortcuts work while the menu is
    // closed.
    form->addAction(conferma);
    form->addAction(ritorno);
    QObject::connect(conferma, &QAction::triggered, form, confirm);
    QObject::connect(ritorno, &QAction::triggered, form, &QDialog::reject);
    return menu;
}

LookupSearchRow AddLookupSearchRow(QWidget *form, QVBoxLayout *column)
{
    LookupSearchRow row;
    row.row = new QHBoxLayout;
    row.search = new QGroupBox(QStringLiteral(" Ricerca "), form);
    row.searchLayout = new QHBoxLayout(row.search);
    row.row->addWidget(row.search, 1);
    column->addLayout(row.row);
    return row;
}

TMrvEdit *AddLookupSearchEdit(
    const LookupSearchRow &row, const QString &name, QLabel *label, int stretch)
{
    if (label)
        row.searchLayout->addWidget(label);
    auto *edit = new TMrvEdit(row.search);
    edit->setObjectName(name);
    row.searchLayout->addWidget(edit, stretch);
    return edit;
}

// Ticking from code does not call onOrder back: setChecked() emits toggled, while AddLookupOrders
// connects clicked.
void LookupOrders::check(int order) const
{
    // Qt does not untick the checked radio of an exclusive set directly. Going from order 0 to 2,
    // the false for radio 0 is ignored and ticking radio 2 then clears it. An order outside the
    // list therefore leaves the old tick among several radios.
    for (int i = 0; i < radios.size(); ++i)
        radios.at(i)->setChecked(i == order);
    // value() gives an empty text for an order without a caption, so the label goes blank where
    // at() would fail.
    if (searchLabel)
        searchLabel->setText(searchCaptions.value(order));
}

LookupOrders AddLookupOrders(const LookupSearchRow &row, const QStringList &orders, bool stacked,
    const std::function<void(int)> &onOrder)
{
    // The form is reached through the search group's parent, so the group must still be a child of
    // the form.
    QWidget *form = row.search->parentWidget();
    auto *ordine = new QGroupBox(QStringLiteral(" Ordinamento "), form);
    QBoxLayout *o = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(ordine))
                            : static_cast<QBoxLayout *>(new QHBoxLayout(ordine));
    LookupOrders result;
    for (int i = 0; i < orders.size(); ++i) {
        auto *radio = new QRadioButton(orders.at(i), ordine);
        radio->setObjectName(QStringLiteral("RB_ORDINE%1").arg(i));
        o->addWidget(radio);
        // onOrder and i are captured by copy, because the clicks come after this function has
        // returned.
        QObject::connect(radio, &QRadioButton::clicked, form, [onOrder, i] { onOrder(i); });
        result.radios.append(radio);
    }
    row.row->addWidget(ordine);
    return result;
}

LookupGroupSearch AddLookupGroupSearch(const LookupSearchRow &row)
{
    QWidget *box = row.search;
    LookupGroupSearch g;
    FormBase::DecodeStyle style;
    style.editWidth = 0;
    style.buttonWidth = 0;
    // The form connects the button to its group tree.
    const FormBase::DecodeParts parts = FormBase::AddDecode(box, 3, 5, style, {}, false);
    g.code = parts.edit;
    g.code->setMaxLength(6);
    g.name = parts.label;
    g.button = qobject_cast<QPushButton *>(parts.button);
    row.searchLayout->addWidget(g.code);
    row.searchLayout->addWidget(g.button);
    row.searchLayout->addWidget(g.name, 1);
    return g;
}

// Needs the struct that AddLookupGroupSearch filled: a default one holds null pointers.
void LookupGroupSearch::setVisible(bool visible) const
{
    code->setVisible(visible);
    name->setVisible(visible);
    button->setVisible(visible);
}

// A given chooser replaces the tree and lookups is not touched. Otherwise exec() blocks until the
// tree closes, and its result is not read: SelectedGroup alone tells whether a group was picked.
QString ChooseProductGroup(TDeskLookups &lookups, const std::function<QString()> &chooser)
{
    if (chooser)
        return chooser();
    TFRM_ALBGM &tree = lookups.Albgm();
    tree.exec();
    return tree.SelectedGroup;
}

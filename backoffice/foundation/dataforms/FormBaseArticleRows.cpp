// The form base's rows of the article and log forms: flags in a group, a decode field at
// any column of a grid, a grid page's head, a tool row with its figure, a caption row, the
// selection's day and time.
#include "DatasetMapper.h"
#include "FormBase.h"
#include "SystemClock.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>

namespace FormBase {

// Looks each field up among the controls already made and blanks its tool tip, such as a hint
// given during layout. A field with no line edit there, a check box for instance, is skipped.
void ClearHints(const FormFields &made, const QList<FormField> &fields)
{
    for (const FormField &f : fields) {
        if (QLineEdit *e = made.edit(f.field))
            e->setToolTip(QString());
    }
}

// Takes any layout, so the same flags can stand in a form column or a plain box. The boxes are
// recorded under their field with no label, since a check box carries its own caption.
FormFields LayOutChecks(QWidget *parent, QLayout *layout, DatasetMapper *mapper,
    const QList<FormField> &checks, const QString &namePrefix)
{
    FormFields made;
    for (const FormField &f : checks) {
        auto *box = new QCheckBox(f.label, parent);
        // An explicit name wins; otherwise prefix and field are joined, so "cb" and "PAID" give
        // "cbPAID".
        box->setObjectName(f.name.isEmpty() ? namePrefix + f.field : f.name);
        if (auto *column = qobject_cast<QFormLayout *>(layout))
            column->addRow(box);
        else
            layout->addWidget(box);
        if (mapper)
            mapper->addCheckMapping(box, f.field, QStringLiteral("S"), QStringLiteral("N"));
        made.add(f.field, box, nullptr);
    }
    return made;
}

// Puts the label at the field's own column and the decode line in the next one, over its span:
// column 2 with span 3 fills column 2 with the label and 3 to 5 with the line.
DecodeParts AddGridDecode(QWidget *parent, QGridLayout *grid, const FormField &f,
    DatasetMapper *mapper, const DecodeLookup &lookup)
{
    auto *label = new QLabel(f.label, parent);
    const DecodeParts parts = AddDecode(parent, f.decode, f.table, DecodeStyle {}, lookup);
    parts.edit->setToolTip(f.hint.isEmpty() ? f.label : f.hint);
    QHBoxLayout *line = DecodeLine(parts);
    // The grid's own spacing between columns, not its row spacing.
    line->setSpacing(grid->horizontalSpacing());
    grid->addWidget(label, f.row, f.column);
    grid->addLayout(line, f.row, f.column + 1, 1, f.span);
    if (mapper)
        mapper->addMapping(parts.edit, f.field);
    return parts;
}

// The grid is passed as a function and asked for only on a click, so the view may be created after
// this head; while it returns null, a click does nothing.
QPushButton *AddGridPageHead(QBoxLayout *column, DatasetMapper *mapper, const QString &field,
    const QString &name, const std::function<QTreeView *()> &grid)
{
    auto *top = new QHBoxLayout;
    auto *shown = new QLineEdit;
    shown->setObjectName(name);
    if (mapper)
        mapper->addMapping(shown, field);
    shown->setReadOnly(true); // after the binding, which leaves an edit writable
    top->addWidget(shown, 1);
    auto *chooser = new QPushButton(QStringLiteral("Personalizza colonne"));
    chooser->setObjectName(QStringLiteral("sbCustomizeColumns"));
    // Otherwise Enter in a dialog could press this button.
    chooser->setAutoDefault(false);
    top->addWidget(chooser);
    column->addLayout(top);
    QObject::connect(chooser, &QPushButton::clicked, chooser, [grid, chooser] {
        if (QTreeView *view = grid())
            ChooseColumns(view, chooser);
    });
    return chooser;
}

QHBoxLayout *AddToolRow(QWidget *parent, QBoxLayout *column)
{
    auto *tools = new QHBoxLayout;
    auto *panel = new QWidget(parent);
    // Makes the panel the row's parent widget, which AddFigurePanel later asks the row for.
    panel->setLayout(tools);
    tools->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panel);
    return tools;
}

// Expects a row already set on a widget, as AddToolRow returns it, because both labels take that
// widget as parent.
QLabel *AddFigurePanel(QBoxLayout *tools, const QString &caption, const QString &name, int minWidth)
{
    QWidget *panel = tools->parentWidget();
    tools->addWidget(new QLabel(caption, panel));
    auto *figure = new QLabel(panel);
    figure->setObjectName(name);
    figure->setMinimumWidth(minWidth);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setFrameShape(QFrame::Panel);
    tools->addWidget(figure);
    return figure;
}

QDateEdit *NewCalendarDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(SystemClock::today(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

namespace {
// Takes the first non-letter of the locale's short time format: "HH.mm" gives a dot, "h:mm AP" a
// colon. A format of letters alone falls back to the colon.
QString timeSeparator()
{
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter())
            return QString(c);
    }
    return QStringLiteral(":");
}
} // namespace

QLineEdit *NewClockEdit(
    QWidget *parent, const QString &name, const QString &hours, const QString &minutes)
{
    const QString sep = timeSeparator();
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Mask and text share one separator, so "08" and "30" fill "99:99" as "08:30"; the underscore
    // marks blanks.
    edit->setInputMask(QStringLiteral("99") + sep + QStringLiteral("99;_"));
    edit->setText(hours + sep + minutes);
    edit->setFixedWidth(60);
    return edit;
}

} // namespace FormBase

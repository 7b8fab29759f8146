/*
 * Builds the widgets of the desk forms and wires each to its dataset, mapper or form as it is
 * created. The object names and Tag properties set here are what identify the widgets afterwards.
 * Money edits combine two parts: the mapper formats the stored value through MoneyText, and an
 * event filter turns that text back into a plain number for typing.
 */
#include "DeskFormKit.h"

#include "DatasetMapper.h"
#include "TDataForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace DeskFormKit {

namespace {
// Shows the plain number while the edit has the focus and drops other characters.
class MoneyFilter : public QObject {
public:
    MoneyFilter(QLineEdit *edit, bool negative)
        : QObject(edit)
        , m_negative(negative)
    {
        // The edit is also the filter's parent, so the filter lives exactly as long as the edit it
        // watches.
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because the filter is installed on no object but its own line edit.
        auto *edit = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn && !edit->isReadOnly()) {
            QString plain = edit->text();
            // With '.' as the group separator, "€ 1.234,50" becomes "1234,50". A read-only edit
            // keeps its formatted text.
            plain.remove(QStringLiteral("€")).remove(QLocale().groupSeparator());
            edit->setText(plain.trimmed());
        } else if (event->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(event)->text();
            // Keys without a single printable character, such as Backspace, Tab and the arrows,
            // pass through, so editing and navigation still work.
            if (t.size() == 1 && t.at(0).isPrint()) {
                const QChar c = t.at(0);
                const bool ok = c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')
                    || (m_negative && c == QLatin1Char('-'));
                // Returning true swallows the key before the edit sees it.
                return !ok;
            }
        }
        return false;
    }

private:
    bool m_negative;
};
} // namespace

DatasetNavigator *AddNavigator(QWidget *parent, QHBoxLayout *layout, const QString &name,
    Dataset *dataset, const QList<DatasetNavigator::Button> &buttons)
{
    auto *nav = new DatasetNavigator(parent);
    nav->setObjectName(name);
    nav->setDataset(dataset);
    nav->setVisibleButtons(buttons);
    layout->addWidget(nav);
    return nav;
}

QList<DatasetNavigator *> AddMasterNavigators(
    QWidget *parent, QHBoxLayout *layout, Dataset *dataset)
{
    using B = DatasetNavigator;
    QList<DatasetNavigator *> navs {AddNavigator(parent, layout, QStringLiteral("DB_NAV2"), dataset,
                                        {B::First, B::Prior, B::Next, B::Last}),
        AddNavigator(parent, layout, QStringLiteral("DB_NAV1"), dataset, {B::Post, B::Cancel}),
        AddNavigator(parent, layout, QStringLiteral("DB_NAV3"), dataset, {B::Insert, B::Delete})};
    // Index 1 is DB_NAV1, so the order of the list above matters here.
    navs.at(1)->setProperty("Tag", 2);
    return navs;
}

QPushButton *AddButton(
    QWidget *parent, QHBoxLayout *layout, const QString &name, const QString &caption, int tag)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(caption);
    // In a dialog an auto-default button would be pressed by Enter in an edit.
    b->setAutoDefault(false);
    // With tag 0 the property stays unset rather than being stored as 0.
    if (tag != 0)
        b->setProperty("Tag", tag);
    layout->addWidget(b);
    return b;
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
    grid->addWidget(e, row, column + 1, 1, span);
    // A null mapper gives an edit that is not bound to a field. AddCheck has no such case and
    // needs a mapper.
    if (mapper)
        mapper->addMapping(e, field);
    return e;
}

QCheckBox *AddCheck(QWidget *parent, QGridLayout *grid, int row, int column, const QString &caption,
    const QString &field, DatasetMapper *mapper)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QStringLiteral("Cb") + field);
    grid->addWidget(c, row, column, 1, 2);
    mapper->addCheckMapping(c, field, QStringLiteral("S"), QStringLiteral("N"));
    return c;
}

QLineEdit *AddDecode(QWidget *parent, QGridLayout *grid, int row, const QString &label,
    const QString &field, DatasetMapper *mapper, int n, int table)
{
    auto *l = new QLabel(label, parent);
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("FIELD_DECOD%1").arg(n));
    e->setProperty("Tag", n);
    e->setToolTip(label.trimmed());
    e->setMaximumWidth(80);
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QStringLiteral("BTN_DECOD%1").arg(n));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    auto *d = new QLabel(QStringLiteral("...."), parent);
    // The number n ties edit, button and label together by name, while the label's Tag carries the
    // table instead of n.
    d->setObjectName(QStringLiteral("LBL_DECOD%1").arg(n));
    d->setProperty("Tag", table);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(e);
    row2->addWidget(b);
    row2->addWidget(d, 1);
    grid->addWidget(l, row, 0);
    // The edit, button and description share one layout over three columns, so a decode row lines
    // up with the label column of the other rows.
    grid->addLayout(row2, row, 1, 1, 3);
    if (mapper)
        mapper->addMapping(e, field);
    return e;
}

QLabel *AddStatusPanel(TDataForm *form, QBoxLayout *layout)
{
    auto *hint = new QLabel(form);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    layout->addWidget(hint);
    form->setStatusPanel(hint);
    return hint;
}

QString MoneyText(const QVariant &value)
{
    const double v = value.toDouble();
    if (value.isNull() || v == 0)
        return {};
    return QStringLiteral("€ ") + QLocale().toString(v, 'f', 2);
}

void MakeMoneyEdit(QLineEdit *edit, DatasetMapper *mapper, bool allowNegative)
{
    mapper->setDisplayFormat(edit, MoneyText);
    // Not a leak: the filter becomes a child of the edit.
    new MoneyFilter(edit, allowNegative);
}

} // namespace DeskFormKit

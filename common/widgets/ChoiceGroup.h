#pragma once

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <initializer_list>

// One choice of a framed row: where the form keeps its button (nowhere when null), the
// caption, and the object name the tests and the saved layouts find it by (none when empty).
template<class Button> struct Choice {
    Button **button;
    QString caption;
    QString objectName = {};
};

// How the choices stand: side by side (columns 0), one above the other (1) or in a grid of
// that many columns filled row by row; framed in a box titled with the group's title, or
// frameless, a plain widget without margins (a row of the form's own, the title unused).
struct ChoiceShape {
    int columns = 0;
    bool framed = true;
};

// A framed row of choices (radio buttons or check boxes): the group titled title, its
// buttons side by side in the order given, and the one at checked (none when out of range)
// checked; with ids, each button also goes into that button group with its index as id. The
// form adds the group where it goes, and anything else the row holds. Shaped otherwise, the
// choices stand in box (the group, or the frameless widget), in its layout.
struct ChoiceGroup {
    QGroupBox *group = nullptr; // none when frameless
    QHBoxLayout *row = nullptr; // side by side only
    QWidget *box = nullptr;
    QLayout *layout = nullptr;
    // Added to a layout as the group itself.
    operator QGroupBox *() const { return group; }
};

namespace ChoiceGroupDetail {
// The box and its layout for shape, the buttons then added by place(i).
inline ChoiceGroup makeBox(const QString &title, QWidget *parent, const ChoiceShape &shape)
{
    ChoiceGroup g;
    if (shape.framed)
        g.box = g.group = new QGroupBox(title, parent);
    else
        g.box = new QWidget(parent);
    if (shape.columns == 0)
        g.layout = g.row = new QHBoxLayout(g.box);
    else if (shape.columns == 1)
        g.layout = new QVBoxLayout(g.box);
    else
        g.layout = new QGridLayout(g.box);
    if (!shape.framed)
        g.layout->setContentsMargins(0, 0, 0, 0);
    return g;
}

inline void place(const ChoiceGroup &g, QWidget *button, int i, int columns)
{
    if (auto *grid = qobject_cast<QGridLayout *>(g.layout))
        grid->addWidget(button, i / columns, i % columns);
    else
        g.layout->addWidget(button);
}
} // namespace ChoiceGroupDetail

template<class Button>
ChoiceGroup NewChoiceGroup(const QString &title, QWidget *parent,
    std::initializer_list<Choice<Button>> choices, int checked, QButtonGroup *ids = nullptr,
    ChoiceShape shape = {})
{
    const ChoiceGroup g = ChoiceGroupDetail::makeBox(title, parent, shape);
    int i = 0;
    for (const Choice<Button> &c : choices) {
        auto *b = new Button(c.caption, g.box);
        if (!c.objectName.isEmpty())
            b->setObjectName(c.objectName);
        if (ids)
            ids->addButton(b, i);
        b->setChecked(i == checked);
        ChoiceGroupDetail::place(g, b, i++, shape.columns);
        if (c.button)
            *c.button = b;
    }
    return g;
}

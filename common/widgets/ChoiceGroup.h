#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QString>
#include <initializer_list>

// One choice of a framed row: where the form keeps its button (nowhere when null), the
// caption, and the object name the tests and the saved layouts find it by (none when empty).
template<class Button> struct Choice {
    Button **button;
    QString caption;
    QString objectName = {};
};

// A framed row of choices (radio buttons or check boxes): the group titled title, its
// buttons side by side in the order given, and the one at checked (none when out of range)
// checked; with ids, each button also goes into that button group with its index as id. The
// form adds the group where it goes, and anything else the row holds.
struct ChoiceGroup {
    QGroupBox *group = nullptr;
    QHBoxLayout *row = nullptr;
    // Added to a layout as the group itself.
    operator QGroupBox *() const { return group; }
};

template<class Button>
ChoiceGroup NewChoiceGroup(const QString &title, QWidget *parent,
    std::initializer_list<Choice<Button>> choices, int checked, QButtonGroup *ids = nullptr)
{
    ChoiceGroup g;
    g.group = new QGroupBox(title, parent);
    g.row = new QHBoxLayout(g.group);
    int i = 0;
    for (const Choice<Button> &c : choices) {
        auto *b = new Button(c.caption, g.group);
        if (!c.objectName.isEmpty())
            b->setObjectName(c.objectName);
        if (ids)
            ids->addButton(b, i);
        b->setChecked(i++ == checked);
        g.row->addWidget(b);
        if (c.button)
            *c.button = b;
    }
    return g;
}

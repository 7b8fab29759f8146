#pragma once

#include <QGroupBox>
#include <QHBoxLayout>
#include <QString>

// One of the buttons of a choice box: its object name (what the tests find it by; null
// for none) and its text.
struct ChoiceButton {
    const char *name;
    QString text;
};

// A group box titled `title` with two buttons side by side, radio buttons or check boxes,
// made into `first` and `second`; the caller checks the default one and places the box.
template<class Button>
QGroupBox *twoChoiceBox(QWidget *parent, const QString &title, Button *&first,
    const ChoiceButton &firstButton, Button *&second, const ChoiceButton &secondButton)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    first = new Button(firstButton.text, box);
    second = new Button(secondButton.text, box);
    if (firstButton.name)
        first->setObjectName(QLatin1String(firstButton.name));
    if (secondButton.name)
        second->setObjectName(QLatin1String(secondButton.name));
    row->addWidget(first);
    row->addWidget(second);
    return box;
}

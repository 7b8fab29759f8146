/*
 * Builds a titled row of radio buttons numbered from 0 in the given group. None is checked here,
 * so the caller sets any default.
 */
#include "RadioRowBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox *NewRadioRowBox(
    const QString &title, const QStringList &captions, QButtonGroup *group, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), box);
        group->addButton(radio, i);
        row->addWidget(radio);
    }
    return box;
}

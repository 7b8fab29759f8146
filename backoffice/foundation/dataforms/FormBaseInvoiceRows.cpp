// The form base's rows of the invoice windows: the step arrows of a number's edit.
#include "FormBase.h"

#include <QBoxLayout>
#include <QToolButton>

namespace FormBase {

StepArrows AddStepArrows(
    QWidget *parent, QBoxLayout *row, const std::function<void(int delta)> &step)
{
    StepArrows arrows;
    arrows.down = new QToolButton(parent);
    arrows.down->setArrowType(Qt::DownArrow);
    arrows.up = new QToolButton(parent);
    arrows.up->setArrowType(Qt::UpArrow);
    row->addWidget(arrows.down);
    row->addWidget(arrows.up);
    QObject::connect(arrows.down, &QToolButton::clicked, parent, [step] { step(-1); });
    QObject::connect(arrows.up, &QToolButton::clicked, parent, [step] { step(1); });
    return arrows;
}

} // namespace FormBase

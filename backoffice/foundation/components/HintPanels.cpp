/*
 * Builds a row of two sunken labels, the first at least 120 pixels wide and the second taking the
 * spare width; the caller places the returned row and receives the labels through the reference
 * arguments.
 */
#include "HintPanels.h"

#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout *HintPanels(QWidget *parent, QLabel *&hint1, QLabel *&hint2)
{
    auto *riga = new QHBoxLayout;
    hint1 = new QLabel(parent);
    hint1->setObjectName(QStringLiteral("PAN_HINT1"));
    hint2 = new QLabel(parent);
    hint2->setObjectName(QStringLiteral("PAN_HINT2"));
    for (QLabel *h : {hint1, hint2}) {
        h->setFrameShape(QFrame::Panel);
        h->setFrameShadow(QFrame::Sunken);
    }
    hint1->setMinimumWidth(120);
    riga->addWidget(hint1);
    riga->addWidget(hint2, 1);
    return riga;
}

/*
 * Makes an empty label whose minimum height keeps the panel visible without text.
 */
#include "StatusHint.h"

#include <QLabel>

QLabel *newStatusHint(QWidget *parent)
{
    auto *hint = new QLabel(parent);
    hint->setObjectName(QStringLiteral("PAN_HINT1"));
    hint->setFrameShape(QFrame::StyledPanel);
    hint->setMinimumHeight(22);
    return hint;
}

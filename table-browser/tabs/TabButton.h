#pragma once

#include <QString>
#include <QToolButton>

namespace quorlo {

// A button of a tab's bar: its text, the hint as tooltip and status tip.
inline QToolButton *tabButton(
    QWidget *parent, const QString &text, const QString &hint, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace quorlo

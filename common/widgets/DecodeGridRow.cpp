/*
 * Places a caption and a nested layout, so that the three widgets share their columns' width
 * freely.
 */
#include "DecodeGridRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

void AddDecodeGridRow(QGridLayout *grid, int row, const QString &caption, QWidget *code,
    QWidget *button, QWidget *name)
{
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    auto *field = new QHBoxLayout;
    field->addWidget(code);
    field->addWidget(button);
    // The only stretch factor, so the name grows.
    field->addWidget(name, 1);
    grid->addLayout(field, row, 1, 1, 3);
}

// The look-ups' tool buttons and the caption of their search edit.
#include "LookupFormParts.h"
#include "TMrvEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QPushButton *AddLookupToolButton(QWidget *panel, QHBoxLayout *layout, QStyle::StandardPixmap icon,
    const QString &name, const QString &hint)
{
    auto *b = new QPushButton(panel->style()->standardIcon(icon), QString(), panel);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Without this, a focused button in a dialog would take Enter.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

LookupSearchEdit AddLookupCaptionedSearch(const LookupSearchRow &row, const QString &name,
    const QString &caption, const QString &labelName, int stretch)
{
    LookupSearchEdit search;
    search.label = new QLabel(caption, row.search);
    // A label left unnamed cannot be found by object name later.
    if (!labelName.isEmpty())
        search.label->setObjectName(labelName);
    // AddLookupSearchEdit puts the label into the row just before the edit, so the label must be
    // made first and is not added to the layout here.
    search.edit = AddLookupSearchEdit(row, name, search.label, stretch);
    return search;
}

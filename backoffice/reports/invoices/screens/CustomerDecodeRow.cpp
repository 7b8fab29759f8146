#include "CustomerDecodeRow.h"

#include "FormUtility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CustomerDecodeRow::CustomerDecodeRow(QWidget *parent, const QString &hint, int table)
    : edit(new QLineEdit(parent))
    , search(new QPushButton(QStringLiteral("..."), parent))
    , label(new QLabel(QStringLiteral("...."), parent))
    , row(new QHBoxLayout)
{
    edit->setObjectName(QStringLiteral("FIELD_DECOD3"));
    edit->setProperty("Tag", 3);
    edit->setToolTip(hint);
    edit->setFixedWidth(90);
    KeyFilter::install(edit, KeyFilter::Digits);
    search->setObjectName(QStringLiteral("BTN_DECOD3"));
    search->setProperty("Tag", 3);
    search->setAutoDefault(false);
    search->setFixedWidth(28);
    label->setObjectName(QStringLiteral("LBL_DECOD3"));
    label->setProperty("Tag", table);
    row->addWidget(edit);
    row->addWidget(search);
    row->addWidget(label, 1);
}

#include "LookupFormParts.h"

#include "DatasetGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton *toolButton(
    QWidget *panel, QStyle::StandardPixmap icon, const char *name, const char *hint)
{
    auto *b = new QPushButton(panel->style()->standardIcon(icon), QString(), panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoDefault(false);
    return b;
}
} // namespace

LookupToolBar AddLookupToolBar(QWidget *form, QVBoxLayout *column)
{
    LookupToolBar bar;
    bar.panel = new QWidget(form);
    bar.panel->setObjectName(QStringLiteral("Panel1"));
    bar.layout = new QHBoxLayout(bar.panel);
    bar.layout->setContentsMargins(0, 0, 0, 0);
    bar.ok = toolButton(bar.panel, QStyle::SP_DialogApplyButton, "BTN_OK", "Conferma la selezione");
    bar.exit = toolButton(
        bar.panel, QStyle::SP_DialogCloseButton, "SpeedButton5", "uscita dalla funzione");
    bar.layout->addWidget(bar.ok);
    bar.layout->addWidget(bar.exit);
    bar.layout->addStretch(1);
    column->addWidget(bar.panel);
    return bar;
}

DatasetGrid *NewLookupGrid(QWidget *form)
{
    auto *grid = new DatasetGrid(form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setSortable(false);
    return grid;
}

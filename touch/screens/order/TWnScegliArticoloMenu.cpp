/*
 * Lets the user tick dishes in a list that belongs to the caller, one grid row per dish. A touch
 * goes to Toggle on the list first and the rows are then drawn again from it, so the ticks live in
 * the list and the grid is never read back. They therefore outlast the dialog, whether it closes
 * with OK or Annulla.
 */
#include "TWnScegliArticoloMenu.h"

#include "TColor95Button.h"
#include "TNetGradient.h"
#include "TScegliArticoloMenuList.h"
#include "TouchLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TWnScegliArticoloMenu::TWnScegliArticoloMenu(TScegliArticoloMenuList &list, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Scegli articolo da menu"), parent)
    , m_list(list)
{
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Descrizione"), QStringLiteral("Scelta")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SetUpTouchGrid(m_grid);
    body()->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    m_prior = new TColor95Button(QStringLiteral("<<"), this);
    m_next = new TColor95Button(QStringLiteral(">>"), this);
    makeOkAnnulla(QStringLiteral("OK"), QStringLiteral("Annulla"));
    for (TColor95Button *b : {m_prior, m_next})
        b->setMinimumSize(80, 60);
    buttons->addWidget(m_prior);
    buttons->addWidget(m_next);
    buttons->addStretch();
    buttons->addWidget(BtnOk());
    buttons->addWidget(BtnAnnulla());
    body()->addLayout(buttons);

    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { TouchRiga(row); });
    // Stops at the top: from row 0, max(0, -1) stays on 0. The key below stops at the end in the
    // same way: with 5 rows, min(4, 5) stays on 4.
    connect(m_prior, &QAbstractButton::clicked, this,
        [this] { m_grid->selectRow(std::max(0, m_grid->currentRow() - 1)); });
    connect(m_next, &QAbstractButton::clicked, this,
        [this] { m_grid->selectRow(std::min(m_grid->rowCount() - 1, m_grid->currentRow() + 1)); });
    connect(BtnOk(), &QAbstractButton::clicked, this, [this] { done(mrOk); });
    connect(BtnAnnulla(), &QAbstractButton::clicked, this, [this] { done(mrCancel); });
    showRows();
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

void TWnScegliArticoloMenu::TouchRiga(int row)
{
    m_list.Toggle(row);
    showRows();
    // Selected again after the redraw, so that << and >> go on from the row just touched.
    m_grid->selectRow(row);
}

void TWnScegliArticoloMenu::showRows()
{
    m_grid->setRowCount(m_list.count());
    for (int i = 0; i < m_list.count(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(m_list.descrizione(i)));
        auto *check = new QTableWidgetItem;
        check->setCheckState(m_list.scelto(i) ? Qt::Checked : Qt::Unchecked);
        // Without the user-checkable flag Qt does not flip the box by itself on a touch; the tick
        // changes through TouchRiga alone.
        check->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(i, 1, check);
    }
}

ModalResult WnScegliArticoloMenuShow(
    const QString &title, TScegliArticoloMenuList &list, QWidget *parent)
{
    TWnScegliArticoloMenu form(list, parent);
    form.setTitleText(title);
    return modalResult(form.exec());
}

/*
 * Shows one supplier's articles in a read-only grid that is filled once, while the dialog is being
 * constructed. The data module is used just for that reading and is not kept, so later changes to
 * the articles do not appear in an open dialog.
 */
#include "TFRM_VISUARTFORN.h"

#include "TDmFornitori.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFRM_VISUARTFORN::TFRM_VISUARTFORN(TDmFornitori &dm, int fornitore, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_VISUARTFORN"),
        QStringLiteral("Elenco articoli del fornitore %1").arg(fornitore), 0)
{
    auto *col = new QVBoxLayout(this);
    // Creates m_grid, so it has to run before the grid is added to the layout.
    buildGrid(dm, fornitore);
    col->addWidget(m_grid, 1);
    // The exit under the list, on the right.
    auto *foot = new QHBoxLayout;
    col->addLayout(foot);
    foot->setContentsMargins(0, 0, 0, 0);
    addExitButton(foot, QStringLiteral("BTN_ESC"), QStringLiteral("Ritorno al menù"),
        QStringLiteral("Ritorno al menù"));
    resize(560, 420);
}

void TFRM_VISUARTFORN::buildGrid(TDmFornitori &dm, int fornitore)
{
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    const auto rows = dm.ArticoliFornitore(fornitore);
    // The rows must exist before the loop, since QTableWidget places an item only inside its
    // current size. A supplier without articles gives a grid with headers and no rows.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *code = new QTableWidgetItem(QString::number(rows.at(r).idArt));
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, code);
        m_grid->setItem(r, 1, new QTableWidgetItem(rows.at(r).descrizione));
    }
    m_grid->setColumnWidth(0, 80);
    m_grid->setColumnWidth(1, 400);
}

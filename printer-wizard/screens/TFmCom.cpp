/*
 * Shows the list of COM ports in a read-only grid and lets the user accept or cancel. The grid
 * works directly on the dataset of the TComList passed in, which must outlive the dialog.
 * SelectCom() reports only whether a choice was made, not which port.
 */
#include "TFmCom.h"

#include "DatasetGrid.h"
#include "TComList.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TFmCom::TFmCom(TComList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_grid(new DatasetGrid(this))
{
    setObjectName(QStringLiteral("TFmCom"));
    setWindowTitle(QStringLiteral("Elenco porte COM del sistema"));
    m_grid->setDataset(&list.cdsCOM());
    DatasetColumn crf(QStringLiteral("fl_crf"), QStringLiteral("CRF"), 50);
    DatasetColumn ric(QStringLiteral("fl_ricevuta"), QStringLiteral("Ric./Fatt."), 70);
    DatasetColumn cp(QStringLiteral("fl_cp"), QStringLiteral("Conto Prova"), 80);
    // The loop goes through pointers so that it changes the three columns themselves. It must run
    // before setColumns(), whose list takes copies of them.
    for (DatasetColumn *c : {&crf, &ric, &cp}) {
        c->checkedValue = true;
        c->uncheckedValue = false;
    }
    m_grid->setColumns(
        {DatasetColumn(QStringLiteral("dd_com"), QStringLiteral("Porta COM"), 80), crf, ric, cp,
            DatasetColumn(QStringLiteral("clk_conflitti"), QStringLiteral("Conflitti"), 360)});
    m_grid->setReadOnly(true);
    m_grid->setSortable(false);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    resize(680, 320);
}

bool TFmCom::SelectCom()
{
    // Cancel and Escape give false, and so does OK on an empty list, so true means that there is
    // at least one port record to read.
    return exec() == QDialog::Accepted && !m_list.cdsCOM().isEmpty();
}

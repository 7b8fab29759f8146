#include "TFRM_VISUARTFORN.h"

#include "TDmFornitori.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFRM_VISUARTFORN::TFRM_VISUARTFORN(TDmFornitori &dm, int fornitore, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRM_VISUARTFORN"));
    setWindowTitle(QStringLiteral("Elenco articoli del fornitore %1").arg(fornitore));
    auto *col = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    const auto rows = dm.ArticoliFornitore(fornitore);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *code = new QTableWidgetItem(QString::number(rows.at(r).idArt));
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, code);
        m_grid->setItem(r, 1, new QTableWidgetItem(rows.at(r).descrizione));
    }
    m_grid->setColumnWidth(0, 80);
    m_grid->setColumnWidth(1, 400);
    col->addWidget(m_grid, 1);
    auto *close = new QPushButton(QStringLiteral("Ritorno al menù"), this);
    close->setObjectName(QStringLiteral("BTN_ESC"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    col->addWidget(close, 0, Qt::AlignRight);
    resize(560, 420);
}

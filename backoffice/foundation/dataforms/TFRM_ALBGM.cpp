/*
 * Lets the operator pick a product group from a tree and hands back its code. Each showing forgets
 * the former choice and rebuilds the tree in one pass over the table, hanging every row under the
 * latest group or sub-group met. Conferma, passed to both the toolbar and the menu, takes the code
 * from the current node's text and closes the dialog.
 */
#include "TFRM_ALBGM.h"

#include "LookupFormParts.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TFRM_ALBGM::TFRM_ALBGM(Database *cuvoro, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_ALBGM"),
        QStringLiteral("Selezione gruppo merceologico"), HelpContext)
    , m_cmer(std::make_unique<Table>(cuvoro, QStringLiteral("TAB_CMER")))
{
    m_cmer->setObjectName(QStringLiteral("TB_CMER"));
    // The table has a parent and a unique_ptr. The member is destroyed before the QObject base,
    // and the table then leaves its parent's child list, so it is deleted once.
    m_cmer->setParent(this);
    auto *col = new QVBoxLayout(this);
    AddLookupToolBar(this, col, [this] { Conferma(); });
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("Outline"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    m_outline->setRootIsDecorated(true);
    col->addWidget(m_outline, 1);

    AddLookupMenu(this, [this] { Conferma(); });
    resize(420, 460);
}

TFRM_ALBGM::~TFRM_ALBGM() = default;

void TFRM_ALBGM::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    SelectedGroup.clear();
    BuildTree();
    m_outline->setFocus();
}

void TFRM_ALBGM::BuildTree()
{
    m_outline->clear();
    UtilsDataSet::OpenOrRefresh(*m_cmer);
    const int id = m_cmer->fieldIndex(QStringLiteral("ID"));
    const int descr = m_cmer->fieldIndex(QStringLiteral("DESCRIZIONE"));
    QTreeWidgetItem *group = nullptr;
    QTreeWidgetItem *subGroup = nullptr;
    // Records count from 1, and the nesting depends on code order: 120000 opens a group, 120300 a
    // sub-group in it, 120315 goes under 120300, and 130000 starts the next group.
    for (int r = 1; r <= m_cmer->recordCount(); ++r) {
        const QString code = m_cmer->valueAt(r, id).toString();
        const QString text = code + QLatin1Char(' ') + m_cmer->valueAt(r, descr).toString();
        const int n = code.toInt();
        QTreeWidgetItem *item = nullptr;
        if (n % 10000 == 0) {
            item = new QTreeWidgetItem(m_outline, {text});
            group = item;
            // A new group starts without a sub-group: its loose codes hang under it.
            subGroup = nullptr;
        } else if (n % 100 == 0) {
            // A sub-group met before any group goes to the top level.
            item = group ? new QTreeWidgetItem(group, {text})
                         : new QTreeWidgetItem(m_outline, {text});
            subGroup = item;
        } else {
            QTreeWidgetItem *parent = subGroup ? subGroup : group;
            item = parent ? new QTreeWidgetItem(parent, {text})
                          : new QTreeWidgetItem(m_outline, {text});
        }
    }
}

void TFRM_ALBGM::Conferma()
{
    QTreeWidgetItem *item = m_outline->currentItem();
    if (!item)
        return;
    // Relies on BuildTree putting the code first in the text: "120315 Vini" gives "120315".
    SelectedGroup = item->text(0).left(6);
    accept();
}

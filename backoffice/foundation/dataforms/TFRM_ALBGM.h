#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class QTreeWidget;
class QTreeWidgetItem;
class Table;

// "Selezione gruppo merceologico": the product groups as a tree of three levels (groups
// at multiples of 10000, their sub-groups at other multiples of 100, the rest under the
// sub-group before them); hands back the chosen code in SelectedGroup, empty when the
// operator left without choosing.
class TFRM_ALBGM : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1350;

    explicit TFRM_ALBGM(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_ALBGM() override;

    QString SelectedGroup;

    QTreeWidget *Outline() const { return m_outline; }
    void Conferma();
    // Builds the tree from the product groups in code order.
    void BuildTree();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Table> m_cmer;
    QTreeWidget *m_outline;
};

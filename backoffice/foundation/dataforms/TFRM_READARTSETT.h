#pragma once

#include "LookupFormParts.h"
#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TMrvEdit;

// "Ricerca Articoli" among the articles linked to a print sector (and of a product type):
// the list is read again at activation, at every change of order and when Enter is
// pressed in the search edit or in the product-group field. The article chosen goes to
// FoundSectorArticleId.
class TFRM_READARTSETT : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1380;
    enum Order { Codice = 0, DescrBreve = 1, ClassMerc = 2 };

    explicit TFRM_READARTSETT(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_READARTSETT() override;

    // 0: no limit.
    int SectorFilter = 0;
    int ProductTypeFilter = 0;

    void SetOrder(Order order);
    // Reads the list for the order and the search. A code that is not a whole number
    // raises the conversion error, the list staying as it was.
    void Cerca();
    void Conferma();
    // The codes a product-group code covers: a group its sub-groups and articles, a
    // sub-group its articles, any other code only itself (six digits, zero-padded).
    static QPair<QString, QString> GroupRange(int code);

    Query &Articoli() const { return *m_query; }
    DatasetGrid *grid() const { return m_grid; }
    TMrvEdit *MrvEdit1() const { return m_edit; }
    QLineEdit *FIELD_DECOD3() const { return m_group.code; }
    void setGroupLookup(std::function<QString()> choose) { m_groupLookup = std::move(choose); }

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    std::unique_ptr<Query> m_query;
    DatasetGrid *m_grid;
    TMrvEdit *m_edit;
    LookupGroupSearch m_group;
    LookupOrders m_orders;
    Order m_order = DescrBreve;
    std::function<QString()> m_groupLookup;
};

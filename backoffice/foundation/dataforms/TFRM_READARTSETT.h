#pragma once

#include "TArticleSearchForm.h"

#include <QPair>
#include <QString>
#include <memory>

class Database;
class Query;
class TMrvEdit;

// "Ricerca Articoli" among the articles linked to a print sector (and of a product type):
// the list is read again at activation, at every change of order and when Enter is
// pressed in the search edit or in the product-group field. The article chosen goes to
// FoundSectorArticleId.
class TFRM_READARTSETT : public TArticleSearchForm {
    Q_OBJECT
public:
    explicit TFRM_READARTSETT(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_READARTSETT() override;

    // 0: no limit.
    int SectorFilter = 0;
    int ProductTypeFilter = 0;

    void SetOrder(Order order) override;
    // Reads the list for the order and the search. A code that is not a whole number
    // raises the conversion error, the list staying as it was.
    void Cerca();
    void Conferma() override;
    // The codes a product-group code covers: a group its sub-groups and articles, a
    // sub-group its articles, any other code only itself (six digits, zero-padded).
    static QPair<QString, QString> GroupRange(int code);

    Query &Articoli() const { return *m_query; }
    TMrvEdit *MrvEdit1() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    std::unique_ptr<Query> m_query;
};

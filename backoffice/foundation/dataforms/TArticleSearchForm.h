#pragma once

#include "LookupFormParts.h"
#include "TDataForm.h"

#include <functional>

class Dataset;
class DatasetGrid;
class QLineEdit;
class TMrvEdit;

// "Ricerca Articoli" by code, by short description or by product group: the result
// grid over the form's articles, the search edit the form adds, then the product-group
// search and the three orders.
class TArticleSearchForm : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1380;
    enum Order { Codice = 0, DescrBreve = 1, ClassMerc = 2 };

    virtual void SetOrder(Order order) = 0;
    // Confirms the current article.
    virtual void Conferma() = 0;

    DatasetGrid *grid() const { return m_grid; }
    QLineEdit *FIELD_DECOD3() const { return m_group.code; }
    // The group tree the button opens; returns the chosen group ("" for none).
    void setGroupLookup(std::function<QString()> choose) { m_groupLookup = std::move(choose); }

protected:
    TArticleSearchForm(QWidget *parent, const QString &objectName);

    // The tool panel and the grid over dataset, Enter or a double click confirming.
    LookupFrame addFrame(Dataset *dataset);
    // After the form's search edit (m_edit): the product-group search and the orders.
    void addGroupAndOrders(const LookupSearchRow &row);
    // Shows the search of the order: the edit (narrower for codes) or the group search.
    void showSearchOf(Order order);
    // The group tree with the tool panel off, its choice into FIELD_DECOD3, decoded.
    void chooseGroup();

    DatasetGrid *m_grid = nullptr;
    TMrvEdit *m_edit = nullptr;
    LookupGroupSearch m_group;
    LookupOrders m_orders;
    Order m_order = DescrBreve;
    std::function<QString()> m_groupLookup;
};

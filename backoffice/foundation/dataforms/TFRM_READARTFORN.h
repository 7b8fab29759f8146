#pragma once

#include "LookupFormParts.h"
#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QLabel;
class Query;
class Table;
class TMrvEdit;

// "Ricerca Articoli nel listino": an article by code or description, or among the rows
// of a supplier's purchase price list by description; the article goes to
// ChosenArticleId.
class TFRM_READARTFORN : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1380;
    enum Order { CodiceArticolo = 0, Descrizione = 1, DescrFornitore = 2 };

    explicit TFRM_READARTFORN(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_READARTFORN() override;

    QString SupplierId;
    int ChosenArticleId = 0;

    void SetOrder(Order order);
    void Cerca();
    void Conferma();

    Table &TB_ARTI() const { return *m_arti; }
    Query &LISTINO() const { return *m_listino; }
    DatasetGrid *grid() const { return m_grid; }
    TMrvEdit *MrvEdit1() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Table> m_arti;
    std::unique_ptr<Query> m_listino;
    DatasetGrid *m_grid;
    QLabel *m_label;
    TMrvEdit *m_edit;
    LookupOrders m_orders;
    Order m_order = DescrFornitore;
};

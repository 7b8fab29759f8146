#pragma once

#include "LookupFormParts.h"
#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class MemTable;
class QLabel;
class Table;
class TMrvEdit;

// "Selezione multipla": every row of a customer-like table (ID, RAGIONESOCIALE,
// DESCRIZIONE) with a tick; confirming hands back the ticked IDs in the order shown,
// joined by SelectionSeparator, in SelectionResult. The caller sets TableName and
// empties SelectionResult before showing it.
class TWnSearchSelMultipla : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6100;
    enum Order { Codice = 0, RagioneSociale = 1, Descrizione = 2 };

    explicit TWnSearchSelMultipla(Database *cuvoro, QWidget *parent = nullptr);
    ~TWnSearchSelMultipla() override;

    QString TableName;

    // Reads the table again into the list, every row unticked, in the code order.
    void Reload();
    void SetOrder(Order order);
    void AnnullaSelezione();
    void SelezionaTutti();
    void Conferma();

    MemTable &cdsSelezione() const { return *m_selection; }
    DatasetGrid *grid() const { return m_grid; }
    TMrvEdit *MrvEdit1() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void search();
    void tickAll(bool ticked);

    Database *m_db;
    std::unique_ptr<MemTable> m_selection;
    DatasetGrid *m_grid;
    QLabel *m_label;
    TMrvEdit *m_edit;
    LookupOrders m_orders;
    Order m_order = Codice;
};

#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class QHBoxLayout;
class TDmFornitori;
class QWidget;

// "Anagrafica fornitori": the suppliers, their search, copying another supplier's data
// and the articles a supplier sells.
class TFRM_FORNITORI : public TDataForm {
    Q_OBJECT
public:
    explicit TFRM_FORNITORI(Database *db, QWidget *parent = nullptr);
    ~TFRM_FORNITORI() override;

    TDmFornitori &dm() const { return *m_dm; }
    // The supplier search; positions on the chosen supplier in the order of the search.
    void RICERCA_AVANZATA();
    // The suppliers' table lookup, then the chosen supplier's data into this one.
    void COPIA();
    void VisualizzaArticoli();

private:
    void buildTools(QWidget *panel, QHBoxLayout *tools);
    void addShortcuts();
    Database *m_db;
    std::unique_ptr<TDmFornitori> m_dm;
};

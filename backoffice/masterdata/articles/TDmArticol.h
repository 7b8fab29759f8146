#pragma once

#include <QObject>
#include <memory>

class Database;
class Dataset;
class Table;

// The article defaults and the lookup tables of the articles form: the parameter row of
// Cliente and the tables the grid describes codes with (product groups, units, print
// sectors, departments, VAT rates), each ordered by ID. One module for the whole run.
class TDmArticol : public QObject {
    Q_OBJECT
public:
    explicit TDmArticol(Database *cuvoro, QObject *parent = nullptr);
    ~TDmArticol() override;

    Table &TtCliente() const { return *m_cliente; }
    Table &TtTabCmer() const { return *m_cmer; }
    Table &TtTabUM() const { return *m_um; }
    Table &TtTabCdc() const { return *m_cdc; }
    Table &TtReparti() const { return *m_reparti; }
    Table &TtIva() const { return *m_iva; }

    // Writes the defaults of a new article into the row being inserted: department,
    // product type, product group, unit and the twenty print-style flags, from the
    // parameter row of Cliente (read again first). Nothing when Cliente has no row.
    void SetDefaultValues(Dataset &article);
    // The customer code of counter sales (Cliente.CLIENTEVENDITABANCO of the parameter row).
    int ClienteVenditaBanco();

private:
    // The parameter row: Cliente's row 1, else its first row; false when empty.
    bool gotoParameterRow();

    Table *m_cliente, *m_cmer, *m_um, *m_cdc, *m_reparti, *m_iva;
};

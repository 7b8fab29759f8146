#pragma once

#include "TDataForm.h"
#include "TDmCrediti.h"

#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;

// "Crediti": a payment of a customer buying on account, the open documents it settles
// (the oldest it covers ticked) and the registration of the settlement.
class TWnCrediti : public TDataForm {
    Q_OBJECT
public:
    // Where the grid's column widths are kept.
    static const QString GridKey;

    explicit TWnCrediti(Database *db, QWidget *parent = nullptr);
    ~TWnCrediti() override;

    // Leaving the customer edit: the customer's deposit and open documents.
    void SelectCustomer();
    // Leaving the payment edit: the available amount and the ticks again.
    void PaymentChanged();
    // The tool-bar button: confirmation, then the registration.
    void SbElaborazioneClick();

    QLineEdit *FieldCliente() const { return m_cliente; }
    QLineEdit *FieldCarta() const { return m_carta; }
    QLineEdit *EtAcconto() const { return m_acconto; }
    QLineEdit *EtVersamento() const { return m_versamento; }
    QLineEdit *EtData() const { return m_data; }
    QLabel *LbTipo() const { return m_tipo; }
    QLineEdit *EtSconto() const { return m_sconto; }
    QLineEdit *EtDaSaldare() const { return m_daSaldare; }
    QTableWidget *DbgCrediti() const { return m_grid; }
    const QList<CreditoRow> &documenti() const { return m_rows; }

private:
    void buildToolPanel(QVBoxLayout *col);
    QWidget *buildSelection();
    void buildGrid(QVBoxLayout *col);
    void reset();
    void fillGrid();
    void showTotals();
    double payment() const;

    std::unique_ptr<TDmCrediti> m_dm;
    QList<CreditoRow> m_rows;
    bool m_loaded = false;
    int m_customer = 0;
    double m_previous = 0; // P
    double m_available = 0; // A
    TDmCrediti::Saldo m_saldo;
    bool m_filling = false;
    QLineEdit *m_cliente;
    QLineEdit *m_carta;
    QLineEdit *m_acconto;
    QLineEdit *m_versamento;
    QLineEdit *m_data;
    QLabel *m_tipo;
    QLineEdit *m_sconto;
    QLineEdit *m_daSaldare;
    QTableWidget *m_grid;
    QLabel *m_sumImporto;
    QLabel *m_sumSaldato;
};

#pragma once

#include "TDmEstrattoConto.h"
#include "TWnReportDialog.h"

class Database;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Stampa Estratto Conto" / "Stampa Listato di Controllo": a customer or all, the period,
// the kind of movement and of payment; the statement or the control listing previewed or
// printed through the printer dialog. A selection without movements says so.
class TWnRpEstrattoConto : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6020;
    static constexpr const char *NessunDato = "Nessun dato da stampare";

    explicit TWnRpEstrattoConto(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    TDatiStampaEstrattoConto Selections();

    QRadioButton *RbEstratto() const { return m_estratto; }
    QRadioButton *RbListato() const { return m_listato; }
    QCheckBox *CbSaltoPagina() const { return m_salto; }
    QRadioButton *RbGiaRiportate() const { return m_riportate; }
    QLineEdit *FieldCliente() const { return m_cliente; }
    QLineEdit *DEInizio() const { return m_inizio; }
    QLineEdit *DEFine() const { return m_fine; }
    QButtonGroup *TipoOperazione() const { return m_operazione; }
    QButtonGroup *TipoPagamento() const { return m_pagamento; }

private:
    void selectionChanged();

    Database *m_db;
    QRadioButton *m_estratto;
    QRadioButton *m_listato;
    QCheckBox *m_salto;
    QWidget *m_scelta;
    QRadioButton *m_riportate;
    QLineEdit *m_cliente;
    QLineEdit *m_inizio;
    QLineEdit *m_fine;
    QButtonGroup *m_operazione;
    QButtonGroup *m_pagamento;
};

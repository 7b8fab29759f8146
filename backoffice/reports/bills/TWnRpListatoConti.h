#pragma once

#include "TDatiStampaListatoConti.h"
#include "TWnReportDialog.h"

class Database;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Stampa listato conti": the period, a cash desk, an operator, a document kind and the
// order; the listing previewed or printed through the printer dialog.
class TWnRpListatoConti : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4740;

    // saveTestBills: whether test bills are copied into the test-bill database, which
    // is opened on first use unless one is given.
    TWnRpListatoConti(Database *db, bool saveTestBills, QWidget *parent = nullptr);
    ~TWnRpListatoConti() override;

    void Execute(int tag) override;
    TDatiStampaListatoConti Selections();
    void setTestBillDatabase(Database *prova) { m_prova = prova; }

    QLineEdit *EdDataInizio() const { return m_period.fromDate; }
    QLineEdit *MeOraIni() const { return m_period.fromTime; }
    QLineEdit *EdDataFine() const { return m_period.toDate; }
    QLineEdit *MeOraFine() const { return m_period.toTime; }
    QLineEdit *Field(int n) const { return n == 1 ? m_cassa : m_operatore; }
    QComboBox *CbTipoDoc() const { return m_tipo; }
    QRadioButton *RbImporto() const { return m_importo; }

private:
    Database *m_db;
    Database *m_prova = nullptr;
    std::unique_ptr<Database> m_ownProva;
    bool m_saveTestBills;
    FormBase::PeriodEdits m_period;
    QLineEdit *m_cassa;
    QLineEdit *m_operatore;
    QComboBox *m_tipo;
    QRadioButton *m_data;
    QRadioButton *m_importo;
};

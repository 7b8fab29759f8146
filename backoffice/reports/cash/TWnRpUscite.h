#pragma once

#include "TDatiStampaUscite.h"
#include "TWnReportDialog.h"

class Database;
class QComboBox;
class QLineEdit;

// "Stampa uscite/differenze cassa": the period, a till, an operator and the cause; the
// print previewed or printed through the printer dialog.
class TWnRpUscite : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4000;

    explicit TWnRpUscite(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    // The selections; a bad date or time throws the message.
    TDatiStampaUscite Selections();

    QLineEdit *DEInizio() const { return m_period.fromDate; }
    QLineEdit *MeOraInizio() const { return m_period.fromTime; }
    QLineEdit *DEFine() const { return m_period.toDate; }
    QLineEdit *MeOraFine() const { return m_period.toTime; }
    QLineEdit *Field(int n) const { return n == 3 ? m_cassa : m_operatore; }
    QComboBox *EtCausale() const { return m_causale; }

private:
    Database *m_db;
    FormBase::PeriodEdits m_period;
    QLineEdit *m_cassa;
    QLineEdit *m_operatore;
    QComboBox *m_causale;
};

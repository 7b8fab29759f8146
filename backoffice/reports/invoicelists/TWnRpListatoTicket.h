#pragma once

#include "TDmRpListatoTicket.h"
#include "TWnReportDialog.h"

class Database;
class QLineEdit;
class QSpinBox;

// "Stampa Listato Ticket": the period, an issuer and a face value; the meal tickets
// previewed or printed through the printer dialog.
class TWnRpListatoTicket : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4800;

    // sales: the database of the closed sales ([Database] DBName); cuvoro: the main one.
    TWnRpListatoTicket(Database *sales, Database *cuvoro, QWidget *parent = nullptr);

    void setSalesDatabase(Database *sales) { m_sales = sales; }
    void Execute(int tag) override;
    // The selections: a bad date or a face value that is no number throws the message.
    TDatiStampaListatoTicket ControllaDate();

    QLineEdit *EdDataInizio() const { return m_dataIni; }
    QLineEdit *EdDataFine() const { return m_dataFine; }
    QLineEdit *FieldDitta() const { return m_ditta; }
    QLineEdit *EtTaglio() const { return m_taglio; }

private:
    Database *m_sales;
    Database *m_cuvoro;
    QLineEdit *m_dataIni;
    QLineEdit *m_dataFine;
    QLineEdit *m_ditta;
    QLineEdit *m_taglio;
    QSpinBox *m_colonne;
};

#pragma once

#include "TDmRpDatiFatture.h"
#include "TWnReportDialog.h"

#include <functional>

class Database;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// "Stampa dati fatturazione badge/buoni": a customer or all, the period and the kind;
// previews or prints the badge or voucher report, or exports the same rows to a
// semicolon-separated file.
class TWnPrintFattBadge : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4010;
    static const QString ConfermaEsportazione;
    // The save dialog: the chosen file name, empty when given up.
    using SaveDialog = std::function<QString()>;
    // The single-choice search of customers ("Ricerca" on TAB_CLI): the code of the row
    // confirmed, 0 when the operator left without a choice.
    using CustomerSearch = std::function<int()>;

    explicit TWnPrintFattBadge(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    // "Esportazione a Excel".
    void Esporta();
    void setSaveDialog(SaveDialog dialog) { m_save = std::move(dialog); }
    // The customer button: the search's choice goes into the field, its label follows and
    // the field takes the focus. Without a search set, the table lookup of customers.
    void CercaCliente();
    void setCustomerSearch(CustomerSearch search) { m_search = std::move(search); }

    QLineEdit *FIELD_DECOD3() const { return m_cliente; }
    QLabel *LBL_DECOD3() const { return decodeLabel(3); }
    QLineEdit *DEInizio() const { return m_from; }
    QLineEdit *DEFine() const { return m_to; }
    QRadioButton *RBBuoni() const { return m_buoni; }
    QRadioButton *RBBadge() const { return m_badge; }
    QToolButton *SpeedButton3() const { return m_export; }

private:
    // The record of the selections; a wrong date throws the date message.
    TDatiStampaFattBadgeBuoni readParams() const;

    Database *m_db;
    QLineEdit *m_cliente;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QRadioButton *m_buoni;
    QRadioButton *m_badge;
    QToolButton *m_export;
    SaveDialog m_save;
    CustomerSearch m_search;
};

#pragma once

#include "TDatiStampaListatoFatture.h"
#include "TWnReportDialog.h"

class Database;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Stampa listato fatture": the period, a customer or issuer, the invoices' state, their
// kind and the order; the listing previewed or printed through the printer dialog.
class TWnRpListatoFatture : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4650;

    // db: the invoice database; zarp: the edition where the second kind lists agreements
    // and deposits are not listed.
    TWnRpListatoFatture(Database *db, bool zarp, QWidget *parent = nullptr);

    void setInvoiceDatabase(Database *db) { m_db = db; }
    void Execute(int tag) override;
    // The selections, checked: a bad date or no state ticked throws the message.
    TDatiStampaListatoFatture ControllaParametri();

    QLineEdit *EdDataInizio() const { return m_dataIni; }
    QLineEdit *EdDataFine() const { return m_dataFine; }
    QLineEdit *FieldCliente() const { return m_cliente; }
    QCheckBox *CbProvvisorie() const { return m_provvisorie; }
    QCheckBox *CbDefinitive() const { return m_definitive; }
    QRadioButton *RbConvenzioni() const { return m_convenzioni; }
    QRadioButton *RbTicket() const { return m_ticket; }
    QRadioButton *RbVersContanti() const { return m_versContanti; }
    QRadioButton *RbRagSoc() const { return m_ragSoc; }

private:
    void TabellaCliente(QRadioButton *button);

    Database *m_db;
    bool m_zarp;
    QLineEdit *m_dataIni;
    QLineEdit *m_dataFine;
    QLineEdit *m_cliente;
    QCheckBox *m_provvisorie;
    QCheckBox *m_definitive;
    QRadioButton *m_convenzioni;
    QRadioButton *m_ticket;
    QRadioButton *m_versContanti;
    QRadioButton *m_numFatt;
    QRadioButton *m_ragSoc;
};

// The listing of a selection in the preview window; nothing when no invoice is found.
void PreviewListatoFatture(Database &db, const TDatiStampaListatoFatture &dati,
    const TGlobalSettings &settings, QWidget *parent);

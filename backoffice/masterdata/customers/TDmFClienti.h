#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class Database;
class Table;
class TDeskPrompter;
class Transaction;

// The customers (Tab_cli) and their deposits (Versamenti, detail of the current
// customer). A customer's code change moves its badges, a delete takes them along after
// the operator agrees. A new deposit raises the customer's prepaid balance; its cash is
// invoiced at once as a deposit invoice (M_FatturaTVersa / M_FatturaDVersa, numbered on
// Tab_numf). The deposit, its invoice, the counter and the customer's balance are written
// in one transaction: a failure leaves none of them.
class TDmFClienti : public QObject {
    Q_OBJECT
public:
    static const QString CodiceErrato;
    static const QString BadgeCollegati;
    static const QString ConfermaVersamento;
    // A deposit of no cash and no tickets is refused before its confirmation.
    static const QString VersamentoVuoto;
    static const QString StatoErrato;
    static const QString FatturazioneInCorso;
    static const QString FatturazioneTerminata;

    TDmFClienti(Database *db, TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDmFClienti() override;

    // The till written into deposit invoices ([Vendita] Cassa, default 1).
    void setCassa(int cassa) { m_cassa = cassa; }
    int cassa() const { return m_cassa; }
    // Loyalty points: a new customer starts with defaultPerEuro points per euro.
    void setGestionePunti(bool on, double defaultPerEuro);
    // The invoice database ([Database] DBName), where the customer-invoice numerator that
    // deposit invoices share under one numbering is; the customers' database when not set.
    void setInvoiceDatabase(std::function<Database *()> invoices)
    {
        m_invoiceDatabase = std::move(invoices);
    }
    // Where the status text of the invoicing shows (empty text: cleared).
    void setStatusText(std::function<void(const QString &)> show) { m_status = std::move(show); }

    Table &TtClienti() const { return *m_clienti; }
    Table &TbVersa() const { return *m_versa; }
    Database *database() const { return m_db; }

    // The face values of a meal-ticket company, as the combo lists them: 0 first, then
    // IMPORTO1..10 up to the first that is not above 0.
    QList<double> ImportiTicket(int company) const;
    // The meal-ticket companies (Tab_tick) as the combo lists them, by name.
    struct DittaTicket {
        int id = 0;
        QString ragioneSociale;
    };
    QList<DittaTicket> DitteTicket() const;
    // Changing the company clears the chosen face value (the customer put in edit).
    void SetDittaTicket(int company);
    // The chosen face value by its index in ImportiTicket (the customer put in edit).
    void SetImportoTicket(int index);

    // The number of the deposit invoice that the last deposit wrote (0: none).
    int lastInvoiceNumber() const { return m_lastInvoice; }

private:
    void beforePostCliente();
    void afterPostCliente();
    void beforeDeleteCliente();
    void afterDeleteCliente();
    void beforeInsertVersamento();
    void beforePostVersamento();
    void afterPostVersamento();
    void FatturaVersamento(double contanti);
    int nextInvoiceNumber();
    void endTransaction();

    Database *m_db;
    TDeskPrompter &m_prompter;
    std::unique_ptr<Table> m_clienti;
    std::unique_ptr<Table> m_versa;
    std::unique_ptr<Transaction> m_tx;
    std::function<void(const QString &)> m_status;
    std::function<Database *()> m_invoiceDatabase;
    int m_cassa = 1;
    bool m_punti = false;
    double m_puntiPerEuro = 0;
    int m_idPrimaEdit = -1;
    int m_idPostato = -1;
    int m_cancellaBadgeDi = -1;
    int m_lastInvoice = 0;
    bool m_invoiced = false;
};

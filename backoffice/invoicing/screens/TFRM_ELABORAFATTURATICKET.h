#pragma once

#include "InvoiceRunForm.h"
#include "TDmFatturaTicket.h"

#include <memory>

// "Elaborazione fattura ticket": the dates, the ticket companies and their exclusion of
// the meal-ticket invoicing; the start button runs it through the data module, which asks
// what to do with an open provisional run. A successful run or definitive step closes
// the form.
class TFRM_ELABORAFATTURATICKET : public InvoiceRunForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4050;

    // dbName: [Database] DBName.
    TFRM_ELABORAFATTURATICKET(Database *db, const QString &dbName, QWidget *parent = nullptr);
    ~TFRM_ELABORAFATTURATICKET() override;

    // The database [Database] DBName names, where the run writes its invoices (the
    // database given at creation until then); the sales stay on that one.
    void setInvoiceDatabase(Database *invoiceDb);
    // The company search button.
    void CercaDitte() { searchParties(); }

protected:
    InvoiceRunOutcome start(const ElaboraFattureParams &params, TElaboraFattureUi &ui) override;
    QString partyDescription(const QString &code) const override;

private:
    Database *m_db;
    QString m_dbName;
    std::unique_ptr<TDmFatturaTicket> m_dm;
};

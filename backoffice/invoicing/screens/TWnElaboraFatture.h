#pragma once

#include "InvoiceRunForm.h"
#include "TDmElaboraFatture.h"

// "Elaborazione fatture buoni badge": the dates, the customers and the receipt range of
// the voucher and badge invoicing run; the start button runs it through the data module,
// which asks what to do with an open provisional run. A successful run or definitive
// step closes the form.
class TWnElaboraFatture : public InvoiceRunForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4030;
    using CustomerSearch = PartySearch;

    // gruppiFatturaRicevute: [Personalizzazioni] GruppiFatturaRicevute.
    TWnElaboraFatture(TDmElaboraFatture *dm, int gruppiFatturaRicevute, QWidget *parent = nullptr);
    ~TWnElaboraFatture() override;

    void setCustomerSearch(CustomerSearch search) { setPartySearch(std::move(search)); }
    // The customer search button.
    void CercaClienti() { searchParties(); }

    QLineEdit *EtNrRicDa() const { return m_receiptFrom; }
    QLineEdit *EtNrRicA() const { return m_receiptTo; }

protected:
    ElaboraFattureParams readParams() const override;
    InvoiceRunOutcome start(const ElaboraFattureParams &params, TElaboraFattureUi &ui) override;
    QString partyDescription(const QString &code) const override;

private:
    TDmElaboraFatture *m_dm;
    int m_summingMode;
    QLineEdit *m_receiptFrom;
    QLineEdit *m_receiptTo;
};

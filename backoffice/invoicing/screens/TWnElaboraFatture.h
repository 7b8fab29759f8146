#pragma once

#include "TDataForm.h"
#include "TDmElaboraFatture.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Elaborazione fatture buoni badge": the dates, the customers and the receipt range of
// the voucher and badge invoicing run; the start button runs it through the data module,
// which asks what to do with an open provisional run. A successful run or definitive
// step closes the form.
class TWnElaboraFatture : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4030;
    // The choice dialog: 0 for the first button (also when closed), 1 for the second.
    using ChoiceDialog
        = std::function<int(const QString &message, const QString &first, const QString &second)>;
    // The multi-select search of customers: their codes joined by commas, empty for none.
    using CustomerSearch = std::function<QString()>;

    // gruppiFatturaRicevute: [Personalizzazioni] GruppiFatturaRicevute.
    TWnElaboraFatture(TDmElaboraFatture *dm, int gruppiFatturaRicevute, QWidget *parent = nullptr);
    ~TWnElaboraFatture() override;

    void setChoiceDialog(ChoiceDialog dialog) { m_choice = std::move(dialog); }
    void setCustomerSearch(CustomerSearch search) { m_search = std::move(search); }
    // Shows the invoice listing of the open provisional run (the listing report's preview).
    void setListingPreview(ProvisionalListingPrinter preview) { m_listing = std::move(preview); }

    // The start button and the menu item "Elabora".
    void Elabora();
    // The customer search button.
    void CercaClienti();

    QLineEdit *TDEFatture() const { return m_invoiceDate; }
    QLineEdit *TDEDataAl() const { return m_movementsDate; }
    QLineEdit *FIELD_DECOD3() const { return m_customers; }
    QLabel *LBL_DECOD3() const { return m_customerLabel; }
    QCheckBox *CBSelCliente() const { return m_exclusion; }
    QLineEdit *EtNrRicDa() const { return m_receiptFrom; }
    QLineEdit *EtNrRicA() const { return m_receiptTo; }
    QCheckBox *chkNumFatture() const { return m_force; }
    QPushButton *SbElabora() const { return m_start; }
    QProgressBar *PBElaborazione() const { return m_progress; }
    QLabel *PAN_HINT1() const { return m_hint; }

protected:
    void fieldLeft(QWidget *control) override;

private:
    class RunUi;
    ElaboraFattureParams readParams() const;
    void refreshCustomerLabel();

    TDmElaboraFatture *m_dm;
    int m_summingMode;
    ChoiceDialog m_choice;
    CustomerSearch m_search;
    ProvisionalListingPrinter m_listing;
    QLineEdit *m_invoiceDate;
    QLineEdit *m_movementsDate;
    QLineEdit *m_customers;
    QLabel *m_customerLabel;
    QCheckBox *m_exclusion;
    QLineEdit *m_receiptFrom;
    QLineEdit *m_receiptTo;
    QCheckBox *m_force;
    QPushButton *m_start;
    QPushButton *m_search_button;
    QProgressBar *m_progress;
    QLabel *m_hint;
};

#pragma once

#include "OperationError.h"
#include "TDataForm.h"
#include "TRpFatture.h"

#include <functional>
#include <stdexcept>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TDmPrintFatture;

// A refused print: the invoice range, the year or the selection.
class EParametri : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// "Stampa fatture": what to print (unprinted or all invoices, a number range, the year,
// a customer), whether to mark them printed; preview or print through the kind's report.
// When a provisional invoice was among those printed, the run can be made definitive.
// The base of the dialogs of each invoice kind; never opened by itself.
class TWnPrintFatture : public TDataForm {
    Q_OBJECT
public:
    // The customer lookup: the code chosen for the current one, 0 for none.
    using CustomerSearch = std::function<int(int current)>;

    // What makes the dialog of a kind: its object name, title and help context, and the
    // catalogue table its customer is looked up in.
    struct Kind {
        const char *objectName;
        QString title;
        int helpContext;
        int customerTable;
    };

    TWnPrintFatture(TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look,
        const Kind &kind, QWidget *parent = nullptr);
    ~TWnPrintFatture() override;

    // Where the invoices go (default: the preview window and the system's print dialog).
    void setOutput(TInvoiceOutput *output) { m_output = output; }
    void setCustomerSearch(CustomerSearch search) { m_search = std::move(search); }

    TParametriStampaFatture Parametri() const;
    // The checks before a print; refusals raise EParametri.
    void ControllaParametri() const;
    // 0 preview, 1 print; then the confirmation of a provisional run when one was printed.
    void AvviaStampa(int tag);
    // The toolbar buttons and menu items (tag as above), with the refusals shown.
    void SbStampaClick(int tag);
    void SpinAnno(int delta);

    QRadioButton *NonStampate() const { return m_unprinted; }
    QRadioButton *TutteLeFatture() const { return m_all; }
    QSpinBox *RxEtFattDa() const { return m_from; }
    QSpinBox *RxEtFattA() const { return m_to; }
    QLineEdit *EtAnno() const { return m_year; }
    QLineEdit *FIELD_DECOD3() const { return m_customer; }
    QLabel *LBL_DECOD3() const { return m_customerLabel; }
    QCheckBox *CBFlagSt() const { return m_mark; }
    QLabel *PAN_HINT1() const { return m_hint; }

    static const QString QuestionProvvisoria;
    static const QString ErroreNumeratori;
    static const QString Terminata;
    // A print whose range holds no invoice.
    static const QString NessunDato;

protected:
    virtual TEsitoStampaFatture Stampa(const TParametriStampaFatture &params, bool anteprima) = 0;
    virtual void CercaCliente();
    virtual void ConfermaProvvisoria() = 0;
    // The confirmation of the badge/voucher and ticket dialogs.
    void ConfermaElaborazione(int genere);
    // The extra check box of a kind, in the row kept for it.
    QCheckBox *addExtraCheck(const char *name, const QString &text);
    TInvoiceOutput &output();

    TDmRpFatture *m_dm;
    TDmPrintFatture *m_print;
    TFattureLook m_look;

private:
    void buildToolPanel(QHBoxLayout *tools);
    QWidget *buildSelection(int customerTable);
    QHBoxLayout *buildYearRow(QWidget *fields);
    void buildMenu();

    TInvoiceOutput *m_output = nullptr;
    std::unique_ptr<TInvoiceOutput> m_systemOutput;
    CustomerSearch m_search;
    QRadioButton *m_unprinted;
    QRadioButton *m_all;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QLineEdit *m_year;
    QLineEdit *m_customer;
    QLabel *m_customerLabel;
    QCheckBox *m_mark;
    QLabel *m_hint;
    class QGridLayout *m_extra;
};

// "Stampa fatture buoni badge".
class TWnPrintFattureBadgeBuoni : public TWnPrintFatture {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4040;
    TWnPrintFattureBadgeBuoni(TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look,
        int gruppiFatturaRicevute, QWidget *parent = nullptr);
    QCheckBox *CbDettaglio() const { return m_detail; }

protected:
    TEsitoStampaFatture Stampa(const TParametriStampaFatture &params, bool anteprima) override;
    void ConfermaProvvisoria() override;

private:
    QCheckBox *m_detail;
    int m_gruppi;
};

// "Stampa fatture ticket".
class TWnPrintFattureTicket : public TWnPrintFatture {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4060;
    TWnPrintFattureTicket(TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look,
        QWidget *parent = nullptr);
    QCheckBox *cbxDoppioSconto() const { return m_double; }

protected:
    TEsitoStampaFatture Stampa(const TParametriStampaFatture &params, bool anteprima) override;
    void ConfermaProvvisoria() override;

private:
    QCheckBox *m_double;
};

// "Stampa fatture versamenti". Deposit invoices are written definitive: there is no run
// to confirm.
class TWnPrintFattureVersamenti : public TWnPrintFatture {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4640;
    TWnPrintFattureVersamenti(TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look,
        QWidget *parent = nullptr);

protected:
    TEsitoStampaFatture Stampa(const TParametriStampaFatture &params, bool anteprima) override;
    void ConfermaProvvisoria() override { }
};

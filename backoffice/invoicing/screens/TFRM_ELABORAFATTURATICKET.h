#pragma once

#include "TDataForm.h"
#include "TDmFatturaTicket.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

// "Elaborazione fattura ticket": the dates, the ticket companies and their exclusion of
// the meal-ticket invoicing; the start button runs it through the data module, which asks
// what to do with an open provisional run. A successful run or definitive step closes
// the form.
class TFRM_ELABORAFATTURATICKET : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4050;
    using ChoiceDialog
        = std::function<int(const QString &message, const QString &first, const QString &second)>;

    // dbName: [Database] DBName.
    TFRM_ELABORAFATTURATICKET(Database *db, const QString &dbName, QWidget *parent = nullptr);
    ~TFRM_ELABORAFATTURATICKET() override;

    void setChoiceDialog(ChoiceDialog dialog) { m_choice = std::move(dialog); }
    // The database [Database] DBName names, where the run writes its invoices (the
    // database given at creation until then); the sales stay on that one.
    void setInvoiceDatabase(Database *invoiceDb);
    // Shows the invoice listing of the open provisional run (the listing report's preview).
    void setListingPreview(ProvisionalListingPrinter preview) { m_listing = std::move(preview); }
    void Elabora();
    void CercaDitte();

    QLineEdit *TDEFatture() const { return m_invoiceDate; }
    QLineEdit *TDEDataAl() const { return m_movementsDate; }
    QLineEdit *FIELD_DECOD3() const { return m_companies; }
    QLabel *LBL_DECOD3() const { return m_companyLabel; }
    QCheckBox *CBSelCliente() const { return m_exclusion; }
    QCheckBox *chkNumFatture() const { return m_force; }
    QPushButton *SbElabora() const { return m_start; }
    QProgressBar *PBElaborazione() const { return m_progress; }
    QPushButton *SpeedButton9() const { return m_help; }
    QMenu *PopupMenu1() const { return m_menu; }

protected:
    void fieldLeft(QWidget *control) override;

private:
    class RunUi;
    void refreshCompanyLabel();

    Database *m_db;
    QString m_dbName;
    std::unique_ptr<TDmFatturaTicket> m_dm;
    QLineEdit *m_invoiceDate = nullptr;
    QLineEdit *m_movementsDate = nullptr;
    QLineEdit *m_companies = nullptr;
    QLabel *m_companyLabel = nullptr;
    QCheckBox *m_exclusion = nullptr;
    QCheckBox *m_force = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_help = nullptr;
    QMenu *m_menu = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_hint = nullptr;
    ChoiceDialog m_choice;
    ProvisionalListingPrinter m_listing;
};

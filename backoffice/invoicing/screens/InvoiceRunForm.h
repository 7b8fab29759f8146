#pragma once

#include "InvoiceRunControl.h"
#include "TDataForm.h"

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

// The form of an invoicing run: the tool panel (exit, start, help), the two dates, the
// list of parties with its search, description and exclusion, "Forza numeratore fatture"
// with one numbering, the progress bar and the status text, and the pop-up menu. The start
// button reads the inputs and runs the data module's start under the hourglass; a run or
// definitive step that ends closes the form, a refusal keeps it open.
class InvoiceRunForm : public TDataForm {
    Q_OBJECT
public:
    // The choice dialog: 0 for the first button (also when closed), 1 for the second.
    using ChoiceDialog
        = std::function<int(const QString &message, const QString &first, const QString &second)>;
    // The multi-select search of parties: their codes joined by commas, empty for none.
    using PartySearch = std::function<QString()>;

    ~InvoiceRunForm() override;

    void setChoiceDialog(ChoiceDialog dialog) { m_choice = std::move(dialog); }
    // Shows the invoice listing of the open provisional run (the listing report's preview).
    void setListingPreview(ProvisionalListingPrinter preview) { m_listing = std::move(preview); }

    // The start button and the menu item "Elabora".
    void Elabora();

    QLineEdit *TDEFatture() const { return m_invoiceDate; }
    QLineEdit *TDEDataAl() const { return m_movementsDate; }
    QLineEdit *FIELD_DECOD3() const { return m_parties; }
    QLabel *LBL_DECOD3() const { return m_partyLabel; }
    QCheckBox *CBSelCliente() const { return m_exclusion; }
    QCheckBox *chkNumFatture() const { return m_force; }
    QPushButton *SbElabora() const { return m_start; }
    QPushButton *SpeedButton9() const { return m_help; }
    QProgressBar *PBElaborazione() const { return m_progress; }
    QLabel *PAN_HINT1() const { return m_hint; }
    QMenu *PopupMenu1() const { return m_menu; }

protected:
    // What one run's form shows of its parties.
    struct Texts {
        QString objectName;
        QString caption;
        int helpContext = 0;
        QString partiesLabel; // "Cliente/i (es. 2, 5, .., 31)"
        QString partiesHint;
        QString exclusion; // "Esclusione clienti"
        QString searchTable; // the table of the multi-select search
    };
    explicit InvoiceRunForm(const Texts &texts, QWidget *parent);

    // The grid of the inputs, for a run's own rows, and a new row of it. Call finishFields
    // after them.
    QGridLayout *fieldGrid() const { return m_grid; }
    int takeFieldRow() { return m_nextRow++; }
    // Adds "Forza numeratore fatture" (shown with one numbering), the progress bar, the
    // status text and the menu, and wires the buttons.
    void finishFields(bool unifiedNumbering);

    // The inputs both runs have; the form adds its own.
    virtual ElaboraFattureParams readParams() const;
    // The data module's start; throws when the module is missing.
    virtual InvoiceRunOutcome start(const ElaboraFattureParams &params, TElaboraFattureUi &ui) = 0;
    // The lower-cased description of the party typed ("...." for none).
    virtual QString partyDescription(const QString &code) const = 0;

    void setPartySearch(PartySearch search) { m_search = std::move(search); }
    // The search button: the multi-select search with the other tools disabled.
    void searchParties();
    void fieldLeft(QWidget *control) override;

private:
    class RunUi;
    // The parties' decode field and its label, rows 2 and 3 of the grid.
    void buildPartyRows(const Texts &texts);
    void refreshPartyLabel();

    QString m_searchTable;
    ChoiceDialog m_choice;
    PartySearch m_search;
    ProvisionalListingPrinter m_listing;
    QGridLayout *m_grid = nullptr;
    int m_nextRow = 0;
    QLineEdit *m_invoiceDate = nullptr;
    QLineEdit *m_movementsDate = nullptr;
    QLineEdit *m_parties = nullptr;
    QLabel *m_partyLabel = nullptr;
    QCheckBox *m_exclusion = nullptr;
    QCheckBox *m_force = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_searchButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_hint = nullptr;
    QMenu *m_menu = nullptr;
};

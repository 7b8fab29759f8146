#pragma once

#include "TDataForm.h"
#include "TDmCaricaTicket.h"

#include <functional>

class IniFile;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

// "Caricamento ticket esterni": reads the outside ticket reader's file into a grid of
// companies and face values and, in the balancing mode, books what the file holds beyond
// the tickets already recorded.
class TWnCaricaTicket : public TDataForm {
    Q_OBJECT
public:
    static const QString ConfermaCancellazione;
    // The file dialog: the chosen file, empty when given up.
    using OpenDialog = std::function<QString(const QString &folder)>;

    // ini: the back office's settings ([Ticket]); cassa: the till that books the sale.
    TWnCaricaTicket(Database *cuvoro, TDmModificaTavolo *numbering, IniFile *ini, int cassa,
        QWidget *parent = nullptr);

    // Reads [Ticket] and sets the load date to today (each time the form opens).
    void Activate();
    // "Acquisizione".
    void Acquisizione();
    // "Registrazione".
    void Registrazione();
    // "Percorso": the open dialog in the folder of the current path.
    void ScegliPercorso();
    // Deletes the current grid row after the operator confirms it.
    void EliminaRiga();
    // Adds a row before the current one (at the end without one) and starts editing its
    // company.
    void InserisciRiga();
    void setOpenDialog(OpenDialog dialog) { m_open = std::move(dialog); }
    // The company button: the ticket issuers' table lookup from the generic company; a
    // company chosen books this form's sale (the setting is left as it is).
    void ScegliDitta();
    // The table lookup it opens (default: the TFRM_READTAB of the run's lookups).
    void setCompanyLookup(std::function<void()> show) { m_companyLookup = std::move(show); }
    int ticketGenerico() const { return m_settings.ticketGenerico; }

    QLineEdit *EtPercorso() const { return m_path; }
    QDateEdit *BbData() const { return m_date; }
    QPushButton *BbAcquisizione() const { return m_acquire; }
    QPushButton *BbRegistrazione() const { return m_register; }
    QTableWidget *GdTicket() const { return m_grid; }
    QLabel *Footer() const { return m_footer; }
    QLineEdit *EtDitta() const { return m_company; }
    QRadioButton *RgCaricamento(int mode) const { return m_modes[mode]; }
    TDmCaricaTicket &dm() { return m_dm; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolPanel();
    QWidget *buildPathRow();
    void buildGrid(QVBoxLayout *col);
    QWidget *buildLoadOptions();
    // An edited cell: the company or the face value of its row.
    void cellEdited(QTableWidgetItem *item);
    void refreshCompany();
    void fill();
    void refreshFooter();

    TDmCaricaTicket m_dm;
    Database *m_db;
    IniFile *m_ini;
    CaricaTicketSettings m_settings;
    QLineEdit *m_path = nullptr;
    QDateEdit *m_date = nullptr;
    QPushButton *m_acquire = nullptr;
    QPushButton *m_register = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_footer = nullptr;
    QCheckBox *m_specific = nullptr;
    QLineEdit *m_company = nullptr;
    QRadioButton *m_modes[3] = {};
    OpenDialog m_open;
    std::function<void()> m_companyLookup;
    bool m_filling = false;
};

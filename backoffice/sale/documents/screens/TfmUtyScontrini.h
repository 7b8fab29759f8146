#pragma once

#include "TDataForm.h"
#include "UtyScontriniReports.h"

#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class DatasetNavigator;
class FiscalDriver;
class FiscalPrompter;
class IniFile;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TKvoElaExecute;
class TKvoElami;

// "Utilità scontrini": the fiscal printer's fiscal and management reports, and the
// programming of the receipt header lines. Through the driver component (KvoElami) or,
// when [ELA EXECUTE Path] Path of the back-office INI names an existing folder, through
// the file exchange (TKvoElaExecute).
//
// The header lines edited on "Intestazione Scontrino" are those of the driver component
// in both modes, because "Invia Intestazione" programs them through it: in file-exchange
// mode the component is started when that page is first opened.
//
// Failures of the drivers go to the error handler; without one they are thrown on, to
// the program's error dialog. A print stops at the first failing command. Enter in a
// field moves on to the next: it never prints nor leaves.
class TfmUtyScontrini : public TDataForm {
    Q_OBJECT
public:
    // settingsIni: the run's back-office INI (not owned; null: the defaults). driver: the
    // driver component's printer link; null for the program's own (the folder
    // "ElaManager" of the program's folder).
    TfmUtyScontrini(Database *cuvo, IniFile *settingsIni, QWidget *parent = nullptr,
        FiscalDriver *driver = nullptr);
    ~TfmUtyScontrini() override;

    std::function<void(const QString &message)> errorHandler;
    // A warning of the driver component with the operator's answer, for the event log.
    std::function<void(const QString &message, int answer)> RegistraWarning;

    // Who answers the driver component's questions (message boxes unless set); not owned.
    void SetPrompter(FiscalPrompter *prompter);

    bool fileExchange() const { return m_exchange != nullptr; }
    TKvoElami &kvoElami() { return *m_kvo; }
    TKvoElaExecute *exchange() { return m_exchange.get(); }

    // What the screen does each time it is shown.
    void Activate();
    void StampaRapporti();
    void InviaIntestazione();
    // The operator's choices on the report pages.
    UtyScontriniChoice choice() const;

    // Controls, for the program's keyboard and for tests.
    QTabWidget *pages() const { return m_pages; }
    QTabWidget *reportPages() const { return m_reportPages; }
    QCheckBox *cbxRapportoFiscaleZ() const { return m_z; }
    QCheckBox *cbxRapportoFiscaleData() const { return m_dates; }
    QCheckBox *cbxRapportoFiscaleNZ() const { return m_nz; }
    QCheckBox *cbxAzzeraContatori() const { return m_azzera; }
    QListWidget *reportList() const { return m_reports; }
    QFrame *datePanel() const { return m_datePanel; }
    QDateEdit *dateFrom() const { return m_dateFrom; }
    QDateEdit *dateTo() const { return m_dateTo; }
    QRadioButton *daily() const { return m_daily; }
    QLineEdit *nzFrom() const { return m_nzFrom; }
    QLineEdit *nzTo() const { return m_nzTo; }
    QLineEdit *partitaIva() const { return m_piva; }
    DatasetGrid *headerGrid() const { return m_grid; }
    QPushButton *btnStampa() const { return m_print; }
    QPushButton *btnIntestazione() const { return m_header; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    // The parts of the layout: the buttons above, the two report pages, the header lines.
    QHBoxLayout *buildToolBar();
    QWidget *buildReportPages();
    QWidget *buildFiscalPage();
    QWidget *buildManagementPage();
    QWidget *buildHeaderPage();
    void pageChanged();
    void showHeaderLines();
    void fail(const QString &message);

    Database *m_cuvo;
    IniFile *m_settingsIni;
    std::unique_ptr<FiscalDriver> m_ownDriver;
    std::unique_ptr<FiscalPrompter> m_prompter;
    std::unique_ptr<TKvoElami> m_kvo;
    std::unique_ptr<TKvoElaExecute> m_exchange;

    QTabWidget *m_pages = nullptr;
    QTabWidget *m_reportPages = nullptr;
    QWidget *m_fiscalPage = nullptr;
    QWidget *m_managementPage = nullptr;
    QCheckBox *m_z = nullptr;
    QCheckBox *m_dates = nullptr;
    QCheckBox *m_nz = nullptr;
    QCheckBox *m_azzera = nullptr;
    QListWidget *m_reports = nullptr;
    QFrame *m_datePanel = nullptr;
    QDateEdit *m_dateFrom = nullptr;
    QDateEdit *m_dateTo = nullptr;
    QRadioButton *m_progressive = nullptr;
    QRadioButton *m_daily = nullptr;
    QLineEdit *m_nzFrom = nullptr;
    QLineEdit *m_nzTo = nullptr;
    QLineEdit *m_piva = nullptr;
    DatasetNavigator *m_navigator = nullptr;
    DatasetGrid *m_grid = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_header = nullptr;
};

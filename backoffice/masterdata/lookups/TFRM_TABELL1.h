#pragma once

#include "TDataForm.h"
#include "TDmTabell1.h"

#include <array>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class DatasetNavigator;
class QAction;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TDmAggiornaVarianti;
class TDmExportTable;

// What the lookup tables form uses of the program; null members: the program's modules.
struct Tabell1Modules {
    TDmExportTable *exportTable = nullptr;
    TDmAggiornaVarianti *aggiornaVarianti = nullptr;
    TDmUtilsBDE *utils = nullptr;
    bool exportConfigured = false; // the settings' ExportConfigured
};

// "Tabelle Varie": the 24 lookup tables of the venue, one tab each, over TDmTabell1.
// The tool bar works on the active tab's table: navigation, post and cancel, insert and
// delete, the search, the refresh of the order-printing export files (on the tabs that
// have one), the variant regeneration (variant operators tab) and, on the rooms tab,
// the bulk creation of tables. Closing asks about every table left with a pending change.
class TFRM_TABELL1 : public TDataForm {
    Q_OBJECT
public:
    using Modules = Tabell1Modules;

    TFRM_TABELL1(Database *cuvoro, QWidget *parent = nullptr, TDeskPrompter *prompter = nullptr,
        Tabell1Modules modules = Tabell1Modules());
    ~TFRM_TABELL1() override;

    TDmTabell1 &dm() const { return *m_dm; }
    QTabWidget *pages() const { return m_pages; }
    int activeTab() const;
    void setActiveTab(int n);
    DatasetMapper *mapper(int n) const { return m_mappers.at(size_t(n)); }
    // The edit or box bound to a field of tab n.
    QWidget *fieldWidget(int n, const QString &field) const;

    // The commands of the tool bar.
    void Ricerca();
    void EsportaDati();
    void AggiornaVarianti();
    void Elaborazione();
    void RicercaArticolo();
    // The copy of the active tab's table to an Excel file.
    void EsportaExcel();
    // Asks where to save the copy (default: the save dialog); empty: given up.
    void setSaveFileChooser(std::function<QString(const QString &proposed)> choose)
    {
        m_chooseFile = std::move(choose);
    }
    // The links tab: a double click on a message.
    void AggiungiMessaggio();

    QLineEdit *EdDaNumero = nullptr;
    QLineEdit *EdANumero = nullptr;
    QLineEdit *EdPosti = nullptr;
    QLineEdit *EdCoperto = nullptr;
    QLineEdit *EdDescrizione = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    QWidget *buildTab(int n);
    QWidget *buildLinksTab();
    void buildBulkCreation(QWidget *page);
    void tabChanged(int n);
    void stateChanged(int n);
    void styleClicked(const QString &field, bool checked);
    void runCommand(const std::function<void()> &command);
    DatasetErrors::Handler failureHandler();

    std::unique_ptr<TDmTabell1> m_dm;
    TDmExportTable *m_export = nullptr;
    TDmAggiornaVarianti *m_varianti = nullptr;
    bool m_exportConfigured = false;
    QTabWidget *m_pages = nullptr;
    std::array<DatasetMapper *, TDmTabell1::TableCount> m_mappers {};
    DatasetNavigator *m_nav1 = nullptr;
    DatasetNavigator *m_nav2 = nullptr;
    DatasetNavigator *m_nav3 = nullptr;
    QPushButton *m_search = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_searchEntry = nullptr;
    QAction *m_exportEntry = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_aggiorna = nullptr;
    DatasetGrid *m_messageGrid = nullptr;
    std::function<QString(const QString &)> m_chooseFile;
    QWidget *m_statusBar = nullptr;
};

#pragma once

#include "FieldBindings.h"
#include "WizardPages.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class FiscalDriver;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class TComList;
class TDmFatturaCP;
class TDmFileIni;
class TDmFiscale;
class TDmFiskora;
class TDmSettore;
class TFmCom;
class WizardPrompter;
namespace prelvo {
class TDmTouchTables;
}

// The wizard's main window: the route map of the page titles at the side, the current
// page with its title and subtitle, and the buttons "Alla Prima Pagina", "Alla Ultima
// Pagina", "< Indietro", "Avanti >", "Chiudi", "Annulla", "Help". Leaving a page writes
// what it shows (the data modules post their records, which writes the INI sections and
// table rows at once); a page that cannot be left shows why and stays. Nothing is saved
// at the end.
class TFmWzdMain : public QWidget {
    Q_OBJECT
public:
    struct Modules {
        Database &db;
        TDmFileIni &fileIni;
        TComList &com;
        prelvo::TDmTouchTables &touchTables;
        // The fiscal printer's driver of pages 1.3 Fiskora and 1.4; not owned.
        FiscalDriver *fiscalDriver;
        WizardPrompter &prompter;
        // The printers of the system, offered for the sectors.
        QStringList printers;
    };

    explicit TFmWzdMain(const Modules &modules, QWidget *parent = nullptr);
    ~TFmWzdMain() override;

    WizardPages &pages() { return m_pages; }
    int currentPage() const { return m_current; }
    TFmCom &fmCom() const { return *m_fmCom; }
    TDmFiscale *dmFiscale() const { return m_fiscale.get(); }
    TDmFatturaCP *dmFatturaCP() const { return m_fattura.get(); }
    TDmSettore *dmSettore() const { return m_settore.get(); }
    QWidget *pageWidget(int page) const;
    // How the COM list is shown (tests answer it).
    std::function<bool(TFmCom &)> selectCom;
    // How an executable is chosen for the bridge program (tests answer it).
    std::function<QString(const QString &folder)> chooseProgram;

    // The buttons; false when the page could not be left.
    bool Avanti();
    bool Indietro();
    bool PrimaPagina();
    bool UltimaPagina();
    // "Chiudi": a record still being edited is posted, then the window closes.
    void Chiudi();
    // "Annulla": asks, and closes on Yes.
    void Annulla();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page {
        QWidget *widget = nullptr;
        QVBoxLayout *body = nullptr;
        FieldBindings bindings;
        std::function<void()> enter;
        std::function<void()> leave;
        std::function<void()> next;
    };

    bool moveTo(int target, bool byNext);
    void showPage(int page);
    // Spin boxes and lists of the page take the wheel only once they have the focus.
    void guardWheel(QWidget *page);
    void refreshRouteMap();
    void applyRules();
    bool run(const std::function<void()> &work);
    bool pickCom(int current);

    void createModules();
    void buildHeader();
    void buildPages();
    void buildButtons();
    void layOut();

    void buildWelcome();
    void buildFiscal();
    void buildFiscalPresence();
    void buildFiscalInterface();
    void buildFiscalParameters();
    void buildPlurex();
    void buildFiskoraOptions();
    void buildFiskoraTest();
    void buildDocumentPrinters();
    void buildSheets();
    void createSheets();
    QVBoxLayout *sheetLayout(int sheet) const;
    void buildModelSheet();
    void buildParameterSheet();
    void buildLayoutSheet();
    void buildPaginationSheet();
    void buildAdvancedSheet();
    void buildSectors();
    void buildSectorsPresent();
    void buildSectorTable();
    void buildSectorPrinters();
    void buildSectorChoice();
    void buildSectorParameters();
    void buildRoomSectors();
    void buildEnd();
    void leaveWelcome();
    void loadAll();
    void placeSheet(int page);

    Modules m;
    WizardPages m_pages;
    std::array<Page, WizardPages::NumeroPagine> m_page;
    int m_current = 0;
    std::unique_ptr<TFmCom> m_fmCom;
    std::unique_ptr<TDmFiscale> m_fiscale;
    std::unique_ptr<TDmFatturaCP> m_fattura;
    std::unique_ptr<TDmSettore> m_settore;
    std::unique_ptr<TDmFiskora> m_fiskora;

    QListWidget *m_routeMap = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;

    // Controls the rules and pages reach.
    QButtonGroup *m_fiscalePresente = nullptr;
    QButtonGroup *m_driver = nullptr;
    QWidget *m_cassetto = nullptr;
    QWidget *m_plurexPath = nullptr;
    QButtonGroup *m_tipoStampa = nullptr;
    QButtonGroup *m_settoriPresenti = nullptr;
    QListWidget *m_opzioni = nullptr;
    QComboBox *m_font = nullptr;
    QCheckBox *m_modo = nullptr;
    QPlainTextEdit *m_infoCrf = nullptr;
    QComboBox *m_test = nullptr;
    // The five sheets of the document printers, moved into the pages of groups 2.1 and 2.2.
    std::array<QWidget *, 5> m_sheets {};
    FieldBindings m_sheetBindings;
    QLabel *m_sheetKind[5] {};
    DatasetGrid *m_modelGrid = nullptr;
    QPlainTextEdit *m_modelText = nullptr;
    QWidget *m_singleSheetGroup = nullptr;
    QWidget *m_continuousGroup = nullptr;
    QWidget *m_continuousPages = nullptr;
    QWidget *m_singlePages = nullptr;
    QCheckBox *m_richiestaFiscale = nullptr;
    DatasetGrid *m_sectorGrid31 = nullptr;
    DatasetGrid *m_associations = nullptr;
    DatasetGrid *m_sectors32 = nullptr;
    DatasetGrid *m_sectors33 = nullptr;
    QComboBox *m_printerChoice = nullptr;
    QLabel *m_sectorName = nullptr;
    QCheckBox *m_lineFeed = nullptr;
    QSpinBox *m_lineSpacing = nullptr;
    DatasetGrid *m_rooms = nullptr;
    DatasetGrid *m_roomSectors = nullptr;
    DatasetGrid *m_roomAssociations = nullptr;
    QLabel *m_saleIniName = nullptr;
};

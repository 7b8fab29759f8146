#pragma once

#include "ExportHooks.h"
#include "TDataForm.h"

#include <QList>
#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class DatasetNavigator;
class PrintStyleBoxes;
class QAction;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TDmArticol;
class TDmArticoli;
namespace FormBase {
class FormFields;
struct FormField;
} // namespace FormBase

// "Anagrafica articoli": the article master table on two pages (the fields, and a grid of
// every article), with the decode fields of its codes, the print-style groups, the
// article search and the article's sub-lists. The rules live in TDmArticoli.
class TFRM_ARTICOLI : public TDataForm {
    Q_OBJECT
public:
    // config: the configuration database (the venues of the venue price list); settings:
    // the run's program settings (none: those of the parent form, else the defaults).
    TFRM_ARTICOLI(Database *db, Database *config, QWidget *parent = nullptr,
        TGlobalSettings *settings = nullptr);
    ~TFRM_ARTICOLI() override;

    TDmArticoli &dm() const { return *m_dm; }
    DatasetMapper &mapper() const { return *m_mapper; }
    QTabWidget *PageControl() const { return m_pages; }
    DatasetGrid *grid() const { return m_grid; }
    QCheckBox *styleBox(const QString &field) const;
    QLineEdit *edit(const QString &field) const;

    // The article search (F3): the search dialog, then the article by the chosen order.
    void RICERCA_AVANZATA();
    // The search dialog the command shows (default: the shared TFRM_READART).
    void setArticleSearch(std::function<void()> show) { m_articleSearch = std::move(show); }
    // The product-group tree (decode button 4).
    void ALB_GM();
    // Opens a sub-list window of the current article.
    void ApriSottoLista(int kind);
    void ApriVisuArtSett();

    // The export of the order-printing program's files; its command is offered only when
    // the settings say the export is configured.
    void setExport(ExportHooks hooks);
    // The whole-table export (SbExport, "Esporta dati").
    void EsportaDati();
    QAction *exportAction() const { return m_exportAction; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildToolPanel(QWidget *panel, QHBoxLayout *tools);
    QAction *buildMenu();
    void connectSignals(QAction *locali);
    void buildDataPage(QWidget *page);
    void buildStyleGroups(QVBoxLayout *outer);
    void buildGridPage(QWidget *page);
    // A decode field with its button and name beside the label at the field's row and column.
    void addDecode(QGridLayout *grid, const FormBase::FormField &f);
    // The laid-out edits of fields bound to them, money for the amounts.
    void bindEdits(const FormBase::FormFields &made, const QList<FormBase::FormField> &fields);

    Database *m_db;
    Database *m_config;
    std::unique_ptr<TDmArticol> m_articol;
    std::unique_ptr<TDmArticoli> m_dm;
    DatasetMapper *m_mapper;
    QTabWidget *m_pages;
    DatasetGrid *m_grid = nullptr;
    QLabel *m_status;
    DatasetNavigator *m_nav2 = nullptr;
    QPushButton *m_locali = nullptr;
    PrintStyleBoxes *m_styles = nullptr;
    std::function<void()> m_articleSearch;
    void updateExport();
    QPushButton *m_exportButton = nullptr;
    QAction *m_exportAction = nullptr;
};

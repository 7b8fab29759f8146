#pragma once

#include "DatasetErrors.h"
#include "ExportHooks.h"
#include "TDataForm.h"
#include "TDmVarianti.h"

#include <QHash>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class PrintStyleBoxes;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Anagrafica varianti": the generated variants (their unit, quantity and print styles),
// the generators, and the links from goods classes to generators; "Aggiorna varianti"
// runs the regeneration when the program provides one.
class TWnVarianti : public TDataForm {
    Q_OBJECT
public:
    void reject() override;
    TWnVarianti(Database *db, TDmVarianti::Generatore generatore, QWidget *parent = nullptr);
    ~TWnVarianti() override;

    TDmVarianti &dm() const { return *m_dm; }
    QTabWidget *pages() const { return m_pages; }
    QPushButton *aggiorna() const { return m_aggiorna; }
    QLineEdit *priceEdit(const QString &field) const { return m_prices.value(field); }
    QCheckBox *styleBox(const QString &field) const;
    QCheckBox *generica() const { return m_generica; }
    DatasetGrid *generatorsGrid() const { return m_linkGenerators; }

    // The regeneration after the confirmation.
    void AggiornaVarianti();
    // The price edits of the generator's kind enabled, the others disabled.
    void AbilitaPrezzi();
    // A double click on a generator of the links page.
    void CollegaGeneratore();

    // The export of the order-printing program's files; its command is offered only when
    // the settings say the export is configured.
    void setExport(ExportHooks hooks);
    // The whole-table export (SbExport, "Esporta dati").
    void EsportaDati();
    class QAction *exportAction() const { return m_exportAction; }

protected:
    void done(int result) override;

private:
    void buildToolPanel(QWidget *panel, QHBoxLayout *tools);
    void buildMenu();
    QWidget *buildVariantPage(const DatasetErrors::Handler &onError);
    QWidget *buildGridPage(const DatasetErrors::Handler &onError);
    QWidget *buildGeneratorsPage(const DatasetErrors::Handler &onError);
    void buildGeneratorFields(QFormLayout *gf);
    QGroupBox *buildPricePanel();
    QWidget *buildLinksPage(const DatasetErrors::Handler &onError);
    void pageChanged(int page);

    std::unique_ptr<TDmVarianti> m_dm;
    DatasetMapper *m_variantMapper;
    DatasetMapper *m_generatorMapper;
    QTabWidget *m_pages;
    QPushButton *m_aggiorna;
    class DatasetNavigator *m_nav1, *m_nav2, *m_nav3;
    QCheckBox *m_generica;
    DatasetGrid *m_linkGenerators;
    QHash<QString, QLineEdit *> m_prices;
    PrintStyleBoxes *m_styles = nullptr;
    void updateExport();
    QPushButton *m_exportButton = nullptr;
    QAction *m_exportAction = nullptr;
};

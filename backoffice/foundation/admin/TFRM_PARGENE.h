#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetMapper;
class QCheckBox;
class QTabWidget;
class QVBoxLayout;
class TDmParGene;

// "Parametri generali": the parameter row of table Cliente.
class TFRM_PARGENE : public TDataForm {
    Q_OBJECT
public:
    explicit TFRM_PARGENE(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_PARGENE() override;

    TDmParGene &dm() const { return *m_dm; }
    // The box of field FL_<style><group>.
    QCheckBox *styleBox(const QString &field) const;
    // The article search for the cover code.
    void RicercaArticolo();
    // Closing: a pending change is saved or dropped as asked, then the company name is
    // read again.
    void reject() override;

private:
    void buildToolPanel(QVBoxLayout *col);
    // "Dati generali": the company and the other data side by side.
    void buildGeneralPage(QTabWidget *pages, DatasetMapper *mapper);
    // "Altri parametri".
    void buildMorePage(QTabWidget *pages, DatasetMapper *mapper);
    // The default print styles of the sale documents.
    void buildStylesPage(QTabWidget *pages);
    void mostraStili();

    std::unique_ptr<TDmParGene> m_dm;
};

#pragma once

#include "DatasetErrors.h"
#include "TDataForm.h"

#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDmGestMenu;

// "Gestione Menù": the set-menu headers with their lines and the menu's total.
class TFRM_GESTMENU : public TDataForm {
    Q_OBJECT
public:
    void reject() override;
    TFRM_GESTMENU(Database *db, bool usePrezzoStandard, QWidget *parent = nullptr);
    ~TFRM_GESTMENU() override;

    TDmGestMenu &dm() const { return *m_dm; }
    DatasetGrid *lines() const { return m_lines; }
    QLabel *totale() const { return m_totale; }
    QLineEdit *codeEdit() const { return m_code; }
    // The total panel, computed again.
    void AggiornaTotale();
    // The article search for the current line (only in the "Cod. Arti" column).
    void RicercaArticolo();
    void setArticleSearch(std::function<int(int current)> search)
    {
        m_articleSearch = std::move(search);
    }
    // Positions on another menu chosen in the table lookup.
    void RicercaMenu();

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void buildHeader(QVBoxLayout *col, const DatasetErrors::Handler &onError);
    // The lines' tool panel with the total, and the grid; gives the article search button.
    QPushButton *buildLines(QVBoxLayout *col, const DatasetErrors::Handler &onError);
    void buildMenu();
    void linesEntered();

    std::unique_ptr<TDmGestMenu> m_dm;
    DatasetMapper *m_mapper;
    DatasetGrid *m_lines;
    QLabel *m_totale;
    QLabel *m_status;
    QLineEdit *m_code;
    std::function<int(int)> m_articleSearch;
};

#pragma once

#include "TDataForm.h"
#include "TDmArtSubList.h"

#include <functional>
#include <memory>

class Database;
class Dataset;
class DatasetGrid;
class QLabel;
class QRadioButton;

// A sub-list window of the current article: a grid of its rows with the navigators;
// in the code column a double click or Ctrl+T opens the code's lookup. Unsaved rows are
// cancelled without a question when the window closes.
class TFRM_ARTSUBLIST : public TDataForm {
    Q_OBJECT
public:
    void reject() override;
    TFRM_ARTSUBLIST(TDmArtSubList::Kind kind, Dataset *article, Database *db, Database *config,
        QWidget *parent = nullptr);
    ~TFRM_ARTSUBLIST() override;

    TDmArtSubList &dm() const { return *m_dm; }
    DatasetGrid *grid() const { return m_grid; }
    QLabel *status() const { return m_status; }
    // The lookup of the code column; the chosen code goes into the row.
    void ApriTabella();
    // The code lookup (default: the table lookup on the catalogue table of the kind).
    void setCodeLookup(std::function<QString(const QString &current)> lookup)
    {
        m_lookup = std::move(lookup);
    }

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void columnEntered();
    int codeColumn() const;

    std::unique_ptr<TDmArtSubList> m_dm;
    DatasetGrid *m_grid;
    QLabel *m_status;
    std::function<QString(const QString &)> m_lookup;
};

// The four windows by the names the articles form knows them by.
class TFRM_ARTSETT : public TFRM_ARTSUBLIST {
public:
    TFRM_ARTSETT(Dataset *article, Database *db, QWidget *parent = nullptr);
};
class TFRM_ELENCOFORN : public TFRM_ARTSUBLIST {
public:
    TFRM_ELENCOFORN(Dataset *article, Database *db, QWidget *parent = nullptr);
};
class TFRM_ELENCOLOCALI : public TFRM_ARTSUBLIST {
public:
    TFRM_ELENCOLOCALI(Dataset *article, Database *db, Database *config, QWidget *parent = nullptr);
};
class TFRM_ELENCOCLI : public TFRM_ARTSUBLIST {
public:
    TFRM_ELENCOCLI(Dataset *article, Database *db, QWidget *parent = nullptr);
};

// "Visualizzazione articoli per settore": the articles of sector 1, 2 or 3, read-only.
class TFRM_VISUARTSETT : public TDataForm {
    Q_OBJECT
public:
    explicit TFRM_VISUARTSETT(Database *db, QWidget *parent = nullptr);
    ~TFRM_VISUARTSETT() override;
    TDmVisuArtSett &dm() const { return *m_dm; }
    QRadioButton *settore(int n) const { return m_radio[n - 1]; }

private:
    std::unique_ptr<TDmVisuArtSett> m_dm;
    QRadioButton *m_radio[3];
};

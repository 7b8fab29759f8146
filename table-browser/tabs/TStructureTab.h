#pragma once

#include "BrowserTabContext.h"

#include <QStringList>
#include <QWidget>

class QSplitter;
class QTableWidget;
class QToolButton;

namespace quorlo {

class BrowserTabUi;

// The tab "&4. Struttura": the current table's indexes and fields, the field
// list printed or previewed, and the two structure comparisons, whose reports
// ("ConfrontoStruttura.txt", "ConfrontoDirectory.txt") are written in the
// program's folder and shown before the tab goes on.
class TStructureTab : public QWidget {
    Q_OBJECT
public:
    TStructureTab(TableChooser &chooser, QWidget *parent = nullptr);
    ~TStructureTab() override;

    // The source or the selected table changed.
    void setTable(const BrowserTable &table);
    // The index the table tab orders by (empty: the primary index): its fields are
    // written in red.
    void setIndexName(const QString &indexName);
    void setUi(BrowserTabUi &ui) { m_ui = &ui; }

    // Shows the grids for a table, hides them without one.
    void AbilitaStruttura();
    // Fills both grids from the table's structure.
    void CaricaStruttura();

    QStringList fieldNames() const { return m_fieldNames; }
    QTableWidget *indexGrid() const { return SG_INDICI; }
    QTableWidget *fieldGrid() const { return SG_DESCRCAMPI; }
    QToolButton *compareTableButton() const { return BtnConfrontaStrutturaTabella; }

public slots:
    void BTN_STAMPAClick();
    void BTN_ANTEPRIMAClick();
    void BtnConfrontaStrutturaTabellaClick();
    void BtnConfrontaStrutturaDatabaseClick();

signals:
    // The fields of the table, for the SQL tab's list and the quick-position combo.
    void fieldListChanged(const QStringList &names);
    // How far a database comparison is, 0 to 100, for the status bar's progress bar.
    void progressChanged(int percent);

private:
    void clearGrids();
    void printFieldList(bool preview);
    QString tableText(const BrowserTable &table) const;
    void showTextReport(const QString &path, const QStringList &lines);

    TableChooser &m_chooser;
    BrowserTabUi *m_ui;
    BrowserTable m_table;
    QString m_indexName;
    QStringList m_fieldNames;
    QSplitter *m_splitter = nullptr;
    QTableWidget *SG_INDICI = nullptr;
    QTableWidget *SG_DESCRCAMPI = nullptr;
    QToolButton *SpeedButton20 = nullptr;
    QToolButton *SpeedButton21 = nullptr;
    QToolButton *BtnConfrontaStrutturaTabella = nullptr;
    QToolButton *BtnConfrontaStrutturaDatabase = nullptr;
};

} // namespace quorlo

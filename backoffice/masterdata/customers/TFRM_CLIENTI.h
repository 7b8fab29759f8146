#pragma once

#include "DatasetColumn.h"
#include "TDataForm.h"

#include <memory>

class Database;
class DatasetMapper;
class DatasetNavigator;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TDmFClienti;
class TWyndxDBGrid;

// "Anagrafica clienti": the customers, their badges, a new deposit with its invoice, the
// meal-ticket company and face value, the search and the spreadsheet export of the grid.
class TFRM_CLIENTI : public TDataForm {
    Q_OBJECT
public:
    static const QString ConfermaEsportazione;

    struct Settings {
        int cassa = 1;
        bool gestionePunti = false;
        double defaultPuntiPerEuro = 0;
    };

    TFRM_CLIENTI(Database *db, const Settings &settings, QWidget *parent = nullptr);
    ~TFRM_CLIENTI() override;

    TDmFClienti &dm() const { return *m_dm; }
    TWyndxDBGrid *grid() const { return m_grid; }
    QTabWidget *pages() const { return m_pages; }
    QComboBox *ComboBox1() const { return m_importi; }
    QComboBox *cbDittaTicket() const { return m_ditte; }
    QLineEdit *edContanti() const { return m_contanti; }
    QPushButton *BbTicket() const { return m_bbTicket; }
    // "...": the meal tickets of the deposit being entered, which is then posted.
    void Ticket();
    DatasetNavigator *DB_NAV4() const { return m_nav4; }
    DatasetNavigator *DB_NAV5() const { return m_nav5; }

    void RICERCA_AVANZATA();
    void Badge();
    // Writes the grid's rows and visible columns into the file (".csv" added when the name
    // has no extension).
    void EsportaGriglia(const QString &fileName);
    // Closing: a pending customer, then a pending deposit, are saved or dropped as asked.
    void reject() override;

private:
    QVBoxLayout *buildToolPanel();
    void buildDataPage(DatasetMapper *mapper, bool gestionePunti);
    QGroupBox *buildAnagrafica(QWidget *page, DatasetMapper *mapper);
    QGroupBox *buildAltriDati(QWidget *page, DatasetMapper *mapper, bool gestionePunti);
    QGroupBox *buildTicket(QWidget *parent);
    QGroupBox *buildVersamento(QWidget *parent);
    void buildGrid();
    void connectSignals();
    void EsportazioneExcel();
    void aggiornaImporti();
    void versamentoIdle();

    Database *m_db;
    std::unique_ptr<TDmFClienti> m_dm;
    QTabWidget *m_pages;
    TWyndxDBGrid *m_grid;
    QComboBox *m_ditte;
    QComboBox *m_importi;
    QLineEdit *m_contanti;
    QLineEdit *m_ticket;
    QPushButton *m_bbTicket;
    DatasetNavigator *m_move;
    DatasetNavigator *m_nav4;
    DatasetNavigator *m_nav5;
    DatasetMapper *m_versaMapper;
    QList<DatasetColumn> m_columns;
};

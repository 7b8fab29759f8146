#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDmViewLog;
class TWyndxDBGrid;

// "Visualizzatore Eventi": the event log's rows of a period, narrowed by cash desk,
// program and kind; the grid stays empty until "Aggiorna Griglia".
class TFmViewLog : public TDataForm {
    Q_OBJECT
public:
    static const QString OraErrata;

    explicit TFmViewLog(Database *cuvoro, QWidget *parent = nullptr);
    ~TFmViewLog() override;

    // Reads the rows of the filters. A time that does not convert raises OraErrata
    // (after a beep, the focus on its edit) and nothing changes.
    void AggiornaGriglia();

    TDmViewLog &dm() const { return *m_dm; }
    TWyndxDBGrid *grid() const { return m_grid; }
    QLineEdit *FIELD_DECOD1() const { return m_cassa; }
    QDateEdit *EdDataInizio() const { return m_dal; }
    QDateEdit *EdDataFine() const { return m_al; }
    QLineEdit *MeOraIni() const { return m_oraIni; }
    QLineEdit *MeOraFine() const { return m_oraFine; }
    QComboBox *cbxProcedura() const { return m_procedura; }
    // 0 "Tutti", 1 "Errori", 2 "Segnalazioni".
    void setTipoMessaggio(int tipo);

private:
    // The exit and "Aggiorna Griglia".
    void buildToolPanel(QVBoxLayout *col);
    // Cash desk, period, program and kind.
    void buildFilters(QVBoxLayout *col);
    void buildGrid(QVBoxLayout *col);
    QTime readTime(QLineEdit *edit);

    std::unique_ptr<TDmViewLog> m_dm;
    TWyndxDBGrid *m_grid;
    QLineEdit *m_cassa;
    QLabel *m_cassaLabel;
    QDateEdit *m_dal;
    QDateEdit *m_al;
    QLineEdit *m_oraIni;
    QLineEdit *m_oraFine;
    QComboBox *m_procedura;
    QButtonGroup *m_tipo;
};

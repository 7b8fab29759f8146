#pragma once

#include "TDataForm.h"
#include "TDmModVendita.h"

#include <memory>

class Database;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;

// "Modifica operazioni di Vendita": closed-sale headers selected by number, type, till
// and period; the document type and number, the dates and the operation number changed
// on the operator's responsibility.
class TFmModVendita : public TDataForm {
    Q_OBJECT
public:
    static const QString Responsabilita;

    explicit TFmModVendita(Database *db, QWidget *parent = nullptr);
    ~TFmModVendita() override;

    // "Applica filtri"; a bad date or time throws.
    void BtnSelezioneClick();
    // Writes the edits into the current header after the operator's confirmation;
    // false when nothing was written.
    bool Conferma();
    // The edits show the current header again.
    void Annulla();

    QLineEdit *DEInizio() const { return m_dataIni; }
    QLineEdit *MeOraIni() const { return m_oraIni; }
    QLineEdit *DEFine() const { return m_dataFine; }
    QLineEdit *MeOraFine() const { return m_oraFine; }
    QComboBox *CbTipoSelezione() const { return m_tipoSel; }
    QLineEdit *EdCassa() const { return m_cassaSel; }
    QLineEdit *EdProgressivoSelezione() const { return m_progSel; }
    QTableWidget *Grid() const { return m_grid; }
    QComboBox *CbTipoDocumento() const { return m_tipo; }
    QLineEdit *EdProgressivo() const { return m_prog; }
    QLineEdit *EdtNumeroDoc() const { return m_numero; }
    QLineEdit *EdDataInserimento() const { return m_dataIns; }
    QLineEdit *EdDataEmissione() const { return m_dataEm; }
    const QList<TestataVendita> &testate() const { return m_rows; }

private:
    void buildToolPanel(QVBoxLayout *col);
    QWidget *buildSelection();
    void buildGrid(QVBoxLayout *col);
    QWidget *buildChanges();
    void fillGrid();
    void showCurrent();
    int current() const;

    std::unique_ptr<TDmModVendita> m_dm;
    QList<TestataVendita> m_rows;
    QLineEdit *m_dataIni;
    QLineEdit *m_oraIni;
    QLineEdit *m_dataFine;
    QLineEdit *m_oraFine;
    QComboBox *m_tipoSel;
    QLineEdit *m_cassaSel;
    QLineEdit *m_progSel;
    QTableWidget *m_grid;
    QComboBox *m_tipo;
    QLineEdit *m_prog;
    QLineEdit *m_numero;
    QLineEdit *m_dataIns;
    QLineEdit *m_dataEm;
};

#pragma once

#include "TDmRpRiBa.h"
#include "TWnReportDialog.h"

class Database;
class QLineEdit;
class QSpinBox;

// "Stampa ricevute bancarie": a year and a range of invoice numbers; the list previewed
// or printed through the printer dialog.
class TWnRpRiBa : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4810;

    explicit TWnRpRiBa(Database *db, QWidget *parent = nullptr);
    // The invoice database ([Database] DBName) the receipts are read from.
    void setDatabase(Database *db) { m_db = db; }

    void Execute(int tag) override;
    // The parameters; a first number above the last throws "Valore dati ERRATI".
    TParametriRiBa ControllaParametri();

    QSpinBox *EtAnno() const { return m_anno; }
    QLineEdit *RxEtFattDa() const { return m_da; }
    QLineEdit *RxEtFattA() const { return m_a; }

private:
    Database *m_db;
    QSpinBox *m_anno;
    QLineEdit *m_da;
    QLineEdit *m_a;
};

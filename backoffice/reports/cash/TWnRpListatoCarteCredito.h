#pragma once

#include "TDatiStampaCarteCredito.h"
#include "TWnReportDialog.h"

class Database;
class QLineEdit;
class QSpinBox;

// "Stampa Listato Carte di Credito": the period, a card kind and the page columns; the
// listing previewed or printed through the printer dialog.
class TWnRpListatoCarteCredito : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4800;

    explicit TWnRpListatoCarteCredito(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    // The selections; a bad date throws the message.
    TDatiStampaCarteCredito Selections();

    QLineEdit *EdDataInizio() const { return m_dataIni; }
    QLineEdit *EdDataFine() const { return m_dataFine; }
    QLineEdit *FieldCarta() const { return m_carta; }
    QSpinBox *SeColonne() const { return m_colonne; }

private:
    Database *m_db;
    QLineEdit *m_dataIni;
    QLineEdit *m_dataFine;
    QLineEdit *m_carta;
    QSpinBox *m_colonne;
};

/*
 * Declares the dialog that collects the order and selections of the article list; its accessors
 * expose the input widgets, and Execute prints with what they hold.
 */
#pragma once

#include "TDmRpAnagraficaArticoli.h"
#include "TWnReportDialog.h"

class Database;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Stampa anagrafica articoli": the order and the selections of the article master list.
class TWnRpArticoli : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4390;

    explicit TWnRpArticoli(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    TDatiStampaAnagraficaArticoli Selections() const;
    // 1 code, 2 description, 3 sector, 4 class.
    int ArticleOrderKind() const;

    QLineEdit *EtPrezzoDa() const { return m_prezzoDa; }
    QLineEdit *EtPrezzoA() const { return m_prezzoA; }
    // Counts from 1: sector, class, product type. Other numbers fall outside the array.
    QLineEdit *Field(int n) const { return m_fields[n - 1]; }
    QRadioButton *Order(int kind) const { return m_order[kind - 1]; }
    QCheckBox *Sottoscorta() const { return m_sottoscorta; }

private:
    Database *m_db;
    // Indexed by order kind minus one, so kind 3, the sector, is m_order[2].
    QRadioButton *m_order[4];
    QLineEdit *m_fields[3];
    QLineEdit *m_prezzoDa;
    QLineEdit *m_prezzoA;
    QCheckBox *m_sottoscorta;
};

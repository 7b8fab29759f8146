#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetMapper;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class Table;
class TDmUscite;
class TWyndxDBGrid;

// "Uscite/Differenze Cassa": the register of cash-outs and cash differences, a grid of
// the rows over an edit panel of the current one.
class TWnUscite : public TDataForm {
    Q_OBJECT
public:
    // Where the grid's column widths are kept.
    static const QString GridKey;

    explicit TWnUscite(Database *db, QWidget *parent = nullptr);
    ~TWnUscite() override;

    TDmUscite &dm() const { return *m_dm; }
    QLineEdit *EtData() const { return m_data; }
    QLineEdit *MeOra() const { return m_ora; }
    QLineEdit *EdImporto() const { return m_importo; }
    QRadioButton *RbUscita() const { return m_uscita; }
    QRadioButton *RbDifferenza() const { return m_differenza; }
    TWyndxDBGrid *Grid1() const { return m_grid; }

    // The movement's date and time from the two edits; a bad one throws.
    QDateTime Movimento() const;

private:
    void buildToolPanel(QVBoxLayout *col, Table *t);
    void buildGrid(QVBoxLayout *col, Table *t);
    QWidget *buildEditPanel(DatasetMapper *mapper);
    void connectSignals(Table *t);
    void showRecord();
    void setCausale(const QString &causale);
    void startEdit();

    std::unique_ptr<TDmUscite> m_dm;
    TWyndxDBGrid *m_grid;
    QLineEdit *m_data;
    QLineEdit *m_ora;
    QLineEdit *m_importo;
    QRadioButton *m_uscita;
    QRadioButton *m_differenza;
    bool m_showing = false;
};

// ",0.00", empty for 0.
QString UsciteImportoText(const QVariant &value);

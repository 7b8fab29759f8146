#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QButtonGroup;
class QLabel;
class QLineEdit;
class TDmReadForni;
class Table;

// "Ricerca": the search of a table of companies (ID, RAGIONESOCIALE, DESCRIZIONE) by code,
// company name or description. The caller sets the table to search (and, where it keeps a
// choice, the code chosen so far), shows the dialog and, when a code is chosen, positions on
// it by the order the dialog was left in.
class TFRM_READFORNI : public TDataForm {
    Q_OBJECT
public:
    // The advanced search of a master-data form over searchTable: the dialog with the
    // form's tools disabled; the form's table moves to the code chosen, keeping the order
    // of the search for the navigation, and stays where it is when none is chosen.
    static void LocateChosen(
        TDataForm &form, Database *db, const QString &searchTable, Table &table);

    explicit TFRM_READFORNI(Database *db, QWidget *parent = nullptr);
    ~TFRM_READFORNI() override;

    void setSearchTable(const QString &table) { m_searchTable = table; }
    // The code chosen: what the caller set until the operator confirms a row (0: none).
    int selectedCode() const { return m_selectedCode; }
    void setSelectedCode(int code) { m_selectedCode = code; }
    QString selectedName() const { return m_selectedName; }
    QString selectedDescription() const { return m_selectedDescription; }

    TDmReadForni &dm() const { return *m_dm; }
    QLineEdit *MrvEdit1() const { return m_edit; }
    DatasetGrid *grid() const { return m_grid; }
    // 0 code, 1 company name, 2 description.
    void SetOrdine(int ordine);
    // The index of the order the dialog was left in: "ID", "RAGIONESOCIALE;ID" or
    // "DESCRIZIONE;ID".
    QString IndexOfSearchKind() const;
    // The current row's code, name and description into the results, and close.
    void CONFERMA();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    std::unique_ptr<TDmReadForni> m_dm;
    QLineEdit *m_edit;
    QLabel *m_label;
    QButtonGroup *m_ordini;
    DatasetGrid *m_grid;
    QString m_searchTable;
    int m_selectedCode = 0;
    QString m_selectedName;
    QString m_selectedDescription;
};

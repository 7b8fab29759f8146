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
// company name or description. The caller sets SearchTable (and usually clears
// SelectedCode), shows the dialog and, when SelectedCode is set, positions on it by the
// order the dialog was left in.
class TFRM_READFORNI : public TDataForm {
    Q_OBJECT
public:
    static QString SearchTable;
    static int SelectedCode;
    static QString SelectedName;
    static QString SelectedDescription;

    // The advanced search of a master-data form over searchTable: the dialog with the
    // form's tools disabled; the form's table moves to the code chosen, keeping the order
    // of the search for the navigation, and stays where it is when none is chosen.
    static void LocateChosen(
        TDataForm &form, Database *db, const QString &searchTable, Table &table);

    explicit TFRM_READFORNI(Database *db, QWidget *parent = nullptr);
    ~TFRM_READFORNI() override;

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
};

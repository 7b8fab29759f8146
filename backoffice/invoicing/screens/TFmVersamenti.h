#pragma once

#include "TDataForm.h"
#include "TDmVersamenti.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class CodeCellDelegate;

// "Gestione versamenti": the payments of one customer or of all in a period, in a grid
// where the operator corrects the cash, the customer, the date and the ticket blocks of a
// payment, or deletes it. A changed row is posted when the operator confirms it or moves
// to another row; the data module carries the change into the balance and the invoice.
class TFmVersamenti : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6030;
    static const QString ConfermaCancellazione;
    // Where the grid keeps its column widths in the user's registry.
    static const QString GridKey;

    explicit TFmVersamenti(Database *cuvoro, QWidget *parent = nullptr);
    ~TFmVersamenti() override;

    // "Conferma selezione".
    void EstraiVersamenti();
    // Posts the row being edited; false when it was refused or failed (a failed one is
    // back to its stored values, a refused one stays in edit).
    [[nodiscard]] bool Post();
    // Drops the row's unposted change.
    void Cancel();
    // Deletes the current payment after the operator confirms it.
    void Delete();
    // The button of a code cell ("Cliente", "Cod. Ditta Ticket n"): the table lookup of
    // customers or ticket issuers from the cell's code; a different code chosen goes
    // into the cell.
    void LookupCell();
    // The table lookup the code cells open (default: the TFRM_READTAB of the run's lookups).
    void setCellLookup(std::function<void()> show) { m_cellLookup = std::move(show); }
    // The customer button of the selection: the customers' table lookup from the code
    // typed; a different code chosen goes into the field and its label.
    void CercaCliente();
    // The columns whose cells carry a lookup button.
    static bool isCodeColumn(int column);

    QLineEdit *FIELD_DECOD3() const { return m_customer; }
    QLabel *LBL_DECOD3() const { return m_customerLabel; }
    QDateEdit *DEInizio() const { return m_from; }
    QDateEdit *DEFine() const { return m_to; }
    QLineEdit *MeOraIni() const { return m_fromTime; }
    QLineEdit *MeOraFine() const { return m_toTime; }
    QTableWidget *DbgVersamenti() const { return m_grid; }
    QPushButton *BtnEstraiVersamenti() const { return m_extract; }
    QPushButton *BTN_DECOD3() const { return m_customerButton; }
    TDmVersamenti &dm() { return m_dm; }

    // Grid columns.
    enum Column { ColData, ColCliente, ColRagione, ColContanti, ColTicket, ColFirstBlock };
    static int blockColumn(int block, int part) { return ColFirstBlock + block * 4 + part; }

protected:
    void fieldLeft(QWidget *control) override;

private:
    void buildToolPanel(QVBoxLayout *col);
    QWidget *buildSelection();
    void buildGrid(QVBoxLayout *col);
    void fill();
    void fillRow(int row);
    Payment rowValues(int row) const;
    void currentRowChanged(int row, int previous);
    void refreshCustomerLabel();

    TDmVersamenti m_dm;
    QLineEdit *m_customer = nullptr;
    QLabel *m_customerLabel = nullptr;
    QPushButton *m_customerButton = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLineEdit *m_fromTime = nullptr;
    QLineEdit *m_toTime = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_extract = nullptr;
    QLabel *m_hint = nullptr;
    std::function<void()> m_cellLookup;
    CodeCellDelegate *m_codes = nullptr;
    int m_editedRow = -1; // the row with an unposted change
    bool m_filling = false;
    bool m_widthsKept = false; // the operator's widths came from the registry
};

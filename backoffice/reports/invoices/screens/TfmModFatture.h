#pragma once

#include "TDataForm.h"
#include "TDmModFatture.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QHBoxLayout;
class QVBoxLayout;

// "Personalizza fatture elaborate": finds voucher and badge invoices, shows their lines
// with the description the invoice prints, and lets the operator write, copy or clear the
// text that the invoice prints instead (each line stored on its own).
class TfmModFatture : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6110;
    using CustomerSearch = std::function<int(int current)>;

    // gruppiFatturaRicevute: [Personalizzazioni] GruppiFatturaRicevute.
    TfmModFatture(Database *cuvoro, int gruppiFatturaRicevute, QWidget *parent = nullptr);
    ~TfmModFatture() override;

    void setCustomerSearch(CustomerSearch search) { m_search = std::move(search); }

    void sbApplicaFiltroClick();
    // Header navigation.
    void MostraTestata(int index);
    int testataCorrente() const { return m_header; }
    int testate() const { return int(m_headers.size()); }
    // The line in hand (-1: none).
    void MostraRiga(int row);
    // The memo's text stored as the line's note (empty: cleared); false when the write
    // failed (the error is shown and the line stays in edit).
    [[nodiscard]] bool Registra();
    void Annulla();
    void btnPulisciNotaClick();
    void btnCopiaDescrizioneClick();
    void CercaCliente();

    QSpinBox *edtAnno() const { return m_year; }
    QSpinBox *edtNrFattura() const { return m_number; }
    QLineEdit *FIELD_DECOD3() const { return m_customer; }
    QLabel *LBL_DECOD3() const { return m_customerLabel; }
    QLineEdit *NUMEROFATTURA() const { return m_hNumber; }
    QLineEdit *RAGIONESOCIALE() const { return m_hName; }
    QTableWidget *righe() const { return m_grid; }
    QPlainTextEdit *memBlNota() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolPanel(QHBoxLayout *tools);
    QWidget *buildFilter();
    QWidget *buildHeaders();
    void buildLines(QVBoxLayout *col);
    void buildNote(QVBoxLayout *col);
    void fillGrid();
    // The customer's label: its company name in lower case, "...." for none.
    void decodeCustomer();
    bool salva(const QVariant &nota);

    std::unique_ptr<TDmModFatture> m_dm;
    int m_gruppi;
    CustomerSearch m_search;
    QList<TDmModFatture::Testata> m_headers;
    QList<FatturaRiga> m_lines;
    int m_header = -1;
    int m_row = -1;
    bool m_memoChanged = false;
    QSpinBox *m_year;
    QSpinBox *m_number;
    QLineEdit *m_customer;
    QLabel *m_customerLabel;
    QLineEdit *m_hNumber;
    QLineEdit *m_hDate;
    QLineEdit *m_hName;
    QTableWidget *m_grid;
    QPlainTextEdit *m_memo;
};

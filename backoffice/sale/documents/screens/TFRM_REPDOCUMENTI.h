#pragma once

#include "StampaLotto.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace desk {

// "Ristampa documenti": the receipts or invoices of this year, all or those of a number
// range, shown again ("Anteprima": their text in a window) or printed again on the
// documents printer ("Stampa"), as they are, with their own numbers.
class TFRM_REPDOCUMENTI : public StampaLottoDialog {
    Q_OBJECT
public:
    static const QString NessunDocumento;

    // port: the documents printer's port (the dialog's own when null).
    TFRM_REPDOCUMENTI(TDmPrintRicevutePark &dm, DeskSaleDocuments &docs, const IniFile &ini,
        TDeskPrompter &prompter, SerialPort *port = nullptr, QWidget *parent = nullptr);
    ~TFRM_REPDOCUMENTI() override;

    QRadioButton *RbFatture() const { return m_fatture; }
    QRadioButton *RbDaNum() const { return m_range; }
    QLineEdit *EdNumDa() const { return m_da; }
    QLineEdit *EdNumA() const { return m_a; }
    QPushButton *BtnOk() const { return m_preview; }
    QPushButton *BtnStampa() const { return m_print; }

    // The text of the chosen documents, one after the other (also what "Anteprima" shows).
    QStringList PreviewText();
    void Anteprima();
    void Stampa();

private:
    int openDocuments();
    void criteriaChanged();

    QRadioButton *m_ricevute;
    QRadioButton *m_fatture;
    QRadioButton *m_tutte;
    QRadioButton *m_range;
    QLineEdit *m_da;
    QLineEdit *m_a;
    QPushButton *m_preview;
    QPushButton *m_print;
};

} // namespace desk

#pragma once

#include "DeferredReceiptBatch.h"
#include "StampaLotto.h"

#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace desk {

// "Stampa ricevute accantonate": the receipts registered without printing, printed one
// by one (" Singola") or as one cumulative receipt per badge or voucher customer
// (" Cumulativa") on the documents printer, one batch per opening; the form closes when
// the batch has printed.
class TWnPrintRicevutePark : public StampaLottoDialog {
    Q_OBJECT
public:
    static const QString NessunaRicevuta;

    // port: the documents printer's port (the form's when null).
    TWnPrintRicevutePark(Database &cuvo, TDmPrintRicevutePark &dm, DeskSaleDocuments &docs,
        const IniFile &ini, TDeskPrompter &prompter, SerialPort *port = nullptr,
        QWidget *parent = nullptr);
    ~TWnPrintRicevutePark() override;

    QRadioButton *RBSingola() const { return m_singola; }
    QRadioButton *RBCumulativa() const { return m_cumulativa; }
    QLineEdit *EdNrRicSingole() const { return m_singole; }
    QLineEdit *EdNrRicCumulative() const { return m_cumulative; }
    QPushButton *SbPrint() const { return m_print; }
    QLabel *PanHint() const { return m_hint; }

    // What the form shows each time it becomes active.
    void Activate();
    void Stampa();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // No receipt to print (count 0): the counters are cleared and the operator told so.
    bool nothingToPrint(int count);
    void printSingle();
    void printCumulative();
    void batchFinished(bool completed, const QString &error);

    Database &m_cuvo;
    QRadioButton *m_singola;
    QRadioButton *m_cumulativa;
    QLineEdit *m_singole;
    QLineEdit *m_cumulative;
    QPushButton *m_print;
    QLabel *m_hint;
    QAction *m_printAction;
};

} // namespace desk

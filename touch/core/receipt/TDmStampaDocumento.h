#pragma once

#include "TouchMessageKind.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class TDmScontriniSospesi;
class TDmScontrinoFile;
class TScontrino;
struct ReceiptSale;

// The fiscal receipt window and its fiscal-printer component, as the document output
// uses them. Absent (nullptr) when the window was not created.
class FiscalReceiptWindow {
public:
    virtual ~FiscalReceiptWindow() = default;
    // Prints the receipt; throws when the fiscal layer fails.
    virtual void StampaScontrinoElami(TScontrino &scontrino) = 0;
    // A direct command (0 opens the drawer, 14 the customer display); the driver's result.
    virtual int InviaComandoDiretto(int comando, const QString &parametro) = 0;
    // Characters per line of the printer.
    virtual int CaratteriPerRiga() const = 0;

    // ---- receipts followed until the printer confirms them
    // The folder of the job files, with its trailing '/'.
    virtual QString CartellaJob() const = 0;
    // Writes the fiscal receipt's job file under the name (a full path) given to it.
    virtual void ScriviJob(TScontrino &scontrino, const QString &nome) = 0;
    // Hands the job file to the printer, again when it was before; throws when the
    // printer does not take it.
    virtual void InviaJob(const QString &nome) = 0;
    // A job of this file is with the printer and its end has not come yet.
    virtual bool JobInCorso(const QString &nome) const = 0;
    // Asks, without waiting, whether the printer answers: OnStampanteRisponde follows.
    virtual void ChiediRisposta() = 0;
    // Set by the document output: a job has ended for good (its file, the printer's
    // code, 0 printed), and the printer answered again.
    std::function<void(const QString &nome, int codice)> OnJobTerminato;
    std::function<void()> OnStampanteRisponde;
};

// The serial text printers, the page reports and the pole display, as the document
// output uses them; the program wires them to the sale-document printer and reports.
class SaleDocumentOutput {
public:
    virtual ~SaleDocumentOutput() = default;
    virtual bool DocumentPrinterConfigured() const = 0;
    virtual bool BillPrinterConfigured() const = 0;
    // The serial document of the sale on the bill printer (billPrinter) or the document
    // printer; returns at once, the pages follow on the printer's timer.
    virtual void PrintSerialDocument(
        int numero, bool billPrinter, const QString &tipoConto, double restoBuono)
        = 0;
    // Page-printer receipt: "A5" or "PERS1".
    virtual void PrintPageReceipt(const QString &layout, int numero, const QString &tipoConto) = 0;
    virtual void PrintA4Invoice(int numero) = 0;
    // The document printer's drawer code.
    virtual void OpenDrawerDocPrinter() = 0;
    // A serial document or voucher run is still going out.
    virtual bool Printing() const = 0;
    // The totals on the pole display (empty lines: nothing configured).
    virtual void ShowTotals(const QString &riga1, const QString &riga2) = 0;
};

// Puts the document of a registered sale out on the device that fits its kind and the
// receipt driver: the fiscal receipt through the fiscal-printer layer (driver 8) or the
// receipt command file, a test bill as non-fiscal text on the register or on the bill
// printer, receipts and invoices on the document printer or a page printer; opens the
// cash drawer. Runs after the sale's transaction committed.
//
// With the till's pending receipts set (SetScontriniSospesi), a fiscal receipt is
// registered unprinted and marked printed only once it is confirmed: the printer's end
// of its job (driver 8) or its command file handed over. The receipts still pending are
// put out before each new one, in sale order, and, on driver 8, as soon as the printer
// answers again; a receipt that does not go out is told to the cashier with what to
// check, and stays pending.
class TDmStampaDocumento : public QObject {
    Q_OBJECT
public:
    TDmStampaDocumento(
        TDmScontrinoFile &file, SaleDocumentOutput &output, QObject *parent = nullptr);

    // The fiscal receipt window; nullptr when it does not exist.
    void SetFiscalWindow(FiscalReceiptWindow *window);
    // The till's fiscal receipts waiting for the printer (not owned).
    void SetScontriniSospesi(TDmScontriniSospesi *sospesi);
    TDmScontriniSospesi *ScontriniSospesi() const { return m_sospesi; }
    // What the cashier checks when the fiscal printer does not take a receipt; unset, a
    // general text.
    std::function<QString()> VerificaStampante;
    // How often the printer is asked whether it answers while receipts wait (ms).
    void SetIntervalloRichiestaMs(int ms) { m_chiedi.setInterval(ms); }
    // How long a job handed over waits for its end before it is handed over again.
    int AttesaFineJobMs = 30000;
    // Puts out the pending receipts, skipping those whose job the operator gave up in
    // this run. Does nothing while a fiscal receipt prints or a transaction is open; a
    // receipt that does not go out waits for the next time, untold.
    void StampaSospesi();
    // The touch message box (kind, text) -> modal result.
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> ShowMessage;
    // The pause after a document (ms; tests set 0).
    int PausaDopoDocumentoMs = 500;

    void StampaDocumento(int numero, const QString &tipo, bool preConto, double restoBuono,
        const QString &tipoConto);
    void StampaScontrinoELA(int numero);
    void StampaContoSuRegistratore(int numero);
    void StampaDocumentoCom(int numero, const QString &tipoConto, double restoBuono);
    // 1: the document printer's drawer; 2: the fiscal device's (or the drawer command file).
    void ApriCassetto(int tipo);

    bool StampaScontrinoInCorso() const { return m_scontrinoInCorso; }

    // The builders of the fiscal layer's receipts (for the output and tests).
    void RiempiScontrinoFiscale(const ReceiptSale &vendita, TScontrino &scontrino) const;
    void RiempiContoNonFiscale(
        const ReceiptSale &vendita, int larghezza, TScontrino &scontrino) const;

private:
    ModalResult messaggio(TouchMessageKind kind, const QString &text);
    void collega();
    void seguiSospesi();
    // The pending receipts in sale order; a failure stops the run: thrown, with the
    // cashier's text, for the receipt corrente; left for later when corrente is 0.
    void stampaSospesi(int corrente);
    void stampaSospeso(int numero);
    void jobTerminato(const QString &nome, int codice);
    QString nonStampato(int numero, const std::exception &e) const;

    TDmScontrinoFile &m_file;
    SaleDocumentOutput &m_output;
    FiscalReceiptWindow *m_window = nullptr;
    TDmScontriniSospesi *m_sospesi = nullptr;
    QSet<int> m_rinunciati;
    // When each job in the printer's hands was handed over.
    QHash<QString, QElapsedTimer> m_inviati;
    QTimer m_chiedi;
    bool m_scontrinoInCorso = false;
};

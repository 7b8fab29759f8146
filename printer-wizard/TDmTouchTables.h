#pragma once

#include "ReportOutput.h"

#include <QObject>
#include <QString>
#include <memory>

class Database;
class IniFile;
class PrinterPort;
class QTimer;
class SaleDocPrinters;
class SaleDocumentPrinter;
class SerialPort;
class TDmFileIni;
class TDmStampaVendita;
class WizardPrompter;

namespace prelvo {

// What the wizard's test documents need of the touch program's tables and printers:
// the receipt/invoice and test-bill ports, the page timer of the text printing and the
// sample sale printed on them. A test print writes the closed sale 99999 with ten
// lines into the shared sale tables, prints it as a receipt or a test bill through the
// shared document printing and removes it again; a real sale 99999 found there is
// printed as it is and removed only when the technician agrees.
class TDmTouchTables : public QObject {
    Q_OBJECT
public:
    enum TipoDocumentoProva { Ricevuta = 0, ContoProva = 1 };
    static constexpr int NumeroProva = 99999;

    TDmTouchTables(
        Database &db, TDmFileIni &fileIni, WizardPrompter &prompter, QObject *parent = nullptr);
    ~TDmTouchTables() override;

    SerialPort &PortaRicevuta() const;
    SerialPort &PortaContoProva() const;
    QTimer &TimerPagina() const { return *m_timer; }
    SaleDocumentPrinter &Stampa() const { return *m_printer; }
    SaleDocPrinters &Stampanti() const { return *m_printers; }
    // A document is going out; on the test-bill port when ContoProvaInCorso.
    bool Occupato() const;
    bool ContoProvaInCorso() const { return m_contoProva; }

    void StampaDocumentoProva(int numero, int tipo);
    // Where a test receipt on a page printer ([Generale] RicevutaInStampante) goes: the
    // printers and preview of the program, and the destination (the default printer
    // unless told otherwise). Without devices such a receipt is refused.
    void ImpostaStampaPagina(ReportDevices *devices,
        const ReportDestination &destination = ReportDestination::defaultPrinter());
    // The sale (number, part 1) with its lines and their variants, in one transaction.
    void CancellaVendita(int numero);
    bool EsisteVendita(int numero);
    // Tab_cli RAPP_PUNTI_EURO of a customer, 0 when the customer is missing.
    double PuntiPerEuro(int customer);

signals:
    // A document sent to the end (error empty) or stopped (the reason).
    void documentoFinito(const QString &error);

private:
    void scriviVenditaProva(int numero, int tipo);
    void creaAnagrafiche();
    void stampaVendita(int numero);

    Database &m_db;
    TDmFileIni &m_fileIni;
    WizardPrompter &m_prompter;
    std::unique_ptr<TDmStampaVendita> m_stampa;
    std::unique_ptr<SaleDocPrinters> m_printers;
    std::unique_ptr<SaleDocumentPrinter> m_printer;
    std::unique_ptr<PrinterPort> m_portaRicevuta;
    std::unique_ptr<PrinterPort> m_portaConto;
    std::unique_ptr<QTimer> m_timer;
    bool m_contoProva = false;
    ReportDevices *m_pageDevices = nullptr;
    ReportDestination m_pageDestination;
};

} // namespace prelvo

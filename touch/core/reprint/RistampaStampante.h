#pragma once

#include "RistampaServices.h"
#include "SaleDocumentDevices.h"
#include "TouchMessageKind.h"

#include <QObject>
#include <functional>
#include <memory>

class Database;
class ProgramIni;
class ReportDevices;
class QTimer;
class PrinterPort;
class Table;

// The reprint's own devices, apart from the sale's: the document printer's port with
// its page timer, the pole display and the page-printer receipts, all read from the
// back-office INI at creation. A reprint so never disturbs a document of the sale
// being printed at the same time.
class RistampaStampante : public QObject, public RistampaOutput {
    Q_OBJECT
public:
    // The page receipts go to the default printer of `reports`.
    // ini: the INI files of the run (not owned), the printers' and display's settings.
    RistampaStampante(
        ProgramIni &ini, Database &cuvo, ReportDevices &reports, QObject *parent = nullptr);
    ~RistampaStampante() override;

    // The touch message box (kind, text): the sheet question and a printing failure.
    std::function<ModalResult(TouchMessageKind, const QString &)> messaggio;

    void ShowTotals(const QString &riga1, const QString &riga2) override;
    void PrintPageReceipt(const QString &layout, int numero, int frazionamento) override;
    void PrintSerialDocument(
        int numero, int frazionamento, const RistampaPunti &punti, bool conTimer) override;
    bool Printing() const override;

private:
    void apriVendita(int numero, int frazionamento);

    ProgramIni &m_ini;
    Database &m_cuvo;
    ReportDevices &m_reports;
    std::unique_ptr<PrinterPort> m_comm1; // paced by TimerStampa
    std::unique_ptr<PrinterPort> m_comPort1; // a page at a time
    SaleDocumentDevices m_devices;
    std::unique_ptr<Table> m_articoli;
    QTimer *m_timerStampa = nullptr;
};

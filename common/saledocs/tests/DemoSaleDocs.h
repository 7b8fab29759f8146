#pragma once

#include "CustomerDisplay.h"
#include "SaleDocPrinters.h"
#include "SaleDocsTestDb.h"
#include "SaleDocumentLayout.h"
#include "SaleDocumentPrinter.h"
#include "TDmStampaVendita.h"

#include <QByteArray>
#include <QString>
#include <memory>

class IniFile;
class SerialPort;

// The demo venue of the document tests, its printer model (ESC/POS codes) and three
// closed sales:
//   1001 table 5, waiter 2, customer 3 (Studio Marchetti): covers, two equal lines that
//        merge, a half portion, a pizza with a priced, a priceless and a multiplying
//        variant, a dish whose long description wraps, lines at 10, 22, 4 and 0% VAT,
//        a 10% discount, cash and card, change and a tip;
//   1002 the counter (table 0), no customer: two lines, paid in cash;
//   1003 table 1000, paid by badge 1001 of the affiliated customer 2, meal tickets, a
//        service surcharge, a booking and loyalty points.
// Dates are fixed, so the printed bytes are the same at every run.
class DemoSaleDocs {
public:
    DemoSaleDocs();
    ~DemoSaleDocs();

    SaleDocsTestDb &db() { return m_db; }
    TDmStampaVendita &module() { return *m_module; }
    SaleDocPrinters &printers() { return m_printers; }
    SaleDocumentPrinter &printer() { return *m_printer; }
    QString folder() const { return m_db.folder(); }

    // The page layouts of the tests, by name: "foglio" (single sheets), "preintesta",
    // "continuo" (pre-printed continuous forms), "custom" and "larova".
    static QStringList layouts();
    // Writes the back-office INI of the layout and loads both printers for a timed port.
    void loadLayout(const QString &layout, SerialPort &port);
    // The same for a back-office INI of the test's own.
    void loadIni(const QByteArray &text, SerialPort &port);
    IniFile &ini() { return *m_ini; }

    // The sale's input for a document of the type; the sale is (re)opened.
    SaleDocumentInput input(int sale, const QString &documentType);
    // Prints on the port with the timer's ticks given by hand (the timer itself never
    // fires); "" or the error the document ended with.
    QString printByTicks(int sale, const QString &documentType, SerialPort &port);

private:
    SaleDocsTestDb m_db;
    std::unique_ptr<TDmStampaVendita> m_module;
    SaleDocPrinters m_printers;
    std::unique_ptr<SaleDocumentPrinter> m_printer;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<class QTimer> m_timer;
    std::unique_ptr<class Query> m_booking;
};

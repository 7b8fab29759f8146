/*
 * Turns the sales summary into lines of fixed width and prints them on a serial printer or as one
 * receipt on the fiscal printer. PrintSoldAsText queues the lines and starts a single-shot timer;
 * each tick, SendNextLine sends one line and starts the timer again, until finish closes the port
 * and emits finished. The queue, the index of the last line sent and the lines left on the sheet
 * carry the state between ticks. PrintSoldOnFiscal uses the same body but sends it in one call,
 * without the timer.
 */
#include "TSoldTextPrint.h"

#include "IniFile.h"
#include "IniSections.h"
#include "OperationError.h"
#include "PrinterText.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "SalesReportFormats.h"
#include "SerialPort.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TKvoElami.h"
#include "TScontrino.h"
#include "Utility.h"

#include <stdexcept>

namespace {

// The text ending at column width (nothing to place when width is 0).
QString endingAt(QString line, const QString &text, int width)
{
    // The lower bound of 0 matters because a negative width converted to quint16 would wrap to a
    // huge column: -1 would become 65535.
    PlaceText(line, text, quint16(qMax(0, width)), 1, QLatin1Char(' '));
    return line;
}
} // namespace

QStringList BuildSoldTextBody(const TDatiStampaRiepilogoVenduto &dati,
    const QList<SoldClass> &classes, double grandTotal, int width, const QDateTime &now,
    const QString &classDescription)
{
    namespace F = SalesReportFormats;
    QStringList body;
    body << QStringLiteral("RIEP. GRUPPI MERCEOLOGICI");
    body << QStringLiteral("Stampato:%1").arg(F::DateTime(now));
    body << QStringLiteral("Periodo da ") + F::Date(dati.DataInizio);
    body << QStringLiteral("a ") + F::Date(dati.DataFine);
    if (dati.Sala != 0)
        body << QStringLiteral("SALA: %1").arg(dati.NomeSala);
    if (dati.Cameriere > 0)
        body << QStringLiteral("OPERATORE: %1").arg(dati.NomeCameriere);
    if (!dati.ClasseDa.isEmpty())
        body << QStringLiteral("GRUPPO: %1").arg(classDescription);
    body << QString();
    body << endingAt(QString(), QStringLiteral("Totale"), width);
    for (const SoldClass &c : classes) {
        const QString text = c.CLASSMERCEOLOGICA + QLatin1Char(' ') + c.DD_CLASSMERCEOLOGICA;
        const QString amount = F::Fixed2(c.IMPORTO);
        // The strict comparison keeps at least one blank between description and amount. At width
        // 40, an amount of 5 characters shares the line with a text of up to 34; with 35 the
        // amount goes on a line of its own.
        if (amount.size() + text.size() < width) {
            body << endingAt(text, amount, width);
        } else {
            body << text;
            body << endingAt(QString(), amount, width);
        }
    }
    body << QString();
    body << endingAt(QStringLiteral("TOTALE VENDUTO"), F::Fixed2(grandTotal), width);
    return body;
}

TSoldTextPrint::TSoldTextPrint(
    Database &master, const IniFile &ini, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_master(master)
    , m_ini(ini)
    , m_prompter(prompter)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TSoldTextPrint::SendNextLine);
}

TSoldTextPrint::~TSoldTextPrint() = default;

bool TSoldTextPrint::PrintSoldAsText(TDmRpRiepilogoVenduto &data,
    const TDatiStampaRiepilogoVenduto &dati, SerialPort &port, const QString &classDescription)
{
    m_timer.stop();
    m_lines.clear();
    m_sent = -1;
    data.OpenSoldQuery(dati);
    data.LoadSoldByClass();

    // A port name in the test-bill section is enough to choose that printer. The same choice then
    // decides the section for the width and sheet length, the settings and the timer's pace.
    const bool cp
        = !m_ini.readString(IniSections::StampeVenditaCP, QStringLiteral("PortaStampante"))
               .isEmpty();
    const QString section = cp ? IniSections::StampeVenditaCP : IniSections::StampeDocumenti;
    const int width = m_ini.readInteger(section, QStringLiteral("DistValImporto"), 0);
    SaleDocPrinters printers;
    if (cp)
        printers.LoadCPPrinterSettings(m_ini, &port, m_master);
    else
        printers.LoadDocPrinterSettings(m_ini, &port, m_master);
    const PrinterSettings &printer = cp ? printers.cpPrinter() : printers.docPrinter();
    // Checked before any line is queued or any question asked, so a printer that is not configured
    // stops the run here.
    if (!printer.configurationError.isEmpty())
        throw OperationError(printer.configurationError);

    if (!printer.codes.PRIMARIGA.isEmpty())
        m_lines << PrinterText::codes(printer.codes.PRIMARIGA);
    m_lines << PrinterText::codes(printer.codes.SCOMPRESSO);
    m_lines << BuildSoldTextBody(
        dati, data.classes(), data.grandTotal(), width, SystemClock::now(), classDescription);
    m_lines << PrinterText::codes(printer.codes.STAGLIO);
    // Each entry of m_lines takes one line of the sheet, those holding control codes included.
    m_sheetLines = m_ini.readInteger(section, QStringLiteral("NumeroRigheTesto"), 40);
    m_sheetLeft = m_sheetLines;

    if (cp)
        printers.ResetCPPrintTimer(m_timer);
    else
        printers.ResetDocPrintTimer(m_timer);
    // Only the documents printer asks for the roll, and only when ModuloContinuo is set. A refusal
    // returns before the port is taken and the timer started, so finished() is not emitted for it.
    if (!cp && m_ini.readBool(IniSections::StampeDocumenti, QStringLiteral("ModuloContinuo"), false)
        && !m_prompter.askConfirmYesNo(QStringLiteral(
            "Verificare che sia presente un rotolo non fiscale nella stampante. Continuare?")))
        return false;
    // The port belongs to the caller and must stay alive until finished() is emitted, because the
    // ticks use it after this method has returned.
    m_port = &port;
    m_timer.start();
    return true;
}

void TSoldTextPrint::SendNextLine()
{
    // No tick may stay pending while the port is opened or a question is on screen.
    m_timer.stop();
    if (!m_port)
        return;
    // The port is opened by the first tick, not by PrintSoldAsText; a failure ends the print with
    // the port's error.
    if (!m_port->isOpen() && !m_port->open()) {
        finish(m_port->errorString());
        return;
    }
    // Tested before the sheet, so a text that exactly fills its last sheet does not ask for
    // another. With 3 lines the print ends when m_sent is 2.
    if (m_sent >= int(m_lines.size()) - 1) {
        finish({});
        return;
    }
    if (m_sheetLeft <= 0) {
        if (!m_prompter.askOkCancel(QStringLiteral(
                "Attenzione! Inserire un nuovo modulo e premere ok per proseguire."))) {
            finish({});
            return;
        }
        m_sheetLeft = m_sheetLines;
    }
    --m_sheetLeft;
    if (!SaleDocumentPrinter::SendDocumentLine(m_sent + 1, *m_port, m_lines)) {
        finish(m_port->errorString());
        return;
    }
    // Advances only after a successful send. The timer starts again last, so the interval runs
    // from the end of one line to the next.
    ++m_sent;
    m_timer.start();
}

void TSoldTextPrint::finish(const QString &error)
{
    m_timer.stop();
    if (m_port && m_port->isOpen())
        m_port->close();
    // Cleared before the signal, so that a slot starting another print from finished() does not
    // lose the port it has just set.
    m_port = nullptr;
    emit finished(error);
}

void TSoldTextPrint::PrintSoldOnFiscal(TDmRpRiepilogoVenduto &data,
    const TDatiStampaRiepilogoVenduto &dati, FiscalDriver &driver, const QString &fiscalIni,
    const QString &classDescription)
{
    m_lines.clear();
    data.OpenSoldQuery(dati);
    data.LoadSoldByClass();
    TKvoElami kvo(&driver);
    kvo.setObjectName(QStringLiteral("KvoElami"));
    kvo.SetIniFileName(fiscalIni);
    kvo.Inizializza();
    // The line width comes from the fiscal printer, after Inizializza, and not from the INI as for
    // the serial printers.
    const int width = kvo.GetCrfRigaCaratteri();
    m_lines = BuildSoldTextBody(
        dati, data.classes(), data.grandTotal(), width, SystemClock::now(), classDescription);
    // One receipt holds all the lines between its opening and its closing, and is printed only
    // once complete.
    TScontrino receipt(1);
    receipt.SetApertura();
    for (const QString &line : std::as_const(m_lines))
        receipt.SetRigaLibera(line, 0);
    receipt.SetChiusura();
    kvo.Stampa(receipt);
}

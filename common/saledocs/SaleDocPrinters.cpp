/*
 * Loads the settings of the two document printers from the INI file and the Stampanti table,
 * prepares their ports and keeps one record for each. Loading runs in a fixed order: INI values,
 * then the model's codes, which need one of those values, then the port. A document reads the
 * working copy, which UsePrinterSettings must fill first, while the timers and the cash drawer
 * read the printers' own records. A missing model is noted in the record instead of stopping the
 * load.
 */
#include "SaleDocPrinters.h"

#include "Database.h"
#include "IniFile.h"
#include "IniSections.h"
#include "OperationError.h"
#include "PrinterCodes.h"
#include "PrinterText.h"
#include "RawPrinterTarget.h"
#include "SerialPort.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <stdexcept>

namespace {

constexpr int DefaultPacingInterval = 150;

// The port leads to a printer: a serial port COMn with n above 0, a device, a file or a
// print queue.
bool portReady(const QString &name)
{
    static const QRegularExpression com(
        QStringLiteral("^COM(\\d+):?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name.trimmed());
    // COM0 is refused here, and so is a number too large for an int, because toInt then gives 0.
    if (m.hasMatch() && m.captured(1).toInt() <= 0)
        return false;
    return RawPrinterTarget::parse(name).kind != RawPrinterTarget::Kind::None;
}

// A column the table does not have gives an empty text, which decodes to no bytes, so the code is
// simply not sent.
QString fieldText(const QSqlQuery &q, const char *name)
{
    const int i = q.record().indexOf(QString::fromLatin1(name));
    return i < 0 ? QString() : q.value(i).toString();
}

} // namespace

// Codes embedded in the text as line characters go out as their single bytes. The port is not
// opened here.
bool SendSlipText(const QString &text, SerialPort &port)
{
    return port.write(PrinterText::bytes(text));
}

bool PrinterSettings::customForm() const
{
    return ModuloContinuo && Personalizzazione.toUpper() == QLatin1String("CUSTOM");
}

// Common body of the four public loaders, which differ only in the printer and the kind of port.
// It overwrites the printer's record field by field and leaves the working copy as it was.
void SaleDocPrinters::load(
    const IniFile &ini, SerialPort *port, Database &db, DocPrinter which, PortKind kind)
{
    const bool documents = which == DocPrinter::Documents;
    const QString &s = documents ? IniSections::StampeDocumenti : IniSections::StampeVenditaCP;
    PrinterSettings &p = printer(which);
    const auto i
        = [&](const char *key, int def) { return ini.readInteger(s, QLatin1String(key), def); };
    const auto b
        = [&](const char *key, bool def) { return ini.readBool(s, QLatin1String(key), def); };
    const auto t = [&](const char *key, const QString &def) {
        return ini.readString(s, QLatin1String(key), def);
    };

    p.CodStampante = i("CodStampante", 1);
    p.PortaStampante = t("PortaStampante", documents ? QStringLiteral("COM1") : QString());
    p.BaudRate = i("BaudRate", 9600);
    // The default may be written either way for a synchronous port, since DataBitsDigits keeps
    // only the digits: "da8" and "8" both give 8.
    p.DataBits = t("DataBits",
        kind == PortKind::Synchronous && !documents ? QStringLiteral("8") : QStringLiteral("da8"));
    // The prefix follows the reader of each kind of port: ParityByName for the synchronous one,
    // ParityIndex for the timed one.
    p.Parity = t("Parity",
        kind == PortKind::Synchronous ? QStringLiteral("ptNone") : QStringLiteral("paNone"));
    p.MargineAlto = i("MargineAlto", 20);
    p.MargineSinistro = i("MargineSinistro", 11);
    p.NumeroRigheTesto = i("NumeroRigheTesto", 32);
    p.NumeroRighePP = i("NumeroRighePP", 10);
    p.StampaIntesta = b("StampaIntesta", true);
    p.StampaCameriereTav = b("StampaCameriereTav", true);
    p.StampaPrezziUnitari = b("StampaPrezziUnitari", true);
    p.DistIntesta = i("DistIntesta", 27);
    p.DistIntestaPrimo = i("DistIntestaPrimo", 27);
    p.DistIntestaSecondo = i("DistIntestaSecondo", 35);
    p.DistDescri = i("DistDescri", 6);
    p.DistQta = i("DistQta", 3);
    p.DistValPrezzo = i("DistValPrezzo", 30);
    p.DistValImporto = i("DistValImporto", 39);
    p.DistTotale = i("DistTotale", 20);
    p.RitornoStampa = b("RitornoStampa", true);
    p.EscSensoreCarta = t("EscSensoreCarta", QString());
    p.ModuloContinuo = b("ModuloContinuo", false);
    p.Personalizzazione = t("Personalizzazione", QString());
    p.StampaImportoProcapite = b("StampaImportoProcapite", false);
    p.StampaOraDoc = b("StampaOraDoc", true);
    p.StampaMancia = b("StampaMancia", true);
    p.StampaIntestaCliente = b("StampaIntestaCliente", true);
    p.StampaRichiestaFiscale = b("StampaRichiestaFiscale", true);
    p.StampaProgressivo = b("StampaProgressivo", true);
    p.StampaPreintesta = i("StampaPreintesta", 0);
    // The bill printer's record keeps the defaults of these three fields, so code that needs them
    // must read docPrinter().
    if (documents) {
        p.DistImpon = i("DistImpon", 18);
        p.StampaDescriRicevutaInDoc = b("StampaDescriRicevutaInDoc", true);
        p.StampaDescriFatturaInDoc = b("StampaDescriFatturaInDoc", true);
        ClienteBuono = ini.readInteger(
            QStringLiteral("Personalizzazioni"), QStringLiteral("ClienteBuono"), 0);
        AliquotaUnica
            = ini.readBool(QStringLiteral("Vendita"), QStringLiteral("AliquotaUnica"), true);
    }
    // Must follow the reading of EscSensoreCarta, from which the paper sensor code is built.
    LoadPrinterCodes(p.CodStampante, db, which);
    // Without a port object only the configured name is judged, by the same check that
    // ApplyPortSettings ends with.
    if (port)
        p.ready = ApplyPortSettings(*port, which, kind);
    else
        p.ready = portReady(p.PortaStampante);
}

void SaleDocPrinters::LoadDocPrinterSettings(const IniFile &ini, SerialPort *port, Database &db)
{
    load(ini, port, db, DocPrinter::Documents, PortKind::Timed);
}

void SaleDocPrinters::LoadDocPrinterSettingsComPort(
    const IniFile &ini, SerialPort *port, Database &db)
{
    load(ini, port, db, DocPrinter::Documents, PortKind::Synchronous);
}

void SaleDocPrinters::LoadCPPrinterSettings(const IniFile &ini, SerialPort *port, Database &db)
{
    load(ini, port, db, DocPrinter::Bill, PortKind::Timed);
}

void SaleDocPrinters::LoadCPPrinterSettingsComPort(
    const IniFile &ini, SerialPort *port, Database &db)
{
    load(ini, port, db, DocPrinter::Bill, PortKind::Synchronous);
}

// Needs EscSensoreCarta already in the record. Loading a model that exists clears an earlier
// configurationError, so a corrected setting makes the printer usable again.
void SaleDocPrinters::LoadPrinterCodes(int model, Database &db, DocPrinter which)
{
    PrinterSettings &p = printer(which);
    QSqlQuery q = db.exec(
        QStringLiteral("select * from Stampanti where ID = :ID"), {{QStringLiteral("ID"), model}});
    if (!q.next()) {
        // Drops the codes of a model loaded earlier, so they cannot be sent to a different
        // printer. The pacing interval is left as it was.
        p.codes = {};
        // Documents are not sent without the model's codes: the operator is told instead.
        p.configurationError
            = QStringLiteral("stampante non configurata (il modello %1 non è nella tabella "
                             "Stampanti)")
                  .arg(model);
        return;
    }
    p.configurationError.clear();
    PrinterModelCodes &c = p.codes;
    const auto code = [&q](const char *name) { return DecodePrinterCodes(fieldText(q, name)); };
    c.PRIMARIGA = code("PRIMARIGA");
    c.SSALTO_TEXT = fieldText(q, "SSALTO");
    c.SSALTO = code("SSALTO");
    c.SESPANSO = code("SESPANSO");
    c.NESPANSO = code("NESPANSO");
    c.SCOMPRESSO = code("SCOMPRESSO");
    c.NCOMPRESSO = code("NCOMPRESSO");
    c.SGRASSETTO = code("SGRASSETTO");
    c.SPAGINA = code("SPAGINA");
    c.SCARRELLO = code("SCARRELLO");
    c.SREVERSE = code("SREVERSE");
    c.STAGLIO = code("STAGLIO");
    c.SAVANZA = code("SAVANZA");
    c.SCASSETTO = code("SCASSETTO");
    c.PAPERDETECTORS = code("PAPERDETECTORS");
    // With EscSensoreCarta "0101" the byte added is 5; the mask keeps the low eight bits.
    c.paperSensorOn = c.PAPERDETECTORS + char(BitStringToInt(p.EscSensoreCarta) & 0xFF);
    c.paperSensorOff = c.PAPERDETECTORS + char(0);
    bool ok = false;
    const int interval = fieldText(q, "NR_INTERVALLO_TIMER").toInt(&ok);
    // A missing, unreadable, zero or negative interval gives the default, so the timer never gets
    // an interval of 0.
    p.pacingInterval = ok && interval > 0 ? interval : DefaultPacingInterval;
}

// The result tells only that the name can lead to a printer: the port is left closed and nothing
// has been tried on it.
bool SaleDocPrinters::ApplyPortSettings(SerialPort &port, DocPrinter which, PortKind kind)
{
    const PrinterSettings &p = printer(which);
    port.close();
    SerialSettings s;
    // The port by its configured name: COMn is serial port n, other names lead to a
    // device, a file or a print queue (PrinterPort).
    s.deviceName = p.PortaStampante.trimmed();
    if (kind == PortKind::Timed) {
        // Going through the index admits only the listed speeds: 9601 is not in the table, takes
        // index 6 and becomes 9600. The synchronous branch passes the INI number as it is.
        s.baudRate = BaudRateOfIndex(BaudRateIndex(p.BaudRate));
        s.dataBits = DataBitsOfIndex(DataBitsIndex(p.DataBits));
        s.parity = ParityOfIndex(ParityIndex(p.Parity));
    } else {
        s.baudRate = p.BaudRate;
        s.dataBits = DataBitsDigits(p.DataBits);
        s.parity = ParityByName(p.Parity);
    }
    port.setSettings(s);
    return portReady(s.deviceName);
}

// Takes the interval from the documents printer's own record, whichever record is the working
// copy. The timer stays stopped until the caller starts it.
void SaleDocPrinters::ResetDocPrintTimer(QTimer &timer) const
{
    timer.stop();
    timer.setInterval(m_doc.pacingInterval);
}

void SaleDocPrinters::ResetCPPrintTimer(QTimer &timer) const
{
    timer.stop();
    timer.setInterval(m_cp.pacingInterval);
}

// A copy, not a reference: a record loaded again later reaches the document only after another
// call.
void SaleDocPrinters::UsePrinterSettings(DocPrinter which)
{
    // The whole record: DistImpon and the two title switches are read from the documents
    // printer's record by whoever needs them, ClienteBuono and AliquotaUnica are beside.
    m_working = printer(which);
}

void SaleDocPrinters::OpenDrawerDocPrinter(SerialPort &port)
{
    if (!m_doc.configurationError.isEmpty())
        throw OperationError(QStringLiteral("SaleDocPrinters.OpenDrawerDocPrinter: %1")
                                 .arg(m_doc.configurationError));
    // A model without a drawer code is not an error: the port is not even opened.
    if (m_doc.codes.SCASSETTO.isEmpty())
        return;
    // The steps run in this order and stop at the first that fails, so the port's error text
    // belongs to that step.
    if ((!port.isOpen() && !port.open()) || !port.write(m_doc.codes.SCASSETTO) || !port.flush())
        throw OperationError(
            QStringLiteral("SaleDocPrinters.OpenDrawerDocPrinter: cassetto non aperto, %1")
                .arg(port.errorString()));
}

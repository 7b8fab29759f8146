/*
 * Prints the takings of a period as text, on a bill printer or on a fiscal printer's roll.
 * StampaRiepilogo reduces the period to one row, which both paths read. The bill printer's path
 * lays out its list of lines, resets the counters and starts a timer; tick then sends one entry at
 * a time and restarts the timer until the list ends, a question is declined or the port fails. The
 * fiscal path instead runs to its end inside the call and touches neither the timer nor the list.
 */
#include "TDmPrintRiepilogoIncassi.h"

#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "IniFile.h"
#include "IniSections.h"
#include "OperationError.h"
#include "PrinterCodes.h"
#include "PrinterPort.h"
#include "PrinterText.h"
#include "ProgramFolder.h"
#include "SaleDocumentPrinter.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TKvoElami.h"
#include "TScontrino.h"

#include <QSqlQuery>

TDmPrintRiepilogoIncassi::TDmPrintRiepilogoIncassi(
    Database *cuvo, const IniFile &settingsIni, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_settingsIni(settingsIni)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("DmPrintRiepilogoIncassi"));
    // One shot per start: tick restarts it only after its line has gone, so a slow port or an open
    // question cannot bring a second tick on top of the first.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TDmPrintRiepilogoIncassi::tick);
}

TDmPrintRiepilogoIncassi::~TDmPrintRiepilogoIncassi() = default;

void TDmPrintRiepilogoIncassi::StampaRiepilogo(const TDatiStampaRiepIncassi &dati, bool suCrf)
{
    if (!m_cuvo)
        throw OperationError(
            QStringLiteral("TDmPrintRiepilogoIncassi.StampaRiepilogo: database non aperto"));
    TDatiStampaRiepIncassi periodo = dati;
    // The per-day choice is cleared on a copy because just the first row is printed; first() needs
    // the list to have one.
    periodo.perGiorno = false;
    m_riepilogo = CalcolaRiepilogo(FonteIncassi::Sede(m_cuvo), periodo, false).first();
    if (suCrf)
        stampaCrf(periodo);
    else
        stampaConti(periodo);
}

QDateTime TDmPrintRiepilogoIncassi::oraStampa() const
{
    return m_oraStampa.isValid() ? m_oraStampa : SystemClock::now();
}

void TDmPrintRiepilogoIncassi::stampaConti(const TDatiStampaRiepIncassi &dati)
{
    // A print still under way is halted before its lines and counters are replaced below.
    m_timer.stop();
    const IniFile &ini = m_settingsIni;
    const bool cp
        = !ini.readString(IniSections::StampeVenditaCP, QStringLiteral("PortaStampante")).isEmpty();
    const QString s = cp ? IniSections::StampeVenditaCP : IniSections::StampeDocumenti;
    const int codStampante = ini.readInteger(s, QStringLiteral("CodStampante"), 1);
    const int colNr = ini.readInteger(s, QStringLiteral("DistValPrezzo"), 0);
    const int colImporto = ini.readInteger(s, QStringLiteral("DistValImporto"), 0);
    // Kept in a member because tick refills the form's count from it.
    m_righePerModulo = ini.readInteger(s, QStringLiteral("NumeroRigheTesto"), 40);
    const bool moduloContinuo
        = ini.readBool(IniSections::StampeDocumenti, QStringLiteral("ModuloContinuo"), false);

    QByteArray primaRiga, compresso, taglio;
    QString ragioneSociale;
    {
        QSqlQuery q = m_cuvo->exec(
            QStringLiteral("SELECT PRIMARIGA, SCOMPRESSO, STAGLIO FROM Stampanti WHERE ID = :ID"),
            {{QStringLiteral("ID"), codStampante}});
        if (q.next()) {
            primaRiga = DecodePrinterCodes(q.value(QStringLiteral("PRIMARIGA")).toString());
            compresso = DecodePrinterCodes(q.value(QStringLiteral("SCOMPRESSO")).toString());
            taglio = DecodePrinterCodes(q.value(QStringLiteral("STAGLIO")).toString());
        }
        QSqlQuery c
            = m_cuvo->exec(QStringLiteral("SELECT RAGIONESOCIALE FROM Cliente WHERE ID = 1"));
        if (c.next())
            ragioneSociale = c.value(QStringLiteral("RAGIONESOCIALE")).toString();
    }

    m_righe.clear();
    if (!primaRiga.isEmpty())
        m_righe << PrinterText::codes(primaRiga);
    // Each entry counts as a line of the form, codes too: with 40 lines a form and an opening
    // code, at most 38 lines of text go out before the first question.
    m_righe << PrinterText::codes(compresso);
    m_righe << RigheStampanteConti(
        m_riepilogo, {ragioneSociale, oraStampa(), dati}, colNr, colImporto);
    m_righe << PrinterText::codes(taglio);
    m_righeRimaste = m_righePerModulo;
    m_ultimaInviata = -1;

    SerialPort *port = m_port;
    if (!port) {
        m_ownPort = std::make_unique<PrinterPort>();
        port = m_ownPort.get();
        // The port made here is also kept in m_port, so later prints use it again.
        m_port = port;
    }
    if (cp) {
        m_printers.LoadCPPrinterSettings(ini, port, *m_cuvo);
        m_printers.ResetCPPrintTimer(m_timer);
    } else {
        m_printers.LoadDocPrinterSettings(ini, port, *m_cuvo);
        m_printers.ResetDocPrintTimer(m_timer);
        if (moduloContinuo
            && !m_prompter.askConfirmYesNo(QStringLiteral(
                "Verificare che sia presente un rotolo non fiscale nella stampante. Continuare?")))
            return;
    }
    m_timer.start();
}

void TDmPrintRiepilogoIncassi::tick()
{
    m_timer.stop();
    if (!m_port->isOpen() && !m_port->open()) {
        emit finished(m_port->errorString());
        return;
    }
    // Tested before the form's count, so a text that just fills its form ends without asking for
    // another: 40 entries at 40 a form finish on the 41st tick.
    if (m_ultimaInviata + 1 >= m_righe.size()) {
        m_port->close();
        emit finished({});
        return;
    }
    if (m_righeRimaste <= 0) {
        if (!m_prompter.askConfirmYesNo(QStringLiteral(
                "Attenzione! Inserire un nuovo modulo e premere ok per proseguire.")))
            return;
        m_righeRimaste = m_righePerModulo;
    }
    --m_righeRimaste;
    ++m_ultimaInviata;
    if (!SaleDocumentPrinter::SendDocumentLine(m_ultimaInviata, *m_port, m_righe)) {
        // The text is taken before the port is closed. An empty one is replaced below, since
        // finished reads empty as success.
        const QString error = m_port->errorString();
        m_port->close();
        emit finished(error.isEmpty() ? QStringLiteral("stampa interrotta") : error);
        return;
    }
    m_timer.start();
}

void TDmPrintRiepilogoIncassi::stampaCrf(const TDatiStampaRiepIncassi &dati)
{
    // Declared before kvo so that a driver made here outlives it.
    std::unique_ptr<FiscalJobFileDriver> own;
    FiscalDriver *driver = m_driver;
    if (!driver) {
        own = std::make_unique<FiscalJobFileDriver>(
            ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
        driver = own.get();
    }
    TKvoElami kvo(driver);
    kvo.setObjectName(QStringLiteral("KvoElami"));
    kvo.SetIniFileName(m_settingsIni.fileName());
    kvo.SetPrompter(m_fiscalPrompter);
    kvo.Inizializza();
    TScontrino scontrino(1);
    // The roll's width is asked after Inizializza, once the settings file and the prompter have
    // been given.
    const QStringList righe
        = RigheCRF(m_riepilogo, {QString(), oraStampa(), dati}, kvo.GetCrfRigaCaratteri());
    scontrino.SetApertura(QString(), QString(), QString(), QString());
    for (const QString &riga : righe)
        scontrino.SetRigaLibera(riga, 0);
    scontrino.SetChiusura();
    kvo.Stampa(scontrino);
}

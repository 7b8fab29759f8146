/*
 * Drives two independent displays at the till: the customer pole display, through its own port,
 * and the display of the cash register, through the fiscal window or the receipt serial port.
 * Totals shown on the pole display start a one-shot timer, whose end clears it and brings the
 * welcome lines back. Calls for the pole display do nothing while it is not configured. The
 * register display has its own switch, which the first failure turns off and nothing here turns on
 * again.
 */
#include "TDmDisplayCliente.h"

#include "CodePage.h"
#include "CustomerDisplay.h"
#include "ElamiTipi.h"
#include "ElamiXml.h"
#include "OperationError.h"
#include "ReceiptCommandLines.h"
#include "ReceiptSettings.h"
#include "SerialPort.h"
#include "TDmScontrinoFile.h"
#include "TDmStampaDocumento.h"

#include <QTimer>
#include <stdexcept>
#include <utility>

namespace {

// A text between the register's double quotes: a description cannot close the quotes or
// end the line.
QString traVirgolette(QString testo)
{
    // A description such as Vino "Rosso" becomes Vino 'Rosso'. Carriage return and line feed are
    // replaced one by one, so a pair leaves two spaces.
    testo.replace(QLatin1Char('"'), QLatin1Char('\''));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

} // namespace

TDmDisplayCliente::TDmDisplayCliente(const ReceiptSettings &settings, TDmScontrinoFile &file,
    CustomerDisplay &display, SerialPort *port, QTimer &timer, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_file(file)
    , m_display(display)
    , m_port(port)
    , m_timer(timer)
{
    // The timer belongs to the caller and must outlive this object. Single-shot mode makes the
    // welcome lines return once for each start.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TDmDisplayCliente::TmDisplayClienteTimer);
}

bool TDmDisplayCliente::DisplayConfigured() const
{
    // The port is tested first, so the methods that check this can pass m_port on without a null
    // test of their own.
    return m_port && m_display.available();
}

void TDmDisplayCliente::InitDisplayCliente()
{
    if (!m_settings.GestioneSale() || !DisplayConfigured())
        return;
    // Stopped first, so that a pending timeout cannot clear the display again after the welcome
    // lines are up.
    m_timer.stop();
    m_timer.setInterval(m_settings.SecondiVisualizzazioneTotali() * 1000);
    ClearDisplayCliente();
    ShowBenvenutoDisplay();
}

void TDmDisplayCliente::ClearDisplayCliente()
{
    if (DisplayConfigured())
        m_display.ClearCustomerDisplay(m_port);
    // Outside the test above on purpose: a till without a pole display still gets its register
    // display blanked, by two empty lines.
    ShowDisplayRegistratore(QString(), QString());
}

void TDmDisplayCliente::ShowBenvenutoDisplay()
{
    if (DisplayConfigured())
        m_display.ShowCustomerDisplayWelcome(m_port);
}

void TDmDisplayCliente::GetRigheTotaleDisplay(
    double contanti, double, double netto, QString &riga1, QString &riga2)
{
    // The net total goes on the first line and the cash received on the second; the change, the
    // middle amount, is not shown.
    riga1 = QStringLiteral("Tot. Euro: ") + ReceiptLines::TestoMigliaia(netto)
        + QStringLiteral(" / \r\n");
    riga2 = QStringLiteral("Contanti Euro: ") + ReceiptLines::TestoMigliaia(contanti)
        + QStringLiteral("\r\n");
}

void TDmDisplayCliente::ShowTotaliDisplay(const QString &riga1, const QString &riga2)
{
    SetTimerDisplayCliente(true);
    if (DisplayConfigured())
        m_display.ShowCustomerDisplay(riga1, riga2, m_port);
}

void TDmDisplayCliente::SetTimerDisplayCliente(bool on)
{
    if (!DisplayConfigured())
        return;
    if (on) {
        // Without a time the totals stay until the display is next cleared.
        const int secondi = m_settings.SecondiVisualizzazioneTotali();
        if (secondi <= 0)
            return;
        m_timer.setInterval(secondi * 1000);
        // Starting a running timer begins its time afresh, so the totals of a second document get
        // their full time.
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void TDmDisplayCliente::TmDisplayClienteTimer()
{
    if (!DisplayConfigured())
        return;
    // Clears the pole display alone; ClearDisplayCliente would blank the register display too.
    m_display.ClearCustomerDisplay(m_port);
    ShowBenvenutoDisplay();
    m_timer.stop();
}

void TDmDisplayCliente::ShowDisplayRegistratore(const QString &riga1, const QString &riga2)
{
    if (!m_settings.UsaDisplayCRF() || !m_registratoreAttivo)
        return;
    try {
        const ReceiptDriver driver = m_settings.Driver();
        if (driver == ReceiptDriver::FiscalLayer) {
            // A missing window is not a failure: the display stays switched on and works once
            // SetFiscalWindow has supplied one.
            if (!m_window)
                return;
            // One command per line, numbered "1" and "2". A failure on the first throws, so the
            // second is not sent.
            for (const auto &[riga, numero] :
                {std::pair {riga1, QStringLiteral("1")}, std::pair {riga2, QStringLiteral("2")}}) {
                const int r = m_window->InviaComandoDiretto(ecMessaggioCliente,
                    ElamiXml::GetParametriComandoDiretto(ecMessaggioCliente, numero, riga));
                // A command the printer did not take is a failure of the display.
                if (r < 0)
                    throw OperationError(
                        QStringLiteral("comando display del registratore: errore %1").arg(r));
            }
        } else if (driver == ReceiptDriver::SerialRegister) {
            SerialPort *porta = m_file.PortaScontrino();
            // An open receipt port is reused. Otherwise it is opened here and the pointer fetched
            // again, because the earlier one may be null.
            if (!porta || !porta->isOpen()) {
                if (!m_file.ApriComScontrino())
                    throw OperationError(QStringLiteral("porta del registratore non aperta"));
                porta = m_file.PortaScontrino();
            }
            for (const auto &[riga, numero] : {std::pair {riga1, '1'}, std::pair {riga2, '2'}}) {
                const QByteArray comando
                    = CodePage::toSingleByte(QLatin1Char('"') + traVirgolette(riga)
                        + QLatin1Char('"') + QLatin1Char(numero) + QLatin1Char('%'));
                if (!porta->write(comando))
                    throw OperationError(porta->errorString());
            }
        }
    } catch (const std::exception &e) {
        // Switched off before the message: a call that arrives while the box is open returns at
        // the top instead of failing and reporting again.
        m_registratoreAttivo = false;
        qWarning("TDmDisplayCliente.ShowDisplayRegistratore: %s", e.what());
        // The handler is optional, and calling an empty std::function would throw out of this
        // catch block.
        if (ShowMessage)
            ShowMessage(TouchMessageKind::Errore,
                QStringLiteral(
                    "Problemi col display del registratore. La funzione verrà disattivata"));
    }
}

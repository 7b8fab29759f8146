/*
 * Drives the customer display over a serial port that is held open only while something is
 * written. Loading the settings tests the port once and records whether it opened; the other
 * operations check that result first and do nothing without it. Showing texts first clears the
 * display, which closes the port, and then opens it again to write. Write results are ignored, so
 * a failing display does not disturb the caller.
 */
#include "CustomerDisplay.h"

#include "IniFile.h"
#include "PrinterCodes.h"
#include "PrinterText.h"
#include "SerialPort.h"

namespace {

const QString Section = QStringLiteral("Display Cliente");

} // namespace

bool CustomerDisplay::LoadCustomerDisplaySettings(const IniFile &ini, SerialPort *port)
{
    CustomerDisplaySettings &s = m_settings;
    s.PortaDisplay = ini.readString(Section, QStringLiteral("PortaDisplay"));
    s.BaudRate = ini.readInteger(Section, QStringLiteral("BaudRate"), 9600);
    s.DataBits = ini.readString(Section, QStringLiteral("DataBits"), QStringLiteral("da8"));
    s.Parity = ini.readString(Section, QStringLiteral("Parity"), QStringLiteral("paNone"));
    s.EscRiga1 = DecodePrinterCodes(ini.readString(Section, QStringLiteral("EscRiga1")));
    s.EscRiga2 = DecodePrinterCodes(ini.readString(Section, QStringLiteral("EscRiga2")));
    s.EscScrollRiga = DecodePrinterCodes(ini.readString(Section, QStringLiteral("EscScrollRiga")));
    s.EscClear = DecodePrinterCodes(ini.readString(Section, QStringLiteral("EscClear")));
    s.RigaBenvenutoScroll = ini.readString(Section, QStringLiteral("RigaBenvenutoScroll"));
    // The line end is added only to a text that exists, so isEmpty still tells a missing welcome
    // text.
    if (!s.RigaBenvenutoScroll.isEmpty())
        s.RigaBenvenutoScroll += QStringLiteral("\r\n");
    s.RigaBenvenutoFissa = ini.readString(Section, QStringLiteral("RigaBenvenutoFissa"));
    if (!s.RigaBenvenutoFissa.isEmpty())
        s.RigaBenvenutoFissa += QStringLiteral("\r\n");

    // Reset before the checks, so a reload that fails also disables a display that worked before.
    m_available = false;
    if (!port || s.PortaDisplay.isEmpty())
        return false;
    port->close();
    port->setSettings({s.PortaDisplay, BaudRateOfIndex(BaudRateIndex(s.BaudRate)),
        DataBitsOfIndex(DataBitsIndex(s.DataBits)), ParityOfIndex(ParityIndex(s.Parity))});
    if (!port->open())
        return false;
    // The opening was only a test; the port is left closed for the operations to open.
    port->close();
    m_available = true;
    return true;
}

bool CustomerDisplay::usable(SerialPort *port) const
{
    return port && m_available && !m_settings.PortaDisplay.isEmpty();
}

void CustomerDisplay::send(SerialPort &port, const QByteArray &codes, const QString &text)
{
    // What the display does not take is not the sale's business.
    (void)port.write(codes + PrinterText::bytes(text));
}

void CustomerDisplay::ClearCustomerDisplay(SerialPort *port)
{
    if (!usable(port))
        return;
    // A port that is already open is used as it is, but it is closed afterwards all the same.
    if (port->isOpen() || port->open())
        send(*port, m_settings.EscClear, QString());
    port->close();
}

void CustomerDisplay::ShowCustomerDisplay(
    const QString &first, const QString &second, SerialPort *port)
{
    if (!usable(port))
        return;
    // Clearing leaves the port closed, which is why it is opened again below. With both texts
    // empty the display just ends up cleared.
    ClearCustomerDisplay(port);
    if (port->open()) {
        if (!second.isEmpty())
            send(*port, m_settings.EscRiga2, second);
        if (!first.isEmpty())
            send(*port, m_settings.EscScrollRiga, first);
    }
    port->close();
}

void CustomerDisplay::ShowCustomerDisplayWelcome(SerialPort *port)
{
    // Without a welcome text this returns before the clearing, so the display keeps what it shows.
    if (!usable(port)
        || (m_settings.RigaBenvenutoFissa.isEmpty() && m_settings.RigaBenvenutoScroll.isEmpty()))
        return;
    ClearCustomerDisplay(port);
    if (port->open()) {
        if (!m_settings.RigaBenvenutoFissa.isEmpty())
            send(*port, m_settings.EscRiga2, m_settings.RigaBenvenutoFissa);
        if (!m_settings.RigaBenvenutoScroll.isEmpty())
            send(*port, m_settings.EscScrollRiga, m_settings.RigaBenvenutoScroll);
    }
    port->close();
}

#pragma once

#include <QByteArray>
#include <QString>

class IniFile;
class SerialPort;

// [Display Cliente] of the back-office INI.
struct CustomerDisplaySettings {
    QString PortaDisplay;
    int BaudRate = 9600;
    QString DataBits = QStringLiteral("da8");
    QString Parity = QStringLiteral("paNone");
    // Decoded control codes; EscRiga1 is kept, never sent.
    QByteArray EscRiga1;
    QByteArray EscRiga2;
    QByteArray EscScrollRiga;
    QByteArray EscClear;
    // With CR LF appended when not empty.
    QString RigaBenvenutoScroll;
    QString RigaBenvenutoFissa;
};

// The customer pole display: two rows on a serial port of its own, addressed by the
// control codes of its settings. Each operation opens the port, writes and closes it
// again. A display that is not configured, or whose port did not open when the settings
// were loaded, makes every operation do nothing; errors of the display never reach the
// sale.
class CustomerDisplay {
public:
    // Reads the settings and prepares the port; true when the port opened and closed
    // once as a test. False without a port or without PortaDisplay.
    bool LoadCustomerDisplaySettings(const IniFile &ini, SerialPort *port);

    const CustomerDisplaySettings &settings() const { return m_settings; }
    bool available() const { return m_available; }

    void ClearCustomerDisplay(SerialPort *port);
    // The second text on the fixed row, the first on the scrolling row; an empty text
    // leaves its row out.
    void ShowCustomerDisplay(const QString &first, const QString &second, SerialPort *port);
    // The welcome texts, when there are any.
    void ShowCustomerDisplayWelcome(SerialPort *port);

private:
    bool usable(SerialPort *port) const;
    static void send(SerialPort &port, const QByteArray &codes, const QString &text);

    CustomerDisplaySettings m_settings;
    bool m_available = false;
};

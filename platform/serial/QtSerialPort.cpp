/*
 * Writes bytes to a serial device through QSerialPort, waiting until they have been handed over.
 * setSettings only stores its values and open() applies them, so a change made on an open port
 * waits for close() and another open(). Failures go through fail(), which keeps the text for
 * errorString().
 */
#include "QtSerialPort.h"

#include <QSerialPort>

namespace {

QSerialPort::Parity qtParity(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None:
        return QSerialPort::NoParity;
    case SerialParity::Odd:
        return QSerialPort::OddParity;
    case SerialParity::Even:
        return QSerialPort::EvenParity;
    case SerialParity::Mark:
        return QSerialPort::MarkParity;
    case SerialParity::Space:
        return QSerialPort::SpaceParity;
    }
    // Reached only by a value outside the enumeration.
    return QSerialPort::NoParity;
}

} // namespace

QtSerialPort::QtSerialPort()
    : m_port(std::make_unique<QSerialPort>())
{
}

// Defined here because the header only declares QSerialPort, and unique_ptr needs the complete
// type to delete it.
QtSerialPort::~QtSerialPort() = default;

void QtSerialPort::setSettings(const SerialSettings &settings)
{
    m_settings = settings;
}

// Returns false so that a caller can record the error and leave in one statement.
bool QtSerialPort::fail(const QString &what)
{
    m_error = QStringLiteral("porta \"%1\": %2").arg(m_settings.deviceName, what);
    return false;
}

bool QtSerialPort::open()
{
    if (m_port->isOpen())
        return true;
    m_error.clear();
    if (m_settings.deviceName.trimmed().isEmpty())
        return fail(QStringLiteral("porta non impostata"));
    // Checked before the cast below, which would turn any number into a DataBits value.
    if (m_settings.dataBits < 5 || m_settings.dataBits > 8)
        return fail(QStringLiteral("%1 bit di dati non supportati").arg(m_settings.dataBits));
    m_port->setPortName(m_settings.deviceName);
    if (!m_port->open(QIODevice::ReadWrite))
        return fail(m_port->errorString());
    // Set once the port is open, so that a refusal by the device shows at once; the chain stops at
    // the first one.
    const bool configured = m_port->setBaudRate(m_settings.baudRate)
        && m_port->setDataBits(QSerialPort::DataBits(m_settings.dataBits))
        && m_port->setParity(qtParity(m_settings.parity))
        && m_port->setStopBits(QSerialPort::OneStop)
        && m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        // The reason is read before close(), which can reset it.
        fail(QStringLiteral("impostazioni non accettate (%1)").arg(m_port->errorString()));
        m_port->close();
        return false;
    }
    return true;
}

void QtSerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

bool QtSerialPort::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return fail(QStringLiteral("porta chiusa"));
    if (bytes.isEmpty())
        return true;
    if (m_port->write(bytes) != bytes.size())
        return fail(QStringLiteral("errore di scrittura (%1)").arg(m_port->errorString()));
    // write() only queues the bytes; this loop sends them without an event loop. The timeout
    // applies to each wait.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(m_writeTimeoutMs))
            return fail(QStringLiteral("errore di scrittura (%1)").arg(m_port->errorString()));
    }
    return true;
}

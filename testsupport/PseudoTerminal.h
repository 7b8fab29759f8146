#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial device: programs open slavePath() as
// their port; the test reads on the master side what they wrote. The slave side is put
// in raw mode and kept open, so that CR and LF pass unchanged and nothing is lost when
// the program closes its port.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }
    // The test's own descriptor of the slave side (its terminal settings).
    int slaveFd() const { return m_slave; }

    // Appends what has arrived so far (waiting at most waitMs for the first byte) to
    // received() and returns received().
    QByteArray read(int waitMs = 0);
    // Reads until count bytes have arrived in all, or timeoutMs passed without a byte.
    QByteArray readUntil(qsizetype count, int timeoutMs = 5000);
    QByteArray received() const { return m_received; }
    void clear() { m_received.clear(); }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QByteArray m_received;
};

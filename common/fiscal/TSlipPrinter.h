#pragma once

#include "RawPrinterTarget.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class Database;
class IniFile;

// The summary slip of orders on the test-bill printer ([Stampe vendita CP]):
// the lines of each order token are gathered, then sent one line per tick of
// the output timer, so that a slow serial printer without flow control keeps up.
class TSlipPrinter : public QObject {
    Q_OBJECT
public:
    explicit TSlipPrinter(QObject *parent = nullptr);
    ~TSlipPrinter() override;

    // [Stampe vendita CP] PortaStampante and CodStampante (default 1) of the
    // back-office INI; the line interval from the model's Stampanti row
    // (NR_INTERVALLO_TIMER; null, empty or not above 0 gives 150 ms).
    void LoadSlipPrinterSettings(const IniFile &ini, Database &db);
    // The port by its configured name ("COM2", or any printer name of
    // RawPrinterTarget).
    void setPortaStampante(const QString &nome);
    // Port number above 0 (the digits of PortaStampante).
    bool SlipPrinterReady() const { return m_numeroPorta > 0; }
    const RawPrinterTarget &porta() const { return m_porta; }
    int intervallo() const { return m_intervallo; }

    // Stops the output timer and sets its interval to the printer's.
    void ResetSlipPrintTimer();
    // Appends the lines of one order token by its position in the order: 1 the
    // heading with the date, 2 the waiter ("Cameriere "), 3 the table, later the
    // item lines. Position 0 opens the port when it is closed and starts the timer.
    void AddSlipLines(const QString &token, int posizione);
    // One tick: sends the next line; stops the timer and closes the port when
    // the list is empty or sending fails (the rest of the list is dropped).
    void StartSlipPrinting();

    QStringList &righe() { return m_righe; }
    QTimer &TimerStampa() { return m_timer; }
    bool portaAperta() const { return m_portaAperta; }

private:
    void chiudiPorta();

    RawPrinterTarget m_porta;
    int m_numeroPorta = -1;
    int m_intervallo = 150;
    QStringList m_righe;
    QTimer m_timer;
    bool m_portaAperta = false;
};

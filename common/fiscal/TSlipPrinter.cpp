/*
 * Queues text lines and sends them to a raw printer one per timer tick. Lines gather through
 * AddSlipLines, position 0 starts the timer, and StartSlipPrinting takes lines from the front
 * until a tick finds the list empty. The open port is only a flag here: each line is written
 * through a RawTextSink of its own.
 */
#include "TSlipPrinter.h"

#include "CodePage.h"
#include "Database.h"
#include "IniFile.h"
#include "RawTextSink.h"
#include "SystemClock.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

constexpr int IntervalloPredefinito = 150;

// The number in the port name, without the non-digits at both ends; -1 when none.
int numeroPorta(const QString &nome)
{
    // "COM2" gives 2. A name without digits leaves an empty string and "A1B2" leaves "1B2"; toInt
    // refuses both, so the result is -1.
    qsizetype inizio = 0;
    qsizetype fine = nome.size();
    while (inizio < fine && !nome.at(inizio).isDigit())
        ++inizio;
    while (fine > inizio && !nome.at(fine - 1).isDigit())
        --fine;
    bool ok = false;
    const int numero = nome.mid(inizio, fine - inizio).toInt(&ok);
    return ok ? numero : -1;
}

} // namespace

TSlipPrinter::TSlipPrinter(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(IntervalloPredefinito);
    connect(&m_timer, &QTimer::timeout, this, &TSlipPrinter::StartSlipPrinting);
}

TSlipPrinter::~TSlipPrinter() = default;

void TSlipPrinter::LoadSlipPrinterSettings(const IniFile &ini, Database &db)
{
    const QString sezione = QStringLiteral("Stampe vendita CP");
    setPortaStampante(ini.readString(sezione, QStringLiteral("PortaStampante")));
    const int modello = ini.readInteger(sezione, QStringLiteral("CodStampante"), 1);
    QSqlQuery q
        = db.exec(QStringLiteral("select NR_INTERVALLO_TIMER from Stampanti where ID = :ID"),
            {{QStringLiteral("ID"), modello}});
    // Without a row for the model, m_intervallo keeps its earlier value. The timer itself takes
    // the new interval in ResetSlipPrintTimer.
    if (q.next()) {
        bool ok = false;
        const int valore = q.value(QStringLiteral("NR_INTERVALLO_TIMER")).toInt(&ok);
        m_intervallo = ok && valore > 0 ? valore : IntervalloPredefinito;
    }
}

void TSlipPrinter::setPortaStampante(const QString &nome)
{
    m_porta = RawPrinterTarget::parse(nome);
    m_numeroPorta = numeroPorta(nome);
}

void TSlipPrinter::ResetSlipPrintTimer()
{
    m_timer.stop();
    m_timer.setInterval(m_intervallo);
}

void TSlipPrinter::AddSlipLines(const QString &token, int posizione)
{
    switch (posizione) {
    // The token of position 0 is not queued. Starting a timer that already runs begins its
    // interval again.
    case 0:
        m_portaAperta = true;
        m_timer.start();
        return;
    case 1:
        m_righe << token << SystemClock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        return;
    case 2:
        m_righe << QStringLiteral("Cameriere ") + token;
        return;
    default:
        m_righe << token;
        return;
    }
}

void TSlipPrinter::chiudiPorta()
{
    m_timer.stop();
    m_portaAperta = false;
}

void TSlipPrinter::StartSlipPrinting()
{
    // This tick comes one interval after the last line was sent, so the port is not closed right
    // behind it.
    if (m_righe.isEmpty()) {
        chiudiPorta();
        return;
    }
    // Taken off the list before the write, so a line that fails is not tried again.
    const QString riga = m_righe.takeFirst();
    try {
        RawTextSink(m_porta).write(CodePage::toSingleByte(riga) + "\r\n");
    } catch (const std::exception &) {
        // A printer that does not answer loses this slip, not the orders.
        m_righe.clear();
        chiudiPorta();
    }
}

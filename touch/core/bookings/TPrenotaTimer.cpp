/*
 * Turns the head of the time-sorted lists into a single-shot QTimer delay. Adding and removing use
 * one index for the three lists, and while the object is active a change at index 0 goes through
 * ImpostaProssima, which sets the current entry and the interval. Tick ends in the same method, so
 * each run arms the next until the lists are empty.
 */
#include "TPrenotaTimer.h"

#include "SystemClock.h"

#include <QTime>
#include <QTimer>

TPrenotaTimer::TPrenotaTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TPrenotaTimer::Tick);
}

TPrenotaTimer::~TPrenotaTimer() = default;

QString TPrenotaTimer::TestoOra(const QTime &time)
{
    // Fixed width with leading zeros, so comparing the texts compares the times: "09.30.00" sorts
    // before "20.00.00".
    return time.toString(QStringLiteral("hh.mm.ss"));
}

QDateTime TPrenotaTimer::now() const
{
    return Clock ? Clock() : SystemClock::now();
}

void TPrenotaTimer::SetActive(bool active)
{
    m_active = active;
    if (active)
        ImpostaProssima();
    else
        SetEnabled(false);
}

void TPrenotaTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_timer->stop();
    if (enabled && m_interval != 0 && OnTimer)
        m_timer->start(m_interval);
}

void TPrenotaTimer::aggiungi(int id, int tavolo, const QString &ora)
{
    int i = 0;
    // The <= puts an entry behind those of the same time, so equal times run in the order they
    // were added.
    while (i < m_ora.size() && m_ora.at(i) <= ora)
        ++i;
    m_id.insert(i, QString::number(id));
    m_ora.insert(i, ora);
    m_tavolo.insert(i, QString::number(tavolo));
    if (i == 0 && m_active)
        ImpostaProssima();
}

void TPrenotaTimer::AggiungiPrenotazione(int id, int tavolo, const QDateTime &dataOra)
{
    aggiungi(id, tavolo, TestoOra(dataOra.time()));
}

void TPrenotaTimer::AggiungiVoce(int id, int tavolo, const QString &ora)
{
    aggiungi(id, tavolo, ora);
}

void TPrenotaTimer::RimuoviPrenotazione(int id)
{
    // The lists are in time order: the entry is found by its ID.
    const int i = m_id.indexOf(QString::number(id));
    if (i < 0)
        return;
    m_id.removeAt(i);
    m_ora.removeAt(i);
    m_tavolo.removeAt(i);
    if (i == 0 && m_active)
        ImpostaProssima();
}

void TPrenotaTimer::AggiornaPrenotazione(int id, int tavolo, const QDateTime &dataOra)
{
    RimuoviPrenotazione(id);
    AggiungiPrenotazione(id, tavolo, dataOra);
}

void TPrenotaTimer::ImpostaProssima()
{
    if (m_id.isEmpty() || m_ora.isEmpty() || m_tavolo.isEmpty()) {
        m_corrente = {};
        SetEnabled(false);
        return;
    }
    m_corrente = {m_id.first().toInt(), m_ora.first(), m_tavolo.first().toInt()};
    const QTime ora = QTime::fromString(m_corrente.ora, QStringLiteral("hh.mm.ss"));
    const int daOra = ora.isValid() ? ora.msecsSinceStartOfDay() : 0;
    const int adesso = now().time().msecsSinceStartOfDay();
    // With MinAnticipo 30, an entry at 20.00.00 seen at 19:00 gives 72,000,000 - 1,800,000 -
    // 68,400,000 = 1,800,000 ms. A negative result means the moment has passed, and
    // DefaultInterval is used.
    const int interval = daOra - MinAnticipo * 60 * 1000 - adesso;
    m_interval = interval < 0 ? DefaultInterval : interval;
    SetEnabled(true);
}

void TPrenotaTimer::Tick()
{
    if (!m_id.isEmpty()) {
        m_corrente = {m_id.first().toInt(), m_ora.first(), m_tavolo.first().toInt()};
        // Taken off before OnTimer runs, so a handler can add the same booking again for a later
        // time. If that lands first while active, Corrente() changes during the handler.
        m_id.removeFirst();
        m_ora.removeFirst();
        m_tavolo.removeFirst();
    }
    // The next entry is armed also when loading this one failed; the failure then goes
    // on to the program's handler.
    try {
        if (OnTimer)
            OnTimer();
    } catch (...) {
        ImpostaProssima();
        throw;
    }
    ImpostaProssima();
}

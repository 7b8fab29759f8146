#include "CodaComandi.h"

#include <QMetaObject>
#include <utility>

CodaComandi::CodaComandi(std::function<void()> attesa, QObject *parent)
    : QObject(parent)
    , m_attesa(std::move(attesa))
{
}

CodaComandi::~CodaComandi() = default;

void CodaComandi::Accoda(Comando comando)
{
    if (m_chiusa)
        return;
    m_coda.enqueue(std::move(comando));
    programma();
}

void CodaComandi::programma()
{
    if (m_programmato || m_inCorso || m_coda.isEmpty())
        return;
    m_programmato = true;
    QMetaObject::invokeMethod(this, &CodaComandi::Esegui, Qt::QueuedConnection);
}

void CodaComandi::Esegui()
{
    m_programmato = false;
    // Served from inside a running command: that command's end runs the next.
    if (m_inCorso || m_coda.isEmpty())
        return;
    m_inCorso = true;
    try {
        if (m_attesa)
            m_attesa();
        if (!m_chiusa && !m_coda.isEmpty()) {
            const Comando comando = m_coda.dequeue();
            comando();
        }
    } catch (...) {
        // Reported at the event loop's boundary; the queue goes on.
        finito();
        throw;
    }
    finito();
}

void CodaComandi::finito()
{
    m_inCorso = false;
    if (m_chiusa)
        chiusa();
    else
        programma();
}

void CodaComandi::Chiudi(std::function<void()> poi)
{
    if (m_chiusa)
        return;
    m_chiusa = true;
    m_coda.clear();
    m_poi = std::move(poi);
    if (!m_inCorso)
        chiusa();
}

void CodaComandi::chiusa()
{
    if (auto poi = std::exchange(m_poi, {}))
        poi();
}

/*
 * Runs the queued commands from the event loop, singly or in groups. Accoda appends and programma
 * posts one call of Esegui, which yields, runs a command or a group, and ends in finito; that
 * posts the next call or, after Chiudi, runs the closing function. The flags for a posted call and
 * for a running one are what keep two commands from overlapping.
 */
#include "CodaComandi.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSet>
#include <utility>

CodaComandi::CodaComandi(std::function<void()> attesa, QObject *parent)
    : QObject(parent)
    , m_attesa(std::move(attesa))
{
}

CodaComandi::~CodaComandi() = default;

void CodaComandi::Accoda(Comando comando, bool raggruppabile, int connessione)
{
    if (m_chiusa)
        return;
    m_coda.enqueue(Voce {std::move(comando), raggruppabile, connessione});
    programma();
}

void CodaComandi::setGruppo(
    std::function<void()> apri, std::function<void()> chiudi, int massimo, int durataMs)
{
    m_apriGruppo = std::move(apri);
    m_chiudiGruppo = std::move(chiudi);
    m_massimoGruppo = qMax(1, massimo);
    m_durataGruppoMs = qMax(0, durataMs);
}

qsizetype CodaComandi::prossimoDelGruppo() const
{
    // The first command of each connection in the raggruppabile run at the
    // head; the connection nearest at or after m_turno wins, wrapping round.
    qsizetype scelto = -1;
    // False sorts before true, so connections from m_turno upwards come first: with m_turno 4 and
    // connections 2, 5 and 7 the order is 5, 7, 2.
    auto distanza
        = [this](int connessione) { return std::pair(qint64(connessione) < m_turno, connessione); };
    QSet<int> viste;
    for (qsizetype i = 0; i < m_coda.size() && m_coda.at(i).raggruppabile; ++i) {
        const int connessione = m_coda.at(i).connessione;
        // Only a connection's earliest command is a candidate, which keeps its own commands in
        // order.
        if (viste.contains(connessione))
            continue;
        viste.insert(connessione);
        if (scelto < 0 || distanza(connessione) < distanza(m_coda.at(scelto).connessione))
            scelto = i;
    }
    return scelto;
}

void CodaComandi::eseguiGruppo()
{
    m_apriGruppo();
    QElapsedTimer durata;
    durata.start();
    int eseguiti = 0;
    try {
        qsizetype prossimo = prossimoDelGruppo();
        // The limits are tested after a command, so a group runs at least one even with a duration
        // of 0.
        do {
            Voce voce = m_coda.takeAt(prossimo);
            // Widened before adding, so the highest int does not overflow.
            m_turno = qint64(voce.connessione) + 1;
            voce.comando();
            ++eseguiti;
        } while (!m_chiusa && eseguiti < m_massimoGruppo && durata.elapsed() < m_durataGruppoMs
            && (prossimo = prossimoDelGruppo()) >= 0);
    } catch (...) {
        // The group ends with what ran so far.
        m_chiudiGruppo();
        throw;
    }
    m_chiudiGruppo();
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
    // Set before the yield: a command queued by the events served there posts no second call,
    // because programma returns while this is true.
    m_inCorso = true;
    try {
        if (m_attesa)
            m_attesa();
        // Tested again because the yield may have served a Chiudi, which empties the queue.
        if (!m_chiusa && !m_coda.isEmpty()) {
            if (m_apriGruppo && m_coda.head().raggruppabile) {
                eseguiGruppo();
            } else {
                const Comando comando = m_coda.dequeue().comando;
                comando();
            }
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
    // With a command still running, finito calls chiusa when it ends.
    if (!m_inCorso)
        chiusa();
}

void CodaComandi::chiusa()
{
    // Taken out of the member before the call, so it cannot run twice.
    if (auto poi = std::exchange(m_poi, {}))
        poi();
}

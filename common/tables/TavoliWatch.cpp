#include "TavoliWatch.h"

#include "Database.h"

#include <QTimer>
#include <exception>
#include <utility>

TavoliWatch::TavoliWatch(std::function<QList<StatoTavolo>()> leggi, QObject *parent)
    : QObject(parent)
    , m_leggi(std::move(leggi))
    , m_timer(new QTimer(this))
{
    // A failed read is logged by Leggi and tried again at the next interval.
    connect(m_timer, &QTimer::timeout, this, [this] { (void)Leggi(); });
}

void TavoliWatch::Avvia(int intervallo)
{
    m_base = false;
    m_ultimi.clear();
    // A failed first read is logged; the next good one becomes the starting point.
    (void)Leggi();
    m_timer->start(intervallo);
}

void TavoliWatch::Ferma()
{
    m_timer->stop();
}

bool TavoliWatch::Attivo() const
{
    return m_timer->isActive();
}

bool TavoliWatch::Leggi()
{
    QList<StatoTavolo> letti;
    try {
        letti = m_leggi();
    } catch (const std::exception &e) {
        // Read again at the next interval; the cause once, not twice a second.
        if (!m_guasto)
            qWarning("TavoliWatch: stato dei tavoli non letto: %s", e.what());
        m_guasto = true;
        return false;
    }
    m_guasto = false;
    QHash<int, StatoTavolo> nuovi;
    nuovi.reserve(letti.size());
    QList<StatoTavolo> cambiati;
    for (const StatoTavolo &s : std::as_const(letti)) {
        nuovi.insert(s.tavolo, s);
        if (!m_base)
            continue;
        const auto prima = m_ultimi.constFind(s.tavolo);
        if (prima == m_ultimi.constEnd() || !(*prima == s))
            cambiati << s;
    }
    m_ultimi = std::move(nuovi);
    m_base = true;
    // Told after the state is kept: a receiver that reads again sees no change twice.
    for (const StatoTavolo &s : std::as_const(cambiati))
        emit cambiato(s);
    return true;
}

void TavoliWatch::Visto(const StatoTavolo &stato)
{
    if (m_base)
        m_ultimi.insert(stato.tavolo, stato);
}

QList<StatoTavolo> LeggiStatiTavoli(Database &db)
{
    QList<StatoTavolo> stati;
    Database::Statement q = db.execCached(QStringLiteral(
        "SELECT ID, FL_STATO, NR_COPERTI, NR_POSTI_UNIONE FROM T_tavolo ORDER BY ID"));
    while (q->next())
        stati.append({q->value(QStringLiteral("ID")).toInt(),
            q->value(QStringLiteral("FL_STATO")).toString().trimmed(),
            q->value(QStringLiteral("NR_COPERTI")).toInt(),
            q->value(QStringLiteral("NR_POSTI_UNIONE")).toInt()});
    return stati;
}

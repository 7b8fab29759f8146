#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

class QTimer;

// The booking timer: today's bookings to load, kept in three parallel lists in the
// order of their time ("hh.nn.ss"), and one timer armed for the first of them, so many
// minutes (MinAnticipo) before its time. A tick takes the first entry off the lists,
// runs OnTimer with it as the current entry and arms the timer for the next one.
//
// Times are counted on the time of day alone, read from Clock (tests set it), so the
// lists hold one day's bookings.
class TPrenotaTimer : public QObject {
    Q_OBJECT
public:
    explicit TPrenotaTimer(QObject *parent = nullptr);
    ~TPrenotaTimer() override;

    // The entry the timer is armed for (its booking ID 0 when none).
    struct Voce {
        int id = 0;
        QString ora; // "hh.nn.ss"
        int tavolo = 0;
    };

    std::function<QDateTime()> Clock;
    std::function<void()> OnTimer;
    int DefaultInterval = 1000;
    int MinAnticipo = 0;
    int MinRipeti = 15;

    const QStringList &Id() const { return m_id; }
    const QStringList &Ora() const { return m_ora; }
    const QStringList &Tavolo() const { return m_tavolo; }
    void SetId(const QStringList &list) { m_id = list; }
    void SetOra(const QStringList &list) { m_ora = list; }
    void SetTavolo(const QStringList &list) { m_tavolo = list; }
    const Voce &Corrente() const { return m_corrente; }

    bool Active() const { return m_active; }
    void SetActive(bool active);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // The milliseconds the timer is (or would be) armed with.
    int Interval() const { return m_interval; }

    void AggiungiPrenotazione(int id, int tavolo, const QDateTime &dataOra);
    // Adds an entry by its time text (a retry).
    void AggiungiVoce(int id, int tavolo, const QString &ora);
    void RimuoviPrenotazione(int id);
    void AggiornaPrenotazione(int id, int tavolo, const QDateTime &dataOra);
    // Arms the timer for the first entry; none: disabled.
    void ImpostaProssima();
    // One tick, as the timer gives it.
    void Tick();

    static QString TestoOra(const QTime &time);

private:
    QDateTime now() const;
    void aggiungi(int id, int tavolo, const QString &ora);

    QStringList m_id;
    QStringList m_ora;
    QStringList m_tavolo;
    Voce m_corrente;
    bool m_active = false;
    bool m_enabled = false;
    int m_interval = 0;
    QTimer *m_timer = nullptr;
};

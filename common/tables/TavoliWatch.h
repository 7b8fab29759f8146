#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class Database;
class QTimer;

// One table's state as a map shows it: T_tavolo's state letter, covers and joined seats.
struct StatoTavolo {
    int tavolo = 0;
    QString stato;
    int coperti = 0;
    int postiUnione = 0;

    bool operator==(const StatoTavolo &) const = default;
};

// A map's own look at the tables' state, beside the change notices: every IntervalloMs
// it reads the state of every table (one flat read of T_tavolo, one row a table, which
// does not grow with the venue's history) and reports each table whose state differs
// from the last read. So whatever runs (no handheld server, no relay client, a notice
// lost) a change made by another station shows on the map within one interval and one
// read: half a second and a read of well under a millisecond, within a second at worst.
// The state of every table now, one row a table of T_tavolo, in ID order.
QList<StatoTavolo> LeggiStatiTavoli(Database &db);

class TavoliWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalloMs = 500;

    // leggi: the state of every table now; a read that throws is skipped (the next one
    // compares with the last good read) and logged once until a read succeeds again.
    explicit TavoliWatch(std::function<QList<StatoTavolo>()> leggi, QObject *parent = nullptr);

    // Reads the state once as the starting point (nothing reported) and reads again every
    // intervallo ms from then on.
    void Avvia(int intervallo = IntervalloMs);
    void Ferma();
    bool Attivo() const;
    // One read now: cambiato for every table whose state differs from the last read,
    // in the order read. False when the read failed.
    [[nodiscard]] bool Leggi();
    // The map shows this state of the table now (told by a notice, or by its own
    // station): the next read reports the table only when it differs from this.
    void Visto(const StatoTavolo &stato);

signals:
    void cambiato(const StatoTavolo &stato);

private:
    std::function<QList<StatoTavolo>()> m_leggi;
    QTimer *m_timer;
    QHash<int, StatoTavolo> m_ultimi;
    bool m_base = false;
    // The last read failed: its cause was logged, the next failures are not.
    bool m_guasto = false;
};

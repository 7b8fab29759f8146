#pragma once

#include <QObject>
#include <QQueue>
#include <functional>

// The handheld commands waiting to run, in arrival order across connections,
// and the one worker that runs them on the main thread, one at a time.
//
// Reads only queue (Accoda); the worker takes the next command once the
// event loop is back at its own level. Before each command it yields: the
// events already pending are served, so texts that have arrived meanwhile
// join the queue behind the ones before them. Events served while a command
// waits inside it (for a lock, for a printer) never start another command:
// the worker runs again only when the running one has ended.
class CodaComandi : public QObject {
    Q_OBJECT
public:
    using Comando = std::function<void()>;

    // attesa: the yield before each command (the monitor's AttesaMessaggi).
    explicit CodaComandi(std::function<void()> attesa, QObject *parent = nullptr);
    ~CodaComandi() override;

    // raggruppabile: the command may run in a group with the raggruppabile
    // commands queued right behind it (see setGruppo). connessione: the
    // connection the command came from, which keeps its own commands in order.
    void Accoda(Comando comando, bool raggruppabile = false, int connessione = 0);

    // Groups: when the next command is raggruppabile, apri runs first, then
    // commands of the raggruppabile ones queued before the next that is not,
    // at most massimo commands and no longer than durataMs from the first,
    // then chiudi. Nothing is yielded inside a group: a command that arrives
    // meanwhile waits for the next. Without apri every command runs alone.
    //
    // A group takes the connections in turn, each connection's commands in
    // their order: it starts with the connection after the last one the
    // previous group served. The texts read in one yield join the queue in
    // the order the sockets are served, the same every time: taken in queue
    // order, a group cut at massimo would leave the same connections behind
    // at every step, each waiting a whole group more than the others.
    void setGruppo(
        std::function<void()> apri, std::function<void()> chiudi, int massimo, int durataMs);
    // The longest a group keeps taking more commands (durataMs of setGruppo).
    void setDurataGruppoMs(int durataMs) { m_durataGruppoMs = qMax(0, durataMs); }
    bool InCorso() const { return m_inCorso; }
    int InAttesa() const { return int(m_coda.size()); }

    // Accepts no more commands and drops those waiting; poi runs once the
    // running command, if any, has ended (at once when none runs).
    void Chiudi(std::function<void()> poi);

private:
    void programma();
    void Esegui();
    void finito();
    void chiusa();

    std::function<void()> m_attesa;
    struct Voce {
        Comando comando;
        bool raggruppabile = false;
        int connessione = 0;
    };
    void eseguiGruppo();
    // The queue index of the group's next command (see setGruppo); -1 when
    // the head is not raggruppabile.
    qsizetype prossimoDelGruppo() const;

    QQueue<Voce> m_coda;
    std::function<void()> m_apriGruppo;
    std::function<void()> m_chiudiGruppo;
    int m_massimoGruppo = 1;
    int m_durataGruppoMs = 0;
    // The connection a group starts its turn from.
    qint64 m_turno = 0;
    bool m_inCorso = false;
    bool m_programmato = false;
    bool m_chiusa = false;
    std::function<void()> m_poi;
};

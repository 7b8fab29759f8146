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
    // commands queued right behind it (see setGruppo).
    void Accoda(Comando comando, bool raggruppabile = false);

    // Groups: when the next command is raggruppabile, apri runs first, then
    // that command and those queued right behind it that are raggruppabile
    // too, at most massimo commands and no longer than durataMs from the
    // first, then chiudi. Nothing is yielded inside a group: a command that
    // arrives meanwhile waits for the next. Without apri every command runs
    // alone.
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
    };
    void eseguiGruppo();

    QQueue<Voce> m_coda;
    std::function<void()> m_apriGruppo;
    std::function<void()> m_chiudiGruppo;
    int m_massimoGruppo = 1;
    int m_durataGruppoMs = 0;
    bool m_inCorso = false;
    bool m_programmato = false;
    bool m_chiusa = false;
    std::function<void()> m_poi;
};

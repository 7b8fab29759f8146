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

    void Accoda(Comando comando);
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
    QQueue<Comando> m_coda;
    bool m_inCorso = false;
    bool m_programmato = false;
    bool m_chiusa = false;
    std::function<void()> m_poi;
};

#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

class BusWindow;
class TDmImportComande;
namespace DbNotices {
class Listener;
}

// The sale stations' changes of tables as the handheld server hears them: from the
// programs of this PC through its window on the local bus, from every PC through the
// database's notices (PostgreSQL; then the bus is not needed and not listened to).
//
// For each table it replays the handheld lines parked for it while a station held it
// (the station has let it go, or changed it), and relays the change: on the refresh
// stream to the relay clients of the other PCs and, for a change made on another PC,
// to the table views of this one. The work waits for a running import to end.
//
// A station that ends without letting its table go (killed, its PC switched off) tells
// nobody: every ControlloPostazioniMs the claims of the stations are looked at, and the
// tables of the claims found void are taken as changed.
class AscoltoTavoli : public QObject {
    Q_OBJECT
public:
    static constexpr int ControlloPostazioniMs = 1000;

    // Listens to the database notices of dm's connection at once.
    explicit AscoltoTavoli(TDmImportComande &dm, QObject *parent = nullptr);
    ~AscoltoTavoli() override;

    // The server's window: its posted "WIN_MSG_TAVOLI" are the changes of this PC.
    void Ascolta(BusWindow &finestra);

    // How the work is run: queued behind the handhelds' commands; unset, on the
    // next turn of the event loop.
    std::function<void(std::function<void()>)> accoda;
    // The refresh stream to the relay clients; unset, nothing is relayed.
    std::function<void(const QList<int> &)> inviaClient;

    // A change of the table; altroPc: made on another PC.
    void Cambiato(int tavolo, bool altroPc);

    // The claims of stations that have ended: their tables are taken as changed.
    void ControllaPostazioni();

private:
    void programma(int ritardoMs);
    void esegui();

    TDmImportComande &m_dm;
    std::unique_ptr<DbNotices::Listener> m_notizie;
    quint32 m_msgId = 0;
    QList<int> m_inAttesa;
    QSet<int> m_daAltroPc;
    bool m_programmato = false;
};

/*
 * Collects the tables reported as changed and works through them in batches. Database notices, bus
 * messages and a periodic look at the stations' claims all end in Cambiato, which queues the table
 * and has programma arrange a single pending run. That run, esegui, takes the whole batch, replays
 * the parked lines and passes the tables on; while an import is in progress it leaves the batch
 * queued and arranges itself again.
 */
#include "AscoltoTavoli.h"

#include "BusWindow.h"
#include "Database.h"
#include "DbError.h"
#include "DbNotices.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "TableChange.h"
#include "TableChangeAnnouncer.h"

#include <QSysInfo>
#include <QTimer>
#include <utility>

namespace {
// While an import runs the work is tried again after this long.
constexpr int AttesaImportMs = 50;
} // namespace

AscoltoTavoli::AscoltoTavoli(TDmImportComande &dm, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_msgId(TableChange::messageId())
{
    m_notizie = std::make_unique<DbNotices::Listener>(
        dm.DBIMPORTCOMANDE(), TableChangeAnnouncer::noticeName());
    connect(m_notizie.get(), &DbNotices::Listener::notice, this,
        [this](const QString &payload, bool proprio) {
            TableChangeAnnouncer::Notizia n;
            if (proprio || !TableChangeAnnouncer::leggiPayload(payload, &n))
                return;
            // Another PC, or programs of this one on another bus: its views were not
            // told.
            Cambiato(n.tavolo,
                n.host != QSysInfo::machineHostName()
                    || n.bus != TableChangeAnnouncer::busProprio());
        });
    auto *controllo = new QTimer(this);
    controllo->setInterval(ControlloPostazioniMs);
    connect(controllo, &QTimer::timeout, this, &AscoltoTavoli::ControllaPostazioni);
    controllo->start();
}

void AscoltoTavoli::ControllaPostazioni()
{
    // The check is skipped, not deferred, during an import or inside an open transaction of this
    // connection; the timer brings it round again.
    if (m_dm.ImportInCorso() || m_dm.DBIMPORTCOMANDE().inTransaction())
        return;
    try {
        for (int tavolo : m_dm.ModificaTavolo().PostazioniFinite())
            Cambiato(tavolo, false);
    } catch (const DbError &e) {
        // Looked at again at the next tick.
        qWarning("Controllo delle postazioni non riuscito: %s", qPrintable(e.message()));
    }
}

AscoltoTavoli::~AscoltoTavoli() = default;

void AscoltoTavoli::Ascolta(BusWindow &finestra)
{
    connect(&finestra, &BusWindow::messagePosted, this, [this](quint32 msg, qint64 wParam, qint64) {
        // With the database's notices every change comes that way, this PC's too.
        if (msg == 0 || msg != m_msgId || m_notizie->listening())
            return;
        Cambiato(int(wParam), false);
    });
}

void AscoltoTavoli::Cambiato(int tavolo, bool altroPc)
{
    if (tavolo <= 0)
        return;
    // Repeated reports before a run count once: 5, 7, 5 leaves 5, 7. One report from another PC is
    // enough to mark the table, even when local ones come as well.
    if (!m_inAttesa.contains(tavolo))
        m_inAttesa << tavolo;
    if (altroPc)
        m_daAltroPc.insert(tavolo);
    programma(0);
}

void AscoltoTavoli::programma(int ritardoMs)
{
    if (m_programmato)
        return;
    m_programmato = true;
    auto lavoro = [this] {
        // Cleared before the work, so that esegui can arrange another run when it finds an import
        // in progress.
        m_programmato = false;
        esegui();
    };
    // A delayed retry goes through the timer even when accoda is set, since accoda takes no delay.
    if (accoda && ritardoMs == 0)
        accoda(lavoro);
    else
        QTimer::singleShot(ritardoMs, this, lavoro);
}

void AscoltoTavoli::esegui()
{
    if (m_inAttesa.isEmpty())
        return;
    if (m_dm.ImportInCorso()) {
        programma(AttesaImportMs);
        return;
    }
    // Both are emptied before the replay: a change reported meanwhile goes to a new run and cannot
    // alter the list being walked.
    const QList<int> tavoli = std::exchange(m_inAttesa, {});
    const QSet<int> daAltroPc = std::exchange(m_daAltroPc, {});
    QList<int> cambiati;
    for (int tavolo : tavoli) {
        // With 5 and 7 waiting and a replay of 5 that returns 7 and 9, the clients get 5, 7, 9,
        // each once.
        if (!cambiati.contains(tavolo))
            cambiati << tavolo;
        // The replay tells this PC's views of the tables it changed.
        for (int t : m_dm.RiprendiErroriTavolo(tavolo)) {
            if (!cambiati.contains(t))
                cambiati << t;
        }
        if (daAltroPc.contains(tavolo))
            m_dm.NotifyTableWindows(tavolo);
    }
    if (inviaClient)
        inviaClient(cambiati);
}

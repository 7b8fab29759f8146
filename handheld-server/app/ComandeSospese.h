#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The handhelds' orders whose "NEXT" has not reached them yet: imported in a
// transaction that was committed, or sent to commit when the link to the
// server broke (stored or not, nobody can say), or whose server was ended
// before it answered. Such a handheld sends the same order again; the order's
// row in T_COMANDE_PALMARI, written in the same transaction as its lines under
// the key drawn here, then says whether it is stored already.
//
// One order per handheld, the last it sent: its next order either is that one
// again or means it has given that one up. Kept in a file beside the program as
// well, so that the next start knows the orders of a server killed between its
// commit and its answers. What a commit may have stored reaches the disk before
// the commit; the marks after it (printed, answered) are appended as they come.
class ComandeSospese {
public:
    struct Comanda {
        QString chiave;
        QString palmare;
        QString testo;
        QString normalizzata;
        // The tables it wrote lines to, told to the table views and relay clients.
        QList<int> tavoli;
        // Its tickets were printed (or their printing failed): not printed again.
        bool stampata = false;
    };

    // Reads what an earlier run left in the file (none: nothing waits).
    explicit ComandeSospese(QString percorso);

    // A new key for an order.
    static QString NuovaChiave();

    // The order of the handheld waiting for its answer; none when nothing waits.
    std::optional<Comanda> DelPalmare(const QString &palmare) const;
    // The order, imported now in a transaction not yet committed, replaces the
    // handheld's one; Scrivi puts it on disk before the commit.
    void Registra(const Comanda &comanda);
    // Before a commit: the orders registered since the last call are written and
    // synced. False when the file cannot be written (the orders still wait here).
    bool Scrivi();
    void Stampata(const QString &chiave);
    // The handheld got its answer, or has given the order up.
    void Togli(const QString &chiave);

    bool vuota() const { return m_perPalmare.isEmpty(); }

private:
    void carica();
    bool aggiungi(const QByteArray &righe, bool sincronizza);
    static QByteArray riga(const Comanda &comanda);
    QString palmareDellaChiave(const QString &chiave) const;

    QString m_percorso;
    QHash<QString, Comanda> m_perPalmare;
    // Handhelds whose order is registered and not yet written.
    QStringList m_daScrivere;
};

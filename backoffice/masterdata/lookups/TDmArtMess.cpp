/*
 * Keeps the ordered message list of each article in ArtMess, where PROGRESSIVO runs from 1 without
 * gaps. Inserting, moving and deleting share the same two steps: shift renumbers the rows between
 * the old and new places, and insertRow writes into the position this frees. The end of the list
 * is read from the table through last each time, as nothing is cached here. Each change commits as
 * its final step, so renumbering and writing take effect together.
 */
#include "TDmArtMess.h"

#include "Database.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
QVariantMap params(int articolo, int p = 0)
{
    return {{QStringLiteral("A"), articolo}, {QStringLiteral("P"), p}};
}
} // namespace

TDmArtMess::TDmArtMess(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
{
    setObjectName(QStringLiteral("DmArtMess"));
}

TDmArtMess::~TDmArtMess() = default;

QList<int> TDmArtMess::Messaggi(int articolo) const
{
    QSqlQuery q = m_cuvoro->exec(
        QStringLiteral(
            "SELECT ID_MESSAGGIO FROM ArtMess WHERE ID_ARTICOLO = :A ORDER BY PROGRESSIVO"),
        {{QStringLiteral("A"), articolo}});
    QList<int> out;
    while (q.next())
        out << q.value(QStringLiteral("ID_MESSAGGIO")).toInt();
    return out;
}

int TDmArtMess::last(int articolo) const
{
    QSqlQuery q = m_cuvoro->exec(
        QStringLiteral("SELECT MAX(PROGRESSIVO) AS ULTIMO FROM ArtMess WHERE ID_ARTICOLO = :A"),
        {{QStringLiteral("A"), articolo}});
    // MAX over no rows still returns one row, holding null, which toInt turns into 0. The first
    // message of an article therefore gets position 1.
    return q.next() ? q.value(QStringLiteral("ULTIMO")).toInt() : 0;
}

void TDmArtMess::shift(int articolo, int first, int lastPos, int delta)
{
    if (first > lastPos)
        return;
    // Moving down starts from the bottom, moving up from the top.
    const int from = delta > 0 ? lastPos : first;
    const int to = delta > 0 ? first : lastPos;
    const int step = delta > 0 ? -1 : 1;
    // The end is tested after the update because p may run either way. shift(a, 2, 4, 1) writes 4
    // to 5, 3 to 4, then 2 to 3, each into a place just freed.
    for (int p = from;; p += step) {
        QVariantMap v = params(articolo, p);
        v.insert(QStringLiteral("N"), p + delta);
        m_cuvoro->exec(
            QStringLiteral("UPDATE ArtMess SET PROGRESSIVO = :N WHERE ID_ARTICOLO = :A AND "
                           "PROGRESSIVO = :P"),
            v);
        if (p == to)
            break;
    }
}

void TDmArtMess::insertRow(int articolo, int p, int messaggio)
{
    QVariantMap v = params(articolo, p);
    v.insert(QStringLiteral("M"), messaggio);
    m_cuvoro->exec(
        QStringLiteral("INSERT INTO ArtMess (ID_ARTICOLO, PROGRESSIVO, ID_MESSAGGIO) VALUES "
                       "(:A, :P, :M)"),
        v);
}

void TDmArtMess::Aggiungi(int articolo, int messaggio)
{
    Transaction tx(*m_cuvoro);
    insertRow(articolo, last(articolo) + 1, messaggio);
    tx.commit();
}

void TDmArtMess::InserisciIn(int articolo, int p, int messaggio)
{
    Transaction tx(*m_cuvoro);
    const int n = last(articolo);
    if (p <= 0 || p > n) {
        insertRow(articolo, n + 1, messaggio);
    } else {
        shift(articolo, p, n, 1);
        insertRow(articolo, p, messaggio);
    }
    tx.commit();
}

void TDmArtMess::Sposta(int articolo, int from, int to)
{
    const int n = last(articolo);
    if (from <= 0 || from > n || to <= 0 || to > n || from == to)
        return;
    Transaction tx(*m_cuvoro);
    QSqlQuery q = m_cuvoro->exec(
        QStringLiteral(
            "SELECT ID_MESSAGGIO FROM ArtMess WHERE ID_ARTICOLO = :A AND PROGRESSIVO = :P"),
        params(articolo, from));
    // The message must be read before its row is deleted, since insertRow writes it again at the
    // new position.
    const int messaggio = q.next() ? q.value(QStringLiteral("ID_MESSAGGIO")).toInt() : 0;
    m_cuvoro->exec(
        QStringLiteral("DELETE FROM ArtMess WHERE ID_ARTICOLO = :A AND PROGRESSIVO = :P"),
        params(articolo, from));
    // Only the rows between the two places move. From 2 to 4, rows 3 and 4 become 2 and 3 and
    // leave 4 free; from 4 to 2, rows 3 and 2 become 4 and 3 and leave 2 free.
    if (from < to)
        shift(articolo, from + 1, to, -1);
    else
        shift(articolo, to, from - 1, 1);
    insertRow(articolo, to, messaggio);
    tx.commit();
}

void TDmArtMess::Elimina(int articolo, int p)
{
    Transaction tx(*m_cuvoro);
    m_cuvoro->exec(
        QStringLiteral("DELETE FROM ArtMess WHERE ID_ARTICOLO = :A AND PROGRESSIVO = :P"),
        params(articolo, p));
    // last is read after the delete. If p was the final position, it now gives p - 1 and shift
    // returns at once.
    shift(articolo, p + 1, last(articolo), -1);
    tx.commit();
}

void TDmArtMess::Rinumera(int articolo, int p)
{
    Transaction tx(*m_cuvoro);
    // The row at p must already be gone, because the row at p + 1 takes its number first.
    shift(articolo, p + 1, last(articolo), -1);
    tx.commit();
}

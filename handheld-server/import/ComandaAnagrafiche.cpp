/*
 * Looks up variants and messages by ID through cached statements, and keeps the course messages as
 * an ordered list. caricaMessaggiLivello() fills that list and has to run before the lookups by
 * position or membership, which never query. The scope classes drive flags that decide how long a
 * value already read is reused.
 */
#include "ComandaAnagrafiche.h"

#include "Database.h"

#include <QSqlQuery>

ComandaAnagrafiche::ComandaAnagrafiche(Database &db)
    : m_db(db)
{
}

ComandaAnagrafiche::LetturaOrdine::LetturaOrdine(ComandaAnagrafiche &anagrafiche)
    : NestedScope(anagrafiche.m_inMemoria, {}, [&anagrafiche] {
        // Emptied so that nothing read for one order is served to the next.
        anagrafiche.m_fattori.clear();
        anagrafiche.m_cancella.clear();
    })
{
}

ComandaAnagrafiche::LetturaGruppo::LetturaGruppo(ComandaAnagrafiche &anagrafiche)
    : NestedScope(
        anagrafiche.m_nelGruppo, [&anagrafiche] { anagrafiche.m_livelloLetto = false; },
        [&anagrafiche] { anagrafiche.m_livelloLetto = false; })
{
}

namespace {

// The value of a key read by `read`, kept in `cache` while an order is read in memory.
template<class T, class Read> T readOnce(bool inMemoria, QHash<int, T> &cache, int id, Read read)
{
    // Outside a LetturaOrdine the cache is neither consulted nor filled, so each call queries.
    if (inMemoria) {
        if (const auto it = cache.constFind(id); it != cache.constEnd())
            return *it;
    }
    const T value = read();
    if (inMemoria)
        cache.insert(id, value);
    return value;
}

} // namespace

double ComandaAnagrafiche::GetFattoreVariante(int idVariante)
{
    return readOnce(m_inMemoria, m_fattori, idVariante, [&] {
        Database::Statement q
            = m_db.execCached(QStringLiteral("select NR_FATT_MOLT from T_varianti where ID = :ID"),
                {{QStringLiteral("ID"), idVariante}});
        const double fattore = q->next() ? q->value(QStringLiteral("NR_FATT_MOLT")).toDouble() : 1;
        // A NULL column also reads as 0; left so, it would zero the product that
        // aggiungiVariante() builds.
        return fattore == 0 ? 1 : fattore;
    });
}

bool ComandaAnagrafiche::IsMessaggioCancella(int idMessaggio)
{
    return readOnce(m_inMemoria, m_cancella, idMessaggio, [&] {
        Database::Statement q
            = m_db.execCached(QStringLiteral("select FL_CANCELLA from T_messaggi where ID = :ID"),
                {{QStringLiteral("ID"), idMessaggio}});
        return q->next()
            && q->value(QStringLiteral("FL_CANCELLA")).toString() == QLatin1String("S");
    });
}

void ComandaAnagrafiche::caricaMessaggiLivello()
{
    if (m_nelGruppo && m_livelloLetto)
        return;
    // Blank orders first and ties by ID, the same on every driver.
    Database::Statement q = m_db.execCached(QStringLiteral("select ID, CD_ORDINE from T_MESSAGGI "
                                                           "where Tipologia = 'I' "
                                                           "order by coalesce(CD_ORDINE, ''), ID"));
    QList<int> ids;
    while (q->next())
        ids << q->value(QStringLiteral("ID")).toInt();
    m_messaggiLivello = ids;
    // Stays false outside a group, so the next call queries again.
    m_livelloLetto = m_nelGruppo;
}

int ComandaAnagrafiche::GetIdMessaggioLivello(int n) const
{
    // With three course messages, 0 to 2 give an ID and 3 gives -1, which ParseComanda() writes as
    // "M-001".
    return n >= 0 && n < m_messaggiLivello.size() ? m_messaggiLivello.at(n) : -1;
}

bool ComandaAnagrafiche::IsMessaggioLivello(int idMessaggio) const
{
    return idMessaggio > 0 && m_messaggiLivello.contains(idMessaggio);
}

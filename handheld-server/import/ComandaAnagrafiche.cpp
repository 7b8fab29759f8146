#include "ComandaAnagrafiche.h"

#include "Database.h"

#include <QSqlQuery>

ComandaAnagrafiche::ComandaAnagrafiche(Database &db)
    : m_db(db)
{
}

ComandaAnagrafiche::LetturaOrdine::LetturaOrdine(ComandaAnagrafiche &anagrafiche)
    : NestedScope(anagrafiche.m_inMemoria, {}, [&anagrafiche] {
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

double ComandaAnagrafiche::GetFattoreVariante(int idVariante)
{
    if (m_inMemoria) {
        if (const auto it = m_fattori.constFind(idVariante); it != m_fattori.constEnd())
            return *it;
    }
    Database::Statement q
        = m_db.execCached(QStringLiteral("select NR_FATT_MOLT from T_varianti where ID = :ID"),
            {{QStringLiteral("ID"), idVariante}});
    double fattore = q->next() ? q->value(QStringLiteral("NR_FATT_MOLT")).toDouble() : 1;
    if (fattore == 0)
        fattore = 1;
    if (m_inMemoria)
        m_fattori.insert(idVariante, fattore);
    return fattore;
}

bool ComandaAnagrafiche::IsMessaggioCancella(int idMessaggio)
{
    if (m_inMemoria) {
        if (const auto it = m_cancella.constFind(idMessaggio); it != m_cancella.constEnd())
            return *it;
    }
    Database::Statement q
        = m_db.execCached(QStringLiteral("select FL_CANCELLA from T_messaggi where ID = :ID"),
            {{QStringLiteral("ID"), idMessaggio}});
    const bool cancella
        = q->next() && q->value(QStringLiteral("FL_CANCELLA")).toString() == QLatin1String("S");
    if (m_inMemoria)
        m_cancella.insert(idMessaggio, cancella);
    return cancella;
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
    m_livelloLetto = m_nelGruppo;
}

int ComandaAnagrafiche::GetIdMessaggioLivello(int n) const
{
    return n >= 0 && n < m_messaggiLivello.size() ? m_messaggiLivello.at(n) : -1;
}

bool ComandaAnagrafiche::IsMessaggioLivello(int idMessaggio) const
{
    return idMessaggio > 0 && m_messaggiLivello.contains(idMessaggio);
}

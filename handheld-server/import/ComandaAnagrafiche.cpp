#include "ComandaAnagrafiche.h"

#include "Database.h"

#include <QSqlQuery>

ComandaAnagrafiche::ComandaAnagrafiche(Database &db)
    : m_db(db)
{
}

double ComandaAnagrafiche::GetFattoreVariante(int idVariante)
{
    Database::Statement q
        = m_db.execCached(QStringLiteral("select NR_FATT_MOLT from T_varianti where ID = :ID"),
            {{QStringLiteral("ID"), idVariante}});
    if (!q->next())
        return 1;
    const double fattore = q->value(0).toDouble();
    return fattore == 0 ? 1 : fattore;
}

bool ComandaAnagrafiche::IsMessaggioCancella(int idMessaggio)
{
    Database::Statement q
        = m_db.execCached(QStringLiteral("select FL_CANCELLA from T_messaggi where ID = :ID"),
            {{QStringLiteral("ID"), idMessaggio}});
    return q->next() && q->value(0).toString() == QLatin1String("S");
}

void ComandaAnagrafiche::caricaMessaggiLivello()
{
    // Blank orders first and ties by ID, the same on every driver.
    Database::Statement q = m_db.execCached(QStringLiteral("select ID, CD_ORDINE from T_MESSAGGI "
                                                           "where Tipologia = 'I' "
                                                           "order by coalesce(CD_ORDINE, ''), ID"));
    QList<int> ids;
    while (q->next())
        ids << q->value(0).toInt();
    m_messaggiLivello = ids;
}

int ComandaAnagrafiche::GetIdMessaggioLivello(int n) const
{
    return n >= 0 && n < m_messaggiLivello.size() ? m_messaggiLivello.at(n) : -1;
}

bool ComandaAnagrafiche::IsMessaggioLivello(int idMessaggio) const
{
    return idMessaggio > 0 && m_messaggiLivello.contains(idMessaggio);
}

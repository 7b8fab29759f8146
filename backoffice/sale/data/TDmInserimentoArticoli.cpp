#include "TDmInserimentoArticoli.h"

#include "Table.h"

TDmInserimentoArticoli::TDmInserimentoArticoli(Database *db, QObject *parent)
    : QObject(parent)
    , m_arti(new Table(db, QStringLiteral("TAB_ARTI"), this))
{
    m_arti->setIndexFieldNames(QStringLiteral("ID"));
    m_arti->open();
    m_arti->first();
}

void TDmInserimentoArticoli::OrdinePerCodice(bool codice)
{
    m_arti->cancelRange();
    m_arti->setIndexFieldNames(codice ? QStringLiteral("ID") : QStringLiteral("DESCRIZIONE;ID"));
    m_arti->first();
}

void TDmInserimentoArticoli::CercaCodice(const QString &testo)
{
    m_arti->findNearest({testo.toInt()});
}

void TDmInserimentoArticoli::CercaDescrizione(const QString &testo)
{
    if (testo.isEmpty())
        m_arti->cancelRange();
    else
        m_arti->setRange({testo}, {testo + QChar(127)});
    m_arti->first();
}

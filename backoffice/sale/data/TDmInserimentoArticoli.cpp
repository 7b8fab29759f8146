/*
 * Orders, positions and filters the TAB_ARTI table, which the constructor opens once in code
 * order.
 */
#include "TDmInserimentoArticoli.h"

#include "DatasetHelpers.h"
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
    // Range and filter are dropped first, so that an earlier description search no longer hides
    // articles in the new order.
    m_arti->cancelRange();
    m_arti->setFiltered(false);
    m_arti->setIndexFieldNames(codice ? QStringLiteral("ID") : QStringLiteral("DESCRIZIONE;ID"));
    m_arti->first();
}

void TDmInserimentoArticoli::CercaCodice(const QString &testo)
{
    // Relies on the ID index; text that is no number searches from 0.
    m_arti->findNearest({testo.toInt()});
}

void TDmInserimentoArticoli::CercaDescrizione(const QString &testo)
{
    // The descriptions that begin with the text, whatever the letters' case: "birra" finds
    // "Birra".
    FilterBeginsWith(*m_arti, QStringLiteral("DESCRIZIONE"), testo);
    m_arti->first();
}

/*
 * Drives a single Table: Apri points it at a named table, SetOrdine picks the index and
 * LimitiLista moves or narrows within it. Apri sets no index, so SetOrdine has to follow it for
 * the rows to come in the chosen order. LimitiLista relies on m_ordine matching the active index,
 * since its range is applied to that index's first field.
 */
#include "TDmReadForni.h"

#include "Database.h"
#include "DbError.h"
#include "Table.h"

TDmReadForni::TDmReadForni(Database *db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_tb(std::make_unique<Table>(db))
{
}

TDmReadForni::~TDmReadForni() = default;

void TDmReadForni::Apri(const QString &tableName)
{
    // Checked before the close, so an unknown name throws and leaves the rows already open as they
    // were.
    if (!m_db || !m_db->hasTable(tableName))
        throw DbError(QStringLiteral("TDmReadForni.Apri: la tabella %1 non esiste").arg(tableName));
    m_tb->close();
    m_tb->setTableName(tableName);
    m_tb->open();
}

void TDmReadForni::SetOrdine(Ordine ordine)
{
    m_ordine = ordine;
    if (!m_tb->active())
        return;
    m_tb->cancelRange();
    switch (ordine) {
    case Codice:
        m_tb->setIndexFieldNames(QStringLiteral("ID"));
        break;
    case RagioneSociale:
        m_tb->setIndexFieldNames(QStringLiteral("RAGIONESOCIALE;ID"));
        break;
    case Descrizione:
        m_tb->setIndexFieldNames(QStringLiteral("DESCRIZIONE;ID"));
        break;
    }
    m_tb->first();
}

void TDmReadForni::LimitiLista(const QString &testo)
{
    if (!m_tb->active())
        return;
    if (m_ordine == Codice) {
        bool ok = false;
        const int n = testo.trimmed().toInt(&ok);
        // Codes are searched, not ranged, so the other rows stay in the list. Typing "12" looks
        // for 12, and text that is not a number looks for 0.
        m_tb->findNearest({ok ? n : 0});
        return;
    }
    if (testo.isEmpty()) {
        m_tb->cancelRange();
        m_tb->first();
        return;
    }
    // The rows from the text itself to the text followed by the highest character: those
    // that begin with it.
    m_tb->setRange({testo}, {testo + QChar(0xFFFF)});
    m_tb->first();
}

/*
 * Turns a table id into the posted change message, reading from one T_tavolo dataset that stays
 * open. Lookups go through locateTavolo, which refreshes before it searches, so a notice with the
 * document kind refreshes twice and its two values come from separate reads.
 */
#include "TableStateNotifier.h"

#include "Database.h"
#include "Table.h"
#include "TableChange.h"
#include "TableStates.h"

TableStateNotifier::TableStateNotifier(Database &db)
    : m_ttTavolo(std::make_unique<Table>(&db, QStringLiteral("T_tavolo")))
{
    m_ttTavolo->open();
}

// Defined here because unique_ptr needs the complete Table to delete it, and the header only
// declares that class.
TableStateNotifier::~TableStateNotifier() = default;

bool TableStateNotifier::locateTavolo(int table)
{
    m_ttTavolo->refresh();
    return m_ttTavolo->locate(QStringLiteral("ID"), {table});
}

qint32 TableStateNotifier::PackTableState(int table)
{
    if (!locateTavolo(table))
        return 0;
    return TableChange::PackTableState(
        int(TableStateCode(m_ttTavolo->fieldByName(QStringLiteral("FL_STATO")).asString())),
        m_ttTavolo->fieldByName(QStringLiteral("NR_COPERTI")).asInteger(),
        m_ttTavolo->fieldByName(QStringLiteral("NR_POSTI_UNIONE")).asInteger());
}

int TableStateNotifier::GetTipoConto(int table)
{
    if (!locateTavolo(table))
        return 0;
    return m_ttTavolo->fieldByName(QStringLiteral("FL_TIPOCONTO")).asInteger();
}

void TableStateNotifier::NotifyTableWindows(quint32 msgId, int table, bool withDocumentKind)
{
    if (msgId == 0)
        return;
    // Posted, never sent: nobody waits for the table views.
    TableChange::postTableChange(
        msgId, table, PackTableState(table), withDocumentKind ? GetTipoConto(table) : 0);
}

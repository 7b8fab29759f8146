#include "TDmImportComande.h"

#include "Database.h"
#include "MemTable.h"
#include "ServerPrivateDir.h"
#include "Table.h"
#include "TableChange.h"

TDmImportComande::TDmImportComande(QObject *parent)
    : QObject(parent)
    , m_db(std::make_unique<Database>())
    , m_tavInseriti(std::make_unique<MemTable>())
{
    SetServerPrivateDir();
    m_db->open(QStringLiteral("CUVOMATEURO"));
    m_ttTavolo = std::make_unique<Table>(m_db.get(), QStringLiteral("T_tavolo"));
    m_ttTavolo->open();
    m_tavInseriti->addField(QStringLiteral("TAVOLO"), FieldKind::Long);
    m_tavInseriti->open();
}

TDmImportComande::~TDmImportComande() = default;

void TDmImportComande::AggiungiTavoloInserito(int table)
{
    if (m_tavInseriti->locate(QStringLiteral("TAVOLO"), {table}))
        return;
    m_tavInseriti->append();
    m_tavInseriti->setValue(QStringLiteral("TAVOLO"), table);
    m_tavInseriti->post();
}

void TDmImportComande::SvuotaTavoliInseriti()
{
    m_tavInseriti->emptyTable();
}

int TDmImportComande::TableStateCode(const QString &state)
{
    static const char *const codes[] = {"L", "C", "R", "T", "U", "CT"};
    for (int i = 0; i < 6; ++i) {
        if (state == QLatin1String(codes[i]))
            return i;
    }
    return 6;
}

bool TDmImportComande::locateTavolo(int table)
{
    m_ttTavolo->refresh();
    return m_ttTavolo->locate(QStringLiteral("ID"), {table});
}

qint32 TDmImportComande::PackTableState(int table)
{
    if (!locateTavolo(table))
        return 0;
    return TableChange::PackTableState(
        TableStateCode(m_ttTavolo->fieldByName(QStringLiteral("FL_STATO")).asString()),
        m_ttTavolo->fieldByName(QStringLiteral("NR_COPERTI")).asInteger(),
        m_ttTavolo->fieldByName(QStringLiteral("NR_POSTI_UNIONE")).asInteger());
}

int TDmImportComande::GetTipoConto(int table)
{
    if (!locateTavolo(table))
        return 0;
    return m_ttTavolo->fieldByName(QStringLiteral("FL_TIPOCONTO")).asInteger();
}

void TDmImportComande::NotifyTableWindows(int table)
{
    if (m_tableMessageId == 0)
        return;
    // Posted, never sent: the server does not wait for the table views.
    TableChange::postTableChange(
        m_tableMessageId, table, PackTableState(table), GetTipoConto(table));
}

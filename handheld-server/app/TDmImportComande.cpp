#include "TDmImportComande.h"

#include "Catalogue.h"
#include "ComandaAnagrafiche.h"
#include "ComandaParser.h"
#include "Database.h"
#include "DbEngineConfig.h"
#include "MemTable.h"
#include "PrezziComanda.h"
#include "SchemaBuilder.h"
#include "ServerLog.h"
#include "ServerPrivateDir.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TDmModificaTavolo.h"
#include "TSlipPrinter.h"
#include "Table.h"
#include "TableStateNotifier.h"
#include "TfmStampaSettore.h"
#include "UApplication.h"

#include <QFile>

TDmImportComande::TDmImportComande(Session &session, ProgramIni &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_db(std::make_unique<Database>(session))
    , m_tavInseriti(std::make_unique<MemTable>())
{
    SetServerPrivateDir(m_settings, session);
    m_db->open(QStringLiteral("CUVOMATEURO"));
    // Test bills are looked up only where the venue keeps them.
    if (DbEngineConfig(session.configFileName()).hasAlias(QStringLiteral("CUVOPROVAEURO"))) {
        m_dbProva = std::make_unique<Database>(session);
        m_dbProva->open(QStringLiteral("CUVOPROVAEURO"));
    }
    m_ttTavolo = std::make_unique<Table>(m_db.get(), QStringLiteral("T_tavolo"));
    m_ttTavolo->open();
    m_tableState = std::make_unique<TableStateNotifier>(*m_db);
    m_tavInseriti->addField(QStringLiteral("TAVOLO"), FieldKind::Long);
    m_tavInseriti->open();

    m_ttTestata = std::make_unique<Table>(m_db.get(), QStringLiteral("TempVenditat"));
    m_ttTestata->open();
    m_anagrafiche = std::make_unique<ComandaAnagrafiche>(*m_db);
    m_parser = std::make_unique<ComandaParser>(*m_anagrafiche);
    m_prezzi = std::make_unique<PrezziComanda>(*m_db, m_settings);
    m_modificaTavolo = std::make_unique<TDmModificaTavolo>(m_db.get());

    // A venue made before the stored orders were kept gets their table now.
    const QString comande = QStringLiteral("T_COMANDE_PALMARI");
    if (!m_db->hasTable(comande)) {
        const TableDef *def = Catalogue::instance().table(QLatin1String(Alias::Mat), comande);
        SchemaBuilder(m_db->connection(), m_db->driver(), m_db->schema()).createTables({def});
        m_db->invalidateSchemaCache();
    }
    m_sospese = std::make_unique<ComandeSospese>(ServerLog::path(QStringLiteral("Sospese.dat")));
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

QList<int> TDmImportComande::TavoliInseriti()
{
    QList<int> tavoli;
    const int campo = m_tavInseriti->fieldIndex(QStringLiteral("TAVOLO"));
    for (int r = 1; r <= m_tavInseriti->recordCount(); ++r)
        tavoli << m_tavInseriti->valueAt(r, campo).toInt();
    return tavoli;
}

void TDmImportComande::SvuotaTavoliInseriti()
{
    m_tavInseriti->emptyTable();
}

bool TDmImportComande::locateTavolo(int table)
{
    // Only the table's own row is read, and once an import: the import looks
    // at it several times a line, writes it only through this dataset, and
    // edit() reads it as stored before any change. A table found without a
    // row is not looked for again in the transaction. The first look of a
    // transaction reads the row as stored: the range of the last one may be
    // the same, and a station may have closed the table's bill since.
    if (m_importInCorso && m_noti.tavoliMancanti.contains(table))
        return false;
    if (m_tavoloLetto == table) {
        if (!m_importInCorso)
            m_ttTavolo->refresh();
    } else {
        m_ttTavolo->refreshRange({table}, {table});
        m_tavoloLetto = table;
    }
    const bool trovato = m_ttTavolo->locate(QStringLiteral("ID"), {table});
    if (!trovato && m_importInCorso)
        m_noti.tavoliMancanti.insert(table);
    return trovato;
}

QVariant TDmImportComande::campoCliente(const QString &campo)
{
    const auto noto = m_noti.cliente.constFind(campo);
    if (noto != m_noti.cliente.cend())
        return *noto;
    const QVariant valore = SqlHelpers::primo(
        *m_db, QStringLiteral("select %1 from Cliente where ID = 1").arg(campo), {});
    if (m_importInCorso)
        m_noti.cliente.insert(campo, valore);
    return valore;
}

bool TDmImportComande::trovaTestata(int progressivo, int frazionamento)
{
    // The header alone, not every open order of the venue; found once in an
    // import, it is not read again for the next lines (they change only its
    // totals, which are not read from here). Read as stored at the first look
    // of a transaction, as the table's row.
    const QVariantList chiave {progressivo, frazionamento};
    if (m_testataLetta == chiave) {
        if (!m_importInCorso || m_ttTestata->isEmpty())
            m_ttTestata->refresh();
    } else {
        m_ttTestata->refreshRange(chiave, chiave);
        m_testataLetta = chiave;
    }
    return m_ttTestata->findKey(chiave);
}

qint32 TDmImportComande::PackTableState(int table)
{
    return m_tableState->PackTableState(table);
}

int TDmImportComande::GetTipoConto(int table)
{
    return m_tableState->GetTipoConto(table);
}

void TDmImportComande::NotifyTableWindows(int table)
{
    m_tableState->NotifyTableWindows(m_tableMessageId, table, true);
}

TfmStampaSettore &TDmImportComande::StampaSettore()
{
    // Created on first use: it reads the sectors of the back-office INI, which a
    // venue without sector printing need not have.
    if (!m_stampaSettore)
        m_stampaSettore = std::make_unique<TfmStampaSettore>(*m_db, *m_settings.GetBackOfficeIni());
    return *m_stampaSettore;
}

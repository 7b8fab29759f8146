/*
 * Checks the tables the test-bill program needs, looks up operator and room names, empties the
 * test bills and totals the bills of a period. Totals take two steps: a condition method builds
 * the WHERE text with its bound values, then a totals method runs it on the test-bill or the
 * venue's database. Both classes keep references, so the databases must outlive them.
 */
#include "TDmSondeo.h"

#include "Database.h"

#include <QSqlQuery>

namespace sondeo {

// Queries run at once, so both databases must already be open.
TDmSondeo::TDmSondeo(Database &mat, Database &prova)
    : m_mat(mat)
    , m_copie(&prova, true)
{
    OpenTables();
}

void TDmSondeo::OpenTables()
{
    // The test-bill tables grow with the test bills saved: only their presence is
    // checked, none is read here.
    for (const char *table : {"TAB_CASS", "T_operatore", "T_sala"})
        m_mat.exec(QStringLiteral("SELECT 1 AS UNO FROM %1 WHERE 1 = 0").arg(QLatin1String(table)));
    m_copie.CheckTables();
}

// A table name cannot be bound, so it is put into the text: pass fixed names only.
QString TDmSondeo::descrizione(const QString &table, int id)
{
    QSqlQuery q = m_mat.exec(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE ID = :ID").arg(table),
        {{QStringLiteral("ID"), id}});
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString();
}

QString TDmSondeo::OperatorName(int id)
{
    return descrizione(QStringLiteral("T_operatore"), id);
}

QString TDmSondeo::RoomName(int id)
{
    return descrizione(QStringLiteral("T_sala"), id);
}

void TDmSondeo::EmptyTestBills()
{
    m_copie.EmptyTestBills();
}

TDmRiepilogo::TDmRiepilogo(Database &mat, Database &prova)
    : m_mat(mat)
    , m_prova(prova)
{
}

namespace {
// Both ends of the period are included. The text starts with a space because totali() joins it
// straight to WHERE. Desk 2 with operator -1 binds INIZIO, FINE and CASSA, and no OPERATORE.
CondizioneVendite condizione(const QString &campoData, const QDateTime &inizio,
    const QDateTime &fine, int cassa, int operatore)
{
    CondizioneVendite c;
    c.where = QStringLiteral(" %1 >= :INIZIO and %1 <= :FINE").arg(campoData);
    c.params.insert(QStringLiteral("INIZIO"), inizio);
    c.params.insert(QStringLiteral("FINE"), fine);
    if (cassa != 0) {
        c.where += QStringLiteral(" and CASSA = :CASSA");
        c.params.insert(QStringLiteral("CASSA"), cassa);
    }
    if (operatore > 0) {
        c.where += QStringLiteral(" AND OPERATORE = :OPERATORE");
        c.params.insert(QStringLiteral("OPERATORE"), operatore);
    }
    return c;
}
} // namespace

CondizioneVendite TDmRiepilogo::TestBillCondition(
    const QDateTime &inizio, const QDateTime &fine, int cassa, int operatore)
{
    return condizione(QStringLiteral("DATAINSERIMENTO"), inizio, fine, cassa, operatore);
}

CondizioneVendite TDmRiepilogo::NormalBillCondition(
    const QDateTime &inizio, const QDateTime &fine, int cassa, int operatore)
{
    return condizione(QStringLiteral("DATAEMISSIONEDOC"), inizio, fine, cassa, operatore);
}

TotaliConti TDmRiepilogo::totali(Database &db, const CondizioneVendite &c)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT SUM(IMPORTONETTO) AS SUM_IMPORTONETTO, "
                                         "COUNT(PROGRESSIVO) AS NUMERO FROM VENDITAT WHERE")
            + c.where,
        c.params);
    TotaliConti t;
    if (q.next()) {
        t.importo = q.value(QStringLiteral("SUM_IMPORTONETTO")).toDouble();
        t.numero = q.value(QStringLiteral("NUMERO")).toInt();
    }
    return t;
}

TotaliConti TDmRiepilogo::OpenTestBillTotals(const CondizioneVendite &c)
{
    return totali(m_prova, c);
}

TotaliConti TDmRiepilogo::OpenNormalBillTotals(const CondizioneVendite &c)
{
    return totali(m_mat, c);
}

} // namespace sondeo

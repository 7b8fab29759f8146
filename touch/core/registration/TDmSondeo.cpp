/*
 * Deletes the kept copy of a test bill, in a transaction of its own or inside the one already
 * running on the test-bill database.
 */
#include "TDmSondeo.h"

#include "Database.h"
#include "Transaction.h"

TDmSondeo::TDmSondeo(Database &prova, bool salvaSondeo, QObject *parent)
    : QObject(parent)
    , m_prova(prova)
    , m_attivo(salvaSondeo)
{
}

void TDmSondeo::eliminaCopia(int numero)
{
    for (const char *table : {"Venditat", "Venditad", "M_Varianti"})
        m_prova.exec(
            QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(table)),
            {{QStringLiteral("P"), numero}});
}

void TDmSondeo::CancellaContoProva(int numero)
{
    // The caller's transaction decides here: no commit, no flush, and errors pass through.
    if (m_prova.inTransaction()) {
        eliminaCopia(numero);
        return;
    }
    try {
        Transaction tx(m_prova);
        eliminaCopia(numero);
        tx.commit();
    } catch (const std::exception &) {
        // The copy stays; the reports show it until the next deletion.
    }
    // Reached after a swallowed failure as well as after a commit.
    for (const char *table : {"Venditat", "Venditad", "M_Varianti"})
        m_prova.flushTable(QLatin1String(table));
}

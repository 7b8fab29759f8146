/*
 * Reads, looks up and deletes the copies of test bills with SQL run on the one database the store
 * points to. The two lookups answer with nothing when the copies are switched off or no database
 * is set. The deletions and the table check don't look at that switch: they reach the database
 * through prova(), which throws when there is none. Table names joined into the SQL text come from
 * Tabelle(), while sale and part numbers are bound as parameters.
 */
#include "TestBillStore.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kClasse = QStringLiteral("TDmSondeo");
} // namespace

TestBillStore::TestBillStore(Database *prova, bool salvaSondeo, QObject *parent)
    : QObject(parent)
    , m_prova(prova)
    , m_attivo(salvaSondeo)
{
}

// m_owned is declared before m_prova and so is initialised first; m_owned.get() relies on that
// order.
TestBillStore::TestBillStore(std::unique_ptr<Database> prova, bool salvaSondeo, QObject *parent)
    : QObject(parent)
    , m_owned(std::move(prova))
    , m_prova(m_owned.get())
    , m_attivo(salvaSondeo)
{
}

TestBillStore::~TestBillStore() = default;

const QStringList &TestBillStore::Tabelle()
{
    static const QStringList tabelle = {s("Venditat"), s("Venditad"), s("M_Varianti")};
    return tabelle;
}

Database &TestBillStore::prova()
{
    if (!m_prova)
        throw DbError(
            operationMessage(kClasse, s("Database"), s("archivio dei conti prova non collegato")));
    return *m_prova;
}

// Uses m_prova unchecked: both callers have already been through prova().
void TestBillStore::flush()
{
    for (const QString &t : Tabelle())
        m_prova->flushTable(t);
}

void TestBillStore::CancellaContoProva(int numero)
{
    // Fetched outside the try, so a missing connection is reported as such and not as a failed
    // deletion.
    Database &db = prova();
    // Asked before the Transaction below opens, since afterwards the answer would be true in both
    // cases. When a caller's transaction is joined, the flush is left out because the deletions
    // are not final until that caller commits.
    const bool proprio = !db.inTransaction();
    try {
        Transaction tx(db, Transaction::joinCaller);
        for (const QString &t : Tabelle())
            db.exec(s("DELETE FROM ") + t + s(" WHERE PROGRESSIVO = :P"), {{s("P"), numero}});
        tx.commit();
    } catch (const std::exception &e) {
        throwOperationError(kClasse, s("CancellaContoProva"),
            QStringLiteral("copia del conto prova nr. %1 non eliminata").arg(numero), e);
    }
    if (proprio)
        flush();
}

bool TestBillStore::EsisteContoProva(int progressivo, int frazionamento)
{
    if (!SaveTestBillsEnabled())
        return false;
    QSqlQuery q = m_prova->exec(s("SELECT COUNT(*) AS N FROM Venditat WHERE "
                                  "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{s("P"), progressivo}, {s("F"), frazionamento}});
    return q.next() && DbRow(q).integer(s("N")) > 0;
}

void TestBillStore::DeleteContoProva(const QString &tabella, int progressivo, int frazionamento)
{
    // The match is exact, case included, and the SQL then takes the name from the list, not from
    // the argument.
    const qsizetype i = Tabelle().indexOf(tabella, 0);
    if (i < 0)
        throw DbError(operationMessage(kClasse, s("DeleteContoProva"),
            QStringLiteral("tabella \"%1\" non ammessa").arg(tabella)));
    prova().exec(
        s("DELETE FROM ") + Tabelle().at(i) + s(" WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{s("P"), progressivo}, {s("F"), frazionamento}});
}

QList<TestBillStore::Riga> TestBillStore::RigheContoProva(int progressivo, int frazionamento)
{
    QList<Riga> righe;
    if (!SaveTestBillsEnabled())
        return righe;
    const QVariantMap key = {{s("P"), progressivo}, {s("F"), frazionamento}};
    QList<int> numeri;
    QSqlQuery q
        = m_prova->exec(s("SELECT RIGA, ARTICOLO, PREZZOUNITARIO, QTAORDINATA, DESCRIZIONE, "
                          "FL_VARIANTIMESSAGGI FROM Venditad WHERE PROGRESSIVO = :P AND "
                          "FRAZIONAMENTO = :F ORDER BY RIGA"),
            key);
    static const QStringList campi = {s("ARTICOLO"), s("PREZZOUNITARIO"), s("QTAORDINATA"),
        s("DESCRIZIONE"), s("FL_VARIANTIMESSAGGI")};
    {
        // Built once, ahead of the loop: it reads whichever record q stands on after each next().
        const DbRow row(q);
        while (q.next()) {
            Riga r;
            for (const QString &c : campi)
                r.campi.insert(c, row.value(c));
            numeri << row.integer(s("RIGA"));
            righe << r;
        }
    }
    QSqlQuery v = m_prova->exec(s("SELECT RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO, "
                                  "FL_PREZZOVARIATO FROM M_Varianti WHERE PROGRESSIVO = :P AND "
                                  "FRAZIONAMENTO = :F ORDER BY RIGA, ID_VARIANTE"),
        key);
    static const QStringList campiVar
        = {s("ID_VARIANTE"), s("DESCRIZIONE"), s("PREZZO"), s("FL_PREZZOVARIATO")};
    const DbRow row(v);
    while (v.next()) {
        const qsizetype at = numeri.indexOf(row.integer(s("RIGA")));
        // A variant whose line is not in the copy is dropped.
        if (at < 0)
            continue;
        Variante var;
        for (const QString &c : campiVar)
            var.campi.insert(c, row.value(c));
        righe[at].varianti << var;
    }
    return righe;
}

void TestBillStore::CheckTables()
{
    // The copies grow with the test bills saved: only their presence is checked.
    for (const QString &t : Tabelle())
        prova().exec(s("SELECT 1 AS UNO FROM ") + t + s(" WHERE 1 = 0"));
}

void TestBillStore::EmptyTestBills()
{
    Database &db = prova();
    Transaction tx(db);
    for (const QString &t : Tabelle())
        db.exec(s("DELETE FROM ") + t);
    tx.commit();
    // Comes after the commit; a deletion that throws skips both.
    flush();
}

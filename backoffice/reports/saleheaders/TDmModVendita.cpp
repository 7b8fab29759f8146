/*
 * Reads closed-sale headers by a filter and writes one changed header back. Seleziona builds its
 * WHERE clause from the filters that are set and returns the rows as TestataVendita values. Salva
 * takes such a row as the key of the record to change, together with the edited copy, and does its
 * writes in one transaction. A sale is a PROGRESSIVO, its parts are told apart by FRAZIONAMENTO:
 * the header fields change for one part, a new PROGRESSIVO for all of them.
 */
#include "TDmModVendita.h"

#include "Database.h"
#include "DbRow.h"
#include "OperationError.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <optional>
#include <stdexcept>

const QString TDmModVendita::NumeroObbligatorio
    = QStringLiteral("Nel caso di ricevuta e fattura il numero documento DEVE essere valorizzato");
// %1 takes the number asked for, filled in by Salva.
const QString TDmModVendita::NumeroInUso = QStringLiteral(
    "ATTENZIONE!!! Il numero operazione %1 è già in uso: la modifica non è stata registrata");

int TestataVendita::numeroDocumento() const
{
    if (TIPODOCUMENTO == QLatin1String("RI"))
        return NUMERORICEVUTA;
    if (TIPODOCUMENTO == QLatin1String("FA"))
        return NUMEROFATTURA;
    return 0;
}

TDmModVendita::TDmModVendita(Database &db)
    : m_db(db)
{
}

std::optional<QList<TestataVendita>> TDmModVendita::Seleziona(const SelezioneVendite &s) const
{
    QStringList parts;
    QVariantMap p;
    // A number above 0 is the whole condition, so type, till and period are not even looked at.
    // Zero or less counts as no number.
    if (s.progressivo > 0) {
        parts << QStringLiteral("PROGRESSIVO = :PROGRESSIVO");
        p.insert(QStringLiteral("PROGRESSIVO"), s.progressivo);
    } else {
        if (!s.tipoDocumento.isEmpty()) {
            parts << QStringLiteral("TIPODOCUMENTO = :TIPO");
            p.insert(QStringLiteral("TIPO"), s.tipoDocumento);
        }
        if (s.cassa != 0) {
            parts << QStringLiteral("CASSA = :CASSA");
            p.insert(QStringLiteral("CASSA"), s.cassa);
        }
        // The period counts only if it runs forward, both ends included. Two unset dates are
        // equal, so they add no condition.
        if (s.inizio < s.fine) {
            parts << QStringLiteral("DATAINSERIMENTO >= :DAL AND DATAINSERIMENTO <= :AL");
            p.insert(QStringLiteral("DAL"), s.inizio);
            p.insert(QStringLiteral("AL"), s.fine);
        }
    }
    // Without a condition the query would have nothing after WHERE. nullopt also lets the caller
    // tell "nothing asked" from an empty list, "asked and nothing found".
    if (parts.isEmpty())
        return std::nullopt;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, CASSA, DATAINSERIMENTO, TIPODOCUMENTO, "
                       "NUMEROFATTURA, NUMERORICEVUTA, DATAEMISSIONEDOC FROM Venditat WHERE ")
            + parts.join(QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY PROGRESSIVO, FRAZIONAMENTO"),
        p);
    const DbRow c(q);
    QList<TestataVendita> rows;
    while (q.next()) {
        TestataVendita t;
        t.PROGRESSIVO = c.integer(QStringLiteral("PROGRESSIVO"));
        t.FRAZIONAMENTO = c.integer(QStringLiteral("FRAZIONAMENTO"));
        t.CASSA = c.integer(QStringLiteral("CASSA"));
        t.DATAINSERIMENTO = c.timestamp(QStringLiteral("DATAINSERIMENTO"));
        t.TIPODOCUMENTO = c.text(QStringLiteral("TIPODOCUMENTO"));
        t.NUMEROFATTURA = c.integer(QStringLiteral("NUMEROFATTURA"));
        t.NUMERORICEVUTA = c.integer(QStringLiteral("NUMERORICEVUTA"));
        t.DATAEMISSIONEDOC = c.timestamp(QStringLiteral("DATAEMISSIONEDOC"));
        rows << t;
    }
    return rows;
}

TestataVendita TDmModVendita::Salva(
    const TestataVendita &originale, TestataVendita t, const QString &numeroDoc)
{
    // Only "RI" and "FA" need a number. For another type the typed text is ignored, even if it is
    // not an integer.
    const bool numbered
        = t.TIPODOCUMENTO == QLatin1String("RI") || t.TIPODOCUMENTO == QLatin1String("FA");
    bool ok = false;
    const int numero = numeroDoc.trimmed().toInt(&ok);
    if (numbered && !ok)
        throw RefusedError(NumeroObbligatorio);
    // One of the two numbers at most is kept, so a change of type clears the old one: receipt 7
    // turned into invoice 120 gives NUMERORICEVUTA 0 and NUMEROFATTURA 120.
    t.NUMERORICEVUTA = t.TIPODOCUMENTO == QLatin1String("RI") ? numero : 0;
    t.NUMEROFATTURA = t.TIPODOCUMENTO == QLatin1String("FA") ? numero : 0;

    Transaction tx(m_db);
    // The row is found by the key as read, and PROGRESSIVO is not among the fields set. This has
    // to come before the renumbering below, after which the old key would match no row.
    m_db.exec(QStringLiteral("UPDATE Venditat SET TIPODOCUMENTO = :TIPO, NUMEROFATTURA = :NF, "
                             "NUMERORICEVUTA = :NR, DATAINSERIMENTO = :DI, DATAEMISSIONEDOC = :DE "
                             "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO"),
        {{QStringLiteral("TIPO"), t.TIPODOCUMENTO}, {QStringLiteral("NF"), t.NUMEROFATTURA},
            {QStringLiteral("NR"), t.NUMERORICEVUTA}, {QStringLiteral("DI"), t.DATAINSERIMENTO},
            {QStringLiteral("DE"), t.DATAEMISSIONEDOC},
            {QStringLiteral("PROGRESSIVO"), originale.PROGRESSIVO},
            {QStringLiteral("FRAZIONAMENTO"), originale.FRAZIONAMENTO}});
    if (t.PROGRESSIVO != originale.PROGRESSIVO) {
        // Every part of the sale moves with its lines, or nothing does.
        const QVariantMap nuovo {{QStringLiteral("NUOVO"), t.PROGRESSIVO}};
        // All three tables are checked before the first one is changed: once rows have moved, they
        // would themselves count as using the new number. A table name cannot be a bound
        // parameter, hence the fixed list put in with arg().
        for (const char *table : {"Venditat", "Venditad", "M_Varianti"}) {
            QSqlQuery used = m_db.exec(
                QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE PROGRESSIVO = :NUOVO")
                    .arg(QLatin1String(table)),
                nuovo);
            if (used.next() && used.value(QStringLiteral("N")).toInt() > 0)
                throw RefusedError(NumeroInUso.arg(t.PROGRESSIVO));
        }
        for (const char *table : {"Venditat", "Venditad", "M_Varianti"})
            m_db.exec(
                QStringLiteral("UPDATE %1 SET PROGRESSIVO = :NUOVO WHERE PROGRESSIVO = :VECCHIO")
                    .arg(QLatin1String(table)),
                {{QStringLiteral("NUOVO"), t.PROGRESSIVO},
                    {QStringLiteral("VECCHIO"), originale.PROGRESSIVO}});
    }
    // A refusal above leaves by exception before this point, so the header update already executed
    // is not committed either.
    tx.commit();
    return t;
}

/*
 * Appends one event row by optimistic numbering: Append reads the highest ID, inserts with the
 * next, and on a key violation goes round again with a fresh reading. Nothing is locked
 * beforehand, so the key on ID is what keeps two writers apart.
 */
#include "MLogWriter.h"

#include "Database.h"
#include "DbError.h"
#include "RowWrite.h"

#include <QSqlQuery>

namespace MLogWriter {

namespace {

// How often an ID taken by another station at the same moment is tried again.
constexpr int MaxAttempts = 50;

bool isKeyViolation(const DbError &e)
{
    // PostgreSQL unique violation; SQLite constraint, primary key, unique.
    const QString c = e.nativeCode();
    return c == QLatin1String("23505") || c == QLatin1String("19") || c == QLatin1String("1555")
        || c == QLatin1String("2067");
}

// An empty log gives a null maximum, so numbering starts at 1.
int nextId(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM M_LOG"));
    return q.next() && !q.value(QStringLiteral("ULTIMO")).isNull()
        ? q.value(QStringLiteral("ULTIMO")).toInt() + 1
        : 1;
}

} // namespace

int Append(Database &db, const Row &row)
{
    // The values are built once and each attempt replaces just the ID.
    QVariantMap values {
        {QStringLiteral("DT_MESSAGGIO"), row.when},
        {QStringLiteral("CT_CASSA"), row.cassa},
        {QStringLiteral("DD_PROCEDURA"), row.procedura},
        {QStringLiteral("FL_ERRORE"), row.isError ? QStringLiteral("E") : QStringLiteral("W")},
        {QStringLiteral("DD_MESSAGGIO"), row.message.left(MessageLength)},
        {QStringLiteral("CD_MODALRESULT"), row.modalResult},
    };
    for (int attempt = 1;; ++attempt) {
        try {
            const int id = nextId(db);
            values.insert(QStringLiteral("ID"), id);
            RowWrite::insertRow(db, QStringLiteral("M_LOG"), values);
            return id;
        } catch (const DbError &e) {
            // A key violation on attempts 1 to 49 loops; the 50th, like any other database error
            // at once, is thrown on with its native code kept.
            if (isKeyViolation(e) && attempt < MaxAttempts)
                continue;
            throw DbError(
                QStringLiteral("MLogWriter.Append: riga del registro eventi non scritta: %1")
                    .arg(e.message()),
                e.nativeCode());
        }
    }
}

} // namespace MLogWriter

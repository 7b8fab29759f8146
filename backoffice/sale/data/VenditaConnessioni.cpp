/*
 * Opens the second connection with the main database's parameters and provides the filter, read
 * and delete helpers the derived classes share. Reads through scalar() and cliente() run on the
 * main database, while deleteFrom() works on the connection it is given.
 */
#include "VenditaConnessioni.h"

#include "Database.h"
#include "DbError.h"
#include "Table.h"

#include <QSqlQuery>

VenditaConnessioni::VenditaConnessioni(Database *db, Settings settings)
    : m_db(db)
    , m_settings(settings)
{
    // Checked first, because the lines below dereference the pointer.
    if (!m_db)
        throw DbError(QStringLiteral("TDmVendita: nessun database"));
    m_contoPers = std::make_unique<Database>(db->session());
    m_contoPers->open(m_db->params());
}

// Defined here, where Database is a complete type, as the unique_ptr member requires.
VenditaConnessioni::~VenditaConnessioni() = default;

// Fields and values pair up by position: PROGRESSIVO, RIGA with 12, 3 gives "PROGRESSIVO = 12 AND
// RIGA = 3".
void VenditaConnessioni::FiltraChiave(Table &t, const QStringList &campi, const QList<int> &valori)
{
    QStringList termini;
    for (qsizetype i = 0; i < campi.size() && i < valori.size(); ++i)
        termini << campi.at(i) + QStringLiteral(" = ") + QString::number(valori.at(i));
    t.setFilter(termini.join(QStringLiteral(" AND ")));
    t.setFiltered(true);
}

QVariant VenditaConnessioni::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = m_db->exec(sql, params);
    return q.next() ? q.value(QStringLiteral("V")) : QVariant();
}

QVariant VenditaConnessioni::cliente(const QString &field) const
{
    // field: one of this module's own column names.
    QSqlQuery r = m_db->exec(QStringLiteral("SELECT %1 AS V FROM Cliente WHERE ID = 1").arg(field));
    return r.next() ? r.value(QStringLiteral("V")) : QVariant();
}

void VenditaConnessioni::deleteFrom(Database &db, const QString &tabella,
    const QStringList &allowed, const QString &where, const QVariantMap &params)
{
    // Only the module's own tables: the name goes into the statement as it stands.
    const qsizetype known = allowed.indexOf(tabella.toUpper());
    if (known < 0)
        throw DbError(QStringLiteral("Tabella \"%1\" non ammessa").arg(tabella));
    QString text = QStringLiteral("DELETE FROM ") + allowed.at(known);
    // An empty condition deletes every row of the table.
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    db.exec(text, params);
}

// Every second way check-one-way refuses, each on the line that says so.
#include "Database.h"

void registra(Database &db, Dataset &ds, const QString &operatore)
{
    db.startTransaction(); // expect: transaction
    db.exec(QStringLiteral("COMMIT")); // expect: transaction
    QSqlDatabase::database().transaction(); // expect: transaction
    QVariantMap v {{QStringLiteral("DATAMODIFICA"), SystemClock::now()}}; // expect: audit-stamp
    v.insert(s("STATORECORD"), s("M")); // expect: audit-stamp
    ds.setValue(QStringLiteral("DATAMODIFICA"), QDateTime()); // expect: audit-stamp
    db.exec(
        QStringLiteral("UPDATE T SET DATAMODIFICA = :ORA WHERE ID = 1"), v); // expect: audit-stamp
    db.exec(QStringLiteral("UPDATE T SET STATORECORD = 'M' WHERE ID = 1")); // expect: audit-stamp
    db.exec(
        QStringLiteral("INSERT INTO T (ID, STATORECORD) VALUES (1, 'M')")); // expect: audit-stamp
    const QDate oggi = QDate::currentDate(); // expect: clock
    const QDateTime adesso = QDateTime::currentDateTime(); // expect: clock
    const QTime ora = QTime::currentTime(); // expect: clock
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM T"));
    const int id = q.value(0).toInt(); // expect: position
    auto st = db.execCached(QStringLiteral("SELECT ID FROM T"), {});
    const int primo = st->value(1).toInt(); // expect: position
    QueryColumns c(q); // expect: query-columns
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (...) { // expect: empty-catch
    }
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (const DbError &) { // expect: empty-catch
    }
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (const std::exception &e) { // expect: empty-catch
    }
    ds.setValue(QStringLiteral("UTENTE"), operatore); // expect: operator
    QVariantMap u {{QStringLiteral("UTENTE"), QStringLiteral("ADMIN")}}; // expect: operator
    db.exec(QStringLiteral("UPDATE T SET UTENTE = 'ADMIN' WHERE ID = 1")); // expect: operator
    db.exec(QStringLiteral("UPDATE T SET UTENTE = :OP WHERE ID = 1"), u); // expect: operator
    const qint64 ms = QDateTime::currentMSecsSinceEpoch(); // expect: clock
    const qint64 sec = QDateTime::currentSecsSinceEpoch(); // expect: clock
    const auto t = std::chrono::system_clock::now(); // expect: clock
    if (ms == 0)
        throw std::runtime_error("tavolo non trovato"); // expect: error-type
}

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

// The same second ways written otherwise: another case, another call, another spelling.
void registraAncora(Database &db, QSqlQuery &q, const QString &operatore)
{
    db.exec(QStringLiteral("begin immediate")); // expect: transaction
    db.exec(QStringLiteral("commit")); // expect: transaction
    q.driver()->beginTransaction(); // expect: transaction
    db.exec(QStringLiteral("SAVEPOINT riga")); // expect: transaction
    db.exec(QStringLiteral("RELEASE SAVEPOINT riga")); // expect: transaction
    QVariantMap riga;
    riga[QStringLiteral("DATAMODIFICA")] = SystemClock::now(); // expect: audit-stamp
    riga.insert(u"DATAMODIFICA"_s, SystemClock::now()); // expect: audit-stamp
    q.bindValue(QStringLiteral(":DATAMODIFICA"), SystemClock::now()); // expect: audit-stamp
    db.exec(QStringLiteral(
        "INSERT INTO T (ID, DATAMODIFICA) VALUES (1, CURRENT_TIMESTAMP)")); // expect: clock
    db.exec(QStringLiteral(
        "UPDATE T SET DATAMODIFICA = CURRENT_TIMESTAMP")); // expect: audit-stamp clock
    db.exec(QStringLiteral("UPDATE T SET X = datetime('now')")); // expect: clock
    q.bindValue(QStringLiteral(":UTENTE"), operatore); // expect: operator
    riga[QStringLiteral("UTENTE")] = operatore; // expect: operator
    const std::time_t t = std::time(nullptr); // expect: clock
    const time_t t2 = time(NULL); // expect: clock
    const auto u = QDateTime::currentDateTimeUtc(); // expect: clock
    const int id = q.record().value(0).toInt(); // expect: position
    // clang-format off
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (...) { ; } // expect: empty-catch
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    }
    catch (const DbError &) // expect: empty-catch
    {
    }
    // clang-format on
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (...) { // expect: empty-catch
        ;
    }
    if (id == 0)
        throw std::logic_error("nessuna transazione aperta"); // expect: error-type
    if (id == 1)
        throw std::invalid_argument("esponente negativo"); // expect: error-type
    if (id == 2)
        throw std::out_of_range("riga"); // expect: error-type
}

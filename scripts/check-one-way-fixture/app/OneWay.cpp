// The one way for each of them: nothing here is refused. A comment may say BEGIN,
// QDate::currentDate() or q.value(0) freely.
#include "Database.h"

void registra(Database &db, Dataset &ds, const QStringList &parti)
{
    Transaction tx(db, Transaction::joinCaller);
    QVariantMap v = AuditStamp::values(AuditStamp::operatorName(&db));
    v.insert(QStringLiteral("ID"), 1);
    db.exec(QStringLiteral("UPDATE T SET DATAMODIFICA = :DATAMODIFICA, STATORECORD = "
                           ":STATORECORD, UTENTE = :UTENTE WHERE ID = :ID"),
        v);
    AuditStamp::stamp(ds);
    const QDateTime adesso = SystemClock::now();
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM T"));
    const DbRow row(q);
    const int id = row.integer(QStringLiteral("ID"));
    const QString primo = parti.value(0);
    menu.addAction(QStringLiteral("Commit"));
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (...) {
        // Left as it is: the next run deletes them again.
    }
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (const DbError &e) {
        qWarning("%s", e.what());
    }
    ds.setValue(QStringLiteral("UTENTE"), AuditStamp::operatorName(ds));
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE ID_UTENTE = 3 AND NR_UTENTE = 4");
    QElapsedTimer timer;
    if (parti.isEmpty())
        throwFailure(
            QStringLiteral("Registra"), QStringLiteral("registra"), QStringLiteral("nulla"));
    // A test asserts with QCOMPARE(a, b) in a Qt Test only.
    menu.addAction(QStringLiteral("Rollback"));
    QSqlQuery u(db.connection());
    u.prepare(QStringLiteral("UPDATE T SET UTENTE = :UTENTE, X = :ORA WHERE ID = :ID"));
    u.bindValue(QStringLiteral(":UTENTE"), AuditStamp::operatorName(&db));
    u.bindValue(QStringLiteral(":ORA"), SystemClock::now());
    const auto inizio = std::chrono::steady_clock::now();
    const QString nome = q.record().fieldName(0);
    const QTime mezzanotte(0, 0);
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (const DbError &) {
        // The rows go with the next run.
        ;
    }
    Savepoint parte(db);
    parte.release();
    tx.commit();
}

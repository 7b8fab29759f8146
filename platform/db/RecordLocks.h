#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The record locks of one connection. A row locked here is refused to every
// other connection, program and station until released:
//  - PostgreSQL: the engine's row lock (SELECT ... FOR UPDATE SKIP LOCKED, so a
//    refusal leaves no error in the server's log) in a
//    transaction held while rows are locked;
//  - SQLite: a row in pos_record_locks naming its owner (host, process, its
//    start time, connection); a row whose owner is gone is taken over.
// Locks are counted: the same connection may lock a row again.
class RecordLocks {
public:
    explicit RecordLocks(Database &db);

    // Locks the row of TABLE whose KEYFIELDS hold KEYVALUES and reads COLUMNS
    // of it as stored now into *row. Returns false (nothing locked) when the
    // row no longer exists. Throws RecordLockedError when another owner holds it.
    bool acquire(const QString &table, const QStringList &keyFields, const QVariantList &keyValues,
        const QStringList &columns, QVariantList *row);
    void release(const QString &table, const QVariantList &keyValues);
    // Releases every lock of this connection (it is closing).
    void releaseAll();
    int count() const { return m_held.size(); }

    // Called by Database when its PostgreSQL link broke: the engine's row locks went with
    // it. After it connects again, retake() locks each row still in edit anew; a row that
    // is gone, held by another or changed since it was read is an edit lost, and the
    // post of it fails (checkHeld) rather than write over another's work.
    void connectionLost();
    void retake();
    // Throws DbError when the lock of the row did not survive a lost connection.
    void checkHeld(const QString &table, const QVariantList &keyValues) const;

    // Called by Database when its transaction ends: on PostgreSQL the row locks
    // ended with it and are taken again for rows still in edit.
    void transactionEnded();

    static QString lockTableName() { return QStringLiteral("pos_record_locks"); }

private:
    struct Held {
        QString table;
        QStringList keyFields;
        QVariantList keyValues;
        QString key;
        int refs = 0;
        // The columns read when the lock was taken, as they were then.
        QStringList columns;
        QVariantList values;
        // Not taken again after a lost connection: its edit is lost.
        bool lost = false;
    };
    QString keyText(const QString &table, const QVariantList &keyValues) const;
    QString whereClause(
        const QStringList &keyFields, const QVariantList &keyValues, QVariantList *values) const;
    bool readRow(const QString &table, const QStringList &keyFields, const QVariantList &keyValues,
        const QStringList &columns, QVariantList *row, bool forUpdate);
    void acquireSqlite(const QString &key, const QString &table);
    bool ownerIsGone(
        const QString &host, qint64 pid, const QString &started, const QString &connection) const;
    void ensureLockTable();
    // PostgreSQL: the transaction that holds the row locks of rows in edit.
    void beginLockTransaction();
    qsizetype find(const QString &key) const;
    // SQLite: removes this connection's lock row of key. Outside a transaction another
    // program's write only delays it: it waits for it rather than leave the row behind.
    void deleteLockRow(const QString &key);

    Database &m_db;
    QList<Held> m_held;
    bool m_lockTableReady = false;
};

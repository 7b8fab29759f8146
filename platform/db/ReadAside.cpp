/*
 * Cuts a period at midnights into parts that can be read side by side, and gathers the rows of one
 * SELECT into records through ReadAside.
 */
#include "ReadAside.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>

QList<ReadAsidePart> ReadAsideParts(const QDateTime &from, const QDateTime &to)
{
    const qint64 days = from.isValid() && to.isValid() ? from.date().daysTo(to.date()) : 0;
    const int count = days < 28 ? 1 : std::clamp(QThread::idealThreadCount(), 1, 4);
    QList<ReadAsidePart> parts;
    QDateTime start = from;
    for (int i = 1; i < count; ++i) {
        // Integer division spreads the remainder: 30 days in four parts cut at days 7, 15 and 22.
        const QDateTime cut(from.date().addDays(days * i / count), QTime(0, 0));
        parts.append({start, cut});
        start = cut;
    }
    parts.append({start, QDateTime()});
    return parts;
}

std::future<QList<QSqlRecord>> ReadRowsAside(
    Database &like, bool aside, const QString &sql, const QVariantMap &params)
{
    // The statement and its parameters are captured by copy because the read may run after this
    // function has returned.
    return ReadAside(like, aside, [sql, params](Database &db) {
        QList<QSqlRecord> rows;
        QSqlQuery q = db.exec(sql, params);
        while (q.next())
            rows << q.record();
        return rows;
    });
}

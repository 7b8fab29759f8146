#include "ReadAside.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>

QList<QDateTime> ReadAsideCuts(const QDateTime &from, const QDateTime &to)
{
    const qint64 days = from.date().daysTo(to.date());
    if (days < 28)
        return {};
    const int parts = std::clamp(QThread::idealThreadCount(), 1, 4);
    QList<QDateTime> cuts;
    for (int i = 1; i < parts; ++i)
        cuts << QDateTime(from.date().addDays(days * i / parts), QTime(0, 0));
    return cuts;
}

std::future<QList<QSqlRecord>> ReadRowsAside(
    Database &like, bool aside, const QString &sql, const QVariantMap &params)
{
    return ReadAside(like, aside, [sql, params](Database &db) {
        QList<QSqlRecord> rows;
        QSqlQuery q = db.exec(sql, params);
        while (q.next())
            rows << q.record();
        return rows;
    });
}

#pragma once

// Helpers shared by the files of the rooms module.
#include "AuditStamp.h"
#include "Database.h"
#include "RowWrite.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TouchRoomsUi.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace SaleTouchSql {

inline QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// INSERT of one row; the table and column names are this module's own constants.
using RowWrite::insertRow;

// The audit stamp the touch program writes: no user, now, "M".
inline QVariantMap auditStamp()
{
    return AuditStamp::values(QString());
}

inline QVariantMap withStamp(QVariantMap values)
{
    values.insert(auditStamp());
    return values;
}

// The first column of the first row; an invalid QVariant when there is none.
inline QVariant scalar(Database &db, const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(db, sql, params);
}

// The rows of a query as records (read whole before anything else runs).
inline std::vector<QSqlRecord> records(Database &db, const QString &sql, const QVariantMap &params)
{
    std::vector<QSqlRecord> rows;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        rows.push_back(q.record());
    return rows;
}

inline QVariantMap orderKey(int operazione, int frazionamento)
{
    return {{s("OP"), operazione}, {s("FRAZ"), frazionamento}};
}

// Closes the waiting window however the work ends.
struct WaitingWindow {
    TouchRoomsUi &ui;
    WaitingWindow(TouchRoomsUi &u, const QString &text, int maximum)
        : ui(u)
    {
        ui.ShowWaiting(text, maximum);
    }
    ~WaitingWindow() { ui.CloseWaiting(); }
    WaitingWindow(const WaitingWindow &) = delete;
    WaitingWindow &operator=(const WaitingWindow &) = delete;
};

} // namespace SaleTouchSql

#pragma once

#include "AliasParams.h"
#include "Database.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <future>
#include <type_traits>
#include <utility>

// A read that runs beside the caller's own work: on a connection of its own, opened as
// `like` is (its alias, and the aliases added to it), in a thread of its own. The
// independent queries of one report then take as long as the longest of them, not as
// long as their sum. The connection sees what is committed. `read` gets the connection
// and returns plain values (no dataset or query outlives it); its failure reaches the
// caller from get(). The future waits for the read when it goes, taken or not.
//
// Not aside (a short period, where opening a connection would cost more than it saves),
// the read runs on `like` itself, in the caller's thread, when its result is taken.
template<class Read>
std::future<std::invoke_result_t<Read &, Database &>> ReadAside(
    Database &like, bool aside, Read read)
{
    if (!aside)
        return std::async(std::launch::deferred,
            [&like, read = std::move(read)]() mutable { return read(like); });
    Session &session = like.session();
    const AliasParams params = like.params();
    const QList<AliasParams> added = like.addedAliases();
    return std::async(std::launch::async, [&session, params, added, read = std::move(read)]() {
        Database db(session);
        db.open(params);
        for (const AliasParams &alias : added)
            db.addAlias(alias);
        return read(db);
    });
}

// A part of a period read on its own: from `from` (the period's start for the first
// part), before `before` (invalid for the last part: to the period's end).
struct ReadAsidePart {
    QDateTime from;
    QDateTime before;
};

// A period in parts for reads side by side, cut at midnights strictly inside it: one
// part a processor (up to four) when the period spans four weeks or more, else the
// whole period as one part, which is not worth reading aside.
QList<ReadAsidePart> ReadAsideParts(const QDateTime &from, const QDateTime &to);

// The rows of one statement, read aside (or not): each row a record of its columns by name.
std::future<QList<QSqlRecord>> ReadRowsAside(
    Database &like, bool aside, const QString &sql, const QVariantMap &params);

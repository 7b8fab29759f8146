#pragma once

#include "Database.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>

// The current row of a statement read by column name, in the form the dataset gives
// on either engine (dates, times and timestamps as QDate/QTime/QDateTime whether the
// engine stores text or native values). Write the column list beside the code that
// reads it:
//
//   QSqlQuery q = db.exec(QStringLiteral("SELECT CODICE, DESCRIZIONE, PREZZO FROM ARTICOLI "
//                                        "WHERE CODICE = :CODICE"), {{"CODICE", codice}});
//   const DbRow row(q);
//   while (q.next())
//       add(row.integer("CODICE"), row.text("DESCRIZIONE"), row.money("PREZZO"));
//
// Names match without regard to case (PostgreSQL gives them in lower case); an
// expression needs its own name (SUM(IMPORTO) AS TOTALE). A name the statement does
// not give throws DbError: a misspelt column is a fault, never a silent zero. NULL
// gives the empty value of each type (empty text, 0, an invalid date). The view reads
// the query it was made on; use one view per statement run.
class DbRow {
public:
    explicit DbRow(const QSqlQuery &query)
        : m_query(&query)
    {
    }
    explicit DbRow(Database::Statement &statement)
        : m_query(&statement.query())
    {
    }

    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;
    // Whole numbers: short, long, auto-increment columns and counts.
    int integer(const QString &column) const;
    qint64 bigInteger(const QString &column) const;
    double number(const QString &column) const;
    // An amount; floating point as stored.
    double money(const QString &column) const { return number(column); }
    QDate date(const QString &column) const;
    QTime time(const QString &column) const;
    QDateTime timestamp(const QString &column) const;
    // A logical column (BOOLEAN, or 0/1 on SQLite). "S"/"N" flags are text.
    bool logical(const QString &column) const;
    QByteArray bytes(const QString &column) const;

private:
    int indexOf(const QString &column) const;

    const QSqlQuery *m_query;
    mutable QHash<QString, int> m_index;
};

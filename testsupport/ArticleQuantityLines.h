#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;

namespace TestSupport {

// The rows a query reads, by their ARTICOLO and QTAORDINATA columns, as
// "article x quantity" ("1x2.5"), in the query's order: a sale's or an order's lines in
// a form a test compares at a glance.
QStringList articleQuantityLines(Database &db, const QString &sql, const QVariantMap &params);

} // namespace TestSupport

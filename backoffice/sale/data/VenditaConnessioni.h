#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class Database;
class Table;

// The parameters :P and :F of a part of an operation.
inline QVariantMap chiaveParte(int progressivo, int frazionamento)
{
    return {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}};
}

// The two connections of the counter sale's data: the main database and the sale's second
// connection on the same data (the sale form's order datasets lie on it). No transaction
// stays open on the second one while the cashier works; a bill type that must be undoable
// keeps a snapshot and commits each step.
//
// Every statement that fails reaches the caller as DbError: a caller that deletes the work
// rows of an operation, or counts its printed parts, stops on a failure instead of reading
// nothing as "done" or as 0.
class VenditaConnessioni {
public:
    struct Settings {
        // [Vendita] UtilizzoPrezzoSt: the standard price, not the customer's price list.
        bool utilizzoPrezzoSt = true;
    };

    // db: the main database (CUVOMATEURO). Opens the second connection; throws DbError when
    // it cannot be opened.
    VenditaConnessioni(Database *db, Settings settings);
    virtual ~VenditaConnessioni();
    VenditaConnessioni(const VenditaConnessioni &) = delete;
    VenditaConnessioni &operator=(const VenditaConnessioni &) = delete;

    Database &database() const { return *m_db; }
    // The second connection on the same data (the sale form's order datasets).
    Database &ContoPers() const { return *m_contoPers; }
    const Settings &settings() const { return m_settings; }

    // Narrows a table to the rows whose key fields equal the numbers given (read with SQL,
    // open or closed): the open and closed sale tables are never read whole.
    static void FiltraChiave(Table &t, const QStringList &campi, const QList<int> &valori);

protected:
    // The column V of the first row on the main database (invalid without a row).
    QVariant scalar(const QString &sql, const QVariantMap &params) const;
    // A column of the venue's row (Cliente ID 1), read now.
    QVariant cliente(const QString &field) const;
    // Deletes from tabella, which must be one of allowed (any case): another name is refused.
    static void deleteFrom(Database &db, const QString &tabella, const QStringList &allowed,
        const QString &where, const QVariantMap &params);

    Database *m_db;
    std::unique_ptr<Database> m_contoPers;
    Settings m_settings;
};

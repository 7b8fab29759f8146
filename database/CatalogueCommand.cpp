/*
 * Runs one command on the catalogue and reports through the two streams it is given. print needs
 * no database; check and create work through a connection opened for the run, which they hand to
 * SchemaChecker or SchemaBuilder. The arguments are tested before a database is opened, and
 * standard exceptions from the database work become a message on err and code 2.
 */
#include "CatalogueCommand.h"

#include "CatalogueListing.h"
#include "OperationError.h"
#include "SchemaBuilder.h"
#include "SchemaChecker.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <stdexcept>

namespace {

void usage(QTextStream &err)
{
    err << "uso: poscatalogue print [ALIAS]\n"
           "     poscatalogue check|create ALIAS --sqlite CARTELLA\n"
           "     poscatalogue check|create ALIAS --pg HOST PORTA DATABASE UTENTE\n";
}

// Opens the alias's database as the options say; the connection name is returned for removal.
QString openDatabase(const QString &alias, const QStringList &options, DriverKind &driver)
{
    // addDatabase replaces a connection that already has the same name, so a random suffix keeps
    // this one apart.
    const QString name
        = QStringLiteral("poscatalogue-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (options.size() == 2 && options[0] == QLatin1String("--sqlite")) {
        driver = DriverKind::Sqlite;
        // SQLite creates a missing database file on opening, but not the folder around it.
        QDir().mkpath(options[1]);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SchemaBuilder::sqliteFileName(options[1], alias));
        if (!db.open())
            throw OperationError(db.lastError().text());
        return name;
    }
    if (options.size() == 5 && options[0] == QLatin1String("--pg")) {
        driver = DriverKind::Postgres;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(options[1]);
        db.setPort(options[2].toInt());
        db.setDatabaseName(options[3]);
        db.setUserName(options[4]);
        if (!db.open())
            throw OperationError(db.lastError().text());
        return name;
    }
    throwRefused(QStringLiteral("opzioni di connessione non valide"));
}

} // namespace

int runCatalogueCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        usage(err);
        return 2;
    }
    const QString command = arguments[0];
    if (command == QLatin1String("print") && arguments.size() <= 2) {
        // value(1) is empty when no alias was given, and the listing then covers the whole
        // catalogue instead of being refused.
        const QString alias = arguments.value(1);
        if (!alias.isEmpty() && Catalogue::instance().tablesOf(alias).isEmpty()) {
            err << "alias sconosciuto: " << alias << "\n";
            return 2;
        }
        out << catalogueListing(Catalogue::instance(), alias);
        return 0;
    }
    // A command, an alias and a connection kind are the least that can make sense here;
    // openDatabase checks the exact number of options.
    if ((command != QLatin1String("check") && command != QLatin1String("create"))
        || arguments.size() < 3) {
        usage(err);
        return 2;
    }
    const QString alias = arguments[1];
    if (Catalogue::instance().tablesOf(alias).isEmpty()) {
        err << "alias sconosciuto: " << alias << "\n";
        return 2;
    }
    QString connection;
    int code = 0;
    try {
        DriverKind driver = DriverKind::Sqlite;
        // With "check ALIAS --sqlite FOLDER", mid(2) leaves "--sqlite" and the folder, the two
        // entries openDatabase expects.
        connection = openDatabase(alias, arguments.mid(2), driver);
        // The connection is already open, so false asks for the handle alone, without another
        // attempt to open it.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        const QString schema
            = driver == DriverKind::Postgres ? SchemaBuilder::postgresSchemaName(alias) : QString();
        if (command == QLatin1String("create")) {
            const QList<SchemaChange> changes
                = SchemaBuilder(db, driver, schema).createSchema(alias);
            for (const SchemaChange &c : changes) {
                switch (c.kind) {
                case SchemaChange::CreatedSchema:
                    out << "creato schema " << c.item << "\n";
                    break;
                case SchemaChange::CreatedTable:
                    out << "creata tabella " << c.table << "\n";
                    break;
                case SchemaChange::AddedColumn:
                    out << "aggiunto campo " << c.table << "." << c.item << "\n";
                    break;
                case SchemaChange::CreatedIndex:
                    out << "creato indice " << c.table << "." << c.item << "\n";
                    break;
                }
            }
        } else {
            const QList<SchemaDifference> diffs = SchemaChecker(db, driver, schema).check(alias);
            for (const SchemaDifference &d : diffs)
                out << d.text() << "\n";
            if (diffs.isEmpty())
                out << alias << ": conforme al catalogo\n";
            // Only check can end with 1; create leaves the code at 0 whether or not it had
            // something to change.
            code = diffs.isEmpty() ? 0 : 1;
        }
    } catch (const RefusedError &e) {
        // A refused request also gets the usage text; other failures get just their message.
        err << e.what() << "\n";
        usage(err);
        code = 2;
    } catch (const std::exception &e) {
        err << e.what() << "\n";
        code = 2;
    }
    // The handle and the builder or checker using it went out of scope with the try block.
    // Removing a connection while handles to it remain makes Qt warn and leaves them unusable.
    if (!connection.isEmpty())
        QSqlDatabase::removeDatabase(connection);
    return code;
}

/*
 * Builds a demo venue in a folder, or completes one that is already there. create() prepares the
 * folder, writes dbengine.ini and the INI files, then opens each shared alias from that
 * dbengine.ini, creates its tables and loads its demo rows. The file on disk decides the driver,
 * so a later run follows the first one whatever usePostgres() was told. Rows are added only when
 * load() does not find them, which lets a run that failed halfway be repeated.
 */
#include "DemoVenue.h"

#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "DemoData.h"
#include "DemoFolder.h"
#include "DemoIniFiles.h"
#include "OperationError.h"
#include "Session.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Written by prepareFolder() and looked for by isDemoVenue(), which DemoStation also relies on.
// With another name, venues made earlier would no longer be recognised.
const char *const markerName = ".demo-venue";

// A demo value must fit its field as the catalogue describes it.
void checkValue(const TableDef &def, const FieldDef &field, const QVariant &value)
{
    // Null passes for every kind of field; whether the column accepts it is left to the database.
    if (value.isNull())
        return;
    // Throws, so the cases below need no return after calling it.
    const auto wrong = [&](const QString &why) {
        throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
            QStringLiteral("valore non valido per %1.%2 (%3): %4")
                .arg(def.name, field.name, value.toString(), why));
    };
    bool ok = true;
    switch (field.kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo:
        if (value.typeId() != QMetaType::QString)
            wrong(QStringLiteral("atteso un testo"));
        // A size of 0 sets no limit. With size 30, a text of 31 characters is refused.
        if (field.size > 0 && value.toString().size() > field.size)
            wrong(QStringLiteral("più lungo di %1 caratteri").arg(field.size));
        break;
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: {
        // Only a plain int passes, so a 64-bit integer or a number written as text is refused even
        // when its value would fit.
        if (value.typeId() != QMetaType::Int)
            wrong(QStringLiteral("atteso un intero"));
        const int n = value.toInt();
        // 32767 passes and 32768 is refused. Long and AutoInc need no range test, as the value is
        // already an int.
        if (field.kind == FieldKind::Short && (n < -32768 || n > 32767))
            wrong(QStringLiteral("fuori dal campo degli interi corti"));
        break;
    }
    case FieldKind::Number:
    case FieldKind::Money:
        value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            wrong(QStringLiteral("atteso un numero"));
        break;
    case FieldKind::Date:
        if (value.typeId() != QMetaType::QDate)
            wrong(QStringLiteral("attesa una data"));
        break;
    case FieldKind::Time:
        if (value.typeId() != QMetaType::QTime)
            wrong(QStringLiteral("attesa un'ora"));
        break;
    case FieldKind::Timestamp:
        if (value.typeId() != QMetaType::QDateTime)
            wrong(QStringLiteral("attesi data e ora"));
        break;
    case FieldKind::Logical:
        if (value.typeId() != QMetaType::Bool)
            wrong(QStringLiteral("atteso un valore logico"));
        break;
    case FieldKind::Blob:
        break;
    }
}

} // namespace

DemoVenue::DemoVenue(const QString &folder)
    : m_folder(QDir(folder).absolutePath())
{
}

void DemoVenue::usePostgres(
    const QString &host, int port, const QString &database, const QString &user)
{
    m_postgres = true;
    m_pgHost = host;
    m_pgPort = port;
    m_pgDatabase = database;
    m_pgUser = user;
}

QString DemoVenue::engineConfigFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("dbengine.ini"));
}

bool DemoVenue::isDemoVenue(const QString &folder)
{
    return IsDemoFolder(folder, QString::fromLatin1(markerName));
}

void DemoVenue::prepareFolder()
{
    // Where the sector printers, the receipt command files and the logs go, the private folders
    // and the handheld loader's exports.
    PrepareDemoFolder({QStringLiteral("DemoVenue"), m_folder, QString::fromLatin1(markerName),
        "Locale dimostrativo \"Trattoria da Gino\"\n",
        QStringLiteral("la cartella %1 non è vuota e non contiene un locale dimostrativo"),
        {QStringLiteral("stampe"), QStringLiteral("scontrini"), QStringLiteral("log"),
            QStringLiteral("Privata"), QStringLiteral("PrivataGorvik"), QStringLiteral("Temp")}});
}

// Gives every catalogue alias an entry. CUVOMATEURO becomes the file
// data/cuvomateuro/CUVOMATEURO.sqlite, or the schema cuvomateuro when PostgreSQL was chosen.
void DemoVenue::writeEngineConfig()
{
    if (QFileInfo::exists(engineConfigFile()))
        return; // the venue keeps its configuration (and its driver) from the first run
    DbEngineConfig config(engineConfigFile());
    for (const QString &alias : Catalogue::instance().aliases()) {
        AliasParams p;
        p.name = alias;
        if (DbEngineConfig::isStationAlias(alias)) {
            // Each station's own file in its private directory, whatever the driver.
            config.addAlias(p);
            continue;
        }
        if (m_postgres) {
            p.driver = DriverKind::Postgres;
            p.host = m_pgHost;
            p.port = m_pgPort;
            p.database = m_pgDatabase;
            p.schema = alias.toLower();
            p.user = m_pgUser;
        } else {
            p.driver = DriverKind::Sqlite;
            // Relative to dbengine.ini, so the venue folder can be moved.
            p.path = QStringLiteral("data/") + alias.toLower();
            p.fileName = alias + QStringLiteral(".sqlite");
            // SQLite creates a missing database file but not its directory, so the directory is
            // made here. The relative path is resolved against the venue folder, not the working
            // directory.
            if (!QDir(m_folder).mkpath(p.path))
                throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
                    QStringLiteral("impossibile creare %1").arg(p.path));
        }
        config.addAlias(p);
    }
}

// Adds the rows of one demo table that are not there yet and returns how many it added. The
// statements are built once from the field names, then each row is checked, looked up and, if
// missing, inserted. A row found by its key is left alone even if its other values have changed,
// which keeps the edits a user made.
int DemoVenue::load(Database &db, const DemoTable &table)
{
    const TableDef *def = Catalogue::instance().table(table.alias, table.table);
    if (!def)
        throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
            QStringLiteral("tabella %1 sconosciuta in %2").arg(table.table, table.alias));
    // Kept in the order of table.fields, because fields[i] describes row[i] below.
    QList<const FieldDef *> fields;
    for (const QString &name : table.fields) {
        const FieldDef *f = def->field(name);
        if (!f)
            throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
                QStringLiteral("campo %1.%2 sconosciuto").arg(def->name, name));
        fields << f;
    }
    // A row is there already when its key is; tables without a key compare every given field.
    QStringList keyFields = def->primaryKey.isEmpty() ? table.fields : def->primaryKey;
    QStringList where;
    for (const QString &k : keyFields) {
        // Each key column must be among the given fields, or its placeholder in the lookup would
        // have no value.
        if (!table.fields.contains(k, Qt::CaseInsensitive))
            throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
                QStringLiteral("chiave %1.%2 mancante nei dati").arg(def->name, k));
        where << QStringLiteral("%1 = :%1").arg(k);
    }
    // With the key ID on T_SALA this reads SELECT COUNT(*) AS QUANTI FROM T_SALA WHERE ID = :ID.
    const QString exists = QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE %2")
                               .arg(def->name, where.join(QStringLiteral(" AND ")));
    QStringList params;
    for (const QString &f : table.fields)
        params << QLatin1Char(':') + f;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(def->name, table.fields.join(QStringLiteral(", ")),
                                   params.join(QStringLiteral(", ")));
    // A column named by a reserved word (CONFFLAG's INSERT) is quoted, in the statement that
    // goes to the engine as written; the engines keep the catalogue's columns in lower case.
    const bool reserved = table.fields.contains(QStringLiteral("INSERT"), Qt::CaseInsensitive);
    // The ? marks are filled by position, so the columns have to follow the order of the row's
    // values.
    QStringList quoted, marks;
    for (const FieldDef *f : fields) {
        quoted << QLatin1Char('"') + f->name.toLower() + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString insertQuoted
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(db.tableName(def->name), quoted.join(QStringLiteral(", ")),
                  marks.join(QStringLiteral(", ")));

    int added = 0;
    // One transaction covers the whole table; commit() is reached only when every row has passed
    // its checks.
    Transaction transaction(db);
    for (const QVariantList &row : table.rows) {
        // Must come before the loop, which indexes row by the number of fields.
        if (row.size() != fields.size())
            throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
                QStringLiteral("riga di %1 con %2 valori invece di %3")
                    .arg(def->name)
                    .arg(row.size())
                    .arg(fields.size()));
        QVariantMap values;
        for (int i = 0; i < fields.size(); ++i) {
            checkValue(*def, *fields[i], row[i]);
            values.insert(fields[i]->name, row[i]);
        }
        QVariantMap key;
        // The values are stored under the catalogue's spelling of each name, so the key's name
        // goes through def->field() first. The check on keyFields above and the catalogue lookup
        // make sure it is found.
        for (const QString &k : keyFields)
            key.insert(k, values.value(def->field(k)->name));
        // Runs inside the transaction, so it also sees rows added a moment ago: a key repeated in
        // the demo data is inserted once.
        QSqlQuery q = db.exec(exists, key);
        if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0)
            continue;
        if (reserved)
            db.execPositional(insertQuoted, row);
        else
            db.exec(insert, values);
        ++added;
    }
    transaction.commit();
    return added;
}

void DemoVenue::create()
{
    m_report.clear();
    prepareFolder();
    writeEngineConfig();
    DemoIniFiles::write(m_folder, m_fiscalSimulator, m_ports);

    // Read only now, after writeEngineConfig() has made sure the file exists.
    const DbEngineConfig config(engineConfigFile());
    // The venue's own engine session, on its dbengine.ini, for the time of the loading.
    Session session;
    // Has to be set before a Database of this session is opened.
    session.setConfigFileName(engineConfigFile());
    // The handheld rows get the same server port that DemoIniFiles::write() was given, so handheld
    // and server agree.
    const QList<DemoTable> tables = demoTables(m_ports.server);
    for (const QString &alias : Catalogue::instance().aliases()) {
        // The work tables are made by each station in its own database.
        if (DbEngineConfig::isStationAlias(alias))
            continue;
        Database db(session);
        try {
            db.open(config.alias(alias));
            // The tables must exist before load() queries them.
            createSchema(db);
            for (const DemoTable &t : tables) {
                if (t.alias != alias)
                    continue;
                const int added = load(db, t);
                if (added > 0)
                    m_report << QStringLiteral("%1.%2: %3 righe").arg(alias, t.table).arg(added);
            }
        } catch (const std::runtime_error &e) {
            const QString message = QString::fromUtf8(e.what());
            // Messages that already name DemoVenue pass unchanged; others, such as those of the
            // database, get the alias in front, to show where the loading stopped. Aliases
            // finished earlier keep their rows.
            if (message.startsWith(QLatin1String("DemoVenue.")))
                throw;
            throwFailure(QStringLiteral("DemoVenue"), QStringLiteral("create"),
                QStringLiteral("%1: %2").arg(alias, message));
        }
        db.close();
    }
}

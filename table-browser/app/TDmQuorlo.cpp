/*
 * Holds the state behind the browser window: one database connection, the browsed table, and three
 * datasets for the SQL tab, of which m_sqlShown points to the one on display. Changing source or
 * statement first runs closeSql, which settles pending edits while the connection is still open.
 * Exclusive access rests on a transaction kept open, so Commit and Rollback have to take it again
 * and releasing it commits. Questions go through the prompter, and failures are mostly thrown to
 * the caller.
 */
#include "TDmQuorlo.h"

#include "Database.h"
#include "DbError.h"
#include "EditScope.h"
#include "EngineInfo.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "QuorloSources.h"
#include "QuorloUtils.h"
#include "SqlDialect.h"
#include "SqlHelpers.h"
#include "Table.h"
#include "Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace quorlo {

namespace {

// A statement the engine refused: what failed in Italian, then the engine's own text as
// the cause, without the name of the layer that ran it.
[[noreturn]] void sqlNonEseguita(const QString &operation, const DbError &cause)
{
    // Removes a leading "Query.open: " but leaves "Errore: " alone, as the pattern asks for at
    // least one dot in the name.
    static const QRegularExpression layer(
        QStringLiteral("^[A-Z][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)+: "));
    throw DbError(QStringLiteral("TDmQuorlo.%1: Istruzione SQL non eseguita\n\r%2")
                      .arg(operation, QString::fromUtf8(cause.what()).remove(layer)),
        cause.nativeCode());
}

const QString PrimaryIndexText = QStringLiteral("<indice primario>");

// A statement of the browser's own on its connection, as written; false with the
// engine's code and text when it fails.
bool runRaw(Database &db, const QString &sql, QString *code = nullptr, QString *text = nullptr)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql)) {
        if (code)
            *code = q.lastError().nativeErrorCode();
        if (text)
            *text = q.lastError().text();
        return false;
    }
    return true;
}

// Memo fields count as text too, so they are searched without letter case unless matchCase is set
// and can have a part of their content replaced.
bool isTextField(const Dataset &ds, int index)
{
    const FieldKind kind = ds.fieldDef(index).kind;
    return kind == FieldKind::Alpha || kind == FieldKind::Memo;
}

} // namespace

TDmQuorlo::TDmQuorlo(Session &session, QuorloPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_db(std::make_unique<Database>(session))
    , m_table(std::make_unique<Table>())
    , m_liveSql(std::make_unique<QuorloSqlTable>())
    , m_filterTable(std::make_unique<QuorloSqlTable>())
    , m_query(std::make_unique<Query>())
{
    m_table->setDatabase(m_db.get());
    m_liveSql->setDatabase(m_db.get());
    m_filterTable->setDatabase(m_db.get());
    m_query->setDatabase(m_db.get());
    m_query->setMode(Query::Mode::AsTyped);
    m_sqlShown = m_query.get();
    // Asking before a post: a No leaves the record in editing.
    m_table->events().beforePost = [this](Dataset &) {
        // The question hangs on the browsed table alone; posts in the SQL tab's datasets do not
        // pass here.
        if (confermaRecord && !m_prompter.Conferma(QStringLiteral("Confermi la modifica?")))
            throw AbortError(QStringLiteral("TDmQuorlo.TBBeforePost: modifica non confermata"));
    };
}

TDmQuorlo::~TDmQuorlo()
{
    // closeSql may still put a question to the user, so the prompter has to outlive this object.
    // Exceptions are logged here because one leaving a destructor would end the program.
    try {
        closeSql();
    } catch (const std::exception &e) {
        qWarning("TDmQuorlo: modifiche in sospeso non applicate: %s", e.what());
    }
    m_table->close();
    try {
        lasciaEsclusivo();
    } catch (const std::exception &e) {
        qWarning("TDmQuorlo: accesso esclusivo non rilasciato: %s", e.what());
    }
}

// --- settings

std::unique_ptr<IniFile> TDmQuorlo::openIni() const
{
    return std::make_unique<IniFile>(ProgramFolder::findFile(ProgramFolder::path(), NomeFileIni()));
}

void TDmQuorlo::CaricaImpostazioni()
{
    const auto ini = openIni();
    confermaRecord
        = ini->readBool(QStringLiteral("Settaggi"), QStringLiteral("ConfermaRecord"), true);
    cartelleVisitate.clear();
    for (const QString &line : ini->sectionValues(QStringLiteral("Percorsi"))) {
        // "H0=/dati/bar" yields "/dati/bar"; a line without a key or with an empty value is
        // skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.mid(eq + 1).trimmed().isEmpty())
            cartelleVisitate << line.mid(eq + 1).trimmed();
    }
    while (cartelleVisitate.size() > MaxCartelleVisitate)
        cartelleVisitate.removeLast();
    // IndiceAlias, Alias and Tabella are the user's last choices as plain values; nothing here
    // checks them against the aliases and tables that exist now.
    ultimoIndiceAlias
        = ini->readBool(QStringLiteral("Ultimi dati"), QStringLiteral("IndiceAlias"), true);
    ultimoAlias = ini->readInteger(QStringLiteral("Ultimi dati"), QStringLiteral("Alias"), 0);
    ultimaTabella = ini->readInteger(QStringLiteral("Ultimi dati"), QStringLiteral("Tabella"), 0);
    posizioneFinestra = ini->readString(QStringLiteral("Settaggi"), QStringLiteral("Posizione"));
    larghezzaTabelle
        = ini->readInteger(QStringLiteral("Settaggi"), QStringLiteral("Panel9.Width"), 0);
}

void TDmQuorlo::SalvaImpostazioni()
{
    const auto ini = openIni();
    // Written as H0, H1 and so on, newest first, the order in which CaricaImpostazioni reads them
    // back. The section is replaced as a whole, so a shorter list leaves no old lines behind.
    QList<std::pair<QString, QString>> paths;
    for (int i = 0; i < cartelleVisitate.size(); ++i)
        paths.append({QStringLiteral("H%1").arg(i), cartelleVisitate.at(i)});
    ini->replaceSection(QStringLiteral("Percorsi"), paths);
    ini->writeBool(QStringLiteral("Ultimi dati"), QStringLiteral("IndiceAlias"), ultimoIndiceAlias);
    ini->writeInteger(QStringLiteral("Ultimi dati"), QStringLiteral("Alias"), ultimoAlias);
    ini->writeInteger(QStringLiteral("Ultimi dati"), QStringLiteral("Tabella"), ultimaTabella);
    ini->writeBool(QStringLiteral("Settaggi"), QStringLiteral("ConfermaRecord"), confermaRecord);
    // An empty position, like a width of 0 below, means there is nothing to store, and the value
    // already in the file stays.
    if (!posizioneFinestra.isEmpty())
        ini->writeString(
            QStringLiteral("Settaggi"), QStringLiteral("Posizione"), posizioneFinestra);
    if (larghezzaTabelle > 0)
        ini->writeInteger(
            QStringLiteral("Settaggi"), QStringLiteral("Panel9.Width"), larghezzaTabelle);
}

// --- source

Database *TDmQuorlo::database() const
{
    return m_db.get();
}

bool TDmQuorlo::isConnected() const
{
    return m_db->isOpen();
}

void TDmQuorlo::ConnettiDatabase(const QString &alias, const QString &folder)
{
    // Cleared first and set again only after a successful open, so a failed connection leaves no
    // source in the caption. A call with both texts empty does just this and keeps the connection.
    m_sourceText.clear();
    if (alias.isEmpty() && folder.isEmpty())
        return;
    // The order matters: pending edits may still be written, then the table closes, then the
    // exclusive access is left, which commits, and only then does the connection close.
    closeSql();
    m_table->close();
    lasciaEsclusivo();
    m_db->close();
    m_tables.clear();
    // An alias wins when both texts are given.
    m_isFolder = alias.isEmpty();
    Sources::open(*m_db, m_isFolder ? folder : alias, m_isFolder);
    m_sourceText = m_isFolder ? folder : alias;
    // The level belongs to the session, so a new connection has to be told again. ReadCommitted is
    // PostgreSQL's usual default and is not sent.
    if (m_db->driver() == DriverKind::Postgres && m_isolation != Isolamento::ReadCommitted)
        ImpostaIsolamento(m_isolation);
}

QStringList TDmQuorlo::CaricaListaTabelle()
{
    m_tables = m_db->isOpen() ? Sources::tableNames(*m_db) : QStringList();
    return m_tables;
}

// Looks the name up in m_tables, so CaricaListaTabelle has to run first whenever tables may have
// come or gone. Without a match the table is closed and its name forgotten.
bool TDmQuorlo::RiapriTabella()
{
    const QString previous = m_tableName;
    for (const QString &t : std::as_const(m_tables)) {
        if (!previous.isEmpty() && t.compare(previous, Qt::CaseInsensitive) == 0) {
            ApriTabella(t);
            return true;
        }
    }
    ChiudiTabella();
    m_tableName.clear();
    return false;
}

// --- the browsed table

void TDmQuorlo::ApriTabella(const QString &name)
{
    // Checked before anything is closed: an unknown name throws and the table browsed so far stays
    // open.
    const QString stored = checkedTable(name);
    m_table->close();
    // The order fields belong to the previous table and may not exist in the new one.
    m_table->setIndexFieldNames(QString());
    m_table->setTableName(stored);
    m_tableName = stored;
    apriTabellaCon(stored);
}

void TDmQuorlo::apriTabellaCon(const QString &stored)
{
    if (m_exclusive) {
        try {
            // The lock comes before the open, so the rows are read when no other program can
            // change them any more.
            prendiEsclusivo(stored);
        } catch (const std::exception &) {
            // Refused: the user is told why. On SQLite the table opens as for everyone; on
            // PostgreSQL the other program's lock keeps every reader out, so it stays closed
            // rather than wait for that program.
            m_exclusive = false;
            lasciaEsclusivo();
            if (m_db->driver() != DriverKind::Postgres)
                m_table->open();
            throw;
        }
    }
    m_table->open();
}

void TDmQuorlo::ChiudiTabella()
{
    m_table->close();
    lasciaEsclusivo();
}

void TDmQuorlo::ImpostaEsclusivo(bool on)
{
    if (on == m_exclusive)
        return;
    // SQLite cannot hold one table alone: its lock keeps every program of the venue
    // (tills, handheld server, back office) from writing anything until it is left, so
    // the user is told and asked first.
    if (on && m_db && m_db->driver() != DriverKind::Postgres
        && !m_prompter.Conferma(AvvisoEsclusivoDatabase(m_db->filePath())))
        return;
    // Remembered before the close, because both ways below reopen only a table that was open.
    const bool wasOpen = m_table->active();
    m_table->close();
    m_exclusive = on;
    if (!on) {
        // The lock goes first, and with it the changes made under it are committed; the table then
        // reads the committed rows.
        lasciaEsclusivo();
        if (wasOpen)
            m_table->open();
        return;
    }
    // Without an open table the lock is taken when one opens.
    if (wasOpen)
        apriTabellaCon(m_tableName);
}

QString TDmQuorlo::AvvisoEsclusivoDatabase(const QString &file)
{
    return QStringLiteral("Questo database non può riservare una sola tabella: l'accesso "
                          "esclusivo blocca le scritture su tutto il database %1, cioè su tutte "
                          "le tabelle per tutte le casse e i programmi del locale, finché non "
                          "viene tolto.\n\rAttivare l'accesso esclusivo a tutto il database?")
        .arg(file);
}

void TDmQuorlo::prendiEsclusivo(const QString &stored)
{
    const bool postgres = m_db->driver() == DriverKind::Postgres;
    // A SQLite lock covers the whole file, so one taken for table A also serves B. On PostgreSQL
    // the move from A to B gives up A's lock and takes a new one.
    if (m_exclusiveHeld && (!postgres || m_exclusiveTable == stored))
        return;
    lasciaEsclusivo();
    const QString op = QStringLiteral("TDmQuorlo.AccessoEsclusivo: ");
    // The access held before was left just above, so a transaction still open here is not the one
    // of the lock. It is refused because the lock would have to live in it and would end with it.
    if (m_db->inTransaction())
        throw DbError(op
            + QStringLiteral("chiudere prima la transazione aperta (Commit o Rollback) per "
                             "l'accesso esclusivo alla tabella %1")
                  .arg(stored));
    const QString refused = op
        + QStringLiteral("la tabella %1 è in uso da un altro programma: accesso esclusivo non "
                         "possibile")
              .arg(stored);
    QString code;
    QString text;
    if (postgres) {
        if (!SqlDialect::isIdentifier(stored))
            throw DbError(op + QStringLiteral("nome di tabella \"%1\" non valido").arg(stored));
        // A table lock lasts as long as its transaction, so this connection keeps one open
        // while the access is on. Every session gives up a transaction left idle after
        // Database::IdleInTransactionS; this one session is exempt until the lock is left
        // (lasciaEsclusivo puts the limit back).
        if (!runRaw(
                *m_db, QStringLiteral("SET idle_in_transaction_session_timeout = 0"), &code, &text))
            throw DbError(op + text, code);
        // The timeout is set before the transaction starts: PostgreSQL undoes a SET made inside a
        // transaction that is rolled back, and LOCK TABLE needs a transaction to live in.
        m_db->startTransaction();
        if (!runRaw(*m_db,
                QStringLiteral("LOCK TABLE ") + stored
                    + QStringLiteral(" IN ACCESS EXCLUSIVE MODE NOWAIT"),
                &code, &text)) {
            // Rolled back first, as PostgreSQL refuses other statements after an error. The
            // timeout was set outside the transaction, so it is put back by hand, in milliseconds:
            // a limit of 60 seconds would be written as 60000.
            m_db->rollback();
            (void)runRaw(*m_db,
                QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                    .arg(Database::IdleInTransactionS * 1000));
            // 55P03: lock_not_available
            throw DbError(code == QLatin1String("55P03") ? refused : op + text, code);
        }
        m_exclusiveTable = stored;
    } else {
        // SQLite locks the whole database: the write lock of a transaction kept open. A
        // lock held by another program is refused at once, not after the usual wait.
        const QVariant wait = SqlHelpers::primo(*m_db, QStringLiteral("PRAGMA busy_timeout"));
        (void)runRaw(*m_db, QStringLiteral("PRAGMA busy_timeout = 0"));
        // Called whether or not the transaction starts, so that later statements wait for other
        // programs again. If the old value could not be read, 5000 milliseconds are used.
        const auto restore = [&] {
            (void)runRaw(*m_db,
                QStringLiteral("PRAGMA busy_timeout = %1")
                    .arg(wait.isValid() ? wait.toInt() : 5000));
        };
        try {
            m_db->startTransaction();
        } catch (const DbError &e) {
            restore();
            // 5, 6: the database is busy or locked
            const bool busy
                = e.nativeCode() == QLatin1String("5") || e.nativeCode() == QLatin1String("6");
            if (busy)
                throw DbError(refused, e.nativeCode());
            throw;
        }
        restore();
        m_exclusiveTable = stored;
    }
    // Set as the last step: after a throw above it is still false, and lasciaEsclusivo then has
    // nothing to release.
    m_exclusiveHeld = true;
}

void TDmQuorlo::lasciaEsclusivo()
{
    if (!m_exclusiveHeld)
        return;
    // Cleared before the commit, so that an error there does not make a later call try the same
    // release again.
    m_exclusiveHeld = false;
    m_exclusiveTable.clear();
    if (!m_db->isOpen())
        return;
    // The grid's changes made under the lock are kept.
    if (m_db->inTransaction())
        m_db->commit();
    // The commit has ended the transaction, so this SET stands for the rest of the session.
    if (m_db->driver() == DriverKind::Postgres) {
        QString code;
        QString text;
        if (!runRaw(*m_db,
                QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                    .arg(Database::IdleInTransactionS * 1000),
                &code, &text))
            throw DbError(QStringLiteral("TDmQuorlo.AccessoEsclusivo: ") + text, code);
    }
}

QString TDmQuorlo::Caption() const
{
    // With source BAR, table CONTI and an open transaction, the title is followed by " - BAR\CONTI
    // - in transaction".
    QString caption = ApplicationTitle() + QStringLiteral(" - ");
    if (!m_sourceText.isEmpty())
        caption += m_sourceText
            + (m_tableName.isEmpty() ? QString() : QStringLiteral("\\") + m_tableName);
    if (inTransaction())
        caption += QStringLiteral(" - in transaction");
    return caption;
}

QStringList TDmQuorlo::NomiIndici() const
{
    QStringList names;
    if (!m_table->active())
        return names;
    // The primary key is listed under a fixed text, which ImpostaIndice recognises. Indexes marked
    // primary are left out below so that it does not appear twice.
    if (!m_db->primaryKey(m_tableName).isEmpty())
        names << PrimaryIndexText;
    for (const IndexInfo &ix : m_db->indexes(m_tableName))
        if (!ix.primary)
            names << ix.name;
    return names;
}

void TDmQuorlo::ImpostaIndice(const QString &name)
{
    if (!m_table->active())
        return;
    // No order fields means the order of the primary key. A name that matches no index leaves the
    // present order as it is.
    if (name == PrimaryIndexText || name.isEmpty()) {
        m_table->setIndexFieldNames(QString());
        return;
    }
    for (const IndexInfo &ix : m_db->indexes(m_tableName))
        if (ix.name == name)
            m_table->setIndexFieldNames(ix.fields.join(QLatin1Char(';')));
}

QStringList TDmQuorlo::CampiIndicizzati() const
{
    QStringList fields;
    if (m_tableName.isEmpty() || !m_db->isOpen())
        return fields;
    fields << m_db->primaryKey(m_tableName);
    for (const IndexInfo &ix : m_db->indexes(m_tableName))
        fields << ix.fields;
    // A field that is in the key and in an index, or in two indexes, is listed once.
    fields.removeDuplicates();
    return fields;
}

// Returns the name as the database gives it, which callers then use in place of the typed one; it
// throws rather than return an empty name.
QString TDmQuorlo::checkedTable(const QString &name) const
{
    if (!m_db->isOpen())
        throw DbError(QStringLiteral("TDmQuorlo: nessun database aperto"));
    const QString stored = m_db->tableName(name);
    if (stored.isEmpty())
        throw DbError(QStringLiteral("TDmQuorlo: tabella \"%1\" non trovata").arg(name));
    return stored;
}

// --- find and replace

bool TDmQuorlo::CorrisponeCorrente(Dataset &ds, const Ricerca &r) const
{
    if (!ds.active() || ds.isEmpty())
        return false;
    const int index = ds.fieldIndex(r.field);
    if (index < 0)
        return false;
    return ConfrontaValori(
        ds.field(index).asString(), r.text, isTextField(ds, index), r.matchCase, r.wholeWord);
}

// Starts with the current record itself. passed grows by one for each record that does not match,
// and a limit of 0 or less means no limit. The controls are enabled again on the error path too.
bool TDmQuorlo::RicercaInTabella(Dataset &ds, const Ricerca &r, int limit, int *passed)
{
    ds.disableControls();
    bool found = false;
    try {
        while (!ds.eof() && (limit <= 0 || *passed < limit)) {
            if (CorrisponeCorrente(ds, r)) {
                found = true;
                break;
            }
            ++*passed;
            // A record number that next() did not change means the end was reached, which stops
            // the loop even if eof() is not yet set.
            const int before = ds.recNo();
            ds.next();
            if (ds.recNo() == before)
                break;
        }
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
    return found;
}

// With 10 records and the cursor on 4, the search passes 5 to 10, which makes 6, and asks. After a
// Yes it looks at the first 10 - 6 = 4 records, so the starting record is tested last.
bool TDmQuorlo::Trova(Dataset &ds, const Ricerca &r)
{
    if (!ds.active() || ds.isEmpty() || ds.fieldIndex(r.field) < 0)
        return false;
    ds.checkBrowseMode();
    int passed = 0;
    const int before = ds.recNo();
    ds.next();
    // From the last record next() does not move, so the first round is skipped; passed stays 0 and
    // the second may cover the whole table.
    if (ds.recNo() != before && RicercaInTabella(ds, r, 0, &passed))
        return true;
    if (passed >= ds.recordCount()) {
        m_prompter.Messaggio(QStringLiteral("Valore cercato non trovato"));
        return false;
    }
    if (!m_prompter.Conferma(QStringLiteral("Valore cercato non trovato.\nRicomincio da capo?")))
        return false;
    ds.first();
    int again = 0;
    if (RicercaInTabella(ds, r, ds.recordCount() - passed, &again))
        return true;
    m_prompter.Messaggio(
        QStringLiteral("Valore cercato non trovato. \nTornato al punto di partenza"));
    return false;
}

bool TDmQuorlo::Sostituisci(Dataset &ds, const Ricerca &r, const QString &replacement)
{
    // A current record that matches is taken as it is; otherwise Trova moves to the next match.
    // The user is asked with the cursor already on the record.
    if (!CorrisponeCorrente(ds, r) && !Trova(ds, r))
        return false;
    if (!m_prompter.Conferma(QStringLiteral("Vuoi sostituire questa occorrenza di ") + r.text
            + QStringLiteral(" ?")))
        return false;
    const int index = ds.fieldIndex(r.field);
    EditScope scope(ds);
    ds.edit();
    ds.field(index).setValue(SostituisciParola(ds.field(index).asString(), r.text, replacement,
        isTextField(ds, index), r.matchCase, r.wholeWord));
    ds.post();
    return true;
}

int TDmQuorlo::SostituisciTutto(Dataset &ds, const Ricerca &r, const QString &replacement)
{
    if (!ds.active() || ds.isEmpty() || ds.fieldIndex(r.field) < 0)
        return 0;
    ds.checkBrowseMode();
    const int index = ds.fieldIndex(r.field);
    const bool text = isTextField(ds, index);
    // Every record once, from the current one round to it again: a replacement that
    // holds the search text would otherwise be matched for ever.
    const int count = ds.recordCount();
    const int start = ds.recNo();
    int replaced = 0;
    for (int i = 0; i < count; ++i) {
        // Record numbers start at 1. With 5 records and start 4 the order is 4, 5, 1, 2, 3.
        ds.setRecNo((start - 1 + i) % count + 1);
        if (!CorrisponeCorrente(ds, r))
            continue;
        EditScope scope(ds);
        ds.edit();
        ds.field(index).setValue(SostituisciParola(
            ds.field(index).asString(), r.text, replacement, text, r.matchCase, r.wholeWord));
        ds.post();
        // Counts records, not occurrences: a cell that holds the text twice has the first one
        // replaced and counts once.
        ++replaced;
    }
    return replaced;
}

// --- emptying and deleting

bool TDmQuorlo::SvuotaTabelle(const QStringList &names)
{
    if (names.isEmpty())
        return false;
    const QString list = names.join(QStringLiteral(", "));
    const bool one = names.size() == 1;
    // Both questions come before the first table is touched, and a No to either leaves them all as
    // they are.
    if (!m_prompter.Conferma(one
                ? QStringLiteral("Confermi lo svuotamento della tabella ") + list + QLatin1Char('?')
                : QStringLiteral("Confermi lo svuotamento delle tabelle ") + list
                    + QLatin1Char('?')))
        return false;
    if (!m_prompter.Conferma(one ? QStringLiteral("Tutto il contenuto della tabella ") + list
                    + QStringLiteral(" andrà irrimediabilmente perso. Continuare?")
                                 : QStringLiteral("Tutto il contenuto delle tabelle ") + list
                    + QStringLiteral(" andrà irrimediabilmente perso. Continuare?")))
        return false;
    for (const QString &name : names)
        SvuotaTabella(name);
    return true;
}

void TDmQuorlo::SvuotaTabella(const QString &name)
{
    const QString stored = checkedTable(name);
    const bool wasOpen = m_table->active();
    // The browsed table is closed even when another one is emptied, and opened again on success
    // and on failure, so the grid does not go on showing deleted rows.
    m_table->close();
    try {
        Table t(m_db.get(), stored);
        t.open();
        // Inside an open transaction the deletion becomes part of it and a Rollback brings the
        // records back. Otherwise it gets its own, so an error part way leaves the table full.
        if (m_db->inTransaction()) {
            t.deleteAllRecords();
        } else {
            Transaction tx(*m_db);
            t.deleteAllRecords();
            tx.commit();
        }
    } catch (...) {
        if (wasOpen)
            m_table->open();
        throw;
    }
    if (wasOpen)
        m_table->open();
}

bool TDmQuorlo::CancellaTabelle(const QStringList &names)
{
    if (names.isEmpty())
        return false;
    const QString list = names.join(QStringLiteral(", "));
    const bool one = names.size() == 1;
    if (!m_prompter.Conferma(one ? QStringLiteral("Confermi la cancellazione fisica della tabella ")
                    + list + QLatin1Char('?')
                                 : QStringLiteral("Confermi la cancellazione fisica delle tabelle ")
                    + list + QLatin1Char('?')))
        return false;
    if (!m_prompter.Conferma(one ? QStringLiteral("La tabella ") + list
                    + QStringLiteral(
                        " e il suo contenuto andrà irrimediabilmente perso. Continuare?")
                                 : QStringLiteral("Le tabelle ") + list
                    + QStringLiteral(
                        " e il loro contenuto andrà irrimediabilmente perso. Continuare?")))
        return false;
    for (const QString &name : names)
        CancellaTabella(name);
    // The list is read again before RiapriTabella searches it; a browsed table that was dropped is
    // then no longer found, and its name is cleared.
    CaricaListaTabelle();
    RiapriTabella();
    return true;
}

void TDmQuorlo::CancellaTabella(const QString &name)
{
    const QString stored = checkedTable(name);
    // The name comes from the database's own list; it still goes into the SQL text
    // only as a plain identifier.
    if (!SqlDialect::isIdentifier(stored))
        throw DbError(QStringLiteral("TDmQuorlo.CancellaTabella: nome di tabella \"%1\" non valido")
                          .arg(stored));
    if (stored.compare(m_tableName, Qt::CaseInsensitive) == 0)
        m_table->close();
    // The SQL results may be reading this table, so they are closed before the DROP. Pending edits
    // are asked about at this point.
    closeSql();
    m_db->exec(QStringLiteral("DROP TABLE ") + stored);
    // Otherwise the cached list could still name the dropped table.
    m_db->invalidateSchemaCache();
}

// --- transaction

void TDmQuorlo::StartTransaction()
{
    m_db->startTransaction();
}

void TDmQuorlo::Commit()
{
    m_db->commit();
    // The commit ended the transaction that held the exclusive lock, if there was one.
    riprendiEsclusivo();
}

void TDmQuorlo::Rollback()
{
    m_db->rollback();
    riprendiEsclusivo();
    // The grid may still show values that were just undone.
    if (m_table->active())
        m_table->refresh();
}

void TDmQuorlo::riprendiEsclusivo()
{
    // The open transaction was the one holding the lock: a new one takes it again.
    if (!m_exclusiveHeld)
        return;
    // The name is copied and the held state cleared first: prendiEsclusivo returns at once when
    // the same table counts as held, and no lock would be taken. Another program may get in
    // between, in which case the mode is switched off and the error passed on.
    const QString table = m_exclusiveTable;
    m_exclusiveHeld = false;
    m_exclusiveTable.clear();
    try {
        prendiEsclusivo(table);
    } catch (const std::exception &) {
        m_exclusive = false;
        lasciaEsclusivo();
        throw;
    }
}

bool TDmQuorlo::inTransaction() const
{
    return m_db->isOpen() && m_db->inTransaction();
}

void TDmQuorlo::ImpostaIsolamento(Isolamento level)
{
    // Remembered even when it cannot be sent now; ConnettiDatabase sends it when it next opens a
    // PostgreSQL database.
    m_isolation = level;
    // SQLite's transactions are always serializable: the choice only counts on
    // PostgreSQL, for the transactions started afterwards.
    if (!m_db->isOpen() || m_db->driver() != DriverKind::Postgres || m_db->inTransaction())
        return;
    // PostgreSQL accepts READ UNCOMMITTED but treats it as READ COMMITTED.
    const char *text = level == Isolamento::DirtyRead ? "READ UNCOMMITTED"
        : level == Isolamento::ReadCommitted          ? "READ COMMITTED"
                                                      : "REPEATABLE READ";
    m_db->exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ")
        + QLatin1String(text));
}

// --- SQL tab

void TDmQuorlo::chiediModificheInSospeso()
{
    const int pending = modificheInSospeso();
    if (pending == 0)
        return;
    // Only picks the name for the question; the count and the answer cover both tables.
    QuorloSqlTable *t = m_liveSql->pendingUpdates() > 0 ? m_liveSql.get() : m_filterTable.get();
    if (m_prompter.Conferma(QStringLiteral("Ci sono %1 modifiche in sospeso sulla tabella %2: "
                                           "applicarle?")
                                .arg(pending)
                                .arg(t->tableName())))
        ApplicaModifiche();
    else
        AnnullaModifiche();
}

int TDmQuorlo::modificheInSospeso() const
{
    return m_liveSql->pendingUpdates() + m_filterTable->pendingUpdates();
}

void TDmQuorlo::ApplicaModifiche()
{
    for (QuorloSqlTable *t : {m_liveSql.get(), m_filterTable.get()}) {
        // A row still in editing is posted first, so that it joins the kept edits and is written
        // with them.
        if (t->active() && t->isEditing())
            t->post();
        t->ApplyUpdates();
    }
}

void TDmQuorlo::AnnullaModifiche()
{
    for (QuorloSqlTable *t : {m_liveSql.get(), m_filterTable.get()}) {
        // The row in editing is given up before the kept edits are dropped, as CancelUpdates reads
        // the rows again.
        if (t->active() && t->isEditing())
            t->cancel();
        t->CancelUpdates();
    }
}

void TDmQuorlo::ImpostaCachedUpdates(bool on)
{
    // Settled while the mode is still on, since edits posted afterwards go straight to the
    // database and would overtake the kept ones.
    if (!on)
        chiediModificheInSospeso();
    m_liveSql->setCachedUpdates(on);
    m_filterTable->setCachedUpdates(on);
}

void TDmQuorlo::ImpostaUpdateMode(QuorloSqlTable::UpdateMode mode)
{
    m_liveSql->setUpdateMode(mode);
    m_filterTable->setUpdateMode(mode);
}

void TDmQuorlo::ImpostaConstrained(bool on)
{
    // The filter table gets its text through setFilter and has no condition, so there would be
    // nothing to test its rows against.
    m_liveSql->setConstrained(on);
}

void TDmQuorlo::ImpostaAutoCalcFields(bool on)
{
    for (Dataset *d : sqlDatasets())
        d->setAutoCalcFields(on);
}

bool TDmQuorlo::autoCalcFields() const
{
    // One dataset answers for the three, as ImpostaAutoCalcFields sets them together.
    return m_query->autoCalcFields();
}

QList<Dataset *> TDmQuorlo::sqlDatasets() const
{
    return {m_query.get(), m_liveSql.get(), m_filterTable.get()};
}

void TDmQuorlo::closeSql()
{
    // Has to come first: closing unloads the rows, and QuorloSqlTable drops its pending edits with
    // them.
    chiediModificheInSospeso();
    m_query->close();
    m_liveSql->close();
    // Turned off so that the next open starts with all rows, whatever filter was used before.
    m_filterTable->setFiltered(false);
    m_filterTable->close();
    m_sqlFields.clear();
    // Closed, the results take the reading direction for their next open.
    for (Dataset *d : sqlDatasets())
        d->setUniDirectional(m_uniDirectional);
}

bool TDmQuorlo::datasetSqlLive() const
{
    return m_sqlShown == m_liveSql.get() || m_sqlShown == m_filterTable.get();
}

void TDmQuorlo::OpenSQL(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        return;
    closeSql();
    // A live result: columns of one table (all of them, or a list of its field names),
    // with its rows chosen by a condition and put in the order of plain field names, which
    // the grid then edits. Anything else (a join, an expression or a name given to a
    // column, a grouping, an order by expression) opens read-only.
    static const QRegularExpression single(
        QStringLiteral(
            "^\\s*SELECT\\s+(\\*|[A-Za-z_][A-Za-z0-9_]*(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*)*)"
            "\\s+FROM\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?"
            "(?:\\s+WHERE\\s+(.+?))?"
            "(?:\\s+ORDER\\s+BY\\s+([A-Za-z_][A-Za-z0-9_]*(?:\\s+ASC)?"
            "(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*(?:\\s+ASC)?)*))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // "SELECT A, B FROM T WHERE A > 5 ORDER BY B ASC;" gives the groups "A, B", "T", "A > 5" and
    // "B ASC". "SELECT * FROM T ORDER BY B DESC" does not match, as only ascending order is taken,
    // and runs as a plain query.
    const QRegularExpressionMatch m = single.match(sql);
    if (m.hasMatch() && !m_db->tableName(m.captured(2)).isEmpty()) {
        try {
            m_liveSql->setTableName(m_db->tableName(m.captured(2)));
            m_liveSql->setCondizione(m.captured(3).trimmed());
            QStringList order;
            for (const QString &part : m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
                order << part.trimmed().section(QLatin1Char(' '), 0, 0);
            // Only the field names are left by now: "A ASC, B" has become "A;B".
            m_liveSql->setIndexFieldNames(order.join(QLatin1Char(';')));
            m_liveSql->open();
            QStringList fields;
            if (m.captured(1) != QLatin1String("*")) {
                for (const QString &part : m.captured(1).split(QLatin1Char(','))) {
                    const int at = m_liveSql->fieldIndex(part.trimmed());
                    // A name the table does not have: the engine's own message, read-only.
                    if (at < 0)
                        throw DbError(part.trimmed());
                    // The live table opens with all its fields; the typed columns are kept in
                    // their typed order but with the stored names. An empty list stands for "*".
                    fields << m_liveSql->fieldDef(at).name;
                }
            }
            m_sqlFields = fields;
            m_sqlShown = m_liveSql.get();
            return;
        } catch (const std::exception &) {
            // Not editable live: the statement runs as a plain query below, which tells its
            // own failure.
            m_liveSql->close();
            // Taken back so that the failed condition and order do not stay on the live table.
            m_liveSql->setCondizione(QString());
            m_liveSql->setIndexFieldNames(QString());
        }
    }
    m_query->setSql(sql);
    // Set before the open, so that after a failure the tab shows the closed query and not an
    // earlier result.
    m_sqlShown = m_query.get();
    try {
        m_query->open();
    } catch (const DbError &e) {
        // The operator reads what failed; the engine's own text follows as the cause.
        sqlNonEseguita(QStringLiteral("OpenSQL"), e);
    }
}

void TDmQuorlo::ExecSQL(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        return;
    closeSql();
    m_sqlShown = m_query.get();
    if (!m_db->isOpen())
        throw DbError(QStringLiteral("TDmQuorlo.ExecSQL: nessun database aperto"));
    {
        // The block ends the statement before the list is read and the table reopened.
        QSqlQuery q(m_db->connection());
        try {
            Query::execAsTyped(*m_db, q, sql, QStringLiteral("TDmQuorlo.ExecSQL"));
        } catch (const DbError &e) {
            sqlNonEseguita(QStringLiteral("ExecSQL"), e);
        }
    }
    // The statement may have created, changed or dropped a table, so the cache goes first, then
    // the list is read, and RiapriTabella relies on that list.
    m_db->invalidateSchemaCache();
    CaricaListaTabelle();
    RiapriTabella();
}

void TDmQuorlo::DisattivaSQL()
{
    closeSql();
}

QString TDmQuorlo::SqlAutomatica() const
{
    if (m_tableName.isEmpty())
        return {};
    return QStringLiteral("SELECT * FROM ") + m_tableName.toUpper();
}

void TDmQuorlo::EseguiFiltro(const QString &condition)
{
    if (m_tableName.isEmpty())
        return;
    closeSql();
    m_filterTable->setTableName(m_tableName);
    m_filterTable->setFilter(condition.trimmed());
    m_filterTable->open();
    m_sqlShown = m_filterTable.get();
    // closeSql switched filtering off, so the open above reads the table without it and the
    // condition takes effect from here.
    m_filterTable->setFiltered(true);
}

void TDmQuorlo::CancellaFiltro()
{
    // The table stays open and on display, now with all its rows.
    if (m_filterTable->filtered())
        m_filterTable->setFiltered(false);
}

// --- engine facts

QStringList TDmQuorlo::CaricaInfoBde()
{
    QStringList lines;
    if (!m_db->isOpen())
        return lines;
    const EngineInfo::SystemInfo info = EngineInfo::systemInfo(*m_db);
    // Caption and value are separated by a tab, for a view with two columns.
    const auto line = [&](const QString &caption, const QString &value) {
        lines << caption + QLatin1Char('\t') + value;
    };
    line(QStringLiteral("Percorso file CFG: "), info.configFile);
    line(QStringLiteral("Versione BDE: "),
        EngineInfo::driverName(m_db->driver()) + QLatin1Char(' ') + info.version);
    line(QStringLiteral("Livello interfaccia: "), info.interfaceLevel);
    if (info.versionDate.isValid())
        line(QStringLiteral("Data versione: "),
            info.versionDate.toString(QStringLiteral("dd/MM/yyyy")));
    if (info.versionTime.isValid())
        line(QStringLiteral("Ora versione: "), info.versionTime.toString(QStringLiteral("hh:mm")));
    if (!info.networkType.isEmpty())
        line(QStringLiteral("Tipo di rete: "), info.networkType);
    if (!info.networkUser.isEmpty())
        line(QStringLiteral("Nome utente in rete: "), info.networkUser);
    line(QStringLiteral("Language Driver: "), info.languageDriver.toUpper());
    line(QStringLiteral("Drivers Attivi: "), QString::number(info.activeDrivers));
    line(QStringLiteral("Clients Attivi: "), QString::number(info.activeClients));
    line(QStringLiteral("Sessioni Attive: "), QString::number(info.activeSessions));
    line(QStringLiteral("Database Attivi: "), QString::number(info.activeDatabases));
    // A negative figure counts as not known and its line is left out, like empty texts and invalid
    // dates above.
    if (info.activeCursors >= 0)
        line(QStringLiteral("Cursori Attivi: "), QString::number(info.activeCursors));
    if (info.bufferKb >= 0)
        line(QStringLiteral("Dimensione Buffer: "),
            QString::number(info.bufferKb) + QStringLiteral(" K"));
    if (info.heapKb >= 0)
        line(QStringLiteral("Dimensione Heap: "),
            QString::number(info.heapKb) + QStringLiteral(" K"));
    return lines;
}

QString TDmQuorlo::DettaglioFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return {};
    const QDateTime when = fi.lastModified();
    // The size goes through the locale as a number without decimals: 1234567 bytes read 1.234.567
    // under Italian settings.
    return QLocale().toString(double(fi.size()), 'f', 0) + QLatin1Char('\t')
        + when.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\t')
        + when.time().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\t') + fi.fileName();
}

QStringList TDmQuorlo::DettagliFile() const
{
    QStringList out;
    const QString folder = EngineInfo::driverFolder();
    // A file that does not exist adds an empty text, so the list has as many entries as there are
    // driver files.
    for (const QString &name : EngineInfo::driverFiles())
        out << DettaglioFile(folder + QLatin1Char('/') + name);
    return out;
}

} // namespace quorlo

/*
 * Checks that a database failure keeps its meaning on its way to the user. The first tests wrap
 * causes of different types with a class and operation name, rethrow them and compare type, native
 * code and message. A table then maps SQLite result codes to faults of the archive file. The
 * remaining tests build a real archive in a temporary folder, damage it or make it refuse writes,
 * and check both the fault reported and the Italian text. That text may name the file and the
 * engine's detail but must not contain the statement.
 */
#include "AliasParams.h"
#include "Database.h"
#include "DbError.h"
#include "TempAliases.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace {

// The class, the operation and the text as operationMessage joins them. The tests append a line
// break and the message of the cause to it.
const QString kWhat = QStringLiteral("TDmProva.Salva: Errore nella memorizzazione");

// The error throwOperationError throws for `cause`.
template<typename Cause> std::exception_ptr wrapped(const Cause &cause)
{
    try {
        throwOperationError(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"), cause);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

TEST(OperationError, TheMessageNamesClassAndOperationAndKeepsTheCause)
{
    EXPECT_EQ(operationMessage(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
                  QStringLiteral("Errore nella memorizzazione")),
        kWhat);
    EXPECT_EQ(operationMessage(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
                  QStringLiteral("Errore nella memorizzazione"), std::runtime_error("disco pieno")),
        kWhat + QStringLiteral("\n\rdisco pieno"));
}

TEST(OperationError, AWrappedDatabaseErrorKeepsItsKindAndCode)
{
    struct Case {
        const char *name;
        std::exception_ptr thrown;
        // A reference, because type_info objects cannot be copied.
        const std::type_info &kind;
    };
    const Case cases[] = {
        {"locked",
            wrapped(RecordLockedError(QStringLiteral("riga in uso"), QStringLiteral("55P03"))),
            typeid(RecordLockedError)},
        {"key", wrapped(KeyViolationError(QStringLiteral("riga in uso"), QStringLiteral("23505"))),
            typeid(KeyViolationError)},
        {"abort", wrapped(AbortError(QStringLiteral("riga in uso"), QStringLiteral("x"))),
            typeid(AbortError)},
        {"database", wrapped(DbError(QStringLiteral("riga in uso"), QStringLiteral("1"))),
            typeid(DbError)},
    };
    for (const Case &c : cases) {
        try {
            std::rethrow_exception(c.thrown);
        } catch (const DbError &e) {
            // The clause catches by the base type, and typeid then gives the type really thrown. A
            // wrapper that turned a lock into a plain DbError would be noticed here.
            EXPECT_EQ(typeid(e), c.kind) << c.name;
            EXPECT_EQ(e.message(), kWhat + QStringLiteral("\n\rriga in uso")) << c.name;
            // Each cause above was given a code, so an empty one would mean that the wrapping lost
            // it.
            EXPECT_FALSE(e.nativeCode().isEmpty()) << c.name;
        } catch (...) {
            ADD_FAILURE() << c.name << ": not a database error";
        }
    }
    // The retry loops catch the wrapped lock as a lock.
    EXPECT_THROW(
        std::rethrow_exception(wrapped(RecordLockedError(QStringLiteral("x")))), RecordLockedError);
}

TEST(OperationError, AnyOtherCauseGivesAPlainErrorWithItsMessage)
{
    try {
        // A cause that is not a database error must not become one. The DbError clause stands
        // first, so such an error fails the test instead of being judged by its message alone.
        std::rethrow_exception(wrapped(std::logic_error("valore errato")));
        FAIL();
    } catch (const DbError &) {
        FAIL() << "not a database error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kWhat + QStringLiteral("\n\rvalore errato"));
    }
}

TEST(OperationError, ARefusalKeepsItsKindAndAFailureNamesItsPlace)
{
    EXPECT_THROW(std::rethrow_exception(wrapped(RefusedError(QStringLiteral("Codice errato")))),
        RefusedError);
    try {
        // Without a cause the message ends after the text. This failure is an OperationError but
        // not a DbError, while throwDbFailure below gives a DbError that carries the code passed
        // to it.
        throwFailure(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"));
    } catch (const DbError &) {
        FAIL() << "not a database failure";
    } catch (const OperationError &e) {
        EXPECT_EQ(e.message(), kWhat);
    }
    try {
        throwDbFailure(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"), QStringLiteral("23505"));
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), kWhat);
        EXPECT_EQ(e.nativeCode(), QStringLiteral("23505"));
    }
    EXPECT_THROW(throwRefused(QStringLiteral("Codice errato")), RefusedError);
}

TEST(ArchiveFileError, SqliteResultCodesNameTheFaultOfTheFile)
{
    using Fault = ArchiveFileError::Fault;
    // SQLite keeps the primary code in the low byte of an extended one: 264 is 256 + 8 and 1032 is
    // 4 * 256 + 8, so both count as 8. In the same way 526 comes down to 14 and 267 to 11. An
    // empty code or a PostgreSQL one such as 42P01 is no SQLite number and gives no fault.
    const struct {
        const char *code;
        std::optional<Fault> fault;
    } cases[] = {
        {"8", Fault::ReadOnly},
        {"264", Fault::ReadOnly}, // SQLITE_READONLY_RECOVERY
        {"1032", Fault::ReadOnly}, // SQLITE_READONLY_DBMOVED
        {"14", Fault::CannotOpen},
        {"526", Fault::CannotOpen}, // SQLITE_CANTOPEN_ISDIR
        {"11", Fault::Damaged},
        {"267", Fault::Damaged}, // SQLITE_CORRUPT_VTAB
        {"26", Fault::Damaged},
        {"13", Fault::DiskFull},
        {"5", std::nullopt}, // busy: waited on, not a fault of the file
        {"6", std::nullopt},
        {"19", std::nullopt}, // constraint
        {"1", std::nullopt},
        {"", std::nullopt},
        {"42P01", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqliteFileFault(QString::fromLatin1(c.code)), c.fault) << c.code;
}

TEST(ArchiveFileError, AWrappedOneKeepsItsFault)
{
    try {
        // Beyond type, code and message, this error carries a fault value that the wrapping has to
        // copy as well.
        std::rethrow_exception(wrapped(ArchiveFileError(ArchiveFileError::Fault::Damaged,
            QStringLiteral("danneggiato"), QStringLiteral("26"))));
        FAIL();
    } catch (const ArchiveFileError &e) {
        EXPECT_EQ(e.fault(), ArchiveFileError::Fault::Damaged);
        EXPECT_EQ(e.nativeCode(), QStringLiteral("26"));
        EXPECT_EQ(e.message(), kWhat + QStringLiteral("\n\rdanneggiato"));
    }
}

namespace {

// A SQLite archive of its own in a folder of the test's.
class SqliteArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        params.name = QStringLiteral("ARCHIVIO");
        params.driver = DriverKind::Sqlite;
        params.path = dir.path();
        params.fileName = QStringLiteral("ARCHIVIO.sqlite");
        make();
    }

    // A sound archive of one table, made afresh.
    void make()
    {
        // Any earlier file goes first, since a test may have damaged it and the table must not
        // exist yet when it is created. The connection is local, so it is gone before a test
        // alters the file.
        QFile::remove(params.filePath());
        Database db(TestSupport::session());
        db.open(params);
        db.exec(QStringLiteral("CREATE TABLE T_tavolo (ID INTEGER PRIMARY KEY, NOME TEXT)"));
        // Enough rows for a dozen pages.
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 300) INSERT INTO T_tavolo (ID, NOME) "
                               "SELECT i, hex(zeroblob(100)) FROM n"));
    }

    QByteArray bytes() const
    {
        QFile f(params.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces bytes in the middle of the file and keeps the rest. ReadWrite matters here, as
    // opening with WriteOnly alone would truncate the file.
    void overwrite(qint64 at, qint64 length)
    {
        QFile f(params.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(QByteArray(length, '\x5a')), length);
    }

    // The error the first statement after opening meets, as the user reads it.
    template<typename Step> ArchiveFileError::Fault faultOf(Step step, QString &message)
    {
        try {
            Database db(TestSupport::session());
            db.open(params);
            step(db);
        } catch (const ArchiveFileError &e) {
            message = e.message();
            return e.fault();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "not an archive fault: " << e.what();
        }
        ADD_FAILURE() << "no error";
        return ArchiveFileError::Fault::DiskFull;
    }

    QTemporaryDir dir;
    AliasParams params;
};

const auto readTables = [](Database &db) {
    // NOME has no index, so MAX has to read the rows themselves and comes across damaged pages
    // behind a sound header.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N, MAX(NOME) AS M FROM T_tavolo"));
    q.next();
};

} // namespace

TEST_F(SqliteArchive, ADamagedFileIsToldAsSuchAndLeftAsItIs)
{
    const struct {
        const char *name;
        qint64 at, length;
    } cases[] = {
        {"header", 0, 100},
        {"pages", 4096, 8192},
    };
    for (const auto &c : cases) {
        // The case before left a damaged file behind, so each one starts from a sound archive.
        make();
        overwrite(c.at, c.length);
        // Read after the damage and before the archive is opened, so the comparison shows whether
        // opening or reading changed the file.
        const QByteArray before = bytes();
        QString message;
        EXPECT_EQ(faultOf(readTables, message), ArchiveFileError::Fault::Damaged) << c.name;
        EXPECT_EQ(bytes(), before) << c.name; // never touched
        EXPECT_TRUE(message.contains(QStringLiteral("danneggiato"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(params.filePath())))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\n\rDettaglio: "))) << message.toStdString();
        // The statement is for the log only.
        EXPECT_FALSE(message.contains(QStringLiteral("PRAGMA"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("SELECT"))) << message.toStdString();
    }
}

TEST_F(SqliteArchive, AnArchiveThatCannotBeWrittenIsToldWithItsFile)
{
    QString message;
    EXPECT_EQ(faultOf(
                  [](Database &db) {
                      db.exec(QStringLiteral("PRAGMA query_only = 1"));
                      db.exec(QStringLiteral("UPDATE T_tavolo SET NOME = 'y' WHERE ID = 1"));
                  },
                  message),
        ArchiveFileError::Fault::ReadOnly);
    EXPECT_TRUE(message.contains(QStringLiteral("L'archivio ARCHIVIO non può essere scritto")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(params.filePath())));
    EXPECT_FALSE(message.contains(QStringLiteral("UPDATE"))) << message.toStdString();
}

TEST_F(SqliteArchive, AnyOtherFailureIsItalianWithTheEngineTextAsADetail)
{
    Database db(TestSupport::session());
    db.open(params);
    try {
        // A missing table is an error of the statement and not of the file, so it must arrive as a
        // DbError without a file fault.
        db.exec(QStringLiteral("SELECT * FROM TabellaCheNonCe"));
        FAIL();
    } catch (const ArchiveFileError &) {
        FAIL() << "not a fault of the file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("archivio ARCHIVIO: operazione non riuscita"
                                                        "\n\rDettaglio: no such table")))
            << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("SELECT"))) << e.what();
    }
}

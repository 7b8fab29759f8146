#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "MLogWriter.h"
#include "MainDbTest.h"
#include "RowWrite.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

const QString kAlias = QString::fromLatin1(Alias::Mat);

// The second program of the tests below (roles of this test binary), on an alias of
// a dbengine.ini:
//   write INI ALIAS CASSA COUNT   prints "READY", waits for a line on stdin, then appends
//                                 COUNT rows of till CASSA and prints each row's ID, one a line
//   hold INI ALIAS ID MS          inserts the row ID in a transaction, prints "HELD", keeps
//                                 the transaction open MS ms, commits, prints "COMMITTED"
int write(Database &db, const QStringList &args)
{
    const int cassa = args.at(0).toInt();
    const int count = args.at(1).toInt();
    TestSupport::say("READY");
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i) {
        MLogWriter::Row row;
        row.cassa = cassa;
        row.procedura = QStringLiteral("Helper");
        row.message = QStringLiteral("riga %1").arg(i);
        TestSupport::say(QByteArray::number(MLogWriter::Append(db, row)));
    }
    return 0;
}

int hold(Database &db, const QStringList &args)
{
    db.startTransaction();
    RowWrite::insertRow(db, QStringLiteral("M_LOG"),
        {{QStringLiteral("ID"), args.at(0).toInt()},
            {QStringLiteral("DD_MESSAGGIO"), QStringLiteral("dall'altra postazione")}});
    TestSupport::say("HELD");
    QThread::msleep(args.at(1).toULong());
    db.commit();
    TestSupport::say("COMMITTED");
    return 0;
}

std::unique_ptr<Database> openAlias(const QStringList &args)
{
    return TestSupport::TempAliases::openIn(TestSupport::session(), args.at(0), args.at(1));
}

} // namespace

POS_HELPER_ROLE(write)
{
    return write(*openAlias(arguments), arguments.mid(2));
}

POS_HELPER_ROLE(hold)
{
    return hold(*openAlias(arguments), arguments.mid(2));
}

namespace {

// The main database of a venue, made from the catalogue, on SQLite and on PostgreSQL
// (skipped without the test command's private server).
class MLogWriterTest : public TestSupport::MainDbTest {
protected:
    QVariant scalar(const QString &sql) { return SqlHelpers::primo(*m_db, sql); }

    QProcess *startWriter(int cassa, int count)
    {
        return startHelper({QStringLiteral("write"), m_ini, kAlias, QString::number(cassa),
                               QString::number(count)},
            "READY");
    }
};

TEST_P(MLogWriterTest, AppendsOneRowAfterTheHighestId)
{
    MLogWriter::Row row;
    row.when = QDateTime(QDate(2024, 3, 15), QTime(12, 30, 5));
    row.cassa = 3;
    row.procedura = QStringLiteral("Tessarino");
    row.isError = false;
    row.message = QStringLiteral("Tavolo già aperto");
    row.modalResult = 6;
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 1);

    // IDs need not be contiguous: the next one follows the highest.
    m_db->exec(QStringLiteral("INSERT INTO M_LOG (ID, DD_MESSAGGIO) VALUES (41, 'vecchia')"));
    row.isError = true;
    row.message = QString(300, QLatin1Char('x'));
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 42);

    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT DT_MESSAGGIO, CT_CASSA, DD_PROCEDURA, FL_ERRORE, DD_MESSAGGIO, "
                       "CD_MODALRESULT FROM M_LOG WHERE ID = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("DT_MESSAGGIO")).toDateTime(),
        QDateTime(QDate(2024, 3, 15), QTime(12, 30, 5)));
    EXPECT_EQ(q.value(QStringLiteral("CT_CASSA")).toInt(), 3);
    EXPECT_EQ(q.value(QStringLiteral("DD_PROCEDURA")).toString(), QStringLiteral("Tessarino"));
    EXPECT_EQ(q.value(QStringLiteral("FL_ERRORE")).toString(), QStringLiteral("W"));
    EXPECT_EQ(
        q.value(QStringLiteral("DD_MESSAGGIO")).toString(), QStringLiteral("Tavolo già aperto"));
    EXPECT_EQ(q.value(QStringLiteral("CD_MODALRESULT")).toInt(), 6);
    // A message longer than the field keeps its first 255 characters.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FL_ERRORE FROM M_LOG WHERE ID = 42")).toString(),
        QStringLiteral("E"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 42")).toString(),
        QString(255, QLatin1Char('x')));
}

TEST_P(MLogWriterTest, AFailedWriteNamesTheWriterAndKeepsTheCause)
{
    m_db->exec(QStringLiteral("DROP TABLE M_LOG"));
    m_db->invalidateSchemaCache();
    try {
        MLogWriter::Append(*m_db, {});
        FAIL() << "no error without the table";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("MLogWriter.Append:"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("M_LOG"), Qt::CaseInsensitive)) << e.what();
    }
}

// Another station has taken the next ID in a transaction not yet committed: the row
// waits for it and takes the one after.
TEST_P(MLogWriterTest, AnIdTakenAtTheSameMomentMovesToTheNext)
{
    for (int i = 0; i < 5; ++i)
        MLogWriter::Append(*m_db, {});
    startHelper({QStringLiteral("hold"), m_ini, kAlias, QStringLiteral("6"), QStringLiteral("800")},
        "HELD");
    MLogWriter::Row row;
    row.message = QStringLiteral("da questa postazione");
    EXPECT_EQ(MLogWriter::Append(*m_db, row), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 6")).toString(),
        QStringLiteral("dall'altra postazione"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG WHERE ID = 7")).toString(),
        QStringLiteral("da questa postazione"));
}

TEST_P(MLogWriterTest, TwoProgramsWritingAtOnceGetDifferentIds)
{
    const int perProgramma = 150;
    QList<QProcess *> programmi;
    for (int cassa = 1; cassa <= 2; ++cassa)
        programmi << startWriter(cassa, perProgramma);
    for (QProcess *p : programmi)
        p->write("go\n");

    QSet<int> ids;
    for (QProcess *p : programmi) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        const QList<QByteArray> righe = p->readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(righe.size(), perProgramma) << righe.last().constData();
        for (const QByteArray &r : righe) {
            bool ok = false;
            const int id = r.toInt(&ok);
            ASSERT_TRUE(ok) << r.constData();
            EXPECT_FALSE(ids.contains(id)) << "ID " << id << " given twice";
            ids.insert(id);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM M_LOG")).toInt(), 2 * perProgramma);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ID) FROM M_LOG")).toInt(), 2 * perProgramma);
    for (int cassa = 1; cassa <= 2; ++cassa)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM M_LOG WHERE CT_CASSA = %1").arg(cassa))
                .toInt(),
            perProgramma);
}

POS_INSTANTIATE_ON_ENGINES(MLogWriterTest);

} // namespace

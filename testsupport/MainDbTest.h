#pragma once

#include "Catalogue.h"
#include "Database.h"
#include "HelperProcess.h"
#include "TempAliases.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TestSupport {

// A test on SQLite and on PostgreSQL (skipped without the test command's private server)
// on the main database of a venue (alias Mat, its tables made from the catalogue), on a
// dbengine.ini of its own that the second programs of the test (roles of the test binary)
// open too.
//
// A suite that prepares more calls MainDbTest::SetUp() first and stops when the test was
// skipped or failed there.
class MainDbTest : public ::testing::TestWithParam<DriverKind> {
protected:
    static QString alias() { return QString::fromLatin1(Alias::Mat); }

    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        m_aliases = std::make_unique<TempAliases>(GetParam());
        m_ini = m_aliases->iniFile();
        m_aliases->useInSession(session());
        m_aliases->add(alias(), QStringLiteral("dati"));
        m_db = TempAliases::create(session(), alias());
    }

    // The second programs go first: one may hold a row the database still waits for.
    void TearDown() override
    {
        m_helpers.clear();
        m_db.reset();
        m_aliases.reset();
    }

    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // Starts a second program (args: the role, then its arguments) and waits for its
    // first line, which must be expected.
    QProcess *startHelper(const QStringList &args, const QByteArray &expected)
    {
        m_helpers.push_back(std::make_unique<HelperProcess>());
        EXPECT_TRUE(m_helpers.back()->startRole(args.at(0), args.mid(1)));
        QProcess *p = &m_helpers.back()->process();
        QByteArray out;
        while (!out.contains('\n') && p->waitForReadyRead(20000))
            out += p->readAllStandardOutput();
        EXPECT_EQ(out.trimmed(), expected) << p->readAllStandardError().constData();
        return p;
    }

    std::unique_ptr<TempAliases> m_aliases;
    QString m_ini;
    std::unique_ptr<Database> m_db;
    std::vector<std::unique_ptr<HelperProcess>> m_helpers;
};

} // namespace TestSupport

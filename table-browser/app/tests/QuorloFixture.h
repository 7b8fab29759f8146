#pragma once

#include "DemoVenue.h"
#include "ProgramFolder.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

// The demo venue for the browser's tests, on SQLite or on the private PostgreSQL
// server (skipped without POS_PG_PORT). One venue per test suite; the program's
// folder is the venue.
class QuorloVenue {
public:
    static QString sqliteTemplate()
    {
        static QTemporaryDir dir;
        static const QString folder = [] {
            const QString f = dir.filePath(QStringLiteral("locale"));
            DemoVenue(f).create();
            return f;
        }();
        return folder;
    }

    static void pgMaintenance(const QString &sql)
    {
        const QString name = QStringLiteral("quorlo-maint");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(qEnvironmentVariable("POS_PG_HOST", "127.0.0.1"));
            db.setPort(qEnvironmentVariableIntValue("POS_PG_PORT"));
            db.setUserName(qEnvironmentVariable("POS_PG_USER", "postgres"));
            db.setDatabaseName(QStringLiteral("postgres"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    static void copyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext())
            QDir().mkpath(to + dirs.next().mid(from.size()));
        QDirIterator it(
            from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile::copy(file, to + file.mid(from.size()));
        }
    }

    // A fresh venue in folder; PostgreSQL when postgres, in a database of its own.
    static QString create(const QString &folder, bool postgres, QString *pgDatabase)
    {
        if (!postgres)
            copyTree(sqliteTemplate(), folder);
        DemoVenue venue(folder);
        if (postgres) {
            *pgDatabase = QStringLiteral("quorlo_%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QRandomGenerator::global()->generate(), 0, 16);
            pgMaintenance(QStringLiteral("CREATE DATABASE ") + *pgDatabase);
            venue.usePostgres(qEnvironmentVariable("POS_PG_HOST", "127.0.0.1"),
                qEnvironmentVariableIntValue("POS_PG_PORT"), *pgDatabase,
                qEnvironmentVariable("POS_PG_USER", "postgres"));
            venue.create();
        }
        ProgramFolder::setPath(folder);
        ProgramFolder::setProgramName(QStringLiteral("Quorlo"));
        Session::instance().setConfigFileName(venue.engineConfigFile());
        return folder;
    }
};

// Runs each test on both engines.
class QuorloDbTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
            GTEST_SKIP() << "POS_PG_PORT non impostato";
        venue
            = QuorloVenue::create(dir.filePath(QStringLiteral("locale")), GetParam(), &pgDatabase);
    }
    void TearDown() override
    {
        if (!pgDatabase.isEmpty())
            QuorloVenue::pgMaintenance(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase
                + QStringLiteral(" WITH (FORCE)"));
    }
    bool isPostgres() const { return GetParam(); }

    QTemporaryDir dir;
    QString venue;
    QString pgDatabase;
};

inline std::string engineLabel(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "PostgreSQL" : "SQLite";
}

/*
 * Reads and writes files, turns PDFs into text, waits on the event loop and runs a test program's
 * main. runTests creates the QApplication, which settle and waitFor need for delivering events,
 * and then runs either a helper role or the tests. Only the test branch installs the message
 * handler that turns a Qt warning into a test failure.
 */
#include "TestSupport.h"

#include "HelperProcess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace TestSupport {

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator dirs(
        from, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The folders come first, because QFile::copy creates none. The part after from is kept with
    // its slash, /x/a/b under /x giving /a/b, so from must not end in a slash.
    while (dirs.hasNext())
        QDir().mkpath(to + dirs.next().mid(from.size()));
    bool ok = true;
    QDirIterator files(
        from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The copy stands left of && so that the remaining files are still copied after one has
        // failed.
        ok = QFile::copy(file, to + file.mid(from.size())) && ok;
    }
    return ok;
}

QString pdfToText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
            QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace TestSupport

namespace TestSupport {

bool settle(QWidget *widget)
{
    const bool exposed = QTest::qWaitForWindowExposed(widget->window(), 20000);
    // Handling one event can post another, so a single round could leave layout work queued.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    return exposed;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

namespace {
QtMessageHandler g_previousHandler = nullptr;

void unknownColumnHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg
        && text.startsWith(QLatin1String("QSqlQuery::value: unknown field name")))
        ADD_FAILURE() << text.toStdString();
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
} // namespace

int runTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    int roleExit = 0;
    // A helper process leaves here with its role's exit code, before any test can run.
    if (runHelperRole(argc, argv, roleExit))
        return roleExit;
    ::testing::InitGoogleTest(&argc, argv);
    failOnUnknownColumns();
    return RUN_ALL_TESTS();
}

void failOnUnknownColumns()
{
    // To be called once per process: a second call would store the handler as its own predecessor,
    // and it would call itself without end.
    g_previousHandler = qInstallMessageHandler(unknownColumnHandler);
}

} // namespace TestSupport

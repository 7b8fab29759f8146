// The application object's boundary, conventions and SIGTERM, on the object itself.
#include "DbError.h"
#include "PosApplication.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

PosApplication *app()
{
    return PosApplication::instance();
}

bool waitFor(const std::function<bool()> &pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

} // namespace

TEST(PosApplication, AnExceptionInATimerIsReportedAndTheLoopGoesOn)
{
    ASSERT_NE(app(), nullptr);
    QStringList reported;
    app()->setErrorReporter([&](const QString &m) { reported << m; });
    int ticks = 0;
    QTimer failing;
    failing.setInterval(5);
    QObject::connect(&failing, &QTimer::timeout, [&] {
        ++ticks;
        throw OperationError(QStringLiteral("TDmProva.Timer: tabella non leggibile"));
    });
    failing.start();
    EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
    failing.stop();
    ASSERT_GE(reported.size(), 3);
    EXPECT_EQ(reported.first(), "TDmProva.Timer: tabella non leggibile");

    // Anything else thrown, and a reporter that fails itself.
    app()->setErrorReporter([&](const QString &m) {
        reported << m;
        throw OperationError(QStringLiteral("reporter"));
    });
    bool dopo = false;
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(10, [&] { dopo = true; });
    EXPECT_TRUE(waitFor([&] { return dopo; }));
    EXPECT_EQ(reported.last(), "Errore sconosciuto");

    // An operation abandoned on purpose: the operator was told already.
    const qsizetype prima = reported.size();
    bool ancora = false;
    QTimer::singleShot(0, [] { throw AbortError(QStringLiteral("TDmProva.Post: annullato")); });
    QTimer::singleShot(10, [&] { ancora = true; });
    EXPECT_TRUE(waitFor([&] { return ancora; }));
    EXPECT_EQ(reported.size(), prima);
    app()->setErrorReporter({});
}

TEST(PosApplication, ItalianNumberConventionsWhateverTheMachineLocale)
{
    // The test runs under LANG=C (see main): the application object set them.
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_EQ(QLocale().toString(8.5, 'f', 2), "8,50");
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), "05/03/24");
}

// Qt's own buttons speak Italian in every program: the question of the handheld loader
// about the device in its cradle asks "Sì" or "Annulla".
TEST(PosApplication, QtsStandardButtonsAreItalian)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessapod"), QStringLiteral("Procedere?"),
        QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sì"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
        QStringLiteral("Annulla"));
}

TEST(PosApplication, SigtermReachesTheTerminationHandlerOnTheMainThread)
{
    int calls = 0;
    app()->setTerminationHandler([&] { ++calls; });
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return calls == 1; }));

    // Without a handler the event loop ends with 0.
    app()->setTerminationHandler({});
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// A signal that a wait of the start-up serves, before the event loop runs, still ends
// the loop when it starts.
TEST(PosApplication, SigtermDuringTheStartUpEndsTheEventLoopOnceItRuns)
{
    app()->setTerminationHandler({});
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(waitFor([] { return PosApplication::instance()->terminationPending(); }));
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A machine without Italian regional settings.
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    PosApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

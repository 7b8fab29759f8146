// A stand-in for another program of the PC, started by the bus tests:
//   listen <class>...        registers windows of those classes; prints each posted
//                            message as "POST <class> <msg> <wParam> <lParam>" and
//                            answers "BUS_TEST_COUNT" with how many it got
//   office <class> <args>... start-up of the back office / handheld server (id 1964)
//   touch <0|1>              start-up of the touch program with its check off or on
//   message <name>           prints the registered number of the name
// $POS_TEST_VENUE names the dbengine.ini of the venue the peer works for.
// Prints "READY" once its windows are on the bus; a program that finds a running
// instance ends with its exit code instead. The raised instance prints
// "RAISED visible=<0|1> minimized=<0|1> active=<0|1>".
#include "BusWidgetRaise.h"
#include "BusWindow.h"
#include "LocalBus.h"
#include "PrevInstance.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int listen(const QStringList &classes)
{
    const quint32 countMsg = LocalBus::registerMessage(QStringLiteral("BUS_TEST_COUNT"));
    std::vector<std::unique_ptr<BusWindow>> windows;
    for (const QString &cls : classes) {
        auto w = std::make_unique<BusWindow>(cls);
        auto received = std::make_shared<int>(0);
        QObject::connect(w.get(), &BusWindow::messagePosted,
            [cls, received](quint32 msg, qint64 wParam, qint64 lParam) {
                ++*received;
                say(QStringLiteral("POST %1 %2 %3 %4").arg(cls).arg(msg).arg(wParam).arg(lParam));
            });
        w->addSendHandler([countMsg, received](quint32 msg, qint64, qint64) {
            return msg == countMsg ? std::optional<qint64>(*received) : std::nullopt;
        });
        windows.push_back(std::move(w));
    }
    say(QStringLiteral("READY"));
    return QApplication::exec();
}

// The running instance's window: starts minimised, reports when it is brought forward.
int runInstance(PrevInstance &prev, const QString &cls)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Peer ") + cls);
    main.showMinimized();
    BusWindow window(cls, &main);
    const quint32 appMsg = prev.GetMsgApp();
    window.addSendHandler([&main, appMsg](quint32 msg, qint64, qint64) -> std::optional<qint64> {
        if (msg == appMsg) {
            QTimer::singleShot(0, [&main] {
                say(QStringLiteral("RAISED visible=%1 minimized=%2 active=%3")
                        .arg(int(main.isVisible()))
                        .arg(int(main.isMinimized()))
                        .arg(int(QApplication::activeWindow() == &main)));
            });
        }
        return std::nullopt; // the handshake answers
    });
    prev.answerOn(window, RaiserOf(&main));
    say(QStringLiteral("READY"));
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (const QString venue = qEnvironmentVariable("POS_TEST_VENUE"); !venue.isEmpty())
        ProgramFolder::setPath(QFileInfo(venue).absolutePath());

    if (mode == QLatin1String("listen"))
        return listen(args.mid(1));
    if (mode == QLatin1String("message")) {
        say(QString::number(LocalBus::registerMessage(args.value(1))));
        return 0;
    }
    if (mode == QLatin1String("office")) {
        PrevInstance prev;
        if (!prev.continueStartup(args.mid(2), args.value(1), 1964))
            return PrevInstance::ExitCodeRunning;
        return runInstance(prev, args.value(1));
    }
    if (mode == QLatin1String("touch")) {
        PrevInstance prev(PrevInstance::AppMessageTouch);
        if (!prev.continueTouchStartup(args.value(1) == QLatin1String("1")))
            return PrevInstance::ExitCodeRunning;
        return runInstance(prev, PrevInstance::TouchClassName);
    }
    say(QStringLiteral("unknown mode"));
    return 64;
}

#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

// The test main of the screen tests: one offscreen screen of the size given by
// "--screen=WxH" (1024x768 without it), with no window manager's frame, so that the
// forms are checked at the sizes of a till's screen.
int main(int argc, char **argv)
{
    QString size = QStringLiteral("1024x768");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screen=", 9) == 0)
            size = QString::fromLatin1(argv[i] + 9);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(size);
    if (!m.hasMatch()) {
        fprintf(stderr, "screen size \"%s\" is not WxH\n", qPrintable(size));
        return 2;
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(
        QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": false,"
                       " \"screens\": [{\"name\": \"till\", \"x\": 0, \"y\": 0, \"width\": %1,"
                       " \"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
            .arg(m.captured(1), m.captured(2))
            .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    return TestSupport::runTests(argc, argv);
}

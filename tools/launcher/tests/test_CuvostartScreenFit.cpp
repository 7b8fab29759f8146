// The launcher's window and its message box at the screen sizes of a till and of the VNC
// default, without a window manager: inside the screen, every line of the program list
// and every text whole, the box's button reachable. With POS_SHOTS_DIR set, each is saved
// there as PNG.
#include "ScreenFit.h"
#include "TCuvostart.h"
#include "TInstallLabel.h"
#include "TWnCuvostart.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CuvostartScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qApp->installEventFilter(&m_fit);
    }
    void TearDown() override { qApp->removeEventFilter(&m_fit); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void expectFits(QWidget *w, const QString &name)
    {
        ASSERT_TRUE(TestSupport::settle(w)) << name.toStdString();
        ScreenFit::expectWhole(w, name + QStringLiteral(" at ") + ScreenFit::screenName());
        EXPECT_EQ(WindowFit::scrollAreaOf(w), nullptr)
            << name.toStdString() << " needs scrolling at "
            << ScreenFit::screenName().toStdString();
        ScreenFit::shot(
            w, QStringLiteral("cuvostart-%1-%2.png").arg(name, ScreenFit::screenName()));
    }

    QTemporaryDir m_dir;
    WindowFit m_fit;
};

// A station's list: the first program is waited for (it ends when its "via" file appears),
// so the window stays up while it is looked at.
TEST_F(CuvostartScreenFitTest, TheWindowShowsEveryLineOfTheStationsList)
{
    const QString script = path(QStringLiteral("attesa"));
    TestSupport::writeFile(
        script, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nwhile [ ! -f via ]; do sleep 0.05; done\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    TestSupport::writeFile(path(QStringLiteral("Programmi.txt")),
        "./attesa;1,Manutenzione archivi prima dell'apertura\r\n"
        "gorvik;0,Server palmari\r\n"
        "zelvar;0,Visualizzazione tavoli\r\n"
        "tessarino;0,Vendita touch\r\n"
        "cuvodesk;0,Back office\r\n");
    TWnCuvostart window(m_dir.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.iLPassaggi()->lines().size() == 5; }, 20000));
    expectFits(&window, QStringLiteral("window"));
    // Each line of the list whole inside the list, which is whole inside the window.
    TInstallLabel *list = window.iLPassaggi();
    const QSize need = list->sizeHint();
    EXPECT_LE(need.width(), list->width()) << ScreenFit::screenName().toStdString();
    EXPECT_LE(need.height(), list->height()) << ScreenFit::screenName().toStdString();
    EXPECT_TRUE(window.rect().contains(QRect(list->mapTo(&window, QPoint()), list->size())));
    TestSupport::writeFile(path(QStringLiteral("via")), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
}

// The two messages the launcher shows: the unclean shutdown and the missing list.
TEST_F(CuvostartScreenFitTest, TheMessageBoxesFitTheScreen)
{
    TWnCuvostart window(m_dir.path());
    const struct {
        const char *name;
        QString text;
    } boxes[] = {
        {"chiusura", TCuvostart::UncleanShutdownMessage()},
        {"programmi",
            QStringLiteral("File di configurazione \"%1\" non trovato.")
                .arg(QDir::toNativeSeparators(path(QStringLiteral("Programmi.txt"))))},
    };
    for (const auto &b : boxes) {
        std::unique_ptr<QMessageBox> box = window.ErrorBox(b.text);
        box->show();
        expectFits(box.get(), QString::fromLatin1(b.name));
        EXPECT_EQ(box->windowTitle(), TWnCuvostart::ApplicationTitle);
    }
}

} // namespace

/*
 * Shows a single start-up window and removes it again; the guarded pointer to it is the only
 * state, so showing it twice or closing it when absent does nothing.
 */
#include "SplashScreen.h"

#include "ServerBuild.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<QWidget> g_splash;
}

void ShowSplashScreen()
{
    if (g_splash)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *w = new QWidget(
        nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setWindowTitle(QStringLiteral("Inizializzazione del sistema"));
    w->setStyleSheet(QStringLiteral("background: #28509a; color: white"));
    auto *layout = new QVBoxLayout(w);
    auto *title = new QLabel(QApplication::applicationName());
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 14);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(
        new QLabel(QStringLiteral("Inizializzazione del sistema")), 0, Qt::AlignCenter);
    layout->addWidget(new QLabel(BuildNumberText(ServerBuild)), 0, Qt::AlignRight);
    w->resize(415, 278);
    if (QScreen *screen = QApplication::primaryScreen())
        w->move(screen->geometry().center() - w->rect().center());
    w->show();
    // Lets the window paint at once, without waiting for the main event loop; user input stays
    // queued meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    g_splash = w;
}

void CloseSplashScreen()
{
    // Deleting the widget also clears the guarded pointer, so a later show builds a new window.
    delete g_splash.data();
}

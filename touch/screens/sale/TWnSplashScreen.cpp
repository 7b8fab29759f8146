/*
 * Paints the start-up picture once into a pixmap and shows it in a frameless window, of which
 * g_splash holds the single shared instance. The constructor draws the product picture, writes the
 * build text on it, and sizes and centres the window; paintEvent then only copies the pixmap.
 * ShowSplashScreen creates or reuses the window, and CloseSplashScreen deletes it.
 */
#include "TWnSplashScreen.h"

#include "TessarinoBuild.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
// A QPointer turns null when the widget is destroyed elsewhere, so the next ShowSplashScreen
// builds a new one instead of using a dangling pointer.
QPointer<TWnSplashScreen> g_splash;
}

TWnSplashScreen::TWnSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WnSplashScreen"));
    setWindowTitle(QStringLiteral("Inizializzazione del sistema"));
    m_picture = productPicture();
    {
        QPainter p(&m_picture);
        p.setBackgroundMode(Qt::TransparentMode);
        const QString build = BuildNumberText(TessarinoBuild);
        // The small caption font of the picture, kept inside it from x 240.
        QFont f(QStringLiteral("Arial"));
        // The room is 415 - 242 = 173 pixels. Sizes from 11 down to 7 are tried, and 7 is kept
        // even if the text is still too wide.
        for (int px = 11; px > 6; --px) {
            f.setPixelSize(px);
            if (QFontMetrics(f).horizontalAdvance(build) <= m_picture.width() - 242)
                break;
        }
        p.setFont(f);
        // Text origin at the top left, as the picture's canvas draws it.
        const int ascent = p.fontMetrics().ascent();
        // drawText takes the baseline as its y, so adding the ascent puts the top of the text at
        // 260.
        p.setPen(Qt::black);
        p.drawText(240, 260 + ascent, build);
        p.setPen(Qt::white);
        p.drawText(239, 259 + ascent, build);
    }
    setFixedSize(m_picture.size());

    auto *sale = new QLabel(QStringLiteral("Sale"), this);
    sale->setObjectName(QStringLiteral("LbSale"));
    QFont big(QStringLiteral("Arial"), 28, QFont::Bold);
    sale->setFont(big);
    sale->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    sale->adjustSize();
    sale->move(30, 150);

    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("LbVersionNumber"));
    m_version->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TmSplash"));
    m_timer->setInterval(50);
    // The first timeout, 50 ms after showing, stops the timer again; it does not close the window.
    connect(m_timer, &QTimer::timeout, m_timer, &QTimer::stop);

    // On a 1024 x 768 screen at the origin the centres are (511, 383) and (207, 138), so the
    // window goes to (304, 245). Without a screen it is not moved.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QPixmap TWnSplashScreen::productPicture()
{
    // The product picture, drawn: a deep red band fading to dark, the program's name.
    QPixmap pm(415, 278);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 278);
    g.setColorAt(0, QColor(0x8B, 0x10, 0x10));
    g.setColorAt(1, QColor(0x20, 0x08, 0x08));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(0xF0, 0xC0, 0x60));
    p.setFont(QFont(QStringLiteral("Arial"), 34, QFont::Bold));
    p.drawText(QRect(0, 40, 415, 70), Qt::AlignCenter, QStringLiteral("Tessarino"));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.setFont(QFont(QStringLiteral("Arial"), 11));
    p.drawText(QRect(0, 105, 415, 24), Qt::AlignCenter,
        QStringLiteral("vendita diretta e gestione della sala"));
    p.setPen(QPen(QColor(0xF0, 0xC0, 0x60), 2));
    p.drawLine(60, 140, 355, 140);
    return pm;
}

void TWnSplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void TWnSplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
}

void ShowSplashScreen()
{
    if (!g_splash)
        g_splash = new TWnSplashScreen;
    g_splash->show();
    g_splash->raise();
}

void CloseSplashScreen()
{
    // Deleting null does nothing, so closing twice or before any show is harmless. Pointers
    // obtained earlier from SplashScreen() are invalid afterwards.
    delete g_splash.data();
    g_splash = nullptr;
}

TWnSplashScreen *SplashScreen()
{
    return g_splash.data();
}

#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

// The start-up picture "Inizializzazione del sistema": borderless, on top, centred,
// the product picture (415 x 278) with "Sale" in white and the build text written on
// it (black, then white one pixel up and left).
class TWnSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TWnSplashScreen(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    QTimer *TmSplash() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QPixmap productPicture();

    QPixmap m_picture;
    QLabel *m_version = nullptr;
    QTimer *m_timer = nullptr;
};

// The program's splash: created on the first call and shown; closed and freed by
// CloseSplashScreen (the main forms call it when they first show).
void ShowSplashScreen();
void CloseSplashScreen();
TWnSplashScreen *SplashScreen();

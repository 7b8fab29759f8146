#pragma once

#include <QPixmap>
#include <QWidget>

namespace desk {

// Control that tiles a bitmap over its area (the main menu's background).
class TTiledBitmap : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Bitmap READ Bitmap WRITE setBitmap)
public:
    explicit TTiledBitmap(QWidget *parent = nullptr);

    QPixmap Bitmap() const { return m_bitmap; }
    // Keeps a copy; opaque while it holds a bitmap.
    void setBitmap(const QPixmap &bitmap);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_bitmap;
};

} // namespace desk

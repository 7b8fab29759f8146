#pragma once

#include <QPixmap>
#include <QWidget>

namespace touch {

// A background that repeats one picture over its whole area. Without a picture a
// quiet built-in tile is used, so touch dialogs never show a bare grey face.
class TTiledBitmap : public QWidget {
    Q_OBJECT
public:
    explicit TTiledBitmap(QWidget *parent = nullptr);

    QPixmap tile() const { return m_tile; }
    void setTile(const QPixmap &tile);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_tile;
};

} // namespace touch

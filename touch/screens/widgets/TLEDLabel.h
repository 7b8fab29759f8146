#pragma once

#include <QColor>
#include <QWidget>

// A LED display: digits drawn as lit seven-segment figures on a dark panel; a colon
// or a full stop as two or one dots, a blank as an unlit cell. Other characters are
// drawn as plain text in the LED colour.
class TLEDLabel : public QWidget {
    Q_OBJECT
public:
    explicit TLEDLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_on = QColor(0x30, 0xff, 0x50);
    QColor m_off = QColor(0x10, 0x3a, 0x18);
};

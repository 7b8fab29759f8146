#pragma once

#include <QColor>
#include <QWidget>

// The gradient heading bar of the touch dialogs: a horizontal colour blend carrying
// the title in large bold text. It stands in for the window's title bar.
class TNetGradient : public QWidget {
    Q_OBJECT
public:
    explicit TNetGradient(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setColors(const QColor &begin, const QColor &end);
    void setAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QColor m_begin;
    QColor m_end;
    QColor m_textColor = Qt::white;
    Qt::Alignment m_alignment = Qt::AlignVCenter | Qt::AlignLeft;
};

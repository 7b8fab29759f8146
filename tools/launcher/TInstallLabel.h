#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

// A list of text lines with an image each, as an installer shows its steps: the
// launcher's list of programs. The image of a line tells its state.
class TInstallLabel : public QWidget {
    Q_OBJECT
public:
    enum class Image { None = -1, Pending = 0, Running = 1, Done = 2 };

    explicit TInstallLabel(QWidget *parent = nullptr);

    // New lines, each with the Pending image.
    void setLines(const QStringList &lines);
    QStringList lines() const { return m_lines; }
    void setImage(int line, Image image);
    Image image(int line) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineHeight() const;

    QStringList m_lines;
    QList<Image> m_images;
};

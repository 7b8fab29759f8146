/*
 * Builds the small waiting window and keeps its bar in step with a position and a maximum. Every
 * change of either goes through UpdateBar(), which turns them into a percentage, so the bar itself
 * stays on a fixed range of 0 to 100. Message and bar are repainted directly because a job that
 * holds the main thread gives the event loop no chance to do it.
 */
#include "TMWnWaiting.h"

#include "WaitingAnimation.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The message in raised letters: the text in the light colour one pixel up and left,
// the text itself over it.
class RaisedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting, so only plain text appears. The order matters: the light
    // copy is drawn first, or it would cover the letters. Word wrap is added by hand, as
    // alignment() does not carry it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const int flags = int(alignment()) | Qt::TextWordWrap;
        p.setPen(palette().color(QPalette::Light));
        p.drawText(r.translated(-1, -1), flags, text());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, flags, text());
    }
};

} // namespace

TMWnWaiting::TMWnWaiting(QWidget *parent)
    : QWidget(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WnWaiting"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QApplication::applicationName());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(4);
    AnWaiting = new WaitingAnimation(this);
    AnWaiting->setObjectName(QStringLiteral("AnWaiting"));
    AnWaiting->setFixedHeight(60);
    auto *pnMessage = new QWidget(this);
    pnMessage->setObjectName(QStringLiteral("PnMessage"));
    auto *msgLayout = new QVBoxLayout(pnMessage);
    msgLayout->setContentsMargins(2, 2, 2, 2);
    LbWaitMessage = new RaisedLabel(QStringLiteral("Attendere..."), pnMessage);
    LbWaitMessage->setObjectName(QStringLiteral("LbWaitMessage"));
    LbWaitMessage->setAlignment(Qt::AlignCenter);
    LbWaitMessage->setWordWrap(true);
    QFont f = LbWaitMessage->font();
    f.setPixelSize(13);
    LbWaitMessage->setFont(f);
    msgLayout->addWidget(LbWaitMessage);
    auto *pnProgress = new QWidget(this);
    pnProgress->setObjectName(QStringLiteral("PnProgressBar"));
    auto *barLayout = new QVBoxLayout(pnProgress);
    barLayout->setContentsMargins(2, 2, 2, 2);
    PbCounter = new QProgressBar(pnProgress);
    PbCounter->setObjectName(QStringLiteral("PbCounter"));
    PbCounter->setRange(0, 100);
    PbCounter->setValue(0);
    barLayout->addWidget(PbCounter);
    col->addWidget(AnWaiting);
    col->addWidget(pnMessage, 1);
    col->addWidget(pnProgress);
    resize(303, 163);
    // Called after resize(), whose size it preserves, and before the window is first shown, so it
    // does not show it. On a 1920 x 1080 screen at the origin, the move below puts the corner at
    // 959 - 151 = 808, 539 - 81 = 458.
    HideCaptionBar(this);
    if (QScreen *s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    AnWaiting->play();
}

TMWnWaiting::~TMWnWaiting() = default;

int TMWnWaiting::Percent(int position, int maximum)
{
    // Also keeps a maximum of zero away from the division. The result is rounded down: 1 of 3
    // gives 33, and 100 appears only once the maximum is reached.
    if (position >= maximum || maximum <= 0)
        return 100;
    return position * 100 / maximum;
}

void TMWnWaiting::SetMessage(const QString &text)
{
    LbWaitMessage->setText(text);
    LbWaitMessage->repaint();
}

void TMWnWaiting::SetMax(int n)
{
    m_max = n;
    // With position 80, a new maximum of 50 gives position 50 and a full bar.
    if (m_position > n)
        m_position = n;
    UpdateBar();
}

void TMWnWaiting::SetPosition(int n)
{
    m_position = n > m_max ? m_max : n;
    UpdateBar();
}

void TMWnWaiting::StepIt()
{
    // May pass the maximum; Percent() then holds the bar at 100, and raising the maximum later
    // still counts the extra steps.
    ++m_position;
    UpdateBar();
}

void TMWnWaiting::UpdateBar()
{
    PbCounter->setValue(Percent(m_position, m_max));
    // The job runs on the main thread: the bar is painted now, not at the next idle time.
    if (PbCounter->isVisible())
        PbCounter->repaint();
}

TWnWaiting *ShowWaiting(const QString &message)
{
    auto *w = new TWnWaiting;
    // The window has no parent, so close() is what frees it; the caller must not use the pointer
    // after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!message.isEmpty())
        w->SetMessage(message);
    w->show();
    // Painted now, without running the event loop: the caller may be in the middle of
    // a transaction, where no other work may run.
    w->repaint();
    return w;
}

void HideCaptionBar(QWidget *form)
{
    const QSize inner = form->size();
    // Read first because setWindowFlags() hides a visible window, which then has to be shown
    // again.
    const bool visible = form->isVisible();
    form->setWindowFlags((form->windowFlags() & ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint))
        | Qt::FramelessWindowHint);
    form->resize(inner);
    if (visible)
        form->show();
}

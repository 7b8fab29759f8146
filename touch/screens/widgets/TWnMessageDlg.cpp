#include "TWnMessageDlg.h"

#include "MessageLogSink.h"
#include "ModalResult.h"
#include "OperatorText.h"
#include "TColor95Button.h"
#include "TNetGradient.h"
#include "TTiledBitmap.h"
#include "TessarinoBuild.h"
#include "TouchDialogSettings.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "TouchPictures.h"
#include "UApplication.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {
constexpr int kWidth = 460;
constexpr int kHeight = 282;
// Length of the label's design text: longer messages get a smaller font.
constexpr int kDesignTextLength = 251;

struct KindInfo {
    const char *caption;
    int picture;
    bool cancel;
};

KindInfo kindInfo(TouchMessageKind kind)
{
    switch (kind) {
    case TouchMessageKind::Errore:
        return {"Errore", TouchPictures::Error, false};
    case TouchMessageKind::Informazione:
        return {"Informazione", TouchPictures::Information, false};
    case TouchMessageKind::Conferma:
        return {"Conferma", TouchPictures::Question, true};
    default:
        return {"Avvertimento", TouchPictures::Warning, false};
    }
}
} // namespace

TWnMessageDlg::TWnMessageDlg(QWidget *parent, ProgramIni *ini)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ini(ini)
{
    setFixedSize(kWidth, kHeight);
    m_background = new touch::TTiledBitmap(this);
    m_background->setGeometry(rect());

    m_band = new TNetGradient(QString(), this);
    m_band->setGeometry(0, 0, kWidth, 34);
    SetTouchFont(m_band, 11);

    m_image = new QLabel(this);
    m_image->setGeometry(22, 70, 64, 64);

    m_message = new QLabel(this);
    m_message->setGeometry(100, 44, kWidth - 114, 150);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(m_designPointSize);
    f.setBold(true);
    m_message->setFont(f);

    m_ok = new TColor95Button(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setColor(QColor(0x00, 0x80, 0x00));
    m_ok->setFontColor(Qt::white);
    m_ok->setGeometry(kWidth / 2 - 150, 206, 140, 60);
    m_no = new TColor95Button(QStringLiteral("Annulla"), this);
    m_no->setObjectName(QStringLiteral("BtnNo"));
    m_no->setColor(QColor(0x80, 0x00, 0x00));
    m_no->setFontColor(Qt::white);
    m_no->setGeometry(kWidth / 2 + 10, 206, 140, 60);
    for (TColor95Button *b : {m_ok, m_no}) {
        SetTouchFont(b, 14);
    }
    connect(m_ok, &TColor95Button::clicked, this, [this] { done(mrOk); });
    connect(m_no, &TColor95Button::clicked, this, [this] { done(mrNo); });

    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] {
        setPicture(m_picture == TouchPictures::Warning ? TouchPictures::WarningBlink
                                                       : TouchPictures::Warning);
    });
    m_tmSuono = new QTimer(this);
    connect(m_tmSuono, &QTimer::timeout, this, [this] {
        if (m_player && !m_player->source().isEmpty()) {
            m_player->setPosition(0);
            m_player->play();
        }
    });

    TouchGeometry::fitAndCentre(this);
}

TWnMessageDlg::~TWnMessageDlg()
{
    stopSound();
}

void TWnMessageDlg::SetKind(TouchMessageKind kind)
{
    m_kind = kind;
    const KindInfo info = kindInfo(kind);
    m_caption = QString::fromUtf8(info.caption);
    setWindowTitle(m_caption);
    setPicture(info.picture);
    m_no->setVisible(info.cancel);
    if (!info.cancel)
        m_ok->move(width() / 2 - m_ok->width() / 2, m_ok->y());
    m_band->setCaption(BuildNumberText(TessarinoBuild));
    if (kind == TouchMessageKind::AvvertimentoLampeggiante) {
        armSound();
        m_timer->start();
    }
}

void TWnMessageDlg::SetMessage(const QString &text)
{
    // The program breaks message lines with "\n\r", some messages with "\r" alone: the
    // label needs one line feed for either. The operator reads the message without the
    // names of the operations behind it, and long paths break inside the label.
    QString shown = OperatorText::withoutOperationNames(text);
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text = shown;
    shown = OperatorText::breakable(shown);
    allungaDi(0);
    QFont f = m_message->font();
    f.setPointSize(text.size() > kDesignTextLength ? m_designPointSize - 2 : m_designPointSize);
    // Smaller, down to a size still read at arm's length, until the whole text fits.
    const QRect room = m_message->contentsRect();
    for (; f.pointSize() > 8; f.setPointSize(f.pointSize() - 1)) {
        const QRect needed = QFontMetrics(f).boundingRect(
            QRect(0, 0, room.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, shown);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
    }
    m_message->setFont(f);
    m_message->setText(shown);
    // A text that does not fit even at the smallest size makes the box taller, as far as
    // the screen goes, with the buttons below it: no line of a message is cut.
    const QRect needed = QFontMetrics(f).boundingRect(
        QRect(0, 0, room.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, shown);
    allungaDi(qMax(0, needed.height() - room.height()));
}

void TWnMessageDlg::allungaDi(int extra)
{
    const QScreen *schermo = screen();
    const int massimo = schermo ? schermo->availableGeometry().height() : kHeight;
    extra = qBound(0, extra, qMax(0, massimo - kHeight));
    if (extra == m_extra)
        return;
    const int delta = extra - m_extra;
    m_extra = extra;
    setFixedSize(kWidth, kHeight + extra);
    m_background->setGeometry(rect());
    m_message->resize(m_message->width(), m_message->height() + delta);
    for (TColor95Button *b : {m_ok, m_no})
        b->move(b->x(), b->y() + delta);
    TouchGeometry::fitAndCentre(this);
}

QString TWnMessageDlg::messageText() const
{
    return m_text;
}

QString TWnMessageDlg::bandText() const
{
    return m_band->caption();
}

int TWnMessageDlg::messagePointSize() const
{
    return m_message->font().pointSize();
}

bool TWnMessageDlg::isBlinking() const
{
    return m_timer->isActive();
}

bool TWnMessageDlg::isSoundArmed() const
{
    return m_tmSuono->isActive();
}

int TWnMessageDlg::soundIntervalMs() const
{
    return m_tmSuono->interval();
}

void TWnMessageDlg::setPicture(int index)
{
    m_picture = index;
    m_image->setPixmap(TouchPictures::messagePicture(index));
}

void TWnMessageDlg::armSound()
{
    if (!m_ini)
        return;
    const QString path = IniValuePath(TouchDialogSettings::GetPathSuonoErrori(*m_ini));
    const int interval = TouchDialogSettings::GetIntervalloSecondiSuonoErrori(*m_ini);
    if (path.isEmpty() || !QFileInfo(path).isFile() || interval == 0)
        return;
    if (!m_player) {
        // Qt's FFmpeg media backend needs no system plugins; the GStreamer one aborts
        // on machines without its plugin set. A backend chosen by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        m_player = new QMediaPlayer(this);
        m_player->setAudioOutput(new QAudioOutput(m_player));
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_tmSuono->setInterval(interval * 1000);
    m_tmSuono->start();
}

void TWnMessageDlg::stopSound()
{
    m_tmSuono->stop();
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
}

void TWnMessageDlg::done(int result)
{
    m_timer->stop();
    stopSound();
    QDialog::done(result);
}

void TWnMessageDlg::reject()
{
    done(m_no->isVisibleTo(this) ? mrNo : mrOk);
}

void TWnMessageDlg::keyPressEvent(QKeyEvent *event)
{
    // The touch buttons are no push buttons: the dialog's own default button would never
    // be found, and Return would do nothing at all.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(mrOk);
        return;
    }
    QDialog::keyPressEvent(event);
}

ModalResult ShowTouchMessage(MessageLogSink *log, TouchMessageKind kind, const QString &text,
    QWidget *parent, ProgramIni *ini)
{
    ModalResult result = mrNone;
    {
        TWnMessageDlg dlg(parent, ini);
        dlg.SetKind(kind);
        dlg.SetMessage(text);
        // What the operator was shown, in the program's log too (also the kinds M_LOG
        // leaves out), on one line.
        qInfo().noquote() << dlg.caption() + QStringLiteral(": ")
                + QString(dlg.messageText()).replace(QLatin1Char('\n'), QStringLiteral(" | "));
        result = modalResult(dlg.exec());
    }
    if (kind == TouchMessageKind::Avvertimento || kind == TouchMessageKind::Errore
        || kind == TouchMessageKind::Conferma) {
        if (log)
            log->RegistraLog(text, kind == TouchMessageKind::Errore, result);
    }
    return result;
}

/*
 * Lays out the frame shared by the touch dialogs: a title bar without margins, then the body
 * layout, which takes the remaining height, over a background that belongs to no layout. The
 * background therefore follows the dialog's size in resizeEvent, and each show event fits and
 * centres the dialog before the base class handles it. The key makers only create and style the
 * buttons, without connecting their clicks.
 */
#include "TouchDialogFrame.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TNetGradient.h"
#include "TTiledBitmap.h"
#include "TouchGeometry.h"
#include "TouchLook.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TouchDialogFrame::TouchDialogFrame(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    m_background = new touch::TTiledBitmap(this);
    // Keeps the background below its sibling widgets, so it cannot cover them.
    m_background->lower();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_title = new TNetGradient(title, this);
    outer->addWidget(m_title);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(10, 10, 10, 10);
    m_body->setSpacing(8);
    outer->addLayout(m_body, 1);
    setWindowTitle(title);
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
}

QString TouchDialogFrame::titleText() const
{
    return m_title->caption();
}

void TouchDialogFrame::setTitleText(const QString &title)
{
    m_title->setCaption(title);
    setWindowTitle(title);
}

void TouchDialogFrame::reject()
{
    // Without this, Esc would end the dialog with QDialog::Rejected.
    done(mrCancel);
}

void TouchDialogFrame::resizeEvent(QResizeEvent *event)
{
    m_background->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void TouchDialogFrame::showEvent(QShowEvent *event)
{
    TouchGeometry::fitAndCentre(this);
    QDialog::showEvent(event);
}

TColor95Button *TouchDialogFrame::makeOkButton(const QString &caption, QWidget *parent)
{
    auto *b = new TColor95Button(caption, parent);
    b->setColor(QColor(0x00, 0x80, 0x00));
    b->setFontColor(Qt::white);
    b->setMinimumSize(110, 60);
    SetTouchFont(b, 15);
    return b;
}

TColor95Button *TouchDialogFrame::makeCancelButton(const QString &caption, QWidget *parent)
{
    // Takes size and font from the confirm button and changes only the colour.
    TColor95Button *b = makeOkButton(caption, parent);
    b->setColor(QColor(0x80, 0x00, 0x00));
    return b;
}

void TouchDialogFrame::makeOkAnnulla(const QString &okCaption, const QString &annullaCaption)
{
    m_ok = makeOkButton(okCaption, this);
    m_annulla = makeCancelButton(annullaCaption, this);
}

void TouchDialogFrame::addOkAnnullaRow(QSize keySize)
{
    makeOkAnnulla(QStringLiteral("Ok"), QStringLiteral("Annulla"));
    // The default QSize is -1 x -1 and not valid, so the keys keep their 110 x 60 minimum.
    if (keySize.isValid()) {
        m_ok->setFixedSize(keySize);
        m_annulla->setFixedSize(keySize);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_ok);
    row->addWidget(m_annulla);
    m_body->addLayout(row);
}

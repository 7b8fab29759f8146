/*
 * Arranges the keyboard dialog in two columns: the derived dialog's controls above the keyboard on
 * the left, the two buttons pushed to the bottom on the right. No control is linked to the
 * keyboard here, so its keys go to the window's focused widget unless a derived dialog links one.
 * "OK" goes through the virtual Conferma(), where a derived dialog can do its own work before
 * closing.
 */
#include "TMdWnTastiera.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TouchLook.h"
#include "UpperCaseValidator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TMdWnTastiera::TMdWnTastiera(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Tastiera"), parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *left = new QVBoxLayout;
    m_content = new QVBoxLayout;
    left->addLayout(m_content);
    m_keyboard = new TKeyboard(TKeyboard::Alphanumeric, this);
    m_keyboard->setObjectName(QStringLiteral("Keyboard1"));
    // Fixed, so that extra height goes to the rest of the dialog and not to the keys.
    m_keyboard->setFixedHeight(272);
    left->addWidget(m_keyboard);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    makeOkAnnulla(QStringLiteral("OK"), QStringLiteral("Annulla"));
    BtnOk()->setFixedSize(120, 80);
    BtnAnnulla()->setFixedSize(120, 80);
    right->addStretch(1);
    right->addWidget(BtnOk());
    right->addWidget(BtnAnnulla());
    row->addLayout(right);
    body()->addLayout(row, 1);

    connect(BtnOk(), &TColor95Button::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrCancel); });
    resize(790, 420);
}

void TMdWnTastiera::Conferma()
{
    done(mrOk);
}

// The parent owns the new edit; placing it in a layout is left to the caller.
QLineEdit *TMdWnTastiera::CampoMaiuscolo(
    const char *name, QWidget *parent, int pointSize, bool bold, int minHeight)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A child of the edit, so it is destroyed together with it.
    e->setValidator(new UpperCaseValidator(e));
    if (bold)
        SetTouchBoldFont(e, pointSize);
    else
        SetTouchFont(e, pointSize);
    e->setMinimumHeight(minHeight);
    return e;
}

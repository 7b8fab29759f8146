#include "TMdWnTastiera.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TKeyboard.h"

#include <QHBoxLayout>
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
    m_keyboard->setFixedHeight(272);
    left->addWidget(m_keyboard);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_ok = makeOkButton(QStringLiteral("OK"), this);
    m_cancel = makeCancelButton(QStringLiteral("Annulla"), this);
    m_ok->setFixedSize(120, 80);
    m_cancel->setFixedSize(120, 80);
    right->addStretch(1);
    right->addWidget(m_ok);
    right->addWidget(m_cancel);
    row->addLayout(right);
    body()->addLayout(row, 1);

    connect(m_ok, &TColor95Button::clicked, this, [this] { Conferma(); });
    connect(m_cancel, &TColor95Button::clicked, this, [this] { done(mrCancel); });
    resize(790, 420);
}

void TMdWnTastiera::Conferma()
{
    done(mrOk);
}

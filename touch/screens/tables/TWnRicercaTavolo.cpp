/*
 * Asks for a table number in a small modal dialog and hands the typed text back without checking
 * it. The constructor ties "Ok" and Enter to mrOk and "Annulla" to mrCancel; ShowRicercaTavolo
 * fills the field, runs the dialog and reads the field again. The caller has to look at the result
 * before using the text.
 */
#include "TWnRicercaTavolo.h"

#include "AppendingLineEdit.h"
#include "ModalResult.h"
#include "TColor95Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TWnRicercaTavolo::TWnRicercaTavolo(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Ricerca tavolo"), parent)
{
    setObjectName(QStringLiteral("WnRicercaTavolo"));
    auto *riga = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Nr.Tavolo:"), this);
    QFont f = label->font();
    f.setPointSize(14);
    f.setBold(true);
    label->setFont(f);
    m_edit = new AppendingLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EtTavolo"));
    m_edit->setFont(f);
    m_edit->setMinimumHeight(48);
    riga->addWidget(label);
    riga->addWidget(m_edit, 1);
    body()->addLayout(riga);

    auto *bottoni = new QHBoxLayout;
    // Comes before the first use of BtnOk() and BtnAnnulla(), which return the buttons made here.
    makeOkAnnulla(QStringLiteral("Ok"), QStringLiteral("Annulla"));
    bottoni->addStretch();
    bottoni->addWidget(BtnOk());
    bottoni->addWidget(BtnAnnulla());
    body()->addLayout(bottoni);
    connect(BtnOk(), &QAbstractButton::clicked, this, [this] { done(mrOk); });
    connect(BtnAnnulla(), &QAbstractButton::clicked, this, [this] { done(mrCancel); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { done(mrOk); });
    resize(420, 200);
}

ModalResult ShowRicercaTavolo(QString &testo, QWidget *parent)
{
    TWnRicercaTavolo dlg(parent);
    dlg.EtTavolo()->setText(testo);
    dlg.EtTavolo()->setCursorPosition(int(testo.size()));
    dlg.EtTavolo()->setFocus();
    const ModalResult result = modalResult(dlg.exec());
    // The dialog is a local object that outlives exec, so its field can still be read.
    testo = dlg.EtTavolo()->text();
    return result;
}

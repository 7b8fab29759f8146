/*
 * Builds one button per banquet kind and keeps the current kind in m_tipo. The constructor and
 * each click go through Imposta, which stores the kind and repaints the four buttons, so the
 * pressed button and the value read by Tipo cannot drift apart. ShowTipoBanchetto sets the
 * caller's kind before the dialog runs.
 */
#include "TWnTipoBanchetto.h"

#include "ModalResult.h"
#include "TColor95Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <tuple>

TWnTipoBanchetto::TWnTipoBanchetto(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Tipo attivita' cuvomat"), parent)
{
    setObjectName(QStringLiteral("TWnTipoBanchetto"));
    const QStringList testi {QStringLiteral("Passanti"), QStringLiteral("Banchetti Ristorante"),
        QStringLiteral("Banchetti Esterni"), QStringLiteral("Banchetti Hotel")};
    for (int k = 0; k < testi.size(); ++k) {
        auto *b = new TColor95Button(testi.at(k), this);
        b->setObjectName(QStringLiteral("RbTipo%1").arg(k + 1));
        b->setGroupIndex(1);
        b->setOptions({});
        b->setMinimumHeight(56);
        body()->addWidget(b);
        m_pulsanti << b;
        // The position in testi fixes the kind, so reordering the captions would change the
        // numbers given back.
        const int tipo = k + 1;
        connect(b, &TColor95Button::clicked, this, [this, tipo] { Imposta(tipo); });
    }
    addOkAnnullaRow();
    connect(BtnOk(), &TColor95Button::clicked, this, [this] { done(mrOk); });
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrCancel); });
    resize(420, 420);
    Imposta(1);
}

void TWnTipoBanchetto::Imposta(int tipo)
{
    // A kind outside 2..4 becomes 1: 0 or 7 selects "Passanti", while 3 stays 3.
    m_tipo = tipo >= 2 && tipo <= 4 ? tipo : 1;
    for (int k = 0; k < m_pulsanti.size(); ++k) {
        TColor95Button *b = m_pulsanti.at(k);
        const bool scelto = k + 1 == m_tipo;
        b->setDown(scelto);
        b->setColor(scelto ? QColor(0, 0, 255) : QColor(192, 192, 192));
        b->setFontColor(scelto ? QColor(Qt::white) : QColor(Qt::black));
    }
}

ModalResult ShowTipoBanchetto(int &tipo, QWidget *parent)
{
    TWnTipoBanchetto dlg(parent);
    dlg.Imposta(tipo);
    return execInto(dlg, tipo, &TWnTipoBanchetto::Tipo);
}

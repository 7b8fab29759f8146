/*
 * Extends the cash pad with a side panel of card buttons and returns both the amount and the
 * chosen card type. The constructor makes one button per card and stores its ID in the "tag"
 * property, which links buttons to m_tipo. ImpostaCarta presets amount and card before the pad is
 * shown, a click changes m_tipo, and colora repaints all buttons from it. ShowDettCartaCredito
 * runs these steps and copies the results out on OK.
 */
#include "TWnDettCartaCredito.h"

#include "ModalResult.h"
#include "TColor95Button.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TWnDettCartaCredito::TWnDettCartaCredito(const QList<CartaCredito> &carte, QWidget *parent)
    : TWnContanti(parent)
{
    setObjectName(QStringLiteral("TWnDettCartaCredito"));
    auto *pannello = new QGroupBox(QStringLiteral("Carte di credito"), this);
    auto *colonna = new QVBoxLayout(pannello);
    colonna->addWidget(new QLabel(QStringLiteral("Seleziona carta di credito"), pannello));
    for (const CartaCredito &c : carte) {
        auto *b = new TColor95Button(c.descrizione, pannello);
        b->setObjectName(QStringLiteral("RbDitta%1").arg(c.id));
        b->setProperty("tag", c.id);
        b->setGroupIndex(1);
        b->setOptions({});
        b->setColor(QColor(Qt::lightGray));
        b->setFixedSize(220, 52);
        colonna->addWidget(b);
        m_carte << b;
        // The ID is read from the button at the click, and the repaint also turns off the card
        // chosen before.
        connect(b, &TColor95Button::clicked, this, [this, b] {
            m_tipo = b->property("tag").toInt();
            colora();
        });
    }
    colonna->addStretch(1);
    SideArea()->addWidget(pannello);
    resize(660, 580);
}

// Returns the first button with this ID, or null when the list has no such card.
TColor95Button *TWnDettCartaCredito::Carta(int id) const
{
    for (TColor95Button *b : m_carte)
        if (b->property("tag").toInt() == id)
            return b;
    return nullptr;
}

// An amount of 0 proposes the whole total: importo 0 with totale 25.50 starts at 25.50, while
// importo 10 starts at 10.
void TWnDettCartaCredito::ImpostaCarta(
    double importo, int tipoCarta, const QString &titolo, const QString &etichetta, double totale)
{
    Imposta(importo != 0 ? importo : totale, titolo, etichetta, totale);
    m_tipo = tipoCarta;
    // Sets the pressed state, which is separate from the colours set by colora. If no card has
    // this type, no button is lit and TipoCarta still returns the type passed in.
    for (TColor95Button *b : m_carte)
        b->setDown(b->property("tag").toInt() == tipoCarta);
    colora();
}

// Lit blue, unlit silver.
void TWnDettCartaCredito::colora()
{
    for (TColor95Button *b : m_carte) {
        const bool scelta = b->property("tag").toInt() == m_tipo;
        b->setColor(scelta ? QColor(0, 0, 255) : QColor(192, 192, 192));
        b->setFontColor(scelta ? QColor(Qt::white) : QColor(Qt::black));
    }
}

// On any result but OK both importo and tipoCarta keep the caller's values.
ModalResult ShowDettCartaCredito(long double &importo, int &tipoCarta, const QString &titolo,
    const QString &etichetta, long double totale, const QList<CartaCredito> &carte, QWidget *parent)
{
    TWnDettCartaCredito pad(carte, parent);
    pad.ImpostaCarta(double(importo), tipoCarta, titolo, etichetta, double(totale));
    const ModalResult result = modalResult(pad.exec());
    if (result == mrOk) {
        importo = pad.Valore();
        tipoCarta = pad.TipoCarta();
    }
    return result;
}

#pragma once

#include "ContoLetture.h"
#include "ModalResult.h"
#include "TWnContanti.h"

#include <QList>

class TColor95Button;

// The card payment pad: the amount (the card amount, or the total when it is 0) and,
// in the panel "Carte di credito", one button per card type of T_CarteCredito; the one
// of the current type starts pressed, a touch makes its type the card type.
class TWnDettCartaCredito : public TWnContanti {
    Q_OBJECT
public:
    TWnDettCartaCredito(const QList<CartaCredito> &carte, QWidget *parent = nullptr);
    void ImpostaCarta(double importo, int tipoCarta, const QString &titolo,
        const QString &etichetta, double totale);

    int TipoCarta() const { return m_tipo; }
    // The button named "RbDitta" + ID.
    TColor95Button *Carta(int id) const;

private:
    void colora();

    QList<TColor95Button *> m_carte;
    int m_tipo = 0;
};

// On OK: importo and tipoCarta (T_CarteCredito ID). Returns mrOk or mrCancel.
ModalResult ShowDettCartaCredito(long double &importo, int &tipoCarta, const QString &titolo,
    const QString &etichetta, long double totale, const QList<CartaCredito> &carte,
    QWidget *parent = nullptr);

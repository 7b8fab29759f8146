/*
 * Builds the keys of the split screens and the columns in which keys and grids stand. The layouts
 * come back without a parent: the caller adds them to its own layout, which then owns them.
 */
#include "SplitScreenParts.h"

#include "TColor95Button.h"
#include "TouchGeometry.h"

#include <QLabel>
#include <QVBoxLayout>

TColor95Button *PulsanteDivisione(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new TColor95Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setColor(QColor(0xe8, 0xe4, 0xd8));
    b->setOptions({});
    // The navigators of both screens lower this to MinTouchHeight afterwards.
    b->setMinimumHeight(TouchGeometry::MinTouchHeight + 8);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QVBoxLayout *LatoDivisione(QWidget *griglia, QLabel *totale, QWidget *navigatore)
{
    auto *lato = new QVBoxLayout;
    totale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stretch 1 gives the grid the spare height; total and navigator keep theirs.
    lato->addWidget(griglia, 1);
    lato->addWidget(totale);
    lato->addWidget(navigatore);
    return lato;
}

QVBoxLayout *MosseDivisione(std::initializer_list<TColor95Button *> pulsanti)
{
    auto *centro = new QVBoxLayout;
    for (TColor95Button *b : pulsanti) {
        b->setFixedWidth(118);
        centro->addWidget(b);
    }
    centro->addStretch(1);
    return centro;
}

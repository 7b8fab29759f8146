/*
 * Builds a column of buttons from a list of captions and values, and runs it as a modal menu at a
 * given place. A button with a value of 0 or more stores it in m_modo and accepts; the negative
 * one rejects and leaves m_modo as the caller gave it. ShowBtUnione can therefore return Modo()
 * without looking at the dialog's result.
 */
#include "TWnBtUnione.h"

#include "TColor95Button.h"
#include "TouchGeometry.h"
#include "TouchLook.h"

#include <QVBoxLayout>

TWnBtUnione::TWnBtUnione(int modo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_modo(modo)
{
    setObjectName(QStringLiteral("WnBtUnione"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    const QList<QPair<QString, int>> voci {{QStringLiteral("Unione"), 3},
        {QStringLiteral("Divisione"), 4}, {QStringLiteral("Tav. uniti"), 5},
        {QStringLiteral("Ripristina"), 7}, {QStringLiteral("Annulla"), -1}};
    for (const auto &[caption, valore] : voci) {
        auto *b = new TColor95Button(caption, this);
        // Spaces and dots are dropped from the caption: "Tav. uniti" gives BtnTavuniti.
        b->setObjectName(QStringLiteral("Btn")
            + QString(caption).remove(QLatin1Char(' ')).remove(QLatin1Char('.')));
        b->setColor(valore < 0 ? QColor(0xb0, 0x20, 0x20) : QColor(0xe8, 0xe4, 0xd8));
        b->setFontColor(valore < 0 ? Qt::white : Qt::black);
        b->setOptions({});
        b->setMinimumSize(110, 58);
        SetTouchBoldFont(b, 9);
        layout->addWidget(b);
        m_bottoni.append(b);
        // A plain copy, since a lambda cannot capture a structured binding before C++20.
        const int v = valore;
        connect(b, &QAbstractButton::clicked, this, [this, v] {
            if (v >= 0)
                m_modo = v;
            done(v >= 0 ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    // Gives the dialog its final size now, as ShowBtUnione measures it before it is shown.
    adjustSize();
}

TColor95Button *TWnBtUnione::Bottone(const QString &caption) const
{
    for (TColor95Button *b : m_bottoni)
        if (b->text() == caption)
            return b;
    return nullptr;
}

int ShowBtUnione(int top, int left, int modo, QWidget *parent)
{
    TWnBtUnione dlg(modo, parent);
    dlg.move(left, top - 2);
    // Kept on the screen when the place would take it past an edge.
    const QRect schermo = TouchGeometry::availableGeometry(&dlg);
    if (!schermo.isEmpty() && !schermo.contains(dlg.frameGeometry())) {
        QRect r = dlg.frameGeometry();
        // On a screen from 0 to 799, a menu 114 wide asked for at 750 moves to 799 - 114 = 685.
        // The inner max keeps the upper bound from falling below the lower one when the menu is
        // larger than the screen, which std::clamp does not allow.
        r.moveLeft(std::clamp(
            r.left(), schermo.left(), std::max(schermo.left(), schermo.right() - r.width())));
        r.moveTop(std::clamp(
            r.top(), schermo.top(), std::max(schermo.top(), schermo.bottom() - r.height())));
        dlg.move(r.topLeft());
    }
    dlg.exec();
    return dlg.Modo();
}

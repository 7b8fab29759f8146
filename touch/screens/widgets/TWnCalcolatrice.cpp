/*
 * Puts a touch face on the calculator base class: a display label, large keys and an "OK" and
 * "Annulla" row. The constructor hands aggiungiTasti() a function that makes one button per key,
 * and mostra() writes the text it is given to the label. The label is created first because
 * mostra() and Display() use it without a check. ShowCalcolatrice() wraps the dialog for callers
 * that have a number to edit.
 */
#include "TWnCalcolatrice.h"

#include "TColor95Button.h"
#include "TouchLook.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// In pixels: the calculator keys are 64 wide and 56 high.
constexpr int LatoTasto = 64;

// The touch keys show the division and multiplication signs.
QString didascalia(const QString &testo, QChar tasto)
{
    if (tasto == QLatin1Char('/'))
        return QStringLiteral("\u00f7");
    if (tasto == QLatin1Char('*'))
        return QStringLiteral("\u00d7");
    return testo;
}
} // namespace

TWnCalcolatrice::TWnCalcolatrice(QWidget *parent)
    : CalcolatriceBase(parent)
{
    setObjectName(QStringLiteral("RxCalculator"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(48);
    SetTouchBoldFont(m_display, 20);
    layout->addWidget(m_display);

    auto *griglia = new QGridLayout;
    aggiungiTasti(griglia, [this](const QString &testo, QChar tasto) {
        auto *b = new TColor95Button(didascalia(testo, tasto), this);
        // Turns off boShowMouseFocus, which is on by default, so the key is not highlighted under
        // the pointer.
        b->setOptions({});
        b->setFixedSize(LatoTasto, LatoTasto - 8);
        // Stored under the plain character, so the division key is found as "/" although it shows
        // another sign.
        m_tasti.insert(QString(tasto), b);
        return b;
    });
    layout->addLayout(griglia);

    auto *fine = new QHBoxLayout;
    for (const char *testo : {"OK", "Annulla"}) {
        auto *b = new TColor95Button(QString::fromLatin1(testo), this);
        b->setOptions({});
        b->setFixedHeight(LatoTasto - 8);
        fine->addWidget(b);
        // Must come before the connections below, which look the buttons up by caption and would
        // get null otherwise.
        m_tasti.insert(QString::fromLatin1(testo), b);
    }
    connect(m_tasti.value(QStringLiteral("OK")), &QAbstractButton::clicked, this,
        [this] { done(mrOk); });
    connect(m_tasti.value(QStringLiteral("Annulla")), &QAbstractButton::clicked, this,
        [this] { done(mrCancel); });
    layout->addLayout(fine);
    aggiorna();
}

QString TWnCalcolatrice::Display() const
{
    return m_display->text();
}

void TWnCalcolatrice::mostra(const QString &display)
{
    m_display->setText(display);
}

void TWnCalcolatrice::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the dialog just as "Annulla" does; other keys are left to the base class.
    if (event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return;
    }
    CalcolatriceBase::keyPressEvent(event);
}

ModalResult ShowCalcolatrice(double &valore, QWidget *parent)
{
    TWnCalcolatrice dlg(parent);
    // The caller's number is set before the dialog runs, and the same variable is then passed to
    // execInto() along with the Valore getter.
    dlg.Imposta(valore);
    return execInto(dlg, valore, &TWnCalcolatrice::Valore);
}

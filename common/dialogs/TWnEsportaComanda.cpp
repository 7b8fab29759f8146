/*
 * Asks the user to choose between two kinds of export and reports the answer as a result code plus
 * a flag. ShowEsportaComanda builds the dialog on the stack, applies SetParzialeAmmessa before
 * running it, then reads the selection once exec() has returned. The buttons, Esc and a window
 * close all end in done() with one of two codes, so the caller sees either 1 or 2.
 */
#include "TWnEsportaComanda.h"

#include "TouchGeometry.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// These codes are returned to callers as plain numbers. ResultAnnulla is 2, different from
// QDialog::Rejected, which is 0; that is why reject() is overridden.
constexpr int ResultOk = 1;
constexpr int ResultAnnulla = 2;
} // namespace

TWnEsportaComanda::TWnEsportaComanda(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const QString titolo = QStringLiteral("Tipo di esportazione");
    setWindowTitle(titolo);
    setObjectName(QStringLiteral("WnEsportaComanda"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xe4, 0xe8, 0xf0));
    setPalette(back);

    m_title = new QLabel(titolo, this);
    m_title->setObjectName(QStringLiteral("LbTitolo"));
    QFont tf = f;
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setStyleSheet(QStringLiteral("QLabel { color: white; padding: 8px 12px;"
                                          " background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: "
                                          "0, stop: 0 #0a2a6e, stop: 1 #3a8ae0); }"));

    m_all = new QRadioButton(QStringLiteral("Esporta tutta la comanda"), this);
    m_all->setObjectName(QStringLiteral("RbExportAll"));
    m_part = new QRadioButton(QStringLiteral("Esporta gli articoli non esportati"), this);
    m_part->setObjectName(QStringLiteral("RbExportPart"));
    // The group is exclusive: checking one button unchecks the other. TuttaSelezionata can
    // therefore look at m_all alone, and SetParzialeAmmessa need not uncheck m_part.
    auto *group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_part);
    m_part->setChecked(true);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_annulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    const QString faccia = QStringLiteral("QPushButton { color: white; background: %1; border: 1px "
                                          "solid #202020; border-radius: 6px; }"
                                          " QPushButton:pressed { background: %2; }");
    // %1 is the normal colour and %2 the pressed one; the two-argument arg() fills both in one
    // pass.
    m_ok->setStyleSheet(faccia.arg(QStringLiteral("#008000"), QStringLiteral("#005800")));
    m_annulla->setStyleSheet(faccia.arg(QStringLiteral("#800000"), QStringLiteral("#580000")));
    // The casts give the list a single element type, which the braces need because radio buttons
    // and push buttons are different classes.
    for (QAbstractButton *b :
        {static_cast<QAbstractButton *>(m_all), static_cast<QAbstractButton *>(m_part),
            static_cast<QAbstractButton *>(m_ok), static_cast<QAbstractButton *>(m_annulla)})
        TouchGeometry::touchSize(b);
    // Set after touchSize, so 140 by 60 is the minimum that stands for these two buttons.
    for (QPushButton *b : {m_ok, m_annulla})
        b->setMinimumSize(140, 60);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { done(ResultAnnulla); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_annulla);
    buttons->addStretch();
    auto *choices = new QVBoxLayout;
    choices->setContentsMargins(20, 12, 20, 12);
    choices->setSpacing(6);
    choices->addWidget(m_all);
    choices->addWidget(m_part);
    choices->addSpacing(10);
    choices->addLayout(buttons);
    // The outer layout has no margins so that the title band reaches the dialog's edges; the inner
    // one, choices, carries the margins for the rest.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addLayout(choices);
    setMinimumWidth(440);
}

void TWnEsportaComanda::SetParzialeAmmessa(bool ammessa)
{
    m_part->setEnabled(ammessa);
    // Disabling a radio button does not uncheck it, so the selection has to be moved explicitly;
    // otherwise Ok would still report the forbidden choice.
    if (!ammessa)
        m_all->setChecked(true);
}

bool TWnEsportaComanda::TuttaSelezionata() const
{
    return m_all->isChecked();
}

// QDialog calls this for Esc and for a window close. The base version would finish with 0, outside
// the two codes.
void TWnEsportaComanda::reject()
{
    done(ResultAnnulla);
}

void TWnEsportaComanda::showEvent(QShowEvent *event)
{
    TouchGeometry::fitAndCentre(this);
    QDialog::showEvent(event);
}

int ShowEsportaComanda(bool &tutte, bool parzialeAmmessa, QWidget *parent)
{
    TWnEsportaComanda dlg(parent);
    dlg.SetParzialeAmmessa(parzialeAmmessa);
    const int result = dlg.exec();
    // tutte is written on every normal return, whatever the caller put in it: cancelling with
    // m_all checked still gives false. The dialog is only hidden after exec(), so its buttons can
    // still be read.
    tutte = result == ResultOk && dlg.TuttaSelezionata();
    return result == ResultOk ? ResultOk : ResultAnnulla;
}

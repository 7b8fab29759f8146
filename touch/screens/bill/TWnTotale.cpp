/*
 * Shows an amount in euro and its conversion to lire in two read-only fields. Imposta formats both
 * and can be called again on the same window; ShowTotale calls it before running the dialog.
 */
#include "TWnTotale.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TouchLook.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

TWnTotale::TWnTotale(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Totale comanda"), parent)
{
    setObjectName(QStringLiteral("TWnTotale"));
    auto *form = new QFormLayout;
    const auto campo = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetTouchBoldFont(e, 22);
        e->setMinimumHeight(52);
        return e;
    };
    m_euro = campo("EtEuro");
    m_lire = campo("EtLire");
    form->addRow(QStringLiteral("EURO"), m_euro);
    form->addRow(QStringLiteral("LIRE"), m_lire);
    body()->addLayout(form);
    body()->addStretch(1);
    TColor95Button *uscita = makeCancelButton(QStringLiteral("Uscita"), this);
    body()->addWidget(uscita, 0, Qt::AlignRight);
    // Leaving is the normal end here, so the key styled as a cancel button still gives mrOk.
    connect(uscita, &TColor95Button::clicked, this, [this] { done(mrOk); });
    resize(460, 300);
}

void TWnTotale::Imposta(long double totale, double convLireEuro)
{
    // A default QLocale follows the application's default locale, which decides the separators.
    const QLocale locale;
    m_euro->setText(locale.toString(double(totale), 'f', 2));
    // Lire are rounded to whole units: 1234.5 x 1936.27 = 2390325.3 shows 2390325. With a zero
    // rate the field is cleared, so no amount of an earlier call remains.
    if (convLireEuro != 0)
        m_lire->setText(locale.toString(std::round(double(totale) * convLireEuro), 'f', 0));
    else
        m_lire->clear();
}

ModalResult ShowTotale(long double totale, double convLireEuro, QWidget *parent)
{
    TWnTotale dlg(parent);
    dlg.Imposta(totale, convLireEuro);
    return modalResult(dlg.exec());
}

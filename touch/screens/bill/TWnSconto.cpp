/*
 * Takes a discount or surcharge as an amount or a percentage, in two fields that lock each other
 * through their change signals. ImpostaSconto() loads the starting values and decides which field
 * is open, so it comes before exec(). Conferma() turns the two texts into the final amount with
 * ContoImporti, and ShowSconto() copies the results to the caller on OK.
 */
#include "TWnSconto.h"

#include "ContoImporti.h"
#include "ModalResult.h"
#include "TCurrencyEdit.h"
#include "UtilsNumber.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

TWnSconto::TWnSconto(QWidget *parent)
    : TWnContanti(parent)
{
    setObjectName(QStringLiteral("TWnSconto"));
    auto *riga = new QHBoxLayout;
    m_etPercent = new QLineEdit(this);
    m_etPercent->setObjectName(QStringLiteral("EtPercent"));
    m_etPercent->setValidator(new QDoubleValidator(0, 100, 2, m_etPercent));
    m_etPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_etPercent->font();
    f.setPointSize(18);
    f.setBold(true);
    m_etPercent->setFont(f);
    m_etPercent->setMinimumHeight(44);
    auto *simbolo = new QLabel(QStringLiteral("%"), this);
    simbolo->setFont(f);
    riga->addStretch(1);
    riga->addWidget(m_etPercent);
    riga->addWidget(simbolo);
    ExtraArea()->addLayout(riga);
    m_etPercent->installEventFilter(this);
    // textEdited reports typing, not changes made by code, while textChanged below reports both.
    // Code that changes the percentage must therefore call percentualeCambiata() itself, as
    // TastoC() does.
    connect(m_etPercent, &QLineEdit::textEdited, this, [this] { percentualeCambiata(); });
    connect(EtValue(), &QLineEdit::textChanged, this, [this] { importoCambiato(); });
}

void TWnSconto::ImpostaSconto(double importo, double percentuale, const QString &titolo,
    const QString &etichetta, double totale)
{
    Imposta(importo, titolo, etichetta, totale);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    m_etPercent->setText(locale.toString(percentuale, 'f', 2));
    // Set after Imposta(): a change of the amount field to zero runs importoCambiato(), which
    // clears this value.
    m_percentualeIniziale = percentuale;
    // The percentage is tested first: with 10% and an amount of 5.00, the amount is the
    // percentage's result, so the percentage stays open and the amount is locked.
    if (percentuale > 0) {
        m_etPercent->setEnabled(true);
        EtValue()->setEnabled(false);
    } else if (importo > 0) {
        m_etPercent->setEnabled(false);
        EtValue()->setEnabled(true);
    }
}

// A touch on the percentage selects it, so that the keys replace it.
bool TWnSconto::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is queued so that it runs after the line edit has handled this same event,
    // which could otherwise move the cursor and drop the selection.
    if (watched == m_etPercent
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QMetaObject::invokeMethod(m_etPercent, &QLineEdit::selectAll, Qt::QueuedConnection);
    return TWnContanti::eventFilter(watched, event);
}

void TWnSconto::percentualeCambiata()
{
    if (StrToFloatDefault(m_etPercent->text(), 0.0) > 0) {
        EtValue()->setEnabled(false);
    } else {
        EtValue()->setEnabled(true);
        // The amount goes with the percentage removed. If this changes the field's text,
        // importoCambiato() runs too and clears m_percentualeIniziale.
        EtValue()->setValue(0);
    }
}

void TWnSconto::importoCambiato()
{
    if (StrToFloatDefault(EtValue()->text(), 0.0) > 0) {
        m_etPercent->setEnabled(false);
    } else {
        m_etPercent->setEnabled(true);
        m_percentualeIniziale = 0;
    }
}

void TWnSconto::TastoC()
{
    if (focusWidget() == m_etPercent) {
        m_etPercent->clear();
        percentualeCambiata();
    } else {
        TWnContanti::TastoC();
    }
}

void TWnSconto::Conferma()
{
    m_percentuale = StrToFloatDefault(m_etPercent->text(), 0.0);
    const double importo = StrToFloatDefault(EtValue()->text(), 0.0);
    m_importo
        = ContoImporti::ImportoSconto(importo, m_percentuale, m_percentualeIniziale, TotaleEuro());
    TWnContanti::Conferma();
}

ModalResult ShowSconto(long double &importo, double &percentuale, const QString &titolo,
    const QString &etichetta, long double totale, QWidget *parent)
{
    TWnSconto pad(parent);
    pad.ImpostaSconto(double(importo), percentuale, titolo, etichetta, double(totale));
    const ModalResult result = modalResult(pad.exec());
    if (result == mrOk) {
        importo = pad.Importo();
        percentuale = pad.Percentuale();
    }
    return result;
}

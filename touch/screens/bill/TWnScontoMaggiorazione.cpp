/*
 * Shows the discount and surcharge of a bill and opens the TWnSconto pad to change one of them.
 * Imposta() loads the values into members, the pad updates those members by reference, and
 * ShowScontoMaggiorazione() copies them back to the caller on OK. A confirmed pad also closes this
 * dialog, so one opening changes the discount or the surcharge, not both. A cancelled pad leaves
 * the dialog open with its values as they were.
 */
#include "TWnScontoMaggiorazione.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TLEDLabel.h"
#include "TWnMessageDlg.h"
#include "TWnSconto.h"
#include "TouchDisplayText.h"
#include "TouchLook.h"
#include "UtilsCurrency.h"

#include <QGridLayout>
#include <QLabel>

TWnScontoMaggiorazione::TWnScontoMaggiorazione(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Sconto / Maggiorazione"), parent)
{
    setObjectName(QStringLiteral("TWnScontoMaggiorazione"));
    m_lbTotale = new QLabel(this);
    SetTouchBoldFont(m_lbTotale, 18);
    body()->addWidget(m_lbTotale);

    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    const auto pulsante = [this](const QString &testo, const char *nome) {
        auto *b = new TColor95Button(testo, this);
        b->setObjectName(QLatin1String(nome));
        b->setFixedSize(200, 60);
        return b;
    };
    m_btnSconto = pulsante(QStringLiteral("Sconto"), "BtnSconto");
    m_btnSconto->setProperty("tag", 10);
    m_btnMaggiorazione = pulsante(QStringLiteral("Maggiorazione"), "BtnMaggiorazione");
    m_btnMaggiorazione->setProperty("tag", -1);
    m_lbSconto = new TLEDLabel(this);
    m_lbSconto->setObjectName(QStringLiteral("LbImportoScontatoEuro"));
    m_lbMaggiorazione = new TLEDLabel(this);
    m_lbMaggiorazione->setObjectName(QStringLiteral("LbImportoMaggioratoEuro"));
    grid->addWidget(m_btnSconto, 0, 0);
    grid->addWidget(m_lbSconto, 0, 1);
    grid->addWidget(m_btnMaggiorazione, 1, 0);
    grid->addWidget(m_lbMaggiorazione, 1, 1);
    body()->addLayout(grid);
    body()->addStretch(1);
    m_btnUscita = makeCancelButton(QStringLiteral("Uscita"), this);
    body()->addWidget(m_btnUscita, 0, Qt::AlignRight);

    connect(m_btnSconto, &TColor95Button::clicked, this, [this] { sconto(); });
    connect(m_btnMaggiorazione, &TColor95Button::clicked, this, [this] { maggiorazione(); });
    // mrCancel makes ShowScontoMaggiorazione() leave the caller's four values untouched.
    connect(m_btnUscita, &TColor95Button::clicked, this, [this] { done(mrCancel); });
    resize(520, 340);
}

// Must run before the dialog is shown, because the total and both amounts get their text from
// here.
void TWnScontoMaggiorazione::Imposta(long double sconto, long double maggiorazione,
    double percSconto, const QString &tipoConto, long double totale, double percMaggiorazione)
{
    m_sconto = sconto;
    m_maggiorazione = maggiorazione;
    m_percSconto = percSconto;
    m_percMaggiorazione = percMaggiorazione;
    m_tipoConto = tipoConto;
    m_totale = totale;
    m_lbTotale->setText(QStringLiteral("Totale: ") + UtilsCurrency::FormatTwoDecimals(totale));
    mostra();
}

void TWnScontoMaggiorazione::mostra()
{
    // The cast to double is for display; the members keep their long double precision for the
    // caller.
    m_lbSconto->setText(FormatImportoDisplay(true, double(m_sconto)));
    m_lbMaggiorazione->setText(FormatImportoDisplay(true, double(m_maggiorazione)));
}

void TWnScontoMaggiorazione::sconto()
{
    if (m_tipoConto == QLatin1String("AS")) {
        ShowTouchMessage(messageLog, TouchMessageKind::Avvertimento,
            QStringLiteral("Operazione non consentita"), this);
        // Closes with OK although nothing was entered. The members still hold what Imposta() was
        // given, so the caller gets its own values back.
        done(mrOk);
        return;
    }
    // The pad writes to the two members on OK and leaves them alone on cancel, so nothing has to
    // be restored here.
    if (ShowSconto(m_sconto, m_percSconto, QStringLiteral("SCONTO"),
            QStringLiteral("Importo Sconto: "), m_totale, this)
        == mrOk)
        done(mrOk);
    mostra();
}

void TWnScontoMaggiorazione::maggiorazione()
{
    // The percentage is taken on the same m_totale as the discount's, not on the total after the
    // discount.
    if (ShowSconto(m_maggiorazione, m_percMaggiorazione, QStringLiteral("MAGGIORAZIONE"),
            QStringLiteral("Importo Maggiorazione :"), m_totale, this)
        == mrOk)
        done(mrOk);
    mostra();
}

ModalResult ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
    double &percSconto, const QString &tipoConto, long double totale, double &percMaggiorazione,
    MessageLogSink *log, QWidget *parent)
{
    TWnScontoMaggiorazione dlg(parent);
    // Set before exec(), because sconto() passes it on when it refuses a discount.
    dlg.messageLog = log;
    dlg.Imposta(sconto, maggiorazione, percSconto, tipoConto, totale, percMaggiorazione);
    const ModalResult result = modalResult(dlg.exec());
    if (result == mrOk) {
        sconto = dlg.Sconto();
        maggiorazione = dlg.Maggiorazione();
        percSconto = dlg.PercSconto();
        percMaggiorazione = dlg.PercMaggiorazione();
    }
    return result;
}

#include "TFRM_CONTODIV.h"

#include "FormUtility.h"
#include "TDmConteggio.h"
#include "VenditaTotali.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

TFRM_CONTODIV::TFRM_CONTODIV(TDeskPrompter &prompter, double totale, QWidget *parent)
    : ContoDialog(prompter, parent)
    , m_totale(totale)
{
    setWindowTitle(QStringLiteral("Conto diviso"));
    setObjectName(QStringLiteral("FRM_CONTODIV"));
    auto *g = new QGridLayout(this);
    EdNumConti = new QLineEdit(this);
    EdNumConti->setObjectName(QStringLiteral("EdNumConti"));
    EdTotLire = new QLineEdit(this);
    EdTotLire->setObjectName(QStringLiteral("EdTotLire"));
    EdTotLire->setReadOnly(true);
    EdTotLire->setFocusPolicy(Qt::NoFocus);
    EdTotLire->setAlignment(Qt::AlignRight);
    g->addWidget(etichetta(QStringLiteral("Num. conti: ")), 0, 0);
    g->addWidget(EdNumConti, 0, 1);
    g->addWidget(etichetta(QStringLiteral("Tot. da pagare €: ")), 1, 0);
    g->addWidget(EdTotLire, 1, 1);
    KeyFilter::install(EdNumConti, KeyFilter::Digits);
    aggiungiBottoni(g, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRM_CONTODIV::Conferma);
    connect(EdNumConti, &QLineEdit::editingFinished, this, &TFRM_CONTODIV::MostraQuota);
    segui(EdNumConti);
}

int TFRM_CONTODIV::ShowContoDiviso(
    TDeskPrompter &prompter, double totale, int &conti, QWidget *parent)
{
    conti = 0;
    TFRM_CONTODIV dialog(prompter, totale, parent);
    const int r = dialog.exec();
    conti = dialog.conti();
    return r;
}

int TFRM_CONTODIV::conti() const
{
    bool ok = false;
    const int n = EdNumConti->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TFRM_CONTODIV::MostraQuota()
{
    if (EdNumConti->text().trimmed().isEmpty())
        return;
    const int n = conti();
    // The share each bill pays; with no bills the whole total stays shown.
    const double quota = n > 0 ? TDmConteggio::QuotaParte(m_totale, n, 1) : m_totale;
    EdTotLire->setText(QLocale().toString(quota, 'f', 2));
}

void TFRM_CONTODIV::Conferma()
{
    MostraQuota();
    if (conti() <= 0) {
        rifiuta(EdNumConti, QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. conti"));
        return;
    }
    accept();
}

void TFRM_CONTODIV::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EdNumConti->clear();
    EdTotLire->setText(QLocale().toString(m_totale, 'f', 2));
    EdNumConti->setFocus();
}

/*
 * Asks for a number of bills and shows beside it the share worked out for the first of them.
 * conti() parses the typed text both for that share and for the check on OK, so the two agree on
 * what counts as a number. The static call runs the dialog modally and reads the edit back
 * afterwards.
 */
#include "TFRM_CONTODIV.h"

#include "FormBase.h"
#include "TDmConteggio.h"
#include "VenditaTotali.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

TFRM_CONTODIV::TFRM_CONTODIV(TDeskPrompter &prompter, double totale, QWidget *parent)
    : ContoDialog(prompter, QStringLiteral("FRM_CONTODIV"), QStringLiteral("Conto diviso"), parent)
    , m_totale(totale)
{
    const FormBase::FormFields campi = aggiungiCampi({
        FormBase::TextRow(0, 0, QStringLiteral("Num. conti: "), QStringLiteral("NumConti")),
        {1, 0, QStringLiteral("Tot. da pagare €: "), QStringLiteral("TotLire"),
            FormBase::RowKind::ReadOnly},
    });
    EdNumConti = campi.edit(QStringLiteral("NumConti"));
    EdTotLire = campi.edit(QStringLiteral("TotLire"));
    // The share is shown, never typed or reached with Tab.
    EdTotLire->setFocusPolicy(Qt::NoFocus);
    EdTotLire->setAlignment(Qt::AlignRight);
    FormBase::TypeDigitsOnly(EdNumConti);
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
    // Read while the local dialog still exists. A cancelled dialog can hand back a number too, so
    // the caller goes by the result first.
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
    // An emptied edit leaves the last amount shown: after 3 is typed and erased, the share for 3
    // stays.
    if (EdNumConti->text().trimmed().isEmpty())
        return;
    const int n = conti();
    // The share each bill pays; with no bills the whole total stays shown.
    const double quota = n > 0 ? TDmConteggio::QuotaParte(m_totale, n, 1) : m_totale;
    EdTotLire->setText(QLocale().toString(quota, 'f', 2));
}

void TFRM_CONTODIV::Conferma()
{
    // Brings the share in line with the number being confirmed, even when it is then refused.
    MostraQuota();
    if (conti() <= 0) {
        rifiuta(EdNumConti, QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. conti"));
        return;
    }
    accept();
}

void TFRM_CONTODIV::showEvent(QShowEvent *event)
{
    ContoDialog::showEvent(event);
    EdNumConti->clear();
    EdTotLire->setText(QLocale().toString(m_totale, 'f', 2));
    EdNumConti->setFocus();
}

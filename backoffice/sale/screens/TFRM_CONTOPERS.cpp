/*
 * Collects a number of covers and an amount, and hands both back by reference once the modal run
 * ends. The two getters turn unreadable text into 0, so they can be called at any moment, while
 * the confirmation applies the stricter checks. Both edits are emptied when the dialog shows.
 */
#include "TFRM_CONTOPERS.h"

#include "FormBase.h"
#include "FormUtility.h"
#include "TDeskPrompter.h"
#include "UtilsNumber.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

TFRM_CONTOPERS::TFRM_CONTOPERS(TDeskPrompter &prompter, QWidget *parent)
    : ContoDialog(
        prompter, QStringLiteral("FRM_CONTOPERS"), QStringLiteral("Conto personalizzato"), parent)
{
    using FormBase::TextRow;
    const FormBase::FormFields campi = aggiungiCampi({
        TextRow(0, 0, QStringLiteral("Num. coperti: "), QStringLiteral("NumCop")),
        TextRow(1, 0, QStringLiteral("Tot. da pagare €: "), QStringLiteral("ImpPers")),
    });
    EdNumCop = campi.edit(QStringLiteral("NumCop"));
    EdImpPers = campi.edit(QStringLiteral("ImpPers"));
    for (QLineEdit *e : {EdNumCop, EdImpPers})
        FormBase::TypeUpperCase(e);
    FormBase::TypeDigitsOnly(EdNumCop);
    KeyFilter::install(EdImpPers, KeyFilter::Date);
    connect(BitBtn1, &QPushButton::clicked, this, &TFRM_CONTOPERS::Conferma);
    segui(EdNumCop);
    segui(EdImpPers);
}

int TFRM_CONTOPERS::ShowContoPersonalizzato(
    TDeskPrompter &prompter, int &coperti, double &importo, QWidget *parent)
{
    coperti = 0;
    importo = 0;
    TFRM_CONTOPERS dialog(prompter, parent);
    const int r = dialog.exec();
    coperti = dialog.coperti();
    importo = dialog.importo();
    return r;
}

int TFRM_CONTOPERS::coperti() const
{
    bool ok = false;
    // toInt() clears ok for text that is no whole number or does not fit an int; both give 0,
    // which Conferma refuses.
    const int n = EdNumCop->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

double TFRM_CONTOPERS::importo() const
{
    try {
        return DigitsToFloat(EdImpPers->text());
    } catch (const std::exception &) {
        return 0; // not a number: no amount
    }
}

void TFRM_CONTOPERS::Conferma()
{
    // The covers are checked before the amount, and each failed check returns at once, so the
    // operator sees one message at a time.
    if (coperti() <= 0) {
        rifiuta(EdNumCop, QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. coperti"));
        return;
    }
    // Parsed here rather than through importo(), which hides a conversion error behind 0: the
    // operator would be told that the amount is missing instead of why the text was not accepted.
    double valore = 0;
    try {
        valore = DigitsToFloat(EdImpPers->text());
    } catch (const std::exception &e) {
        // A lone separator is no number: the conversion's own error, the dialog stays.
        EdImpPers->setFocus();
        prompter().showError(QString::fromUtf8(e.what()));
        return;
    }
    if (valore == 0) {
        rifiuta(EdImpPers, QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire l'importo totale"));
        return;
    }
    accept();
}

void TFRM_CONTOPERS::showEvent(QShowEvent *event)
{
    ContoDialog::showEvent(event);
    EdNumCop->clear();
    EdImpPers->clear();
    EdNumCop->setFocus();
}

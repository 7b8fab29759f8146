/*
 * Asks for an operation number and closes with OK only once that number is found. Both the OK
 * button and the last-operation button end in conferma, which reads the edit field, looks among
 * the closed sales and then, if enabled, among the test bills. The outcome stays in m_numero and
 * m_contoProva, from which ShowRichiamaOp fills the caller's variables after the dialog ends.
 */
#include "TWnRichiamaOp.h"

#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

// dm and sondeo are kept by reference and by pointer, so both must outlive the dialog; sondeo may
// be null, which leaves out the test bills.
TWnRichiamaOp::TWnRichiamaOp(
    TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter, int cassa, QWidget *parent)
    : TDataForm(parent)
    , m_dm(dm)
    , m_sondeo(sondeo)
    , m_cassa(cassa)
{
    setWindowTitle(QStringLiteral("Richiama Operazione"));
    setPrompter(&prompter);
    // Enter in the number presses OK; the dialog opens over the sale where it is put.
    useOwnKeys();
    auto *grid = new QGridLayout(this);
    // The number, and under it the button recalling the last operation the till printed.
    const FormBase::FormFields campi = FormBase::LayOutFields(this, grid, nullptr,
        {FormBase::TextRow(0, 0, QStringLiteral("Nr. Operazione:"), QStringLiteral("NumRic")),
            FormBase::DialogRow(QStringLiteral("&Ultima op. stampata cassa %1").arg(cassa),
                QStringLiteral("BtBnLastOp"), FormBase::RowKind::PushButton, 0, {}, 1, 0, 2)});
    EdNumRic = campi.edit(QStringLiteral("NumRic"));
    EdNumRic->setToolTip(QString()); // its caption says what it is
    FormBase::TypeDigitsOnly(EdNumRic, 9);
    BtBnLastOp = static_cast<QPushButton *>(campi.control(QStringLiteral("BtBnLastOp")));
    // Enter there presses OK, as in the number.
    BtBnLastOp->setAutoDefault(false);
    // Enter is OK, never the cancel.
    const FormBase::DialogButtons buttons
        = FormBase::AddDialogButtons(this, QStringLiteral("&OK"), QStringLiteral("&Annulla"));
    BtbnNo = buttons.ok;
    BtbnNo->setObjectName(QStringLiteral("BtbnNo"));
    BtBnAnnulla = buttons.cancel;
    BtBnAnnulla->setObjectName(QStringLiteral("BtBnAnnulla"));
    grid->addWidget(BtbnNo, 2, 0);
    grid->addWidget(BtBnAnnulla, 2, 1);
    // OK goes through conferma rather than straight to accept, so a number that is not found keeps
    // the dialog open.
    connect(BtbnNo, &QPushButton::clicked, this, &TWnRichiamaOp::conferma);
    connect(BtBnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtBnLastOp, &QPushButton::clicked, this, &TWnRichiamaOp::ultimaOperazione);
    EdNumRic->setFocus();
}

void TWnRichiamaOp::conferma()
{
    // An empty field gives 0, which is looked up like any other number.
    m_numero = EdNumRic->text().toInt();
    // Reset on each attempt. A closed sale is tried first, so a number present in both places is
    // recalled as a sale, not as a test bill.
    m_contoProva = false;
    if (m_dm.EsisteVenditaChiusa(m_numero, 1)) {
        accept();
        return;
    }
    // The order of the tests matters: the null check guards the two calls after it.
    if (m_sondeo && m_sondeo->SaveTestBillsEnabled() && m_sondeo->EsisteContoProva(m_numero, 1)) {
        m_contoProva = true;
        accept();
        return;
    }
    prompter().showMessage(QStringLiteral("Operazione nr.: %1 non trovata").arg(m_numero));
}

void TWnRichiamaOp::ultimaOperazione()
{
    // The number goes through the field because conferma reads it from there; if it is not found,
    // it stays visible with the focus on it.
    EdNumRic->setText(QString::number(m_dm.UltimaOpStampataCassa(m_cassa)));
    EdNumRic->setFocus();
    conferma();
}

int TWnRichiamaOp::ShowRichiamaOp(TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter,
    int cassa, int &numero, int &frazionamento, bool &contoProva, QWidget *parent)
{
    TWnRichiamaOp dialog(dm, sondeo, prompter, cassa, parent);
    const int result = dialog.exec();
    // Copied whatever the result: after 120 is not found and the dialog is cancelled, numero is
    // still 120, so the caller must check the returned result first.
    numero = dialog.numero();
    frazionamento = 1;
    contoProva = dialog.contoProva();
    return result;
}

/*
 * Asks how to close one part of a bill and returns the choice as the modal result. The base class
 * builds the buttons and closes the dialog for those with a result; the customer button has none
 * and goes through IntestaDocumento, which writes the header and then ends as a print.
 * ShowChiusuraFraz runs it and also brings back the state of the check box.
 */
#include "TFRM_CHIUSURAFRAZ.h"

#include "ChiusuraConferma.h"
#include "Dataset.h"
#include "FormBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFRM_CHIUSURAFRAZ::TFRM_CHIUSURAFRAZ(
    bool mostraUltimo, bool parcheggio, Dataset &testata, Intesta intesta, QWidget *parent)
    : ChiusuraConferma(QStringLiteral("FRM_CHIUSURAFRAZ"), Cancel, parent)
    , m_testata(testata)
    , m_intesta(std::move(intesta))
{
    auto *v = new QVBoxLayout(this);
    auto *l = new QHBoxLayout;
    v->addLayout(l);
    using chiusuraconferma::Invio;
    // Enter prints and goes on; Esc corrects the bill.
    const QList<QPushButton *> b = aggiungiScelte(l,
        {
            {"&Intesta doc. e stampa", "BtBnIntestaDoc", 0, Invio::Passa},
            {"&Stampa e Prosegui", "BitBtn1", Ok, Invio::Preme},
            {"Stampa e &Parcheggia", "BtBnPark", Ignore, Invio::Preme},
            {"&Rettifica", "BitBtn2", Cancel, Invio::Passa},
            {"&Cambia documento", "BtBnAnnulla", Abort, Invio::Passa},
        },
        Ok);
    // The indexes follow the order of the table above, so moving a row there means changing these
    // lines too.
    BtBnIntestaDoc = b[0];
    BitBtn1 = b[1];
    BtBnPark = b[2];
    BitBtn2 = b[3];
    BtBnAnnulla = b[4];
    // Under the choices: this part of the bill is the last.
    const FormBase::FormFields ultimo = FormBase::LayOutChecks(this, v, nullptr,
        {{.label = QStringLiteral("Il prossimo è l'ultimo"),
            .field = QStringLiteral("UltimaOp"),
            .kind = FormBase::RowKind::Check,
            .name = QStringLiteral("CBUltimaOp")}});
    CBUltimaOp = ultimo.check(QStringLiteral("UltimaOp"));
    connect(BtBnIntestaDoc, &QPushButton::clicked, this, &TFRM_CHIUSURAFRAZ::IntestaDocumento);

    // Parking is greyed out when not allowed, while the customer button below is hidden and leaves
    // its space empty.
    BtBnPark->setEnabled(parcheggio);
    CBUltimaOp->setVisible(mostraUltimo);
    BtBnIntestaDoc->setVisible(
        testata.value(QStringLiteral("TIPODOCUMENTO")).toString() != QLatin1String("CP")
        && chiusuraconferma::senzaCliente(testata));
    BitBtn1->setFocus();
}

int TFRM_CHIUSURAFRAZ::ShowChiusuraFraz(bool &ultimo, bool mostraUltimo, bool parcheggio,
    Dataset &testata, Intesta intesta, QWidget *parent)
{
    TFRM_CHIUSURAFRAZ dialog(mostraUltimo, parcheggio, testata, std::move(intesta), parent);
    // The box's state goes back on the way out, also when the dialog fails.
    struct Uscita {
        bool &ultimo;
        QCheckBox *box;
        // uscita is declared after dialog and therefore destroyed before it, so the box still
        // exists when it is read here.
        ~Uscita() { ultimo = box->isChecked(); }
    } uscita {ultimo, dialog.CBUltimaOp};
    return dialog.exec();
}

void TFRM_CHIUSURAFRAZ::IntestaDocumento()
{
    if (!m_intesta)
        return;
    // Goes in as the current customer and comes back as the chosen one. If the choice is
    // cancelled, the header is untouched and this dialog stays open.
    int cliente = m_testata.value(QStringLiteral("CLIENTEINTESTA")).toInt();
    if (!m_intesta(cliente, this))
        return;
    // Written before done(Ok), so that the header already carries the customer when the caller
    // gets the result to print.
    chiusuraconferma::intesta(m_testata, cliente);
    done(Ok);
}

#include "TFRM_CHIUSURAFRAZ.h"

#include "ChiusuraConferma.h"
#include "Dataset.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFRM_CHIUSURAFRAZ::TFRM_CHIUSURAFRAZ(
    bool mostraUltimo, bool parcheggio, Dataset &testata, Intesta intesta, QWidget *parent)
    : QDialog(parent)
    , m_testata(testata)
    , m_intesta(std::move(intesta))
{
    setWindowTitle(QStringLiteral("Confirm"));
    setObjectName(QStringLiteral("FRM_CHIUSURAFRAZ"));
    auto *v = new QVBoxLayout(this);
    auto *l = new QHBoxLayout;
    v->addLayout(l);
    using chiusuraconferma::Invio;
    auto bottone = [&](const char *testo, const char *nome, int risultato, Invio invio) {
        return chiusuraconferma::bottone(this, l, testo, nome, risultato, invio);
    };
    BtBnIntestaDoc = bottone("&Intesta doc. e stampa", "BtBnIntestaDoc", 0, Invio::Passa);
    BitBtn1 = bottone("&Stampa e Prosegui", "BitBtn1", Ok, Invio::Preme);
    BtBnPark = bottone("Stampa e &Parcheggia", "BtBnPark", Ignore, Invio::Preme);
    BitBtn2 = bottone("&Rettifica", "BitBtn2", Cancel, Invio::Passa);
    BtBnAnnulla = bottone("&Cambia documento", "BtBnAnnulla", Abort, Invio::Passa);
    // Enter prints and goes on; Esc corrects the bill.
    BitBtn1->setDefault(true);
    CBUltimaOp = new QCheckBox(QStringLiteral("Il prossimo è l'ultimo"), this);
    CBUltimaOp->setObjectName(QStringLiteral("CBUltimaOp"));
    v->addWidget(CBUltimaOp);
    connect(BtBnIntestaDoc, &QPushButton::clicked, this, &TFRM_CHIUSURAFRAZ::IntestaDocumento);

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
        ~Uscita() { ultimo = box->isChecked(); }
    } uscita {ultimo, dialog.CBUltimaOp};
    return dialog.exec();
}

void TFRM_CHIUSURAFRAZ::reject()
{
    done(Cancel);
}

void TFRM_CHIUSURAFRAZ::IntestaDocumento()
{
    if (!m_intesta)
        return;
    int cliente = m_testata.value(QStringLiteral("CLIENTEINTESTA")).toInt();
    if (!m_intesta(cliente, this))
        return;
    chiusuraconferma::intesta(m_testata, cliente);
    done(Ok);
}

#include "TFRM_CHIUSURASINGOLA.h"

#include "ChiusuraConferma.h"
#include "Dataset.h"
#include "DatasetHelpers.h"
#include "TDmBadge.h"

#include <QHBoxLayout>
#include <QPushButton>

TFRM_CHIUSURASINGOLA::TFRM_CHIUSURASINGOLA(const QString &tipo, Dataset &testata, bool parcheggia,
    int focus, TDmVendita &dm, TWnIntestaDocumento::Ricerca ricerca, QWidget *parent)
    : QDialog(parent)
    , m_tipo(tipo)
    , m_testata(testata)
    , m_focus(focus)
    , m_dm(dm)
    , m_ricerca(std::move(ricerca))
{
    setWindowTitle(QStringLiteral("Confirm"));
    setObjectName(QStringLiteral("FRM_CHIUSURASINGOLA"));
    auto *l = new QHBoxLayout(this);
    using chiusuraconferma::Invio;
    auto bottone = [&](const char *testo, const char *nome, int risultato, Invio invio) {
        return chiusuraconferma::bottone(this, l, testo, nome, risultato, invio);
    };
    BtBnIntestaDoc = bottone("&Intesta doc. e stampa", "BtBnIntestaDoc", 0, Invio::Passa);
    BitBtn1 = bottone("&Stampa e chiudi", "BitBtn1", Ok, Invio::Preme);
    BitBtn2 = bottone("&Rettifica", "BitBtn2", Cancel, Invio::Passa);
    BtbnNo = bottone("&Non stampare e chiudi", "BtbnNo", No, Invio::Preme);
    BtBnPark = bottone("&Parcheggia e stampa ", "BtBnPark", Ignore, Invio::Preme);
    BtBnAnnulla = bottone("&Cambia documento", "BtBnAnnulla", Abort, Invio::Passa);
    // Enter prints and closes; Esc corrects the bill.
    BitBtn1->setDefault(true);
    connect(BtBnIntestaDoc, &QPushButton::clicked, this, &TFRM_CHIUSURASINGOLA::IntestaDocumento);

    const bool prova = m_tipo == QLatin1String("CP");
    BtBnPark->setVisible(parcheggia);
    BtbnNo->setVisible(prova);
    BtBnIntestaDoc->setVisible(!prova && chiusuraconferma::senzaCliente(testata));
}

TChiusuraVendita::Esito TFRM_CHIUSURASINGOLA::ShowChiusuraSingola(const QString &tipo,
    Dataset &testata, bool parcheggia, int focus, TDmVendita &dm,
    TWnIntestaDocumento::Ricerca ricerca, QWidget *parent)
{
    TFRM_CHIUSURASINGOLA dialog(tipo, testata, parcheggia, focus, dm, std::move(ricerca), parent);
    return esito(dialog.exec());
}

TChiusuraVendita::Esito TFRM_CHIUSURASINGOLA::esito(int risultato)
{
    switch (risultato) {
    case Ok:
        return TChiusuraVendita::StampaEChiudi;
    case Ignore:
        return TChiusuraVendita::Parcheggia;
    case No:
        return TChiusuraVendita::NonStampare;
    case Abort:
        return TChiusuraVendita::CambiaDocumento;
    default:
        return TChiusuraVendita::Rettifica;
    }
}

void TFRM_CHIUSURASINGOLA::reject()
{
    done(Cancel);
}

void TFRM_CHIUSURASINGOLA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_tipo != QLatin1String("CP"))
        return;
    QPushButton *b = m_focus == 2               ? BtbnNo
        : m_focus == 3 && BtBnPark->isVisible() ? BtBnPark
                                                : BitBtn1;
    b->setFocus();
}

void TFRM_CHIUSURASINGOLA::IntestaDocumento()
{
    const QString campo = QStringLiteral("CLIENTEINTESTA");
    if (m_ricercaBadge && m_badge) {
        int numero = 0;
        if (!m_ricercaBadge(this, numero))
            return;
        const QString cliente = QString::number(m_badge->GetClienteBadge(numero));
        if (m_testata.value(campo).toString() != cliente) {
            EditIfBrowse(m_testata);
            m_testata.setValue(campo, cliente);
        }
        done(Ok);
        return;
    }
    int cliente = m_testata.value(campo).toInt();
    if (TWnIntestaDocumento::ShowIntestaDocumento(m_dm, m_ricerca, cliente, this)
        != QDialog::Accepted)
        return;
    chiusuraconferma::intesta(m_testata, cliente);
    done(Ok);
}

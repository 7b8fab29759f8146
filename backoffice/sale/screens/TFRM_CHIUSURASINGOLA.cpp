/*
 * Asks how to close a whole bill and turns the answer into a TChiusuraVendita::Esito. The document
 * type decides which buttons the constructor shows and whether showEvent moves the focus to the
 * choice the caller asked for. The base class closes the dialog with each button's result, except
 * for the customer button: IntestaDocumento first puts a customer on the header, then ends as a
 * print. ShowChiusuraSingola runs the dialog and maps the result through esito.
 */
#include "TFRM_CHIUSURASINGOLA.h"

#include "ChiusuraConferma.h"
#include "Dataset.h"
#include "DatasetHelpers.h"
#include "TDmBadge.h"

#include <QHBoxLayout>
#include <QPushButton>

TFRM_CHIUSURASINGOLA::TFRM_CHIUSURASINGOLA(const QString &tipo, Dataset &testata, bool parcheggia,
    int focus, TDmVendita &dm, TWnIntestaDocumento::Ricerca ricerca, QWidget *parent)
    : ChiusuraConferma(QStringLiteral("FRM_CHIUSURASINGOLA"), Cancel, parent)
    , m_tipo(tipo)
    , m_testata(testata)
    , m_focus(focus)
    , m_dm(dm)
    , m_ricerca(std::move(ricerca))
{
    using chiusuraconferma::Invio;
    // Enter prints and closes; Esc corrects the bill.
    const QList<QPushButton *> b = aggiungiScelte(new QHBoxLayout(this),
        {
            {"&Intesta doc. e stampa", "BtBnIntestaDoc", 0, Invio::Passa},
            {"&Stampa e chiudi", "BitBtn1", Ok, Invio::Preme},
            {"&Rettifica", "BitBtn2", Cancel, Invio::Passa},
            {"&Non stampare e chiudi", "BtbnNo", No, Invio::Preme},
            {"&Parcheggia e stampa ", "BtBnPark", Ignore, Invio::Preme},
            {"&Cambia documento", "BtBnAnnulla", Abort, Invio::Passa},
        },
        Ok);
    BtBnIntestaDoc = b[0];
    BitBtn1 = b[1];
    BitBtn2 = b[2];
    BtbnNo = b[3];
    BtBnPark = b[4];
    BtBnAnnulla = b[5];
    connect(BtBnIntestaDoc, &QPushButton::clicked, this, &TFRM_CHIUSURASINGOLA::IntestaDocumento);

    // Closing without printing is offered for type CP alone, putting a customer on the document
    // only for the other types.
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
    // Takes Cancel, which Esc and the close box also give, and any unlisted value: the bill goes
    // back to be corrected, neither printed nor closed.
    default:
        return TChiusuraVendita::Rettifica;
    }
}

void TFRM_CHIUSURASINGOLA::showEvent(QShowEvent *event)
{
    ChiusuraConferma::showEvent(event);
    if (m_tipo != QLatin1String("CP"))
        return;
    // A child's isVisible() is false until its window is shown, so this choice cannot be made in
    // the constructor. The focused button is the one Enter presses: m_focus 2 makes Enter close
    // without printing, 3 park if parking is offered, and anything else print.
    QPushButton *b = m_focus == 2               ? BtbnNo
        : m_focus == 3 && BtBnPark->isVisible() ? BtBnPark
                                                : BitBtn1;
    b->setFocus();
}

void TFRM_CHIUSURASINGOLA::IntestaDocumento()
{
    const QString campo = QStringLiteral("CLIENTEINTESTA");
    // With both a badge search and a badge module the customer comes from the chosen badge;
    // otherwise the customer dialog below is used. Cancelling either one leaves this dialog open
    // and the header unchanged.
    if (m_ricercaBadge && m_badge) {
        int numero = 0;
        if (!m_ricercaBadge(this, numero))
            return;
        const QString cliente = QString::number(m_badge->GetClienteBadge(numero));
        // The dataset is put into edit only for a different customer, so choosing the same one
        // again changes nothing.
        if (m_testata.value(campo).toString() != cliente) {
            EditIfBrowse(m_testata);
            m_testata.setValue(campo, cliente);
        }
        done(Ok);
        return;
    }
    // Passed in as the starting customer and replaced by the chosen one, which counts only if the
    // dialog was accepted.
    int cliente = m_testata.value(campo).toInt();
    if (TWnIntestaDocumento::ShowIntestaDocumento(m_dm, m_ricerca, cliente, this)
        != QDialog::Accepted)
        return;
    chiusuraconferma::intesta(m_testata, cliente);
    done(Ok);
}

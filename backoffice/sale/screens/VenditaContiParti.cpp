// The parts of a divided or step-by-step bill: a part's document confirmed, its closing
// choice, the part printed or the sale registered with the last one, and the next part.
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "TChiusuraVendita.h"
#include "TDeskPrompter.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "Table.h"

#include <QComboBox>
#include <QLineEdit>
#include <exception>

// Works only on the open part of a Diviso or Scalare bill. Whether this part is the last is
// settled here and handed to ChiudiParteConto; on an error the message is shown and the closing
// choice is never asked.
void TVenditaConti::ConfermaParte()
{
    TChiusuraVendita *modulo = m_form.m_chiusuraConto.modulo;
    if (!modulo || !m_attivo || !m_parte
        || (m_tipo != TVenditaComanda::Diviso && m_tipo != TVenditaComanda::Scalare))
        return;
    bool ultima = false;
    try {
        m_comanda.PostRiga();
        // Comes after PostRiga, so the recount starts with the line being typed already posted.
        if (m_tipo == TVenditaComanda::Scalare)
            ricalcola();
        try {
            // The combo's index is cast straight to Documento, so the enum must keep the order of
            // the items set in costruisciPagamento: 0 Ricevuta, 1 Fattura, 2 Conto Prova.
            modulo->ConfermaDocumento(*m_parte,
                TChiusuraVendita::Documento(m_form.CBDocumento->currentIndex()),
                TVenditaComanda::CodiceTipoConto(m_tipo));
        } catch (const ERestoNegativo &) {
            // Negative change sends the cashier back to the cash amount; the rethrow leaves the
            // message to the outer catch and skips the closing.
            m_form.DBEdContanti->setFocus();
            throw;
        }
        // A divided bill ends by number: with m_n = 3, parts 1 and 2 are not the last and part 3
        // is. A step-by-step bill ends when nothing is left to count.
        ultima = m_tipo == TVenditaComanda::Diviso
            ? m_k >= m_n
            : !m_conteggio->RestaDaContare(m_comanda.progressivo());
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
        return;
    }
    ChiudiParteConto(ultima);
}

// Ok goes on with the bill, Ignore parks it, Cancel and Abort only move the focus and keep the
// part open.
void TVenditaConti::ChiudiParteConto(bool ultima)
{
    bool ultimoConteggio = false;
    const bool mostraUltimo = m_tipo == TVenditaComanda::Scalare && !ultima;
    int scelta = TFRM_CHIUSURAFRAZ::Cancel;
    try {
        scelta = m_dialoghi.chiusuraParte(ultimoConteggio, mostraUltimo, !ultima, *m_parte);
        // Posted before the choice is looked at, so edits pending on the part are kept even on
        // Cancel.
        PostIfEditing(*m_parte);
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
        return;
    }
    if (scelta == TFRM_CHIUSURAFRAZ::Cancel) {
        (m_form.DBGVendita->isReadOnly() ? static_cast<QWidget *>(m_form.DBEdScPerc)
                                         : static_cast<QWidget *>(m_form.DBGVendita))
            ->setFocus();
        return;
    }
    if (scelta == TFRM_CHIUSURAFRAZ::Abort) {
        m_form.CBDocumento->setFocus();
        return;
    }
    if (scelta != TFRM_CHIUSURAFRAZ::Ok && scelta != TFRM_CHIUSURAFRAZ::Ignore)
        return;
    const bool parcheggia = scelta == TFRM_CHIUSURAFRAZ::Ignore;
    TChiusuraVendita::Risultato r;
    if (!stampaParte(ultima, parcheggia, r))
        return;
    // Or-ed, so a part that did not print cannot clear the flag set by an earlier one.
    m_form.m_modificato = m_form.m_modificato || r.stampato;
    if (ultima && !parcheggia) {
        m_conteggio->Scarta();
        reset();
        m_form.ImpostaSolaLettura(false);
        m_form.dopoChiusura(r.registrata, r.erroreStampa);
        return;
    }
    // A failed print does not stop the bill: the message is shown, then parking or the next part
    // follows.
    if (!r.erroreStampa.isEmpty())
        m_prompter.showError(QStringLiteral("Documento non stampato:\n\r") + r.erroreStampa);
    if (parcheggia) {
        parcheggiaParti();
        return;
    }
    try {
        nuovaParteSuccessiva(ultimoConteggio);
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
}

// The part copied and printed; the last one also registers the sale. False when that
// failed: the error is shown and the part stays the current one.
bool TVenditaConti::stampaParte(bool ultima, bool parcheggia, TChiusuraVendita::Risultato &r)
{
    TChiusuraVendita *modulo = m_form.m_chiusuraConto.modulo;
    const int p = m_comanda.progressivo();
    try {
        if (m_tipo == TVenditaComanda::Diviso)
            m_conteggio->CopiaParteDiviso(p, m_k, m_n);
        else
            m_conteggio->CopiaParteScalare(p, m_k);
        const QString documento = m_parte->value(QStringLiteral("TIPODOCUMENTO")).toString();
        // A parked part is only printed, even when it is the last: the sale is not registered.
        if (!ultima || parcheggia) {
            r = modulo->StampaParte(p, m_k);
        } else if (documento == QLatin1String("CP")) {
            // For "CP" the part is printed on its own and the sale registered with false; the
            // print outcome then replaces the one in the registration's result.
            const TChiusuraVendita::Risultato conto = modulo->StampaParte(p, m_k);
            r = modulo->RegistraVendita(p, false);
            r.stampato = conto.stampato;
            r.erroreStampa = conto.erroreStampa;
        } else {
            r = modulo->RegistraVendita(p, true);
        }
    } catch (const std::exception &e) {
        // The part stays the current one and can be confirmed again.
        m_prompter.showError(
            QStringLiteral("Vendita non registrata:\n\r") + QString::fromUtf8(e.what()));
        // Has its own try, so a failing reload cannot escape the handler.
        try {
            ricarica();
        } catch (const std::exception &) {
            // the datasets show what they last read; the error above stands
        }
        return false;
    }
    return true;
}

void TVenditaConti::nuovaParteSuccessiva(bool ultimoConteggio)
{
    const int p = m_comanda.progressivo();
    ++m_k;
    if (m_tipo == TVenditaComanda::Diviso) {
        m_conteggio->NuovaParteDiviso(p, m_k, m_n);
        apriParte();
        ricarica();
        // An amount typed in one of these edits disables the other three (collegaComandi); the new
        // part starts with all four open, and a disabled edit could not take the focus.
        for (QLineEdit *e :
            {m_form.DBEdScPerc, m_form.DBEdScImp, m_form.DBEdMaggPerc, m_form.DBEdMaggImp})
            e->setEnabled(true);
        m_form.DBEdScPerc->setFocus();
        return;
    }
    m_conteggio->NuovaParteScalare(p, m_k);
    // The remainder is counted before the part is opened and recalculated; with no lines left to
    // count, the focus then goes to the discount instead of the first line.
    if (ultimoConteggio)
        m_conteggio->ContaRimanente(p);
    apriParte();
    ricalcola();
    if (ultimoConteggio) {
        m_form.DBEdScPerc->setFocus();
    } else {
        m_comanda.TB_VENDITAD().first();
        focusConteggio();
    }
}

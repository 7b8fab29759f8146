// The sale form's document and the closing of its bill: the closing dialog, the sale
// registered and printed or parked, the table closed, and the badge, ticket and voucher
// payments.
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DeskSaleDocuments.h"
#include "IniFile.h"
#include "SaleDocumentPrinter.h"
#include "SystemClock.h"
#include "TChiusuraVendita.h"
#include "TDeskPrompter.h"
#include "TDmBadge.h"
#include "TDmVendita.h"
#include "TFRM_BADGE.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "TWnIntestaDocumento.h"
#include "TWnRicercaBadge.h"
#include "TWnTicketSelf.h"
#include "Table.h"
#include "VenditaErrori.h"
#include "VenditaEsegui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <exception>

bool TFRM_VENDITA::inStampa() const
{
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    return documenti && documenti->printer().busy();
}

void TFRM_VENDITA::setChiusura(Chiusura chiusura)
{
    m_chiusuraConto = std::move(chiusura);
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    QObject::disconnect(m_erroreStampa);
    // The pole display shows the bill's total as its document starts printing.
    if (m_chiusuraConto.modulo) {
        QPointer<TFRM_VENDITA> self(this);
        m_chiusuraConto.modulo->stampaAvviata = [self](double netto, double contanti) {
            if (self)
                self->displayTesti(netto, contanti);
        };
    }
    if (documenti)
        // A document that stops half way: the sale is registered, the operator reads why
        // the paper is incomplete and can reprint it.
        m_erroreStampa = connect(&documenti->printer(), &SaleDocumentPrinter::documentFinished,
            this, [this](const QString &errore) {
                if (!errore.isEmpty())
                    m_prompter.showError(errore);
            });
}

// The default closing dialog; with [Vendita] RicercaBadge its "Intesta doc." takes the
// customer of a badge chosen by number.
TChiusuraVendita::Esito TFRM_VENDITA::chiusuraSingola(
    const QString &documento, Dataset &t, bool parcheggia, int focus)
{
    TFRM_CHIUSURASINGOLA dialog(
        documento, t, parcheggia, focus, m_dm, m_chiusuraConto.ricercaCliente, this);
    TDmBadge badge(m_dm.database());
    const IniFile *ini = m_chiusuraConto.ini;
    if (ini && ini->readBool(QStringLiteral("Vendita"), QStringLiteral("RicercaBadge"), false))
        dialog.setRicercaBadge(
            [this](QWidget *parent, int &numero) {
                return TWnRicercaBadge::SearchBadge(m_dm.database(), numero, true, parent)
                    == QDialog::Accepted;
            },
            &badge);
    return TFRM_CHIUSURASINGOLA::esito(dialog.exec());
}

void TFRM_VENDITA::ConfermaDocumento()
{
    TChiusuraVendita *modulo = m_chiusuraConto.modulo;
    if (!modulo || !m_comanda->inCorso())
        return;
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    if (tipo == TVenditaComanda::Diviso || tipo == TVenditaComanda::Scalare) {
        m_conti->ConfermaParte();
        return;
    }
    Table &t = m_comanda->TB_VENDITAT();
    // The document the confirmation puts on the order's header: a close cancelled or
    // refused leaves the header as it was, so that no program takes the order for one
    // whose document was issued.
    const QVariantMap prima = documentoTestata(t);
    if (!confermaTestata(*modulo, t, tipo))
        return;
    const TChiusuraVendita::Esito esito = esitoChiusura(t);
    switch (esito) {
    case TChiusuraVendita::StampaEChiudi:
    case TChiusuraVendita::Parcheggia:
    case TChiusuraVendita::NonStampare:
        break;
    case TChiusuraVendita::CambiaDocumento:
        ripristinaDocumento(t, prima);
        CBDocumento->setFocus();
        return;
    case TChiusuraVendita::Rettifica:
        ripristinaDocumento(t, prima);
        DBGVendita->setFocus();
        return;
    }
    PostIfEditing(t);
    const int progressivo = m_comanda->progressivo();
    TChiusuraVendita::Risultato r;
    try {
        r = modulo->ChiudiConto(progressivo, esito);
    } catch (const ENumeroNonStampate &e) {
        m_prompter.beep();
        m_prompter.showError(QString::fromUtf8(e.what()));
        AnnullaOperazione(true, false);
        return;
    } catch (const std::exception &e) {
        // Nothing was written: the order stays open for another try, as it was.
        ripristinaDocumento(t, prima);
        m_prompter.showError(
            QStringLiteral("Vendita non registrata:\n\r") + QString::fromUtf8(e.what()));
        return;
    }
    m_modificato = m_modificato || r.stampato;
    if (esito == TChiusuraVendita::Parcheggia)
        parcheggiato(r);
    else
        dopoChiusura(r.registrata, r.erroreStampa);
}

namespace {
// The header's fields that the confirmation of a document writes.
const char *const kCampiDocumento[] = {"TIPODOCUMENTO", "IVA", "TIPOCONTO"};
} // namespace

QVariantMap TFRM_VENDITA::documentoTestata(Dataset &t) const
{
    QVariantMap v;
    if (t.isEmpty() && !t.isEditing())
        return v;
    for (const char *campo : kCampiDocumento)
        v.insert(QLatin1String(campo), t.value(QLatin1String(campo)));
    return v;
}

void TFRM_VENDITA::ripristinaDocumento(Dataset &t, const QVariantMap &prima)
{
    if (prima.isEmpty())
        return;
    esegui([&] {
        bool cambiato = false;
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            cambiato = cambiato || t.value(it.key()) != it.value();
        if (!cambiato)
            return;
        EditIfBrowse(t);
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            t.setValue(it.key(), it.value());
        PostIfEditing(t);
    });
}

// The order's last line stored and the document chosen checked on its header: false when
// there is nothing to bill or the check refused it (a negative change goes back to the cash).
bool TFRM_VENDITA::confermaTestata(
    TChiusuraVendita &modulo, Table &t, TVenditaComanda::TipoConto tipo)
{
    bool confermato = false;
    esegui([&] {
        if (m_comanda->TB_VENDITAD().state() == DatasetState::Insert)
            m_comanda->PostRiga();
        if (t.isEmpty() && !t.isEditing())
            return;
        try {
            modulo.ConfermaDocumento(t, TChiusuraVendita::Documento(CBDocumento->currentIndex()),
                TVenditaComanda::CodiceTipoConto(tipo));
        } catch (const ERestoNegativo &) {
            DBEdContanti->setFocus();
            throw;
        }
        confermato = true;
    });
    return confermato;
}

// The closing dialog of the confirmed document, with [Vendita] ParcheggiaEStampaInCP and
// FocusInCP; a failing dialog leaves the order to correct.
TChiusuraVendita::Esito TFRM_VENDITA::esitoChiusura(Table &t)
{
    const QString documento = t.value(QStringLiteral("TIPODOCUMENTO")).toString();
    const IniFile *ini = m_chiusuraConto.ini;
    const bool parcheggia = !ini
        || ini->readBool(QStringLiteral("Vendita"), QStringLiteral("ParcheggiaEStampaInCP"), true);
    const int focus
        = ini ? ini->readInteger(QStringLiteral("Vendita"), QStringLiteral("FocusInCP"), 1) : 1;
    TChiusuraVendita::Esito esito = TChiusuraVendita::Rettifica;
    esegui([&] {
        esito = m_chiusuraConto.dialogo ? m_chiusuraConto.dialogo(documento, t, parcheggia, focus)
                                        : chiusuraSingola(documento, t, parcheggia, focus);
    });
    return esito;
}

// The order stays open with its document issued; F4 closes it later.
void TFRM_VENDITA::parcheggiato(const TChiusuraVendita::Risultato &r)
{
    m_conti->Parcheggiato();
    esegui([&] { m_comanda->RicaricaTestata(); });
    if (!r.erroreStampa.isEmpty())
        m_prompter.showError(QStringLiteral("Documento non stampato:\n\r") + r.erroreStampa);
    AggiornaPulsanti();
    fineChiusura();
}

void TFRM_VENDITA::ChiudiTavolo()
{
    TChiusuraVendita *modulo = m_chiusuraConto.modulo;
    if (!modulo || !m_comanda->inCorso())
        return;
    if (!m_prompter.askConfirmYesNo(QStringLiteral("Confermi la chiusura del tavolo?")))
        return;
    TChiusuraVendita::Risultato r;
    try {
        PostIfEditing(m_comanda->TB_VENDITAT());
        r = modulo->RegistraVendita(m_comanda->progressivo(), false);
    } catch (const std::exception &e) {
        m_prompter.showError(
            QStringLiteral("Vendita non registrata:\n\r") + QString::fromUtf8(e.what()));
        return;
    }
    dopoChiusura(r.registrata, r.erroreStampa);
}

void TFRM_VENDITA::dopoChiusura(bool registrata, const QString &erroreStampa)
{
    if (!registrata)
        return;
    if (!erroreStampa.isEmpty())
        m_prompter.showError(
            QStringLiteral("Vendita registrata, documento non stampato:\n\r") + erroreStampa);
    ImpostaSolaLettura(false);
    esegui([this] { m_comanda->OperazioneChiusa(); });
    AzzeraIntestazione();
    if (isEnabled())
        CBOp->setFocus();
    fineChiusura();
}

// Table mode: the form closes once the document has gone to the printer.
void TFRM_VENDITA::fineChiusura()
{
    if (m_comanda->modo() != TVenditaComanda::ModoTavolo)
        return;
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    if (documenti && documenti->printer().busy()) {
        connect(
            &documenti->printer(), &SaleDocumentPrinter::documentFinished, this,
            [this] { fineChiusura(); }, Qt::SingleShotConnection);
        return;
    }
    m_chiusura = true;
    close();
}

void TFRM_VENDITA::Badge()
{
    if (!m_comanda->inCorso())
        return;
    Table &t = m_comanda->TB_VENDITAT();
    const QString menuPrima = t.value(QStringLiteral("MENU")).toString();
    const int badgePrima = t.value(QStringLiteral("NUMEROBADGE")).toInt();
    TDmBadge badge(m_dm.database());
    TFRM_BADGE::Contesto c;
    c.dm = &m_dm;
    c.badge = &badge;
    c.prompter = &m_prompter;
    c.lettore = TDmBadge::Lettore::FromIni(m_chiusuraConto.ini);
    c.ricerca = [this](QWidget *parent) {
        int numero = 0;
        return TWnRicercaBadge::SearchBadge(m_dm.database(), numero, false, parent)
                == QDialog::Accepted
            ? numero
            : 0;
    };
    if (m_ricerche.tabella)
        c.ricercaMenu = [this](const QString &codice) { return m_ricerche.tabella(29, codice); };
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    const bool mostraMenu = tipo == TVenditaComanda::Normale || tipo == TVenditaComanda::Unico
        || tipo == TVenditaComanda::Personalizzato;
    QString menu = menuPrima;
    bool ok = false;
    esegui([&] { ok = TFRM_BADGE::ShowBadge(c, menu, mostraMenu, t, this) == QDialog::Accepted; });
    if (!ok)
        return;
    esegui([&] {
        const int numero = t.value(QStringLiteral("NUMEROBADGE")).toInt();
        PostIfEditing(t);
        const QString menuBadge = m_dm.GetMenuBadge(numero);
        // The badge's set menu once: not again when the order holds it already.
        if (!menuBadge.isEmpty() && numero != badgePrima && !m_comanda->MenuInserito(menuBadge))
            m_comanda->InserisciMenu(menuBadge);
        // One use a day for the customers that allow it.
        if (const auto usato = TDmBadge(m_dm.database()).UsatoOggi(numero, SystemClock::today())) {
            m_prompter.showMessage(QStringLiteral("Il dipendente ") + usato->nome
                + QStringLiteral("\n\r") + QStringLiteral("della ditta ") + usato->ditta
                + QStringLiteral("\n\r") + QStringLiteral("OGGI HA GIA' UTILIZZATO IL BADGE Nr. ")
                + QString::number(numero) + QStringLiteral("\n\r")
                + QStringLiteral("Premere OK per annullare l'operazione"));
            AnnullaOperazione(true, true);
            return;
        }
        if (menu != t.value(QStringLiteral("MENU")).toString()) {
            EditIfBrowse(t);
            t.setValue(QStringLiteral("MENU"), menu);
            PostIfEditing(t);
        }
        DBEdCartaCr->setFocus();
    });
}

void TFRM_VENDITA::Buono()
{
    suTestata([&](Table &t) {
        const int prima = t.value(QStringLiteral("CLIENTEBUONO")).toInt();
        int cliente = prima;
        if (TWnIntestaDocumento::ShowClienteBuono(
                m_dm, m_chiusuraConto.ricercaCliente, cliente, this)
                == QDialog::Accepted
            && cliente != prima) {
            EditIfBrowse(t);
            t.setValue(QStringLiteral("CLIENTEBUONO"), cliente);
            t.setValue(QStringLiteral("IMPBUONO"), t.value(QStringLiteral("IMPORTONETTO")));
            PostIfEditing(t);
        }
        DBEdBuono->setFocus();
    });
}

void TFRM_VENDITA::Ticket()
{
    suTestata([&](Table &t) {
        if (TWnTicketSelf::ShowTicketSelf(m_dm.database(), t, true, &m_prompter, this)
            == QDialog::Accepted)
            PostIfEditing(t);
        BbBuono->setFocus();
    });
}

// The bill window's document buttons and the close of the sale.
#include "ContoImporti.h"
#include "ERighePalmari.h"
#include "SystemClock.h"
#include "TDmConto.h"
#include "TDmRegistraVendita.h"
#include "TDmTouchTables.h"
#include "TouchSaleUtils.h"

#include <QDateTime>
#include <QtGlobal>

using namespace ContoImporti;

namespace {

// The print and park flags the registration takes for a closing choice.
bool stampaPer(int scelta)
{
    // scChiudi and scNonStampare close the sale without printing. Parking prints as well, and its
    // separate flag is set in RichiestaChiusura.
    return scelta == scStampa || scelta == scIntesta || scelta == scParcheggia;
}

// Choices not listed here, scNessuna among them, leave the window open. A new closing choice has
// to be added here, and in stampaPer as well if it prints.
bool chiude(int scelta)
{
    return scelta == scStampa || scelta == scIntesta || scelta == scChiudi || scelta == scParcheggia
        || scelta == scNonStampare;
}

} // namespace

void TDmConto::scriviDebug(const QString &operazione, const QString &testo)
{
    // Tested first, so that with debugging off no time is read and no text is built.
    if (!m_settings.debugScrivi)
        return;
    const QString quando = SystemClock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    (void)AppendToLogFile(QStringLiteral("Debug.log"),
        QStringLiteral("[") + quando + QStringLiteral("][") + operazione + QStringLiteral("]: ")
            + testo);
}

// Asks only when both customers are set; with one of them or none the close goes on without a
// question.
bool TDmConto::ControllaBuonoBadge()
{
    if (m_conto.CLIENTEBUONO == 0 || m_conto.CLIENTEBADGE == 0)
        return true;
    return m_ui.Messaggio(TouchMessageKind::Conferma,
               QStringLiteral("ATTENZIONE!!! Sono presenti sia buono che badge.\n\rProseguire?"))
        == mrOk;
}

// Decides whether there is anything to close: a bill that already has a number, an amount above
// zero, or a payment by badge, tickets or voucher. The voucher is tested against zero and not for
// a positive value, because ImpostaBuonoTicket can make it negative.
bool TDmConto::ContoChiudibile()
{
    if (m_conto.PROGRESSIVO != 0 || m_conto.IMPORTO > 0 || m_conto.IMPBADGE > 0
        || m_conto.IMPTICKET > 0 || m_conto.IMPBUONO != 0)
        return true;
    // With no amounts at all an empty order is refused, and one with rows depends on
    // IsStampaElemNoPrezzo.
    if (m_dm.CheckComandaVuota(false))
        return false;
    return m_dm.IsStampaElemNoPrezzo();
}

// ---- document buttons

void TDmConto::documento(const QString &tipo)
{
    // The old kind is saved before it is overwritten. It serves to undo a close that does not
    // happen, it is passed to the registration, and m_haDocumento helps to choose between printing
    // and plain closing.
    m_tipoPrecedente = m_conto.TIPODOCUMENTO;
    m_haDocumento = !m_tipoPrecedente.isEmpty();
    m_conto.TIPODOCUMENTO = tipo;
    RichiestaChiusura();
}

void TDmConto::BtnScontrinoClick()
{
    if (!StampaInCorso())
        documento(QStringLiteral("SC"));
}

void TDmConto::BtnRicevutaClick()
{
    if (!StampaInCorso())
        documento(QStringLiteral("RI"));
}

void TDmConto::BtnFatturaClick()
{
    if (!StampaInCorso())
        documento(QStringLiteral("FA"));
}

void TDmConto::BtnContoProvaClick()
{
    if (StampaInCorso())
        return;
    // Asked before documento is called, so a refusal leaves the document kind of the bill as it
    // was.
    if (m_settings.controllaCPNonPagati
        && (m_conto.IMPBADGE != 0 || m_conto.IMPBUONO != 0 || m_conto.IMPTICKET != 0)
        && m_ui.Messaggio(TouchMessageKind::Conferma,
               QStringLiteral("ATTENZIONE!!! Si e' scelto Conto Prova in presenza un importo non "
                              "pagato.\n\rProseguire?"))
            != mrOk)
        return;
    documento(QStringLiteral("CP"));
}

void TDmConto::DocumentoAutomatico()
{
    // Goes through the same handlers as a click, with their checks, and only when the button is
    // shown: documentoAutomatico 2 does nothing if the mask lacks 4.
    const ContoPulsanti p = Pulsanti();
    switch (m_apertura.documentoAutomatico) {
    case 1:
        if (p.ricevuta)
            BtnRicevutaClick();
        break;
    case 2:
        if (p.fattura)
            BtnFatturaClick();
        break;
    case 3:
        if (p.scontrino)
            BtnScontrinoClick();
        break;
    case 4:
        if (p.contoProva)
            BtnContoProvaClick();
        break;
    default:
        break;
    }
}

// ---- the close request

bool TDmConto::RichiestaChiusura()
{
    const QString operazione = QStringLiteral("TWnConto.RichiestaChiusura");
    scriviDebug(operazione, QStringLiteral("inizio funzione"));
    if (!confermaSaldoPunti()) {
        m_conto.TIPODOCUMENTO.clear();
        return false;
    }
    // The choice may also change the heading customer, the discount and the payments, so it has to
    // be made before the sale is registered.
    const int scelta = sceltaChiusura();
    if (!chiude(scelta)) {
        ripristinaTipoDocumento();
        return false;
    }

    // Asked before the registration, which receives the dates inside m_conto. Leaving this dialog
    // without OK keeps the old dates and does not stop the close.
    if (m_dm.IsArrivoPartenzaTavolo(m_apertura.tavolo)) {
        QDateTime arrivo = m_conto.DT_ARRIVO;
        QDateTime partenza = m_conto.DT_PARTENZA;
        if (m_ui.ShowDateAP(arrivo, partenza) == mrOk) {
            m_conto.DT_ARRIVO = arrivo;
            m_conto.DT_PARTENZA = partenza;
        }
    }

    // The document buttons ask for all the extra steps. BtnChiusuraClick leaves out the voucher
    // rest and BtnHotelClick asks for none.
    if (!chiudiVendita(stampaPer(scelta), scelta == scParcheggia,
            RigaBuono | ConRestoBuono | BuoniConsumazione)) {
        // Still needed after chiudiVendita has restored the bill, because its saved copy was taken
        // when the new document kind was already set.
        ripristinaTipoDocumento();
        return false;
    }
    if (scelta == scParcheggia)
        m_chiusoParcheggiato = true;
    else
        m_chiuso = true;
    // A parked sale does not reach this call; only a completed close marks the booking.
    if (m_chiuso)
        m_dm.SetPrenotazioneConteggiata(m_conto.PROGRESSIVO);
    esci(mrOk);
    return true;
}

// Relies on what documento saved. A bill that had no kind before goes back to an empty one.
void TDmConto::ripristinaTipoDocumento()
{
    if (m_haDocumento)
        m_conto.TIPODOCUMENTO = m_tipoPrecedente;
    else
        m_conto.TIPODOCUMENTO.clear();
}

// Returns true without touching the points when they are switched off, when no badge customer is
// set or when the customer's rate is not positive.
bool TDmConto::confermaSaldoPunti()
{
    // Loyalty points: a balance that would go below zero needs a confirmation.
    if (!m_settings.gestionePunti || m_conto.CLIENTEBADGE == 0
        || m_dm.GetRappPuntiEuro(m_conto.CLIENTEBADGE) <= 0)
        return true;
    int guadagnati = 0;
    int spesi = 0;
    m_dm.CalcolaPunti(m_conto.CLIENTEBADGE, guadagnati, spesi, double(m_conto.IMPORTONETTO));
    // Kept on the working bill, from which RestituisciConto hands them to the caller.
    m_conto.PUNTI_GUADAGNATI = guadagnati;
    m_conto.PUNTI_SPESI = spesi;
    // The spent points are added, so they lower the balance only as a negative number: 100 + 5 -
    // 120 gives -15 and the question appears, while a balance of exactly 0 passes.
    const int saldo = m_dm.GetSaldoPunti(m_conto.CLIENTEBADGE) + guadagnati + spesi;
    return saldo >= 0
        || m_ui.Messaggio(TouchMessageKind::Conferma,
               QStringLiteral("Attenzione! Il saldo dei punti è negativo. \n\r")
                   + QStringLiteral("Saldo punti: %1").arg(saldo) + QStringLiteral("\n\r")
                   + QStringLiteral("Confermi l'operazione "))
        == mrOk;
}

int TDmConto::sceltaChiusura()
{
    if (!ContoChiudibile())
        return scNessuna;
    // Without the closing dialog the choice is made here: a bill that already had a document kind
    // is closed without printing, and one without is printed. The question about voucher and badge
    // together can still stop it.
    if (m_apertura.documentoAutomatico > 0 || !m_settings.confermaChiusura)
        return ControllaBuonoBadge() ? (m_haDocumento ? scChiudi : scStampa) : scNessuna;
    // The dialog receives a copy of the data it needs; of its changes, only the heading customer
    // is taken back, and only for the choices tested below.
    ContoChiusura c;
    c.clienteIntesta = m_conto.CLIENTEINTESTA;
    c.tipo = m_conto.TIPODOCUMENTO;
    c.tipoPrecedente = m_tipoPrecedente;
    c.comandaTavolo = m_apertura.comandaTavolo;
    c.contiDivisi = m_dm.contiDivisi;
    c.haDocumento = m_haDocumento;
    c.clienteBadge = m_conto.CLIENTEBADGE;
    c.clienteBuono = m_conto.CLIENTEBUONO;
    c.operazione = m_conto.PROGRESSIVO;
    const int scelta = m_ui.ShowChiusura(c);
    // The heading customer of "Intesta doc. e chiudi", and the one an invoice asked for
    // before it is parked.
    if (scelta == scIntesta || (scelta == scParcheggia && c.tipo == QLatin1String("FA")))
        m_conto.CLIENTEINTESTA = c.clienteIntesta;
    scriviDebug(QStringLiteral("TWnConto.RichiestaChiusura"),
        QStringLiteral("chiusa maschera di chiusura conto"));
    // The heading customer's document discount, on the same net as everywhere.
    if (m_conto.CLIENTEINTESTA > 0) {
        // False keeps the discount already on the bill when the heading customer has no terms of
        // their own. This applies to any heading customer on the bill, not only to one just
        // chosen.
        m_conto.IMPORTOSCONTATO = GetScontoDocumento(m_conto.CLIENTEINTESTA, false);
        m_scontoVisualizzato = m_conto.IMPORTOSCONTATO;
        CalcolaNetto();
        RicalcolaPagamenti(true);
    }
    return scelta;
}

// Runs the registration as all or nothing for the window: the record and the amount to pay are
// saved first and put back if the close fails or is refused. The caller marks the sale as closed
// and ends the window only when this returns true.
bool TDmConto::chiudiVendita(bool stampa, bool parcheggia, int passi)
{
    const TFieldsVenditat prima = m_conto;
    const long double daPagarePrima = m_daPagare;
    // Read before the registration runs, so that the test after it uses the state the close
    // started with.
    const bool divisi = m_dm.contiDivisi;
    bool rigaBuono = false;

    m_ui.Attesa(true);
    if (m_apertura.ricalcolo)
        m_apertura.ricalcolo(false);
    // The destructor switches the order's recalculation back on and ends the wait display on every
    // way out, early returns and exceptions included.
    struct Fine {
        TDmConto *c;
        ~Fine()
        {
            if (c->m_apertura.ricalcolo)
                c->m_apertura.ricalcolo(true);
            c->m_ui.Attesa(false);
        }
    } fine {this};

    // Captures by reference, so it sees the value rigaBuono has when it runs, not the false it
    // started with.
    const auto ripristina = [&] {
        m_conto = prima;
        m_daPagare = daPagarePrima;
        if (rigaBuono) {
            try {
                // An exception from this clean-up is caught here, otherwise it would leave the
                // handler that called it and the cashier would not be told why the close failed.
                m_registra.EliminaRigaBuono();
            } catch (const std::exception &e) {
                // The next close writes the voucher row again; the log keeps the cause.
                qWarning("TDmConto.chiudiVendita: riga del buono non eliminata: %s", e.what());
            }
        }
    };
    // Handlers are tried in order, so the one for handheld lines stands first. It ends the window
    // with mrCancel, while the general one shows the error and leaves the window open for another
    // attempt.
    try {
        registraVendita(stampa, parcheggia, passi, rigaBuono);
    } catch (const ERighePalmari &) {
        // Back to the order, which takes the lines in before the bill is asked again.
        ripristina();
        m_ui.Messaggio(TouchMessageKind::Avvertimento, ERighePalmari::testo());
        // Set before esci, so that whoever receives the signal can tell this exit from an ordinary
        // one.
        m_righePalmari = true;
        esci(mrCancel);
        return false;
    } catch (const std::exception &e) {
        ripristina();
        m_ui.Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Il conto non è stato chiuso.\n\r") + QString::fromUtf8(e.what()));
        return false;
    }
    // A bill closed for good is refused by the registration, which says so.
    if (m_conto.FL_CHIUSURA == QLatin1String("S")) {
        // This refusal comes as a value in the record and not as an exception, so the same restore
        // has to be run here by hand.
        ripristina();
        return false;
    }
    // Reached only after a successful close, and only for an undivided counter sale, that is table
    // 0.
    if (!divisi && (passi & BuoniConsumazione) && m_apertura.tavolo == 0
        && m_settings.stampaBuonoConsumazione)
        buoniConsumazione();
    return true;
}

void TDmConto::registraVendita(bool stampa, bool parcheggia, int passi, bool &rigaBuono)
{
    const bool divisi = m_dm.contiDivisi;
    if (!divisi && (passi & RigaBuono)) {
        // Badge and meal tickets beyond the net become a voucher row of the order.
        long double importo = 0;
        // importo is filled by the call, and 0 means that no voucher row was needed.
        m_registra.SetRigaBuono(importo, m_conto.IMPBADGE, m_conto.IMPTICKET, m_conto.IMPORTONETTO);
        if (importo != 0) {
            // Raised before anything else that could throw, so that a later failure makes
            // chiudiVendita delete the row.
            rigaBuono = true;
            // The row is now part of the order, so the total and the net take in the same amount:
            // with 2.00, a net of 18.00 becomes 20.00. The payments are then worked out again,
            // because m_daPagare goes to the registration below.
            m_conto.IMPORTO = Euro(Cent(m_conto.IMPORTO) + Cent(importo));
            m_conto.IMPORTONETTO = Euro(Cent(m_conto.IMPORTONETTO) + Cent(importo));
            RicalcolaPagamenti(true);
        }
    }
    // Comes after the voucher row, so that it works on the final amounts. It is skipped for split
    // bills and when a badge customer is set.
    if (!divisi && (passi & ConRestoBuono) && m_conto.CLIENTEBADGE == 0)
        RestoBuono(m_conto, m_settings.minBuono);
    // Keeps the number the bill had before the registration, which works on this same record.
    m_conto.PROGRESSIVO_PRECHIUSURA = m_conto.PROGRESSIVO;
    if (divisi)
        scriviDebug(QStringLiteral("TWnConto.RichiestaChiusura"),
            QStringLiteral("chiamata procedura ChiusuraOperazioneNorm"));
    m_registra.ChiusuraOperazioneNorm(
        stampa, parcheggia, m_daPagare, m_conto, m_apertura.tavolo, m_tipoPrecedente);
    if (divisi)
        scriviDebug(QStringLiteral("TWnConto.RichiestaChiusura"),
            QStringLiteral("eseguita procedura ChiusuraOperazioneNorm"));
}

// A counter sale's consumption vouchers: the order to the printers and the slips; the
// sale stays closed whatever happens to them.
void TDmConto::buoniConsumazione()
{
    // Errors have to stop here: chiudiVendita calls this outside its own try block, and an
    // exception passing through would keep the caller from marking the registered sale as closed.
    try {
        if (EsportaComandaBanco)
            EsportaComandaBanco(m_conto);
        if (StampaBuoni)
            StampaBuoni();
        else
            m_ui.Messaggio(TouchMessageKind::Avvertimento,
                QStringLiteral("Stampa dei buoni consumazione non disponibile: i buoni della "
                               "vendita nr. %1 "
                               "non sono stati stampati.")
                    .arg(m_conto.PROGRESSIVO));
    } catch (const std::exception &e) {
        m_ui.Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Errore nella stampa dei buoni consumazione della vendita nr. %1\n\r%2")
                .arg(m_conto.PROGRESSIVO)
                .arg(QString::fromUtf8(e.what())));
    }
}

void TDmConto::BtnChiusuraClick()
{
    if (StampaInCorso())
        return;
    // Closes without printing or parking and without choosing a document, so the kind already on
    // the bill is the one registered.
    if (!chiudiVendita(false, false, RigaBuono | BuoniConsumazione))
        return;
    m_chiuso = true;
    esci(mrOk);
}

void TDmConto::BtnHotelClick()
{
    // Saved here because chiudiVendita copies the bill after "CP" has been set, so its restore
    // would leave "CP" in place.
    const QString tipo = m_conto.TIPODOCUMENTO;
    m_conto.TIPODOCUMENTO = QStringLiteral("CP");
    if (!chiudiVendita(false, false, 0)) {
        m_conto.TIPODOCUMENTO = tipo;
        return;
    }
    if (EsportaProvaHotel) {
        // The export comes after the close because it needs the number of the registered sale. If
        // it fails the cashier gets a message, but the sale stays closed and the window ends as
        // usual.
        try {
            EsportaProvaHotel(m_conto.PROGRESSIVO);
        } catch (const std::exception &e) {
            m_ui.Messaggio(TouchMessageKind::Errore,
                QStringLiteral("Errore nell'esportazione per l'hotel del conto nr. %1\n\r%2")
                    .arg(m_conto.PROGRESSIVO)
                    .arg(QString::fromUtf8(e.what())));
        }
    } else {
        m_ui.Messaggio(TouchMessageKind::Avvertimento,
            QStringLiteral(
                "Esportazione per l'hotel non disponibile: il file del conto nr. %1 non è stato "
                "scritto.")
                .arg(m_conto.PROGRESSIVO));
    }
    m_chiuso = true;
    esci(mrOk);
}

// The bill window's set-up, amount model and payment buttons.
#include "TDmConto.h"

#include "ContoImporti.h"
#include "TDmTouchTables.h"
#include "TouchCodeTables.h"
#include "UtilsCurrency.h"

using namespace ContoImporti;

namespace {

// The fields of the caller's bill the window works on: all but the net, the points,
// the voucher rest and the typed-by-hand flag, which start again in the window.
void copiaCampi(const TFieldsVenditat &da, TFieldsVenditat &a, bool soggiorno)
{
    // ImpostaConto uses this copy to fill the window's record and RestituisciConto uses it to give
    // the record back. A field added to the record must be listed here too, otherwise it keeps its
    // default in the window and its change does not reach the caller.
    a.PROGRESSIVO = da.PROGRESSIVO;
    a.DATAEMISSIONEDOC = da.DATAEMISSIONEDOC;
    a.OPERATORE = da.OPERATORE;
    a.IMPORTO = da.IMPORTO;
    a.IMPORTOSCONTATO = da.IMPORTOSCONTATO;
    a.SCONTO = da.SCONTO;
    a.MAGGIORAZIONEIMP = da.MAGGIORAZIONEIMP;
    a.MAGGIORAZIONEPERC = da.MAGGIORAZIONEPERC;
    a.IMPCONTANTI = da.IMPCONTANTI;
    a.IMPCARTACREDITO = da.IMPCARTACREDITO;
    a.CT_CARTACREDITO = da.CT_CARTACREDITO;
    a.IMPBADGE = da.IMPBADGE;
    a.CLIENTEBADGE = da.CLIENTEBADGE;
    a.NUMEROBADGE = da.NUMEROBADGE;
    a.DATASCADENZABADGE = da.DATASCADENZABADGE;
    a.IMPTICKET = da.IMPTICKET;
    a.NUMEROTICKET1 = da.NUMEROTICKET1;
    a.TICKETIMPUNITARIO1 = da.TICKETIMPUNITARIO1;
    a.DITTATICKET1 = da.DITTATICKET1;
    a.NUMEROTICKET2 = da.NUMEROTICKET2;
    a.TICKETIMPUNITARIO2 = da.TICKETIMPUNITARIO2;
    a.DITTATICKET2 = da.DITTATICKET2;
    a.NUMEROTICKET3 = da.NUMEROTICKET3;
    a.TICKETIMPUNITARIO3 = da.TICKETIMPUNITARIO3;
    a.DITTATICKET3 = da.DITTATICKET3;
    a.NUMEROTICKET4 = da.NUMEROTICKET4;
    a.TICKETIMPUNITARIO4 = da.TICKETIMPUNITARIO4;
    a.DITTATICKET4 = da.DITTATICKET4;
    a.IMPBUONO = da.IMPBUONO;
    a.CLIENTEBUONO = da.CLIENTEBUONO;
    a.IMPEURO = da.IMPEURO;
    a.IMPMANCIA = da.IMPMANCIA;
    a.RESTO = da.RESTO;
    a.CLIENTEINTESTA = da.CLIENTEINTESTA;
    a.TIPODOCUMENTO = da.TIPODOCUMENTO;
    a.NR_OPNONSTAMPATE = da.NR_OPNONSTAMPATE;
    a.FL_CHIUSURA = da.FL_CHIUSURA;
    a.DD_TIPO_ATTIVITA = da.DD_TIPO_ATTIVITA;
    a.DD_TIPO_CONTO = da.DD_TIPO_CONTO;
    a.DATAINSERIMENTO = da.DATAINSERIMENTO;
    if (soggiorno) {
        // The stay dates travel inwards only: RestituisciConto passes false, so the caller's own
        // dates are left as they were.
        a.DT_ARRIVO = da.DT_ARRIVO;
        a.DT_PARTENZA = da.DT_PARTENZA;
    }
}

} // namespace

// Gathers the four numbered ticket groups of the record into arrays that the ticket dialog can
// edit. The result is a detached copy, so nothing reaches the bill until In writes it back.
ContoTicket ContoTicket::Da(const TFieldsVenditat &b)
{
    ContoTicket t;
    t.totale = b.IMPTICKET;
    // The three arrays run in parallel: index n is ticket group n + 1 in each, so their order has
    // to agree here and in In.
    const int numeri[] = {b.NUMEROTICKET1, b.NUMEROTICKET2, b.NUMEROTICKET3, b.NUMEROTICKET4};
    const long double valori[]
        = {b.TICKETIMPUNITARIO1, b.TICKETIMPUNITARIO2, b.TICKETIMPUNITARIO3, b.TICKETIMPUNITARIO4};
    const int ditte[] = {b.DITTATICKET1, b.DITTATICKET2, b.DITTATICKET3, b.DITTATICKET4};
    for (int n = 0; n < 4; ++n) {
        t.numero[n] = numeri[n];
        t.valore[n] = valori[n];
        t.ditta[n] = ditte[n];
    }
    t.clienteBuono = b.CLIENTEBUONO;
    t.importoBuono = b.IMPBUONO;
    return t;
}

// The reverse of Da: it overwrites the ticket total, all four groups and the voucher pair,
// including groups that are now zero, so a group emptied in the dialog is emptied on the bill too.
void ContoTicket::In(TFieldsVenditat &b) const
{
    b.IMPTICKET = totale;
    // Arrays of pointers to the record's fields, so that the loop writes into the bill itself and
    // not into copies.
    int *numeri[] = {&b.NUMEROTICKET1, &b.NUMEROTICKET2, &b.NUMEROTICKET3, &b.NUMEROTICKET4};
    long double *valori[] = {
        &b.TICKETIMPUNITARIO1, &b.TICKETIMPUNITARIO2, &b.TICKETIMPUNITARIO3, &b.TICKETIMPUNITARIO4};
    int *ditte[] = {&b.DITTATICKET1, &b.DITTATICKET2, &b.DITTATICKET3, &b.DITTATICKET4};
    for (int n = 0; n < 4; ++n) {
        *numeri[n] = numero[n];
        *valori[n] = valore[n];
        *ditte[n] = ditta[n];
    }
    b.CLIENTEBUONO = clienteBuono;
    b.IMPBUONO = importoBuono;
}

TDmConto::TDmConto(TDmTouchTables &dm, TDmRegistraVendita &registra, const ContoSettings &settings,
    ContoUi &ui, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_registra(registra)
    , m_settings(settings)
    , m_ui(ui)
{
}

// ---- set-up

void TDmConto::ImpostaConto(const TFieldsVenditat &conto, const ContoApertura &apertura)
{
    // The window keeps its own copy of the opening data. Changes to modificato and ripetiBadge are
    // made in that copy and are read through Modificato() and RipetiBadge().
    m_apertura = apertura;
    // Starting from a fresh record gives the fields that copiaCampi skips their defaults instead
    // of values from an earlier bill.
    m_conto = TFieldsVenditat();
    copiaCampi(conto, m_conto, true);
    // Replaces the kind code just copied from the caller's bill: the opening's index decides, and
    // BtnScontoClick later tests this code.
    m_conto.DD_TIPO_CONTO = GetTipoContoCodice(apertura.tipoConto);

    // The service surcharge of the venue, never on tables from 1000 up.
    const bool servizio = apertura.tavolo <= 999;
    // A non-zero venue rate replaces the percentage on the bill, while a zero rate leaves the
    // bill's own percentage in force. The amount is then worked out again from IMPORTO. For table
    // 1000 and above neither is touched, so a surcharge already on the bill stays.
    const double percServizio = m_dm.GetMaggServizio();
    if (percServizio != 0 && servizio)
        m_conto.MAGGIORAZIONEPERC = percServizio;
    if (m_conto.MAGGIORAZIONEPERC != 0 && servizio)
        m_conto.MAGGIORAZIONEIMP = Percentuale(m_conto.IMPORTO, m_conto.MAGGIORAZIONEPERC);
    // The surcharge has to be settled before this call, and the caller's net was not copied, so
    // without it IMPORTONETTO would still hold its default.
    CalcolaNetto();

    m_esito = mrNone;
    m_chiuso = false;
    m_chiusoParcheggiato = false;
    m_annullaOperazione = false;
    // Forgets the document kind of an earlier bill, which ripristinaTipoDocumento could otherwise
    // put back on this one.
    m_haDocumento = false;
    m_tipoPrecedente.clear();

    CalcolaDaPagare();
    // A bill that arrives with change keeps the cash it records. With 20.00 in cash and 2.00 of
    // change, the 20.00 stays; with no change, the cash is replaced by the amount to pay.
    if (m_conto.RESTO == 0)
        ImpostaContanti();
    CalcolaResto();
    m_scontoVisualizzato = m_conto.IMPORTOSCONTATO;
}

// Copies the working fields over the caller's record and then adds the net and the points, which
// copiaCampi leaves out. Fields named in neither place keep the caller's values.
void TDmConto::RestituisciConto(TFieldsVenditat &conto) const
{
    copiaCampi(m_conto, conto, false);
    conto.IMPORTONETTO = m_conto.IMPORTONETTO;
    conto.PUNTI_GUADAGNATI = m_conto.PUNTI_GUADAGNATI;
    conto.PUNTI_SPESI = m_conto.PUNTI_SPESI;
}

// Worked out afresh from the document mask, the bill kind and the settings at every call.
// DocumentoAutomatico relies on it too, so hiding a button here also stops its automatic document.
ContoPulsanti TDmConto::Pulsanti() const
{
    const int mask = m_apertura.tipiDocumento;
    ContoPulsanti p;
    p.hotel = m_settings.gestioneHotelSemplificata;
    if (m_apertura.tipoConto == 2)
        p.banchetti = false;
    else
        p.banchetti = m_settings.gestioneBanchetti || m_settings.gestioneHotelSemplificata;
    // "Chiusura" offered without "Conto Prova" hides the banquet button: mask 16 hides it, while
    // mask 24 (16 + 8) leaves the choice made above.
    if ((mask & 16) && !(mask & 8))
        p.banchetti = false;
    p.scontrino = m_settings.visualizzaScontrino && (mask & 1);
    p.ricevuta = mask & 2;
    p.fattura = mask & 4;
    p.contoProva = mask & 8;
    p.chiusura = mask & 16;
    // The compact layout shows the tip whatever calcolaMancia says, and swaps the separate
    // surcharge button for the combined discount and surcharge one.
    p.mancia = m_settings.calcolaMancia || m_settings.risoluzione800x600;
    p.maggiorazione = !m_settings.risoluzione800x600;
    p.scontoMaggiorazione = m_settings.risoluzione800x600;
    return p;
}

long double TDmConto::NonPagato() const
{
    // The namespace has to be written out, because inside the class the plain name finds this
    // member, which takes no argument.
    return ContoImporti::NonPagato(m_conto);
}

// The rate is looked up only when the bill has an amount in IMPEURO; otherwise CalcolaMancia
// passes 0 on to Eccedenza.
double TDmConto::convLireEuro()
{
    return m_conto.IMPEURO == 0 ? 0 : m_dm.GetConvLireEuro();
}

// ---- amount model

void TDmConto::CalcolaNetto()
{
    m_conto.IMPORTONETTO = Netto(m_conto);
}

// m_daPagare is a stored result, not a live value. It must be refreshed after a change to the net
// or to a payment, before ImpostaContanti or the close uses it.
void TDmConto::CalcolaDaPagare()
{
    m_daPagare = ContoImporti::DaPagare(m_conto);
}

// Overwrites the cash with m_daPagare, including cash typed by hand. 12.50 to pay gives 12.50 in
// cash, while -3.00 gives 0, so the cash does not go negative.
void TDmConto::ImpostaContanti()
{
    m_conto.IMPCONTANTI = m_daPagare > 0 ? m_daPagare : 0;
}

// The tip is the excess of a card payment. Without a card amount, or with the setting off, it is
// set to zero, which would also wipe a tip typed by hand.
void TDmConto::CalcolaMancia()
{
    if (m_settings.calcolaMancia && m_conto.IMPCARTACREDITO != 0)
        m_conto.IMPMANCIA = Eccedenza(m_conto, convLireEuro());
    else
        m_conto.IMPMANCIA = 0;
}

void TDmConto::CalcolaResto()
{
    m_conto.RESTO = Resto(m_conto);
}

// The order matters: the cash is taken from the fresh amount to pay, the tip is set next, and the
// change comes last because it is read from the finished record.
void TDmConto::RicalcolaPagamenti(bool conMancia)
{
    CalcolaDaPagare();
    ImpostaContanti();
    if (conMancia)
        CalcolaMancia();
    CalcolaResto();
}

// ---- payment buttons

bool TDmConto::StampaInCorso()
{
    if (!m_dm.stampaScontrinoInCorso)
        return false;
    m_ui.Messaggio(
        TouchMessageKind::Avvertimento, QStringLiteral("Attendere ... stampa scontrino in corso!"));
    return true;
}

// Like the other payment buttons, it lets the dialog edit a local copy, so that leaving without OK
// changes nothing on the bill.
void TDmConto::BtnContantiClick()
{
    if (StampaInCorso())
        return;
    long double importo = m_conto.IMPCONTANTI;
    if (m_ui.ShowContanti(importo, QStringLiteral("Contanti"), QStringLiteral("Importo Contanti:"),
            m_conto.IMPORTONETTO)
        != mrOk)
        return;
    m_apertura.modificato = true;
    // Going through whole cents drops fractions that a typed or calculated value may carry: 10.004
    // is stored as 10.00.
    m_conto.IMPCONTANTI = Euro(Cent(importo));
    // Only the change is renewed. RicalcolaPagamenti would call ImpostaContanti and replace the
    // cash just typed.
    CalcolaResto();
}

void TDmConto::BtnCartaCrClick()
{
    if (StampaInCorso())
        return;
    // Proposes the card amount already on the bill or, when there is none, the whole net.
    long double importo
        = m_conto.IMPCARTACREDITO != 0 ? m_conto.IMPCARTACREDITO : m_conto.IMPORTONETTO;
    int tipo = m_conto.CT_CARTACREDITO;
    if (m_ui.ShowDettCartaCredito(importo, tipo, QStringLiteral("Carta di Credito"),
            QStringLiteral("Importo Carta di Credito:"), m_conto.IMPORTONETTO)
        != mrOk)
        return;
    m_apertura.modificato = true;
    m_conto.IMPCARTACREDITO = Euro(Cent(importo));
    m_conto.CT_CARTACREDITO = tipo;
    // Once the card has its share, the default cash, the automatic tip and the change are worked
    // out again.
    RicalcolaPagamenti(true);
}

void TDmConto::BtnManciaClick()
{
    if (StampaInCorso())
        return;
    long double importo = m_conto.IMPMANCIA;
    if (m_ui.ShowMancia(importo, QStringLiteral("Mancia"), QStringLiteral("Importo Mancia:"),
            m_conto.IMPORTONETTO)
        != mrOk)
        return;
    m_apertura.modificato = true;
    m_conto.IMPMANCIA = Euro(Cent(importo));
    // Passing false keeps the typed tip, since CalcolaMancia would replace it with the calculated
    // one or with zero.
    RicalcolaPagamenti(false);
}

void TDmConto::BtnMaggiorazioneClick()
{
    if (StampaInCorso())
        return;
    long double importo = m_conto.MAGGIORAZIONEIMP;
    double percentuale = m_conto.MAGGIORAZIONEPERC;
    if (m_ui.ShowSconto(importo, percentuale, QStringLiteral("MAGGIORAZIONE"),
            QStringLiteral("Importo Maggiorazione :"), m_conto.IMPORTO)
        != mrOk)
        return;
    m_apertura.modificato = true;
    m_conto.MAGGIORAZIONEIMP = Euro(Cent(importo));
    m_conto.MAGGIORAZIONEPERC = percentuale;
    // The net has to follow the new surcharge before the payments are worked out from it.
    CalcolaNetto();
    RicalcolaPagamenti(true);
}

void TDmConto::BtnScontoClick()
{
    if (StampaInCorso())
        return;
    // Bills of kind "AS" take no discount from this button, and the refusal comes before the
    // dialog opens.
    if (m_conto.DD_TIPO_CONTO == QLatin1String("AS")) {
        m_ui.Messaggio(TouchMessageKind::Avvertimento, QStringLiteral("Operazione non consentita"));
        return;
    }
    long double importo = m_conto.IMPORTOSCONTATO;
    double percentuale = m_conto.SCONTO;
    if (m_ui.ShowSconto(importo, percentuale, QStringLiteral("SCONTO"),
            QStringLiteral("Importo Sconto: "), m_conto.IMPORTO)
        != mrOk)
        return;
    m_apertura.modificato = true;
    m_conto.IMPORTOSCONTATO = Euro(Cent(importo));
    m_conto.SCONTO = percentuale;
    m_scontoVisualizzato = m_conto.IMPORTOSCONTATO;
    CalcolaNetto();
    // Must stand between the new net and the new cash. It finds out whether the payments still
    // match by comparing them, old cash and change included, with the net; after
    // RicalcolaPagamenti that comparison would look at fresh cash.
    RicalcolaBadgeBuono();
    RicalcolaPagamenti(true);
}

void TDmConto::BtnScontoMaggiorazioneClick()
{
    if (StampaInCorso())
        return;
    long double sconto = m_conto.IMPORTOSCONTATO;
    long double maggiorazione = m_conto.MAGGIORAZIONEIMP;
    double percSconto = m_conto.SCONTO;
    double percMaggiorazione = m_conto.MAGGIORAZIONEPERC;
    if (m_ui.ShowScontoMaggiorazione(sconto, maggiorazione, percSconto, m_conto.DD_TIPO_CONTO,
            m_conto.IMPORTO, percMaggiorazione)
        != mrOk)
        return;
    m_apertura.modificato = true;
    m_conto.IMPORTOSCONTATO = Euro(Cent(sconto));
    m_conto.MAGGIORAZIONEIMP = Euro(Cent(maggiorazione));
    m_conto.SCONTO = percSconto;
    m_conto.MAGGIORAZIONEPERC = percMaggiorazione;
    // One signed figure for the compact display: a surcharge of 5.00 with a discount of 2.00 shows
    // 3.00, and a discount of 2.00 alone shows -2.00.
    m_scontoVisualizzato = Euro(Cent(m_conto.MAGGIORAZIONEIMP) - Cent(m_conto.IMPORTOSCONTATO));
    CalcolaNetto();
    RicalcolaPagamenti(true);
}

void TDmConto::BtnTicketClick()
{
    if (StampaInCorso())
        return;
    ContoTicket ticket = ContoTicket::Da(m_conto);
    if (m_ui.ShowTicket(ticket, m_conto.IMPORTONETTO) != mrOk)
        return;
    m_apertura.modificato = true;
    ticket.In(m_conto);
    // The automatic voucher is set only if the dialog left no voucher customer, no articoloBuono
    // is configured and a voucher customer is. A customer chosen in the dialog is therefore kept.
    if (ticket.clienteBuono == 0 && m_settings.articoloBuono == 0 && m_settings.clienteBuono != 0)
        ImpostaBuonoTicket();
    RicalcolaPagamenti(true);
}

// Meal tickets beyond the net are owed back as a (negative) voucher of the voucher
// customer.
void TDmConto::ImpostaBuonoTicket()
{
    // Compared in whole cents to avoid floating-point noise. With a net of 18.00 and tickets of
    // 20.00 the voucher is -2.00; tickets equal to the net or below it clear both voucher fields.
    if (Cent(m_conto.IMPORTONETTO) < Cent(m_conto.IMPTICKET)) {
        m_conto.CLIENTEBUONO = m_settings.clienteBuono;
        m_conto.IMPBUONO = Euro(Cent(m_conto.IMPORTONETTO) - Cent(m_conto.IMPTICKET));
    } else {
        m_conto.CLIENTEBUONO = 0;
        m_conto.IMPBUONO = 0;
    }
}

void TDmConto::BtnBanchettiClick()
{
    // The dialog works with an index and the record with a code, hence the conversion on the way
    // in and out. No amount depends on the kind, so nothing is recalculated.
    int tipo = GetTipoBanchettoIndice(m_conto.DD_TIPO_ATTIVITA);
    if (m_ui.ShowTipoBanchetto(tipo) != mrOk)
        return;
    m_conto.DD_TIPO_ATTIVITA = GetTipoBanchettoCodice(tipo);
}

void TDmConto::BtnUscitaClick()
{
    if (StampaInCorso())
        return;
    const int parti = m_apertura.numeroParti;
    const int parte = m_apertura.parteCorrente;
    // The question is asked only from the second part of a split bill onwards; at part 1 the
    // window closes without it.
    if (m_dm.contiDivisi && parte >= 2 && parte <= parti) {
        // The current part counts as not printed: at part 3 of 4 the message says 4 - 3 + 1 = 2.
        const int rimasti = parti - parte + 1;
        if (m_ui.Messaggio(TouchMessageKind::Conferma,
                QStringLiteral(
                    "Sono presenti nr. %1 conti divisi non stampati. Uscendo verranno eliminati. "
                    "Confermare l'uscita?")
                    .arg(rimasti))
            != mrOk)
            return;
    }
    esci(mrCancel);
}

void TDmConto::esci(ModalResult risultato)
{
    // Stored before the signal, so that a slot connected directly already reads the final result
    // from Esito().
    m_esito = risultato;
    emit Chiudi(risultato);
}

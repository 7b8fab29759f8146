/*
 * Works out the takings summary of the test bills, with the venue's normal sales added on request,
 * and turns it into a printable report. CalcolaRiepilogoSondeo gets the figures, RigheSondeo lays
 * them out as rows, DocumentoRiepIncassiSondeo wraps the rows in a document and
 * PrintTakingsSummary sends it to the chosen destination. The parameters are copied before they
 * are adjusted, so the caller's stay as they were.
 */
#include "TRpRiepIncassiSondeo.h"

#include "Catalogue.h"
#include "Database.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace sondeo {

RiepilogoSondeo CalcolaRiepilogoSondeo(
    Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati, bool somma)
{
    TDatiStampaRiepIncassi d = dati;
    // The split by day is turned off so that the period gives a single summary, the one first()
    // takes below.
    d.perGiorno = false;
    d.utente.clear();
    // An operator below 0 selects every operator, like 0.
    if (d.operatore < 0)
        d.operatore = 0;

    // The test bills are read from prova and chosen by entry date; mat goes along as the second
    // database.
    FonteIncassi prove {&prova, &mat, QStringLiteral("DATAINSERIMENTO"),
        QLatin1Char(':') + QLatin1String(Alias::Mat) + QLatin1Char(':'), false, false};
    RiepilogoSondeo s {CalcolaRiepilogo(prove, d, true).first()};
    if (somma) {
        FonteIncassi normali = FonteIncassi::Sede(&mat);
        normali.conAsporto = false;
        normali.fattureDellaCassa = false;
        // Uses the same adjusted d, so both summaries cover the same period, desk and operator.
        const RiepilogoIncassi n = CalcolaRiepilogo(normali, d, true).first();
        // A reference: the sums go straight into the result. A figure added to RiepilogoIncassi
        // needs its own line here, or the combined report shows it for the test bills alone.
        RiepilogoIncassi &r = s.r;
        r.SCONTRINIIMP += n.SCONTRINIIMP;
        r.SCONTRININETTIIMP += n.SCONTRININETTIIMP;
        r.SCONTRININR += n.SCONTRININR;
        r.RICEVUTEIMP += n.RICEVUTEIMP;
        r.RICEVUTENETTEIMP += n.RICEVUTENETTEIMP;
        r.RICEVUTENR += n.RICEVUTENR;
        r.FATTUREIMP += n.FATTUREIMP;
        r.FATTURENETTEIMP += n.FATTURENETTEIMP;
        r.FATTURENR += n.FATTURENR;
        r.SONDEOIMP += n.SONDEOIMP;
        r.SONDEONR += n.SONDEONR;
        r.BUONI += n.BUONI;
        r.BADGE += n.BADGE;
        r.TICKET += n.TICKET;
        r.CARTEDICREDITO += n.CARTEDICREDITO;
        r.IMPORTOSCONTATO += n.IMPORTOSCONTATO;
        r.COPERTIBADGE += n.COPERTIBADGE;
        r.COPERTIBUONI += n.COPERTIBUONI;
        r.TOTALECOPERTI += n.TOTALECOPERTI;
        // The cash-payment invoices were counted with the test bills already.
    }
    return s;
}

// Each row is a label, a count, an amount and an unused last column; {} leaves a cell blank. The
// letters in the labels tie the rows together, as in H = G+D+A-F, so a letter changed in one label
// must be changed in the others that use it. The totals are asked of s here, after the normal
// sales were added.
QList<RigaReportIncassi> RigheSondeo(const RiepilogoSondeo &s)
{
    const RiepilogoIncassi &r = s.r;
    return {
        {QStringLiteral("  Conti prova"), F::Integer(r.SONDEONR), F::Money(r.SONDEOIMP), {}},
        {QStringLiteral("  Scontrini"), F::Integer(r.SCONTRININR), F::Money(r.SCONTRINIIMP), {}},
        {QStringLiteral("  Scontrini netti (G)"), {}, F::Money(r.SCONTRININETTIIMP), {}},
        {QStringLiteral("  Ricevute"), F::Integer(r.RICEVUTENR), F::Money(r.RICEVUTEIMP), {}},
        {QStringLiteral("  Ricevute nette (D)"), {}, F::Money(r.RICEVUTENETTEIMP), {}},
        {QStringLiteral("  Fatture"), F::Integer(r.FATTURENR), F::Money(r.FATTUREIMP), {}},
        {QStringLiteral("  Fatture nette (A)"), {}, F::Money(r.FATTURENETTEIMP), {}},
        {QStringLiteral("  Fatture versamenti contanti (B)"), F::Integer(r.NR_FATTUREVERSCONT),
            F::Money(r.FATTUREVERSCONT), {}},
        {QStringLiteral("  Totale Fatture nette (A+B)"), {}, F::Money(s.TOTFATTNETTE()), {}},
        {QStringLiteral("  Vendite lorde"), F::Integer(s.NR_VENDITE()), F::Money(s.VENDITELORDE()),
            {}},
        {QStringLiteral("  Buoni"), {}, F::Money(r.BUONI), {}},
        {QStringLiteral("  Badge"), {}, F::Money(r.BADGE), {}},
        {QStringLiteral("  Ticket"), {}, F::Money(r.TICKET), {}},
        {QStringLiteral("  Sospesi (E)"), {}, F::Money(s.SOSPESI()), {}},
        {QStringLiteral("  Vendite Nette (C)"), {}, F::Money(s.VENDITENETTE()), {}},
        {QStringLiteral("  Tot. Vers. cont, Vend. nette (B+C)"), {}, F::Money(s.TOTVENDITENETTE()),
            {}},
        {QStringLiteral("  Carte di credito (F)"), {}, F::Money(r.CARTEDICREDITO), {}},
        {QStringLiteral("  Incasso Netto (H = G+D+A-F)"), {}, F::Money(s.INCASSONETTO()), {}},
        {QStringLiteral("  Importo scontato (I)"), {}, F::Money(r.IMPORTOSCONTATO), {}},
        {QStringLiteral("  Incasso Netto + sconto (H + I)"), {}, F::Money(s.INCASSONETTOSCONTATO()),
            {}},
        {QStringLiteral("  Coperti con Badge"), F::Integer(r.COPERTIBADGE), {}, {}},
        {QStringLiteral("  Coperti con Buoni"), F::Integer(r.COPERTIBUONI), {}, {}},
        {QStringLiteral("  Coperti totali"), F::Integer(r.TOTALECOPERTI), {}, {}},
    };
}

ReportDocument DocumentoRiepIncassiSondeo(Database &mat, Database &prova,
    const TDatiStampaRiepIncassi &dati, bool somma, const OpzioniReportIncassi &opzioni)
{
    const RiepilogoSondeo s = CalcolaRiepilogoSondeo(mat, prova, dati, somma);
    TDatiStampaRiepIncassi d = dati;
    // Repeated here because CalcolaRiepilogoSondeo corrects only its own copy, and the report is
    // built from this one.
    if (d.operatore < 0)
        d.operatore = 0;
    OpzioniReportIncassi o = opzioni;
    // The desk's description and the total heading replace what the caller's options hold; the
    // other options pass through.
    o.descrizioneCassa = DescrizioneCassa(mat, d.cassa);
    o.intestazioneTotale = QStringLiteral("Totale €");
    RiepIncassiReport report(d, {RiepIncassiReport::Pagina {{}, {RigheSondeo(s)}}}, o);
    ReportDocument doc = report.build();
    // Set after build(), so this title is the one that stays.
    doc.title = QStringLiteral("Riepilogo incassi");
    return doc;
}

void PrintTakingsSummary(Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati,
    bool somma, const ReportDestination &destinazione, ReportDevices &devices)
{
    // The document is complete before send() starts, so an error in the figures sends nothing to
    // the device.
    ReportOutput::send(DocumentoRiepIncassiSondeo(mat, prova, dati, somma, OpzioniReportIncassi {}),
        destinazione, devices);
}

} // namespace sondeo

#include "TRpRiepIncassiSondeo.h"

#include "Catalogue.h"
#include "Database.h"

namespace sondeo {

RiepilogoSondeo CalcolaRiepilogoSondeo(
    Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati, bool somma)
{
    TDatiStampaRiepIncassi d = dati;
    d.perGiorno = false;
    d.utente.clear();
    // An operator below 0 selects every operator, like 0.
    if (d.operatore < 0)
        d.operatore = 0;

    FonteIncassi prove {&prova, &mat, QStringLiteral("DATAINSERIMENTO"),
        QLatin1Char(':') + QLatin1String(Alias::Mat) + QLatin1Char(':'), false, false};
    RiepilogoSondeo s {CalcolaRiepilogo(prove, d, true).first()};
    if (somma) {
        FonteIncassi normali = FonteIncassi::Sede(&mat);
        normali.conAsporto = false;
        normali.fattureDellaCassa = false;
        const RiepilogoIncassi n = CalcolaRiepilogo(normali, d, true).first();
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

QList<RigaReportIncassi> RigheSondeo(const RiepilogoSondeo &s)
{
    const RiepilogoIncassi &r = s.r;
    const auto imp = [](double v) { return RiepIncassiReport::importo(v); };
    const auto nr = [](double v) { return RiepIncassiReport::conteggio(v); };
    return {
        {QStringLiteral("  Conti prova"), nr(r.SONDEONR), imp(r.SONDEOIMP), {}},
        {QStringLiteral("  Scontrini"), nr(r.SCONTRININR), imp(r.SCONTRINIIMP), {}},
        {QStringLiteral("  Scontrini netti (G)"), {}, imp(r.SCONTRININETTIIMP), {}},
        {QStringLiteral("  Ricevute"), nr(r.RICEVUTENR), imp(r.RICEVUTEIMP), {}},
        {QStringLiteral("  Ricevute nette (D)"), {}, imp(r.RICEVUTENETTEIMP), {}},
        {QStringLiteral("  Fatture"), nr(r.FATTURENR), imp(r.FATTUREIMP), {}},
        {QStringLiteral("  Fatture nette (A)"), {}, imp(r.FATTURENETTEIMP), {}},
        {QStringLiteral("  Fatture versamenti contanti (B)"), nr(r.NR_FATTUREVERSCONT),
            imp(r.FATTUREVERSCONT), {}},
        {QStringLiteral("  Totale Fatture nette (A+B)"), {}, imp(s.TOTFATTNETTE()), {}},
        {QStringLiteral("  Vendite lorde"), nr(s.NR_VENDITE()), imp(s.VENDITELORDE()), {}},
        {QStringLiteral("  Buoni"), {}, imp(r.BUONI), {}},
        {QStringLiteral("  Badge"), {}, imp(r.BADGE), {}},
        {QStringLiteral("  Ticket"), {}, imp(r.TICKET), {}},
        {QStringLiteral("  Sospesi (E)"), {}, imp(s.SOSPESI()), {}},
        {QStringLiteral("  Vendite Nette (C)"), {}, imp(s.VENDITENETTE()), {}},
        {QStringLiteral("  Tot. Vers. cont, Vend. nette (B+C)"), {}, imp(s.TOTVENDITENETTE()), {}},
        {QStringLiteral("  Carte di credito (F)"), {}, imp(r.CARTEDICREDITO), {}},
        {QStringLiteral("  Incasso Netto (H = G+D+A-F)"), {}, imp(s.INCASSONETTO()), {}},
        {QStringLiteral("  Importo scontato (I)"), {}, imp(r.IMPORTOSCONTATO), {}},
        {QStringLiteral("  Incasso Netto + sconto (H + I)"), {}, imp(s.INCASSONETTOSCONTATO()), {}},
        {QStringLiteral("  Coperti con Badge"), nr(r.COPERTIBADGE), {}, {}},
        {QStringLiteral("  Coperti con Buoni"), nr(r.COPERTIBUONI), {}, {}},
        {QStringLiteral("  Coperti totali"), nr(r.TOTALECOPERTI), {}, {}},
    };
}

ReportDocument DocumentoRiepIncassiSondeo(Database &mat, Database &prova,
    const TDatiStampaRiepIncassi &dati, bool somma, const OpzioniReportIncassi &opzioni)
{
    const RiepilogoSondeo s = CalcolaRiepilogoSondeo(mat, prova, dati, somma);
    TDatiStampaRiepIncassi d = dati;
    if (d.operatore < 0)
        d.operatore = 0;
    OpzioniReportIncassi o = opzioni;
    o.descrizioneCassa = DescrizioneCassa(mat, d.cassa);
    o.intestazioneTotale = QStringLiteral("Totale €");
    RiepIncassiReport report(d, {RiepIncassiReport::Pagina {{}, {RigheSondeo(s)}}}, o);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Riepilogo incassi");
    return doc;
}

void PrintTakingsSummary(Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati,
    bool somma, const ReportDestination &destinazione, ReportDevices &devices)
{
    ReportOutput::send(DocumentoRiepIncassiSondeo(mat, prova, dati, somma, OpzioniReportIncassi {}),
        destinazione, devices);
}

} // namespace sondeo

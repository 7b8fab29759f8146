#pragma once

#include "ReportOutput.h"
#include "RiepIncassiReport.h"
#include "RiepilogoIncassi.h"

class Database;

namespace sondeo {

// The single row of the test-bill takings summary: the test bills ("CP") a kind of their
// own beside fiscal receipts, receipts and invoices, and, when asked, the normal closed
// sales added to the same figures. The cash-payment invoices of the period count once.
struct RiepilogoSondeo {
    RiepilogoIncassi r; // the kinds' sums, payments, discounts and covers

    double VENDITELORDE() const { return r.VENDITELORDE() + r.SONDEOIMP; }
    int NR_VENDITE() const { return r.NR_VENDITE() + r.SONDEONR; }
    double SOSPESI() const { return r.BADGE + r.BUONI + r.TICKET; }
    double VENDITENETTE() const { return VENDITELORDE() - SOSPESI(); }
    double TOTFATTNETTE() const { return r.FATTURENETTEIMP + r.FATTUREVERSCONT; }
    double TOTVENDITENETTE() const { return r.FATTUREVERSCONT + VENDITENETTE(); }
    // H: the test bills, the fiscal receipts', receipts' and invoices' net, less the
    // credit cards.
    double INCASSONETTO() const
    {
        return r.SONDEOIMP + r.SCONTRININETTIIMP + r.RICEVUTENETTEIMP + r.FATTURENETTEIMP
            - r.CARTEDICREDITO;
    }
    double INCASSONETTOSCONTATO() const { return INCASSONETTO() + r.IMPORTOSCONTATO; }
};

// The test bills of the venue's databases: mat is CUVOMATEURO, prova CUVOPROVAEURO.
// The test bills are selected by their entry date, the normal sales (somma) by their
// document date; the cash-payment invoices by whole days, of every cash desk. Throws
// DbError.
RiepilogoSondeo CalcolaRiepilogoSondeo(
    Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati, bool somma);

// The page of the summary: the labels and figures, top to bottom.
QList<RigaReportIncassi> RigheSondeo(const RiepilogoSondeo &s);

// "Riepilogo incassi" of the test bills, one page.
ReportDocument DocumentoRiepIncassiSondeo(Database &mat, Database &prova,
    const TDatiStampaRiepIncassi &dati, bool somma, const OpzioniReportIncassi &opzioni);

// Builds the summary and sends it where the destination says.
void PrintTakingsSummary(Database &mat, Database &prova, const TDatiStampaRiepIncassi &dati,
    bool somma, const ReportDestination &destinazione, ReportDevices &devices);

} // namespace sondeo

#pragma once

#include "ReportOutput.h"
#include "RiepIncassiReport.h"
#include "RiepilogoIncassi.h"

// The takings summary with every sales line split on the four VAT slots of T_iva, the
// VAT contained in what was collected and the confirmed customer invoices by rate.
class TRpRiepIncassiIVA : public RiepIncassiReport {
public:
    TRpRiepIncassiIVA(const TDatiStampaRiepIncassi &dati, const QList<RigaRiepilogoIva> &righe,
        const AliquoteIva &aliquote, const OpzioniReportIncassi &opzioni);

    static QList<QList<RigaReportIncassi>> Blocchi(
        const RigaRiepilogoIva &riga, const AliquoteIva &aliquote);
    // "    Vendite - articoli al 10%", or "... esenti" for a slot of rate 0.
    static QString EtichettaSlot(const QString &prefisso, double aliquota, const QString &esente);

    static ReportDocument Documento(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
        const OpzioniReportIncassi &opzioni);
};

void StampaRiepIncassiIVA(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const OpzioniReportIncassi &opzioni, const ReportDestination &destinazione,
    ReportDevices &devices);

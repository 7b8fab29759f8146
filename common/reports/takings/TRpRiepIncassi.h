#pragma once

#include "ReportOutput.h"
#include "RiepIncassiReport.h"
#include "RiepilogoIncassi.h"

// "MURVELO" venues: of the takings, the cash that settled badge sales and the cash of the
// other customers, over the whole period whatever the filters.
struct ResiduiMurvelo {
    double RESIDUO_BADGE = 0;
    double RESIDUO_ESTERNI = 0;
    static ResiduiMurvelo Leggi(Database &db, const TDatiStampaRiepIncassi &dati);
};

// The plain takings summary: one page per summary row (one for the period, or one per
// day with sales), filtered by cash desk, room, user and operator.
class TRpRiepIncassi : public RiepIncassiReport {
public:
    // murvelo: the two "MURVELO" figures printed beside (E+H); none when null.
    TRpRiepIncassi(const TDatiStampaRiepIncassi &dati, const QList<RiepilogoIncassi> &righe,
        const OpzioniReportIncassi &opzioni, const ResiduiMurvelo *murvelo = nullptr);

    static QList<QList<RigaReportIncassi>> Blocchi(
        const RiepilogoIncassi &r, const ResiduiMurvelo *murvelo);

    // The document of the period: the aggregation, then the pages.
    static ReportDocument Documento(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
        const OpzioniReportIncassi &opzioni, bool murvelo);
};

// Builds the plain summary and sends it where the destination says.
void StampaRiepIncassi(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const OpzioniReportIncassi &opzioni, bool murvelo, const ReportDestination &destinazione,
    ReportDevices &devices);

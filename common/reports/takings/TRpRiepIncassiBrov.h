#pragma once

#include "BandReport.h"
#include "ReportOutput.h"
#include "RiepIncassiReport.h"
#include "RiepilogoIncassi.h"

// The takings of a venue with a restaurant service (bills "NO", column R, "Cuvomat") and a
// retail counter (bills "AS", column D, "Dettaglio"): documents with their VAT, the retail
// lines by VAT slot, what is suspended and what was collected, tips, cash-outs and cash
// differences, and the restaurant's four activities. Period and cash desk only; bills of
// any other kind count nowhere.
struct RiepilogoBrov {
    // Restaurant documents.
    double RICEVUTE_LORDO = 0, FATTURE_LORDO = 0, RICEVUTE_SOSP = 0, FATTURE_SOSP = 0;
    double IVA_PERC = 0; // the VAT rate of this workstation's cash desk
    // Retail lines by slot: gross, and the part of sales with a badge customer.
    double VEN_LORDO[4] = {}, VEN_SOSP[4] = {};
    double IVA_PERC_VEN[4] = {};
    // Column 0 restaurant, 1 retail.
    double BUONI[2] = {}, HOTEL[2] = {}, TICKET[2] = {}, CREDITO[2] = {};
    double CONTANTE[2] = {}, POS[2] = {}, MANCE[2] = {};
    double VERSAMENTI_TOT = 0;
    double USCITE_CASSA = 0, DIFF_CASSA = 0;
    // Activities 1..4: "PA", "BR", "BE", "BH".
    double ATTIVITA_LORDO[4] = {};
    int ATTIVITA_NR_COPERTI[4] = {};

    double RICEVUTE_INC() const { return RICEVUTE_LORDO - RICEVUTE_SOSP; }
    double FATTURE_INC() const { return FATTURE_LORDO - FATTURE_SOSP; }
    double IVA_IMP_RICEVUTE() const;
    double IVA_IMP_FATTURE() const;
    double VEN_INC(int k) const { return VEN_LORDO[k] - VEN_SOSP[k]; }
    double IVA_IMP_VEN(int k) const;
    double TOT_VEN_DETT_LORDO() const;
    double TOT_VEN_DETT_SOSP() const;
    double TOT_VEN_DETT_IVA() const;
    double TOT_SOSPESI(int c) const { return HOTEL[c] + BUONI[c] + TICKET[c] + CREDITO[c]; }
    double TOT_INC(int c) const { return CONTANTE[c] + POS[c]; }
    double TOT_INC_TOT() const { return TOT_INC(0) + TOT_INC(1) + VERSAMENTI_TOT; }
    double SALDO_TOT() const
    {
        return TOT_INC_TOT() + MANCE[0] + MANCE[1] + USCITE_CASSA + DIFF_CASSA;
    }

    // Activity index of a DD_TIPO_ATTIVITA: "PA" 1 ... "BH" 4, any other 0.
    static int CodiceAttivita(const QString &codice);
    // cassaPostazione: this workstation's cash desk, whose VAT rate the restaurant uses.
    static RiepilogoBrov Calcola(Database &db, const TDatiStampaRiepIncassi &dati,
        int cassaPostazione, const AliquoteIva &aliquote);
};

class TRpRiepIncassiBrov : public BandReport {
public:
    TRpRiepIncassiBrov(const TDatiStampaRiepIncassi &dati, const RiepilogoBrov &r,
        const AliquoteIva &aliquote, const OpzioniReportIncassi &opzioni);

    static ReportDocument Documento(Database &db, const TDatiStampaRiepIncassi &dati,
        int cassaPostazione, const OpzioniReportIncassi &opzioni);

protected:
    int rowCount() const override { return 1; }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;

private:
    TDatiStampaRiepIncassi m_dati;
    RiepilogoBrov m_r;
    AliquoteIva m_aliquote;
    OpzioniReportIncassi m_opzioni;
};

void StampaRiepIncassiBrov(Database &db, const TDatiStampaRiepIncassi &dati, int cassaPostazione,
    const OpzioniReportIncassi &opzioni, const ReportDestination &destinazione,
    ReportDevices &devices);

#pragma once

#include "BandReport.h"
#include "RiepilogoIncassi.h"
#include "SystemClock.h"
#include "TDatiStampaRiepIncassi.h"

#include <QColor>
#include <QDateTime>

// What the back office's settings give its page reports.
struct OpzioniReportIncassi {
    QString companyName;
    QColor bandColor; // invalid: no background
    double frameWidth = 0.2;
    QDateTime printedAt = SystemClock::now();
    QString descrizioneCassa; // TAB_CASS DESCRIZIONE of the chosen cash desk
    QString intestazioneTotale = QStringLiteral("Totale"); // heading of the amounts' column
};

// One printed line of a takings page: a label, the "Nr." and "Totale" columns and a note.
struct RigaReportIncassi {
    QString etichetta;
    QString nr;
    QString totale;
    QString note;
    bool totaleRiga = false; // a heading or a total: bold
};

// The heading of the takings reports' pages: the company name and the print time on the
// first line, the title centred under them (14 mm from the band's top).
void IntestazioneIncassi(
    ReportBand &band, double larghezza, const OpzioniReportIncassi &opzioni, const QString &titolo);

// The page footer of the takings reports: the page number at the right of the width.
ReportBand PiedePaginaIncassi(double larghezza);

// The pages of a takings summary: one page (or more) per summary row, each headed by the
// period (or the row's day), the filters and the columns "Riepilogo", "Nr.", "Totale",
// "Note". The lines of a row come in blocks that the layout keeps whole on a page.
class RiepIncassiReport : public BandReport {
public:
    struct Pagina {
        QDate data; // per-day pages
        QList<QList<RigaReportIncassi>> blocchi;
    };

    RiepIncassiReport(const TDatiStampaRiepIncassi &dati, QList<Pagina> pagine,
        OpzioniReportIncassi opzioni, const QString &titolo = QStringLiteral("Riepilogo incassi"));

    // The closing lines of a row in the plain and VAT summaries: cards (I), the net
    // takings (L), the discount (M) and the covers.
    static QList<RigaReportIncassi> RigheIncassoNetto(const RiepilogoIncassi &r);

protected:
    int rowCount() const override { return int(m_blocchi.size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;

private:
    struct Blocco {
        int pagina;
        int blocco;
    };
    TDatiStampaRiepIncassi m_dati;
    QList<Pagina> m_pagine;
    OpzioniReportIncassi m_opzioni;
    QString m_titolo;
    QList<Blocco> m_blocchi;
};

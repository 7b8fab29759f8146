/*
 * Turns summary rows into the plain takings report, with one page for each row. Documento runs the
 * aggregation, reads the two extra cash figures when they are asked for, and gives both to the
 * constructor, which formats everything into text rows before the base class sees it. The base
 * class then lays out the pages in build(), and StampaRiepIncassi passes the finished document to
 * its destination.
 */
#include "TRpRiepIncassi.h"

#include "Database.h"
#include "SalesReportFormats.h"

#include <QSqlQuery>

namespace F = SalesReportFormats;

namespace {
using R = RigaReportIncassi;
} // namespace

// Sums IMPCONTANTI over two sets of sales that cannot overlap. A sum over no rows is NULL and
// reads as 0.
ResiduiMurvelo ResiduiMurvelo::Leggi(Database &db, const TDatiStampaRiepIncassi &dati)
{
    const QVariantMap p {
        {QStringLiteral("DATAINIZIO"), dati.inizio}, {QStringLiteral("DATAFINE"), dati.fine}};
    // Begins with a space and has no joining word: each statement puts its own AND before it.
    const QString periodo
        = QStringLiteral(" DATAEMISSIONEDOC >= :DATAINIZIO AND DATAEMISSIONEDOC <= :DATAFINE");
    // COALESCE makes a missing ticket company count as 0, so the NOT below is never undecided on a
    // NULL.
    const QString nessunTicket
        = QStringLiteral("COALESCE(DITTATICKET1, 0) = 0 AND COALESCE(DITTATICKET2, 0) = 0 "
                         "AND COALESCE(DITTATICKET3, 0) = 0 AND COALESCE(DITTATICKET4, 0) = 0");
    ResiduiMurvelo r;
    QSqlQuery b = db.exec(QStringLiteral("SELECT SUM(IMPCONTANTI) AS RESIDUO_BADGE FROM VENDITAT "
                                         "WHERE COALESCE(CLIENTEBADGE, 0) <> 0 "
                                         "AND COALESCE(CLIENTEBUONO, 0) = 0 AND ")
            + nessunTicket + QStringLiteral(" AND") + periodo,
        p);
    if (b.next())
        r.RESIDUO_BADGE = b.value(QStringLiteral("RESIDUO_BADGE")).toDouble();
    // Three cases joined by OR: a voucher customer without a badge, a ticket company, or none of
    // the three. The outer brackets keep the period's condition on all of them. A badge sale of 10
    // in cash with a ticket company therefore counts here and not above.
    QSqlQuery e = db.exec(
        QStringLiteral("SELECT SUM(IMPCONTANTI) AS RESIDUO_ESTERNI FROM VENDITAT WHERE "
                       "((COALESCE(CLIENTEBUONO, 0) <> 0 AND COALESCE(CLIENTEBADGE, 0) = 0) "
                       "OR NOT (")
            + nessunTicket
            + QStringLiteral(
                ") OR (COALESCE(CLIENTEBUONO, 0) = 0 AND COALESCE(CLIENTEBADGE, 0) = 0 "
                "AND ")
            + nessunTicket + QStringLiteral(")) AND") + periodo
            + QStringLiteral(" AND COALESCE(IMPCONTANTI, 0) <> 0"),
        p);
    if (e.next())
        r.RESIDUO_ESTERNI = e.value(QStringLiteral("RESIDUO_ESTERNI")).toDouble();
    return r;
}

// Each row is a caption, a count, an amount and a note, with a final true on some of the computed
// rows. The net-takings rows are appended to the same list, so the result is a single block.
// Captions such as (D+E+F) and (E+H) refer to the letters of other rows, so they must change
// together.
QList<QList<RigaReportIncassi>> TRpRiepIncassi::Blocchi(
    const RiepilogoIncassi &r, const ResiduiMurvelo *murvelo)
{
    QList<QList<R>> b;
    b << QList<R> {
             {QStringLiteral("  Scontrini"), QString::number(r.SCONTRININR),
                 F::Money(r.SCONTRINIIMP), {}},
             {QStringLiteral("  Scontrini netti (A)"), {}, F::Money(r.SCONTRININETTIIMP), {}},
             {QStringLiteral("  Ricevute"), F::Integer(r.RICEVUTENR), F::Money(r.RICEVUTEIMP),
                 r.rangeRicevute.testoReport()},
             {QStringLiteral("  Ricevute nette (B)"), {}, F::Money(r.RICEVUTENETTEIMP), {}},
             {QStringLiteral("  Ricevute Asporto (C)"), F::Integer(r.RICEVUTEASPNR),
                 F::Money(r.RICEVUTEASPORTOIMP), {}},
             {QStringLiteral("  Fatture"), F::Integer(r.FATTURENR), F::Money(r.FATTUREIMP),
                 r.rangeFatture.testoReport()},
             {QStringLiteral("  Fatture nette (D)"), {}, F::Money(r.FATTURENETTEIMP), {}},
             {QStringLiteral("  Fatture versamenti contanti (E)"), F::Integer(r.NR_FATTUREVERSCONT),
                 F::Money(r.FATTUREVERSCONT), r.rangeFattureVersReport()},
             {QStringLiteral("  Fatture Asporto (F)"), F::Integer(r.FATTUREASPNR),
                 F::Money(r.FATTUREASPORTOIMP), {}},
             {QStringLiteral("  Totale Fatture nette (D+E+F)"), {}, F::Money(r.TOTFATTNETTE()), {},
                 true},
             {QStringLiteral("  Vendite lorde"), F::Integer(r.NR_VENDITE()),
                 F::Money(r.VENDITELORDE()), {}, true},
             {QStringLiteral("  Buoni"), {}, F::Money(r.BUONI), {}},
             {QStringLiteral("  Badge"), {}, F::Money(r.BADGE),
                 QStringLiteral("Convenzionati %1   Abituali %2")
                     .arg(F::Money(r.BADGEC), F::Money(r.BADGEALTRI))},
             {QStringLiteral("  Ticket"), {}, F::Money(r.TICKET), {}},
             {QStringLiteral("  Sospesi (G)"), {}, F::Money(r.SOSPESI()), {}, true},
             {QStringLiteral("  Vendite Nette (H)"), {}, F::Money(r.VENDITENETTE()), {}, true},
             {QStringLiteral("  Tot. Vers. cont, Vend. nette (E+H)"), {},
                 F::Money(r.TOTVENDITENETTE()),
                 murvelo ? QStringLiteral("Di cui: %1 differenza badge %2 esterni")
                               .arg(F::Money(murvelo->RESIDUO_BADGE),
                                   F::Money(murvelo->RESIDUO_ESTERNI))
                         : QString()},
         } + RiepIncassiReport::RigheIncassoNetto(r);
    return b;
}

namespace {
QList<RiepIncassiReport::Pagina> pagine(
    const QList<RiepilogoIncassi> &righe, const ResiduiMurvelo *murvelo)
{
    QList<RiepIncassiReport::Pagina> out;
    // The cash figures cover the whole period, so a per-day report repeats the same two on each
    // page. No rows give no pages.
    for (const RiepilogoIncassi &r : righe)
        out << RiepIncassiReport::Pagina {r.DATA, TRpRiepIncassi::Blocchi(r, murvelo)};
    return out;
}
} // namespace

// The pages are made by a free function because the base class needs them before this object
// exists. murvelo is read just there and is not kept here.
TRpRiepIncassi::TRpRiepIncassi(const TDatiStampaRiepIncassi &dati,
    const QList<RiepilogoIncassi> &righe, const OpzioniReportIncassi &opzioni,
    const ResiduiMurvelo *murvelo)
    : RiepIncassiReport(dati, pagine(righe, murvelo), opzioni)
{
}

ReportDocument TRpRiepIncassi::Documento(const FonteIncassi &fonte,
    const TDatiStampaRiepIncassi &dati, const OpzioniReportIncassi &opzioni, bool murvelo)
{
    ResiduiMurvelo residui;
    // Needs fonte.vendite to be set, as it is dereferenced here.
    if (murvelo)
        residui = ResiduiMurvelo::Leggi(*fonte.vendite, dati);
    TRpRiepIncassi report(
        dati, CalcolaRiepilogo(fonte, dati, true), opzioni, murvelo ? &residui : nullptr);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Riepilogo incassi");
    return doc;
}

void StampaRiepIncassi(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const OpzioniReportIncassi &opzioni, bool murvelo, const ReportDestination &destinazione,
    ReportDevices &devices)
{
    // The document is complete before send is called, so a failed reading sends nothing.
    ReportOutput::send(
        TRpRiepIncassi::Documento(fonte, dati, opzioni, murvelo), destinazione, devices);
}

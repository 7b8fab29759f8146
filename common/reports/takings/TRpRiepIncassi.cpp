#include "TRpRiepIncassi.h"

#include "Database.h"

#include <QSqlQuery>

namespace {
using R = RigaReportIncassi;

QString imp(double v)
{
    return RiepIncassiReport::importo(v);
}
QString nr(double v)
{
    return RiepIncassiReport::conteggio(v);
}
} // namespace

ResiduiMurvelo ResiduiMurvelo::Leggi(Database &db, const TDatiStampaRiepIncassi &dati)
{
    const QVariantMap p {
        {QStringLiteral("DATAINIZIO"), dati.inizio}, {QStringLiteral("DATAFINE"), dati.fine}};
    const QString periodo
        = QStringLiteral(" DATAEMISSIONEDOC >= :DATAINIZIO AND DATAEMISSIONEDOC <= :DATAFINE");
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

QList<QList<RigaReportIncassi>> TRpRiepIncassi::Blocchi(
    const RiepilogoIncassi &r, const ResiduiMurvelo *murvelo)
{
    QList<QList<R>> b;
    b << QList<R> {
        {QStringLiteral("  Scontrini"), QString::number(r.SCONTRININR), imp(r.SCONTRINIIMP), {}},
        {QStringLiteral("  Scontrini netti (A)"), {}, imp(r.SCONTRININETTIIMP), {}},
        {QStringLiteral("  Ricevute"), nr(r.RICEVUTENR), imp(r.RICEVUTEIMP),
            r.rangeRicevute.testoReport()},
        {QStringLiteral("  Ricevute nette (B)"), {}, imp(r.RICEVUTENETTEIMP), {}},
        {QStringLiteral("  Ricevute Asporto (C)"), nr(r.RICEVUTEASPNR), imp(r.RICEVUTEASPORTOIMP),
            {}},
        {QStringLiteral("  Fatture"), nr(r.FATTURENR), imp(r.FATTUREIMP),
            r.rangeFatture.testoReport()},
        {QStringLiteral("  Fatture nette (D)"), {}, imp(r.FATTURENETTEIMP), {}},
        {QStringLiteral("  Fatture versamenti contanti (E)"), nr(r.NR_FATTUREVERSCONT),
            imp(r.FATTUREVERSCONT), r.rangeFattureVersReport()},
        {QStringLiteral("  Fatture Asporto (F)"), nr(r.FATTUREASPNR), imp(r.FATTUREASPORTOIMP), {}},
        {QStringLiteral("  Totale Fatture nette (D+E+F)"), {}, imp(r.TOTFATTNETTE()), {}, true},
        {QStringLiteral("  Vendite lorde"), nr(r.NR_VENDITE()), imp(r.VENDITELORDE()), {}, true},
        {QStringLiteral("  Buoni"), {}, imp(r.BUONI), {}},
        {QStringLiteral("  Badge"), {}, imp(r.BADGE),
            QStringLiteral("Convenzionati %1   Abituali %2").arg(imp(r.BADGEC), imp(r.BADGEALTRI))},
        {QStringLiteral("  Ticket"), {}, imp(r.TICKET), {}},
        {QStringLiteral("  Sospesi (G)"), {}, imp(r.SOSPESI()), {}, true},
        {QStringLiteral("  Vendite Nette (H)"), {}, imp(r.VENDITENETTE()), {}, true},
        {QStringLiteral("  Tot. Vers. cont, Vend. nette (E+H)"), {}, imp(r.TOTVENDITENETTE()),
            murvelo ? QStringLiteral("Di cui: %1 differenza badge %2 esterni")
                          .arg(imp(murvelo->RESIDUO_BADGE), imp(murvelo->RESIDUO_ESTERNI))
                    : QString()},
        {QStringLiteral("  Carte di credito (I)"), {}, imp(r.CARTEDICREDITO), {}},
        {QStringLiteral("  Incasso Netto (L = A+B+C+D+F-I)"), {}, imp(r.INCASSONETTO()), {}, true},
        {QStringLiteral("  Importo scontato (M)"), {}, imp(r.IMPORTOSCONTATO), {}},
        {QStringLiteral("  Incasso Netto + sconto (L + M)"), {}, imp(r.INCASSONETTOSCONTATO()), {},
            true},
        {QStringLiteral("  Coperti con Badge"), nr(r.COPERTIBADGE), {}, {}},
        {QStringLiteral("  Coperti con Buoni"), nr(r.COPERTIBUONI), {}, {}},
        {QStringLiteral("  Coperti totali"), nr(r.TOTALECOPERTI), {}, {}},
    };
    return b;
}

namespace {
QList<RiepIncassiReport::Pagina> pagine(
    const QList<RiepilogoIncassi> &righe, const ResiduiMurvelo *murvelo)
{
    QList<RiepIncassiReport::Pagina> out;
    for (const RiepilogoIncassi &r : righe)
        out << RiepIncassiReport::Pagina {r.DATA, TRpRiepIncassi::Blocchi(r, murvelo)};
    return out;
}
} // namespace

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
    ReportOutput::send(
        TRpRiepIncassi::Documento(fonte, dati, opzioni, murvelo), destinazione, devices);
}

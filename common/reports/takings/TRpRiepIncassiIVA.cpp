#include "TRpRiepIncassiIVA.h"

#include "Database.h"

#include <QLocale>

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

QString TRpRiepIncassiIVA::EtichettaSlot(
    const QString &prefisso, double aliquota, const QString &esente)
{
    if (aliquota > 0)
        return prefisso + QStringLiteral(" al ")
            + QLocale(QLocale::Italian, QLocale::Italy)
                  .toString(aliquota, 'g', QLocale::FloatingPointShortest)
            + QStringLiteral("%");
    return prefisso + QLatin1Char(' ') + esente;
}

QList<QList<RigaReportIncassi>> TRpRiepIncassiIVA::Blocchi(
    const RigaRiepilogoIva &riga, const AliquoteIva &a)
{
    const RiepilogoIncassi &r = riga.riepilogo;
    const RiepilogoIva &v = riga.iva;
    auto perSlot = [&a](const QString &prefisso, const QString &esente, const double(&valori)[4]) {
        QList<R> out;
        for (int k = 0; k < 4; ++k)
            out << R {EtichettaSlot(prefisso, a.r[k], esente), {}, imp(valori[k]), {}};
        return out;
    };
    QList<QList<R>> b;
    b << (QList<R> {{QStringLiteral("  Scontrini"), QString::number(r.SCONTRININR),
              imp(r.SCONTRINIIMP), {}}}
        + perSlot(QStringLiteral("    Scontrini - articoli"), QStringLiteral("esenti"), v.IMP_SC)
        + QList<R> {{QStringLiteral("  Scontrini - Importo incassato (A)"), {},
            imp(r.SCONTRININETTIIMP), {}, true}});
    b << (QList<R> {{QStringLiteral("  Ricevute"), nr(r.RICEVUTENR), imp(r.RICEVUTEIMP),
              r.rangeRicevute.testoReport()}}
        + perSlot(QStringLiteral("    Ricevute - articoli"), QStringLiteral("esenti"), v.IMP_RI)
        + QList<R> {{QStringLiteral("  Ricevute - Importo incassato (B)"), {},
                        imp(r.RICEVUTENETTEIMP), {}, true},
            {QStringLiteral("  Ricevute Asporto (C)"), nr(r.RICEVUTEASPNR),
                imp(r.RICEVUTEASPORTOIMP), {}}});
    b << (QList<R> {{QStringLiteral("  Fatture"), nr(r.FATTURENR), imp(r.FATTUREIMP),
              r.rangeFatture.testoReport()}}
        + perSlot(QStringLiteral("    Fatture - articoli"), QStringLiteral("esenti"), v.IMP_FA)
        + QList<R> {{QStringLiteral("  Fatture - Importo incassato (D)"), {},
                        imp(r.FATTURENETTEIMP), {}, true},
            {QStringLiteral("  Fatture versamenti contanti (E)"), nr(r.NR_FATTUREVERSCONT),
                imp(r.FATTUREVERSCONT), r.rangeFattureVersReport()}});
    QList<R> sospese {{QStringLiteral("  Fatture sospesi"), nr(v.NR_FATTURE_SOSPESI),
        imp(v.IMP_FATTURE_SOSPESI), {}}};
    for (int k = 0; k < 4; ++k)
        sospese << R {EtichettaSlot(QStringLiteral("    Fatture sospesi - IVA"), a.r[k],
                          QStringLiteral("esenti")),
            nr(v.NR_FAS[k]), imp(v.IMP_FAS[k]),
            QStringLiteral("Imposta : ") + imp(v.IMP_IVA_FA[k])};
    sospese << R {
        QStringLiteral("  Fatture Asporto (F)"), nr(r.FATTUREASPNR), imp(r.FATTUREASPORTOIMP), {}};
    sospese << R {
        QStringLiteral("  Totale Fatture incassate (D+E+F)"), {}, imp(r.TOTFATTNETTE()), {}, true};
    b << sospese;
    b << (QList<R> {{QStringLiteral("  Vendite lorde"), nr(r.NR_VENDITE()), imp(r.VENDITELORDE()),
              {}, true}}
        + perSlot(QStringLiteral("    Vendite - articoli"), QStringLiteral("esenti"), v.IMP_TOT)
        + QList<R> {{QStringLiteral("  Buoni"), {}, imp(r.BUONI), {}},
            {QStringLiteral("  Badge"), {}, imp(r.BADGE),
                QStringLiteral("Convenzionati %1   Abituali %2")
                    .arg(imp(r.BADGEC), imp(r.BADGEALTRI))},
            {QStringLiteral("  Ticket"), {}, imp(r.TICKET), {}},
            {QStringLiteral("  Sospesi (G)"), {}, imp(r.SOSPESI()), {}, true}});
    QList<R> incasso {
        {QStringLiteral("  Vendite - Importo incassato (H)"), {}, imp(r.VENDITENETTE()), {}, true}};
    for (int k = 0; k < 4; ++k)
        incasso << R {EtichettaSlot(QStringLiteral("    Vendite - incassato"), a.r[k],
                          QStringLiteral("IVA esente")),
            {}, imp(v.IMP_INCASSO[k]), QStringLiteral("Imposta : ") + imp(v.IMP_IVA_TOT[k])};
    b << incasso;
    b << QList<R> {
        {QStringLiteral("  Tot.Vers.cont, Imp.incassato(E+H)"), {}, imp(r.TOTVENDITENETTE()), {}},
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
    const QList<RigaRiepilogoIva> &righe, const AliquoteIva &aliquote)
{
    QList<RiepIncassiReport::Pagina> out;
    for (const RigaRiepilogoIva &r : righe)
        out << RiepIncassiReport::Pagina {
            r.riepilogo.DATA, TRpRiepIncassiIVA::Blocchi(r, aliquote)};
    return out;
}
} // namespace

TRpRiepIncassiIVA::TRpRiepIncassiIVA(const TDatiStampaRiepIncassi &dati,
    const QList<RigaRiepilogoIva> &righe, const AliquoteIva &aliquote,
    const OpzioniReportIncassi &opzioni)
    : RiepIncassiReport(dati, pagine(righe, aliquote), opzioni)
{
}

ReportDocument TRpRiepIncassiIVA::Documento(const FonteIncassi &fonte,
    const TDatiStampaRiepIncassi &dati, const OpzioniReportIncassi &opzioni)
{
    const AliquoteIva aliquote = AliquoteIva::Leggi(*fonte.sede);
    TRpRiepIncassiIVA report(dati, CalcolaRiepilogoIva(fonte, dati, aliquote), aliquote, opzioni);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Riepilogo incassi");
    return doc;
}

void StampaRiepIncassiIVA(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const OpzioniReportIncassi &opzioni, const ReportDestination &destinazione,
    ReportDevices &devices)
{
    ReportOutput::send(TRpRiepIncassiIVA::Documento(fonte, dati, opzioni), destinazione, devices);
}

/*
 * Turns the takings summary with its VAT split into a printable document. Documento reads the VAT
 * rates, has CalcolaRiepilogoIva compute the rows with them, and builds the report from both. Each
 * row becomes one page, whose blocks of label, count, amount and note come from Blocchi, and the
 * base class lays them out. Rates and amounts are matched by slot index alone, so the same
 * AliquoteIva must serve the calculation and the labels.
 */
#include "TRpRiepIncassiIVA.h"

#include "Database.h"
#include "SalesReportFormats.h"

#include <QLocale>

namespace F = SalesReportFormats;

namespace {
using R = RigaReportIncassi;
} // namespace

QString TRpRiepIncassiIVA::EtichettaSlot(
    const QString &prefisso, double aliquota, const QString &esente)
{
    // The locale is fixed to Italian, whatever the default one is, and the shortest form drops
    // needless decimals: 22 gives "22%", 5.5 gives "5,5%". A rate of 0 takes the exempt wording
    // instead.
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
    // Gives four rows whatever the amounts, zeros included. Spare slots have rate 0, so with only
    // 10 and 22 in T_iva the last two rows carry the same exempt label.
    auto perSlot = [&a](const QString &prefisso, const QString &esente, const double(&valori)[4]) {
        QList<R> out;
        for (int k = 0; k < 4; ++k)
            out << R {EtichettaSlot(prefisso, a.r[k], esente), {}, F::Money(valori[k]), {}};
        return out;
    };
    // The letters in the labels tie the blocks together: later rows refer to D, E, F and H, so a
    // renamed or moved row must keep the sums quoted below true.
    QList<QList<R>> b;
    b << (QList<R> {{QStringLiteral("  Scontrini"), QString::number(r.SCONTRININR),
              F::Money(r.SCONTRINIIMP), {}}}
        + perSlot(QStringLiteral("    Scontrini - articoli"), QStringLiteral("esenti"), v.IMP_SC)
        + QList<R> {{QStringLiteral("  Scontrini - Importo incassato (A)"), {},
            F::Money(r.SCONTRININETTIIMP), {}, true}});
    b << (QList<R> {{QStringLiteral("  Ricevute"), F::Integer(r.RICEVUTENR),
              F::Money(r.RICEVUTEIMP), r.rangeRicevute.testoReport()}}
        + perSlot(QStringLiteral("    Ricevute - articoli"), QStringLiteral("esenti"), v.IMP_RI)
        + QList<R> {{QStringLiteral("  Ricevute - Importo incassato (B)"), {},
                        F::Money(r.RICEVUTENETTEIMP), {}, true},
            {QStringLiteral("  Ricevute Asporto (C)"), F::Integer(r.RICEVUTEASPNR),
                F::Money(r.RICEVUTEASPORTOIMP), {}}});
    b << (QList<R> {{QStringLiteral("  Fatture"), F::Integer(r.FATTURENR), F::Money(r.FATTUREIMP),
              r.rangeFatture.testoReport()}}
        + perSlot(QStringLiteral("    Fatture - articoli"), QStringLiteral("esenti"), v.IMP_FA)
        + QList<R> {{QStringLiteral("  Fatture - Importo incassato (D)"), {},
                        F::Money(r.FATTURENETTEIMP), {}, true},
            {QStringLiteral("  Fatture versamenti contanti (E)"), F::Integer(r.NR_FATTUREVERSCONT),
                F::Money(r.FATTUREVERSCONT), r.rangeFattureVersReport()}});
    // Confirmed customer invoices. The first row counts them all, the slot rows only those whose
    // rate has a slot: with 99 at 10 % and 20 at 4 %, and no slot for 4 %, it shows 119 and the
    // slots add up to 99.
    QList<R> sospese {{QStringLiteral("  Fatture sospesi"), F::Integer(v.NR_FATTURE_SOSPESI),
        F::Money(v.IMP_FATTURE_SOSPESI), {}}};
    for (int k = 0; k < 4; ++k)
        sospese << R {EtichettaSlot(QStringLiteral("    Fatture sospesi - IVA"), a.r[k],
                          QStringLiteral("esenti")),
            F::Integer(v.NR_FAS[k]), F::Money(v.IMP_FAS[k]),
            QStringLiteral("Imposta : ") + F::Money(v.IMP_IVA_FA[k])};
    sospese << R {QStringLiteral("  Fatture Asporto (F)"), F::Integer(r.FATTUREASPNR),
        F::Money(r.FATTUREASPORTOIMP), {}};
    // The suspended invoices above do not enter this total: with D 50, E 150 and F 30 it is 230,
    // whatever they amount to.
    sospese << R {QStringLiteral("  Totale Fatture incassate (D+E+F)"), {},
        F::Money(r.TOTFATTNETTE()), {}, true};
    b << sospese;
    // The slot rows need not add up to the gross sales: test bills are in IMP_TOT but not in
    // VENDITELORDE, and a line whose rate has no slot is in the gross only. "Abituali" takes the
    // badge amounts of every customer who is not of the agreed class, even one without a customer
    // row.
    b << (QList<R> {{QStringLiteral("  Vendite lorde"), F::Integer(r.NR_VENDITE()),
              F::Money(r.VENDITELORDE()), {}, true}}
        + perSlot(QStringLiteral("    Vendite - articoli"), QStringLiteral("esenti"), v.IMP_TOT)
        + QList<R> {{QStringLiteral("  Buoni"), {}, F::Money(r.BUONI), {}},
            {QStringLiteral("  Badge"), {}, F::Money(r.BADGE),
                QStringLiteral("Convenzionati %1   Abituali %2")
                    .arg(F::Money(r.BADGEC), F::Money(r.BADGEALTRI))},
            {QStringLiteral("  Ticket"), {}, F::Money(r.TICKET), {}},
            {QStringLiteral("  Sospesi (G)"), {}, F::Money(r.SOSPESI()), {}, true}});
    QList<R> incasso {{QStringLiteral("  Vendite - Importo incassato (H)"), {},
        F::Money(r.VENDITENETTE()), {}, true}};
    // The tax is the part contained in the collected amount, not added to it: 117.20 at 10 % holds
    // 117.20 x 10 / 110 = 10.65.
    for (int k = 0; k < 4; ++k)
        incasso << R {EtichettaSlot(QStringLiteral("    Vendite - incassato"), a.r[k],
                          QStringLiteral("IVA esente")),
            {}, F::Money(v.IMP_INCASSO[k]),
            QStringLiteral("Imposta : ") + F::Money(v.IMP_IVA_TOT[k])};
    b << incasso;
    b << QList<R> {
             {QStringLiteral("  Tot.Vers.cont, Imp.incassato(E+H)"), {},
                 F::Money(r.TOTVENDITENETTE()), {}},
         } + RiepIncassiReport::RigheIncassoNetto(r);
    return b;
}

namespace {
// One page for each row, in the order given. A summary of the whole period is a single row without
// a valid DATA.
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

// The pages are fully built before the base constructor runs, and this class keeps neither the
// rows nor the rates.
TRpRiepIncassiIVA::TRpRiepIncassiIVA(const TDatiStampaRiepIncassi &dati,
    const QList<RigaRiepilogoIva> &righe, const AliquoteIva &aliquote,
    const OpzioniReportIncassi &opzioni)
    : RiepIncassiReport(dati, pagine(righe, aliquote), opzioni)
{
}

ReportDocument TRpRiepIncassiIVA::Documento(const FonteIncassi &fonte,
    const TDatiStampaRiepIncassi &dati, const OpzioniReportIncassi &opzioni)
{
    // Read once and used for both the split and the labels. The rates come from fonte.sede, which
    // must not be null, even when the sales are read from another database.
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

/*
 * Turns an already computed takings summary into plain text lines for printing, in two layouts:
 * one with separate count and amount columns, the other with a single right-hand column for a
 * narrow roll. Both start from the same row and heading data, build an ordered list of lines
 * through a small local helper and return it; nothing is queried or printed here. The derived
 * totals come from the row's own methods, so the two layouts show the same figures and differ in
 * wording, placement and detail. The business name and the document number ranges appear only in
 * the two-column layout.
 */
#include "RigheRiepilogo.h"

#include "SalesReportFormats.h"
#include "Utility.h"
#include "UtilsCurrency.h"

namespace {

// Alignment mode handed to PlaceText for counts and amounts alike.
constexpr quint8 AllineaFine = 1;

QString importo(double v)
{
    return UtilsCurrency::FormatTwoDecimals(v);
}

// Takes a double because the covers are stored as doubles while the document counts are ints.
// Rounds to the nearest whole number, halves away from zero (2.5 gives "3"). Zero gives "0", not
// an empty string, so riga still prints it.
QString conteggio(double v)
{
    return QString::number(qRound64(v));
}

// One line for each active filter, in a fixed order. A zero hall or cash desk and an empty user
// mean "no filter" and add nothing, so the list may be empty. The hall is tested by its code but
// printed by its description.
QStringList filtri(const TDatiStampaRiepIncassi &d)
{
    QStringList out;
    if (d.sala != 0)
        out << QStringLiteral("Sala: %1").arg(d.descrizioneSala);
    if (!d.utente.isEmpty())
        out << QStringLiteral("Utente: %1").arg(d.utente);
    if (d.cassa != 0)
        out << QStringLiteral("Cassa: %1").arg(d.cassa);
    return out;
}

// Collects the lines in the order of the calls, so the sequence of calls in the two functions
// below is the printed layout.
class Righe {
public:
    Righe(int colonnaNr, int colonnaImporto)
        : m_nr(colonnaNr)
        , m_imp(colonnaImporto)
    {
    }
    // Adds the text as it is, outside the columns; an empty string still takes up a line.
    void testo(const QString &t) { m_righe << t; }
    // The heading: the title, the print time, the period's two ends, the filters and a
    // blank line, in the print's own wording (%1 the value).
    void intestazione(const IntestazioneRighe &testa, const QString &stampato, const QString &dal,
        const QString &al)
    {
        testo(QStringLiteral("STAMPA RIEPILOGO INCASSI"));
        testo(stampato.arg(SalesReportFormats::DateTime(testa.stampato)));
        testo(dal.arg(SalesReportFormats::Date(testa.dati.inizio)));
        testo(al.arg(SalesReportFormats::Date(testa.dati.fine)));
        // The heading's length varies with the filters: five lines with none, eight with all
        // three.
        for (const QString &f : filtri(testa.dati))
            testo(f);
        testo(QString());
    }
    // Starts from the label and places the count, then the amount, on the same string. An empty
    // value is skipped, so a row may carry only one of the two, and an empty label leaves just the
    // values.
    void riga(const QString &etichetta, const QString &nr, const QString &imp)
    {
        QString line = etichetta;
        // Clamped before the cast: a negative column would wrap in quint16, -1 becoming 65535.
        if (!nr.isEmpty())
            PlaceText(line, nr, quint16(qMax(0, m_nr)), AllineaFine, QLatin1Char(' '));
        if (!imp.isEmpty())
            PlaceText(line, imp, quint16(qMax(0, m_imp)), AllineaFine, QLatin1Char(' '));
        m_righe << line;
    }
    QStringList righe() const { return m_righe; }

private:
    int m_nr, m_imp;
    QStringList m_righe;
};

} // namespace

QStringList RigheStampanteConti(
    const RiepilogoIncassi &r, const IntestazioneRighe &testa, int colonnaNr, int colonnaImporto)
{
    Righe o(colonnaNr, colonnaImporto);
    o.testo(testa.ragioneSociale);
    o.intestazione(testa, QStringLiteral("Stampato: %1"), QStringLiteral("Periodo dal %1"),
        QStringLiteral("al %1"));
    // The column titles go through riga like the data, so they follow the same two positions if
    // the caller changes them.
    o.riga(QString(), QStringLiteral("Nr."), QStringLiteral("Totale"));
    o.riga(QStringLiteral("Scontrini"), conteggio(r.SCONTRININR), importo(r.SCONTRINIIMP));
    o.riga(QStringLiteral("Scontrini netti (A)"), {}, importo(r.SCONTRININETTIIMP));
    o.riga(QStringLiteral("Ricevute"), conteggio(r.RICEVUTENR), importo(r.RICEVUTEIMP));
    o.testo(r.rangeRicevute.testoModulo());
    o.riga(QStringLiteral("Ricevute nette (B)"), {}, importo(r.RICEVUTENETTEIMP));
    o.riga(QStringLiteral("Ricevute Asporto (C)"), conteggio(r.RICEVUTEASPNR),
        importo(r.RICEVUTEASPORTOIMP));
    o.riga(QStringLiteral("Fatture"), conteggio(r.FATTURENR), importo(r.FATTUREIMP));
    o.testo(r.rangeFatture.testoModulo());
    o.riga(QStringLiteral("Fatture nette (D)"), {}, importo(r.FATTURENETTEIMP));
    o.riga(QStringLiteral("Fatt. vers. contanti(E)"), conteggio(r.NR_FATTUREVERSCONT),
        importo(r.FATTUREVERSCONT));
    // Blank when the cash-payment invoices add up to zero, but the line is still added: below the
    // heading this layout has the same number of lines whatever the figures.
    o.testo(r.rangeFattureVersModulo());
    o.riga(QStringLiteral("Fatture Asporto (F)"), conteggio(r.FATTUREASPNR),
        importo(r.FATTUREASPORTOIMP));
    o.riga(QStringLiteral("Tot. Fatt. nette (D+E+F)"), {}, importo(r.TOTFATTNETTE()));
    // The cash-payment invoices (E) are not part of the gross sales; they come in only with the
    // E+H total. With gross sales of 1000, vouchers 30, badge 60, tickets 10 and E 50: G is 100, H
    // is 900 and E+H is 950.
    o.riga(QStringLiteral("Vendite lorde"), {}, importo(r.VENDITELORDE()));
    o.riga(QStringLiteral("Buoni"), {}, importo(r.BUONI));
    o.riga(QStringLiteral("Badge"), {}, importo(r.BADGE));
    // The two badge groups detail the Badge amount above, with their values written inline, out of
    // the column. G adds BADGE alone, so they are not counted twice.
    o.testo(QStringLiteral(" Convenzionati: %1").arg(importo(r.BADGEC)));
    o.testo(QStringLiteral(" Abituali: %1").arg(importo(r.BADGEALTRI)));
    o.riga(QStringLiteral("Ticket"), {}, importo(r.TICKET));
    o.riga(QStringLiteral("Sospesi (G)"), {}, importo(r.SOSPESI()));
    o.riga(QStringLiteral("Vendite nette (H)"), {}, importo(r.VENDITENETTE()));
    o.riga(QStringLiteral("Vers.cont + Vend.nette(E+H)"), {}, importo(r.TOTVENDITENETTE()));
    o.riga(QStringLiteral("Carte di credito (I)"), {}, importo(r.CARTEDICREDITO));
    o.riga(QStringLiteral("Inc.netto (L=A+B+C+D+F+I)"), {}, importo(r.INCASSONETTO()));
    o.riga(QStringLiteral("Importo scontato (M)"), {}, importo(r.IMPORTOSCONTATO));
    o.riga(QStringLiteral("Inc.netto + Sconto(L+M)"), {}, importo(r.INCASSONETTOSCONTATO()));
    // Covers have a count and no amount, so the total column stays empty.
    o.riga(QStringLiteral("Coperti con badge"), conteggio(r.COPERTIBADGE), {});
    o.riga(QStringLiteral("Coperti con Buoni"), conteggio(r.COPERTIBUONI), {});
    o.riga(QStringLiteral("Coperti totali"), conteggio(r.TOTALECOPERTI), {});
    return o.righe();
}

QStringList RigheCRF(const RiepilogoIncassi &r, const IntestazioneRighe &testa, int larghezza)
{
    // Both columns at the roll's width: a value shares its label's line, or stands alone.
    Righe o(larghezza, larghezza);
    // Every value goes in as riga's amount, counts included; the count argument is always empty in
    // this layout.
    auto su
        = [&o](const QString &etichetta, const QString &valore) { o.riga(etichetta, {}, valore); };
    auto solo = [&o](const QString &valore) { o.riga(QString(), {}, valore); };
    // The count on its label's line, the amount under it.
    auto contati = [&su, &solo](const QString &etichetta, const QString &nr, const QString &imp) {
        su(etichetta, nr);
        solo(imp);
    };
    // A label too long to share its line: the value on the next one.
    auto sotto = [&o, &solo](const QString &etichetta, const QString &valore) {
        o.testo(etichetta);
        solo(valore);
    };
    o.intestazione(testa, QStringLiteral("Stampato:%1"), QStringLiteral("Periodo da %1"),
        QStringLiteral("a %1"));
    // One title for both kinds of value, since counts and amounts share the single column.
    solo(QStringLiteral("Nr./Totale"));
    // Gives two lines: with 12 receipts for 340, the label with 12, then the amount alone below
    // it.
    contati(QStringLiteral("Scontrini"), conteggio(r.SCONTRININR), importo(r.SCONTRINIIMP));
    sotto(QStringLiteral("Scontrini netti (A)"), importo(r.SCONTRININETTIIMP));
    contati(QStringLiteral("Ricevute"), conteggio(r.RICEVUTENR), importo(r.RICEVUTEIMP));
    sotto(QStringLiteral("Ricevute nette (B)"), importo(r.RICEVUTENETTEIMP));
    contati(QStringLiteral("Ricevute Asporto (C)"), conteggio(r.RICEVUTEASPNR),
        importo(r.RICEVUTEASPORTOIMP));
    contati(QStringLiteral("Fatture"), conteggio(r.FATTURENR), importo(r.FATTUREIMP));
    sotto(QStringLiteral("Fatture nette (D)"), importo(r.FATTURENETTEIMP));
    contati(QStringLiteral("Fatt.vers.contanti(E)"), conteggio(r.NR_FATTUREVERSCONT),
        importo(r.FATTUREVERSCONT));
    contati(QStringLiteral("Fatture Asporto (F)"), conteggio(r.FATTUREASPNR),
        importo(r.FATTUREASPORTOIMP));
    sotto(QStringLiteral("Tot. Fatt. nette D+E+F"), importo(r.TOTFATTNETTE()));
    sotto(QStringLiteral("Vendite lorde"), importo(r.VENDITELORDE()));
    // Short labels share the line with their value. A label that grows too long for the roll's
    // width together with its amount belongs with sotto instead.
    su(QStringLiteral("Buoni"), importo(r.BUONI));
    su(QStringLiteral("Badge"), importo(r.BADGE));
    o.testo(QStringLiteral(" Convenzionati: %1").arg(importo(r.BADGEC)));
    o.testo(QStringLiteral(" Abituali: %1").arg(importo(r.BADGEALTRI)));
    su(QStringLiteral("Ticket"), importo(r.TICKET));
    su(QStringLiteral("Sospesi (G)"), importo(r.SOSPESI()));
    sotto(QStringLiteral("Vendite nette (H)"), importo(r.VENDITENETTE()));
    sotto(QStringLiteral("Tot.vers.cont+V.nette E+H"), importo(r.TOTVENDITENETTE()));
    sotto(QStringLiteral("Carte di credito (I)"), importo(r.CARTEDICREDITO));
    sotto(QStringLiteral("Inc. netto L=A+B+C+D+F+I"), importo(r.INCASSONETTO()));
    sotto(QStringLiteral("Importo scontato (M)"), importo(r.IMPORTOSCONTATO));
    sotto(QStringLiteral("Inc. netto + Sconto L+M"), importo(r.INCASSONETTOSCONTATO()));
    su(QStringLiteral("Coperti con badge"), conteggio(r.COPERTIBADGE));
    su(QStringLiteral("Coperti con Buoni"), conteggio(r.COPERTIBUONI));
    su(QStringLiteral("Coperti totali"), conteggio(r.TOTALECOPERTI));
    return o.righe();
}

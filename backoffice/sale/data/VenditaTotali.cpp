/*
 * Works out a sale header's net, the cash still due and the change from the header's own fields.
 * CampoTotaleCambiato drives it: an edited field sends IMPORTO through CalcolaNetto and
 * CalcolaSubTotale, and the results go back into the same header, unposted. The other functions
 * keep no state.
 */
#include "VenditaTotali.h"

#include "Dataset.h"
#include "UtilsNumber.h"

#include <QLocale>
#include <cmath>

namespace VenditaTotali {

namespace {
double f(Dataset &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}

// Negative while the payments do not cover netto: cash 20 on a net of 25.50 gives -4.50.
double resto(Dataset &h, double netto)
{
    return ZeroIfTiny(f(h, "IMPCONTANTI") + f(h, "IMPBADGE") + f(h, "IMPTICKET")
        + f(h, "IMPCARTACREDITO") + f(h, "IMPBUONO") - netto);
}

QString euro(double x)
{
    return QLocale().toString(x, 'f', 2);
}
} // namespace

double Arrotonda2(double x)
{
    return QString::number(x, 'f', 2).toDouble();
}

// Percentages are rounded to cents before they apply: 25.50 with SCONTO 10 takes off 2.55 and
// gives 22.95.
double CalcolaNetto(Dataset &header, double x)
{
    if (const double sconto = f(header, "SCONTO"); sconto != 0)
        return x - Arrotonda2(x * sconto * 0.01);
    if (const double scontato = f(header, "IMPORTOSCONTATO"); scontato != 0)
        return x - scontato;
    if (const double perc = f(header, "MAGGIORAZIONEPERC"); perc != 0)
        return x + Arrotonda2(x * perc * 0.01);
    if (const double imp = f(header, "MAGGIORAZIONEIMP"); imp != 0)
        return x + imp;
    return x;
}

double CalcolaSubTotale(Dataset &header, double net)
{
    return ZeroIfTiny(net - Arrotonda2(f(header, "IMPBADGE")) - Arrotonda2(f(header, "IMPTICKET"))
        - Arrotonda2(f(header, "IMPCARTACREDITO")) - Arrotonda2(f(header, "IMPBUONO")));
}

double ArrotondaIntero(bool arrotondaSopra, double x)
{
    const double intero = std::trunc(x);
    const double frazione = ZeroIfTiny(x - intero);
    if (arrotondaSopra)
        return frazione != 0 ? intero + 1 : intero;
    // Exactly one half stays down: 2.5 gives 2, 2.6 gives 3.
    return frazione > 0.5 ? intero + 1 : intero;
}

void TestiDisplay(double netto, double contanti, QString &riga1, QString &riga2)
{
    riga1 = QStringLiteral("Tot. Euro: ") + euro(netto) + QStringLiteral(" / \r\n");
    riga2 = QStringLiteral("Contanti Euro: ") + euro(contanti) + QStringLiteral("\r\n");
}

QString ImportoProcapite(double netto, int coperti)
{
    if (coperti <= 0)
        return QStringLiteral("Coperti non  presenti.\n\rImporto Procapite = Importo Totale");
    // Rounding up keeps the shares from falling short of the bill: 50 for 3 gives 17.
    return QStringLiteral("Importo Procapite: \n\r\u20AC ")
        + euro(ArrotondaIntero(true, netto / coperti));
}

void CampoTotaleCambiato(Dataset &h, const QString &campo)
{
    static const QStringList ricalcolo = {QStringLiteral("IMPBADGE"), QStringLiteral("IMPTICKET"),
        QStringLiteral("IMPCARTACREDITO"), QStringLiteral("SCONTO"),
        QStringLiteral("IMPORTOSCONTATO"), QStringLiteral("MAGGIORAZIONEPERC"),
        QStringLiteral("MAGGIORAZIONEIMP"), QStringLiteral("IMPORTONETTO"),
        QStringLiteral("IMPBUONO")};
    const QString c = campo.toUpper();
    // Typed cash must survive, so this returns before the recalculation that overwrites
    // IMPCONTANTI.
    if (c == QLatin1String("IMPCONTANTI")) {
        h.setValue(QStringLiteral("RESTO"), resto(h, f(h, "IMPORTONETTO")));
        return;
    }
    if (!ricalcolo.contains(c))
        return;
    h.disableControls();
    const double net = CalcolaNetto(h, f(h, "IMPORTO"));
    const double sub = CalcolaSubTotale(h, net);
    h.setValue(QStringLiteral("SUBTOTALE"), sub);
    h.setValue(QStringLiteral("IMPORTONETTO"), net);
    h.setValue(QStringLiteral("IMPCONTANTI"), sub > 0 ? sub : 0.0);
    // Comes after IMPCONTANTI is written because resto reads it: a card of 30 on 25.50 makes sub
    // -4.50, cash 0 and change 4.50.
    h.setValue(QStringLiteral("RESTO"), resto(h, net));
    h.enableControls();
}

} // namespace VenditaTotali

#include "RigheDivise.h"

#include "UtilsCurrency.h"

#include <algorithm>
#include <cmath>

namespace {
// Quantities typed on the keypad are compared with this tolerance.
constexpr double Tolleranza = 1e-9;

long double cent(long double valore)
{
    return std::llround(double(valore * 100));
}
} // namespace

QString RigaDivisa::testoQta() const
{
    if (!articolo())
        return QString();
    // FormatFloat("0.##"): up to two decimals, none when whole.
    QString t = QString::number(qta, 'f', 2);
    while (t.contains(QLatin1Char('.'))
        && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace ContiDivisiRighe {

int Trova(const RigheDivise &righe, int id)
{
    for (size_t i = 0; i < righe.size(); ++i)
        if (righe[i].id == id)
            return int(i);
    return -1;
}

std::pair<int, int> Blocco(const RigheDivise &righe, int id)
{
    const int inizio = Trova(righe, id);
    if (inizio < 0)
        return {-1, -1};
    int fine = inizio + 1;
    while (fine < int(righe.size()) && !righe[fine].articolo() && righe[fine].idPadre == id)
        ++fine;
    return {inizio, fine};
}

Esito SpostaRiga(RigheDivise &da, RigheDivise &a, int id, double qta)
{
    const auto [inizio, fine] = Blocco(da, id);
    if (inizio < 0 || !da[inizio].articolo())
        return Esito::Nulla;
    const double qtaRiga = da[inizio].qta;
    if (qta < 0)
        qta = qtaRiga;
    if (qta > qtaRiga + Tolleranza)
        return Esito::QtaEccessiva;
    if (qta <= 0)
        return Esito::Nulla;

    const auto [inizioA, fineA] = Blocco(a, id);
    if (inizioA >= 0) {
        for (int i = inizioA; i < fineA; ++i)
            a[i].qta += qta;
    } else {
        // In ID order, so a row moved back returns to its place.
        int dove = 0;
        while (dove < int(a.size()) && a[dove].id < id)
            ++dove;
        RigheDivise blocco(da.begin() + inizio, da.begin() + fine);
        for (RigaDivisa &r : blocco)
            r.qta = qta;
        a.insert(a.begin() + dove, blocco.begin(), blocco.end());
    }

    if (qta >= qtaRiga - Tolleranza)
        da.erase(da.begin() + inizio, da.begin() + fine);
    else
        for (int i = inizio; i < fine; ++i)
            da[i].qta -= qta;
    return Esito::Spostata;
}

void SpostaTutto(RigheDivise &da, RigheDivise &a)
{
    while (!da.empty()) {
        if (SpostaRiga(da, a, da.front().id) != Esito::Spostata)
            da.erase(da.begin()); // a variant without its article cannot be billed alone
    }
}

void EliminaRiga(RigheDivise &righe, int id)
{
    const auto [inizio, fine] = Blocco(righe, id);
    if (inizio >= 0)
        righe.erase(righe.begin() + inizio, righe.begin() + fine);
}

long double Totale(const RigheDivise &righe)
{
    long double totale = 0;
    for (const RigaDivisa &r : righe)
        totale += r.importo();
    return cent(totale) / 100;
}

std::vector<long double> QuoteUguali(long double totale, int parti)
{
    std::vector<long double> quote;
    if (parti <= 0)
        return quote;
    const long double centTotale = cent(totale);
    const long double quota = cent(UtilsCurrency::RoundCurrency(totale / parti));
    const long double ultima = centTotale - quota * (parti - 1);
    if (ultima <= 0 && centTotale > 0) {
        const long long centesimi = std::llround(double(centTotale));
        // Whole cents each, the first parts one cent more until the rest is shared out.
        const long long base = centesimi / parti;
        const long long resto = centesimi % parti;
        for (int k = 0; k < parti; ++k)
            quote.push_back(static_cast<long double>(base + (k < resto ? 1 : 0)) / 100);
        return quote;
    }
    for (int k = 1; k < parti; ++k)
        quote.push_back(quota / 100);
    quote.push_back(ultima / 100);
    return quote;
}

RigheDivise Scala(const RigheDivise &righe, double fattore)
{
    RigheDivise scalate = righe;
    for (RigaDivisa &r : scalate)
        r.qta *= fattore;
    return scalate;
}

std::map<int, int> NuoveRighe(const RigheDivise &righe)
{
    std::map<int, int> nuove;
    int riga = 0;
    for (const RigaDivisa &r : righe) {
        if (!r.articolo())
            continue;
        ++riga;
        if (r.rigaOrigine > 0)
            nuove.emplace(r.rigaOrigine, riga);
    }
    return nuove;
}

std::vector<MessaggioRiga> RinumeraMessaggi(
    const std::vector<MessaggioRiga> &messaggi, const std::map<int, int> &nuoveRighe)
{
    std::vector<MessaggioRiga> rinumerati;
    for (const MessaggioRiga &m : messaggi) {
        const auto it = nuoveRighe.find(m.riga);
        if (it == nuoveRighe.end())
            continue;
        MessaggioRiga n = m;
        n.riga = it->second;
        rinumerati.push_back(n);
    }
    return rinumerati;
}

} // namespace ContiDivisiRighe

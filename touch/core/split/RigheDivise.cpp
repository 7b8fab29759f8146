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

long long Centesimi(const RigaDivisa &riga)
{
    if (riga.qta == 0 || riga.prezzo == 0)
        return 0;
    const long double importo = static_cast<long double>(riga.qta) * riga.prezzo;
    const long double centesimi = importo * 100;
    const long double intero = std::round(centesimi);
    // Far from half a cent the nearest cent is the one printed; near it, the digits of
    // the amount as the document line prints it (two decimals, no thousands separator).
    if (std::fabs(std::fabs(centesimi - intero) - 0.5L) > 1e-6L)
        return static_cast<long long>(intero);
    QString testo = UtilsCurrency::CurrencyToStr(importo);
    testo.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return testo.toLongLong();
}

long double Totale(const RigheDivise &righe)
{
    long long totale = 0;
    for (const RigaDivisa &r : righe)
        totale += Centesimi(r);
    return static_cast<long double>(totale) / 100;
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

namespace {

// The cents of the shared rows, one after the other, each to the part that is furthest
// behind its share (the highest share / (2 x taken + 1), the first part on a tie): every
// part's cents keep in step with its share all along, so each row is shared out in
// proportion and each part ends on its share exactly. What each part holds after the
// first t cents is worked out at once (presi).
struct RipartoPosti {
    const std::vector<long long> &posti; // each part's share of the shared rows
    long long condivisi; // the cents of the shared rows
    size_t n; // the parts

    // Whether the cent ja of part a comes before the cent jb of part b.
    bool primo(size_t a, long long ja, size_t b, long long jb) const
    {
        const long long x = posti[a] * (2 * jb + 1);
        const long long y = posti[b] * (2 * ja + 1);
        return x != y ? x > y : a < b;
    }
    // The part whose last cent comes latest (n: none).
    size_t ultimo(const std::vector<long long> &s) const
    {
        size_t u = n;
        for (size_t k = 0; k < n; ++k)
            if (s[k] > 0 && (u == n || primo(u, s[u] - 1, k, s[k] - 1)))
                u = k;
        return u;
    }
    // The part whose next cent comes first (n: none).
    size_t prossimo(const std::vector<long long> &s) const
    {
        size_t p = n;
        for (size_t k = 0; k < n; ++k)
            if (s[k] < posti[k] && (p == n || primo(k, s[k], p, s[p])))
                p = k;
        return p;
    }
    std::vector<long long> presi(long long t) const
    {
        std::vector<long long> s(n, 0);
        long long somma = 0;
        for (size_t k = 0; k < n; ++k) {
            s[k] = condivisi > 0 ? (2 * t * posti[k] + condivisi) / (2 * condivisi) : 0;
            somma += s[k];
        }
        for (; somma > t; --somma)
            --s[ultimo(s)];
        for (; somma < t; ++somma)
            ++s[prossimo(s)];
        for (;;) {
            const size_t u = ultimo(s);
            const size_t p = prossimo(s);
            if (u == n || p == n || !primo(p, s[p], u, s[u] - 1))
                break;
            --s[u];
            ++s[p];
        }
        return s;
    }
};

} // namespace

std::vector<std::vector<long long>> RipartoCentesimi(
    const std::vector<long long> &righe, const std::vector<long long> &quote)
{
    const size_t n = quote.size();
    const size_t m = righe.size();
    std::vector<std::vector<long long>> parti(n, std::vector<long long>(m, 0));
    if (n == 0)
        return parti;
    // What each part takes of the rows that are shared out: the first also carries the
    // rows that go to it whole.
    std::vector<long long> posti = quote;
    long long condivisi = 0;
    for (size_t i = 0; i < m; ++i) {
        if (righe[i] > 0) {
            condivisi += righe[i];
        } else {
            parti[0][i] = righe[i];
            posti[0] -= righe[i];
        }
    }
    long long somma = 0;
    bool negativa = false;
    for (long long q : posti) {
        somma += q;
        negativa = negativa || q < 0;
    }
    if (somma != condivisi || negativa) {
        for (size_t i = 0; i < m; ++i)
            parti[0][i] = righe[i];
        return parti;
    }
    const RipartoPosti riparto {posti, condivisi, n};
    long long fatti = 0;
    std::vector<long long> prima(n, 0);
    for (size_t i = 0; i < m; ++i) {
        if (righe[i] <= 0)
            continue;
        fatti += righe[i];
        const std::vector<long long> dopo = riparto.presi(fatti);
        for (size_t k = 0; k < n; ++k)
            parti[k][i] = dopo[k] - prima[k];
        prima = dopo;
    }
    return parti;
}

RigheDivise ParteUguale(const RigheDivise &righe, int parti, int parte)
{
    RigheDivise risultato;
    if (parti <= 0 || parte < 1 || parte > parti)
        return risultato;
    std::vector<long long> centesimi;
    long long totale = 0;
    for (const RigaDivisa &r : righe) {
        centesimi.push_back(Centesimi(r));
        totale += centesimi.back();
    }
    std::vector<long long> quote;
    for (long double q : QuoteUguali(static_cast<long double>(totale) / 100, parti))
        quote.push_back(cent(q));
    const std::vector<std::vector<long long>> riparto = RipartoCentesimi(centesimi, quote);
    const size_t k = size_t(parte - 1);

    for (size_t inizio = 0; inizio < righe.size();) {
        size_t fine = inizio + 1;
        while (fine < righe.size() && !righe[fine].articolo())
            ++fine;
        const RigaDivisa &articolo = righe[inizio];
        long long blocco = 0;
        for (size_t j = inizio; j < fine; ++j)
            blocco += centesimi[j];
        if (!articolo.articolo() || blocco <= 0) {
            // Nothing to share: the line goes as it is to the first part.
            if (k == 0)
                risultato.insert(
                    risultato.end(), righe.begin() + long(inizio), righe.begin() + long(fine));
            inizio = fine;
            continue;
        }
        // The cents of the line in this part, in the parts before it and after it.
        long long qui = 0;
        long long prima = 0;
        long long dopo = 0;
        for (size_t p = 0; p < riparto.size(); ++p) {
            long long c = 0;
            for (size_t j = inizio; j < fine; ++j)
                c += riparto[p][j];
            (p < k ? prima : p == k ? qui : dopo) += c;
        }
        if (qui > 0) {
            // The quantity in proportion to the cents; the last part with some of the
            // line takes what the parts before left, so the parts add up to the line.
            const double qtaPrima = articolo.qta * double(prima) / double(blocco);
            const double qta
                = dopo == 0 ? articolo.qta - qtaPrima : articolo.qta * double(qui) / double(blocco);
            for (size_t j = inizio; j < fine; ++j) {
                RigaDivisa r = righe[j];
                r.qta = 1;
                r.prezzo = double(riparto[k][j]) / 100;
                r.qtaParte = qta;
                r.prezzoRiga = righe[j].prezzo;
                risultato.push_back(r);
            }
        }
        inizio = fine;
    }
    return risultato;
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

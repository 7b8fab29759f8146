#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

// One row of the split-bill form: an article of the open order or one of its variants.
// A variant row follows its article directly, has the article's quantity and its
// ID_PADRE is the article's ID; an article's ID_PADRE is its own ID.
struct RigaDivisa {
    enum Categoria { Articolo = 1, Variante = 2 };

    int id = 0; // ID: 0 upward in load order, shared by articles and variants
    QString elemento; // CT_ELEMENTO: article code or variant code
    QString descrizione; // DD_DESCRIZIONE
    double qta = 0; // NR_QTA
    double prezzo = 0; // IM_PREZZO: unit price
    int categoria = Articolo; // NR_CATEGORIA
    int raggruppamento = 0; // NR_RAGGR
    int idPadre = 0; // ID_PADRE
    double fattMolt = 1; // NR_FATT_MOLT
    double iva = 0; // PC_IVA
    int cameriere = 0; // CT_CAMERIERE
    QString esportato; // FL_RECORDESPORTATO
    QString variantiMessaggi; // FL_VARIANTIMESSAGGI
    // The open order's RIGA the article was read from, so its messages can follow it;
    // 0 for a row that did not come from the open order.
    int rigaOrigine = 0;
    QDateTime ordinazione; // DT_ORDINAZIONE, kept on the rewritten line
    // A row of one equal part: the part of the order line's quantity it stands for and the
    // line's own unit price (0 and 0 for a row that stands for itself).
    double qtaParte = 0;
    double prezzoRiga = 0;

    bool articolo() const { return categoria == Articolo; }
    // CLK_IMPORTO: quantity times price when both are set.
    double importo() const { return qta != 0 && prezzo != 0 ? qta * prezzo : 0; }
    // CLK_QTA: empty for a variant.
    QString testoQta() const;
};

using RigheDivise = std::vector<RigaDivisa>;

// One W_Messaggi row of an open order line.
struct MessaggioRiga {
    int riga = 0;
    int idMessaggio = 0;
    QString descrizione;
    bool operator==(const MessaggioRiga &o) const = default;
};

// The split-bill rules on the form's rows, without a database.
namespace ContiDivisiRighe {

enum class Esito {
    Spostata, // moved
    Nulla, // quantity 0 or below, or no such article: nothing moved
    QtaEccessiva, // more than the row holds: nothing moved
};

// Position of the row with that ID, -1 when missing.
int Trova(const RigheDivise &righe, int id);
// The article row and its variant rows: [first, last) positions.
std::pair<int, int> Blocco(const RigheDivise &righe, int id);

// Moves `qta` of the article `id` with its variants from `da` to `a` (qta < 0: the
// whole row). In `a` the quantity adds to the row of the same ID, or the rows are
// inserted in ID order; in `da` what is left keeps the row, a whole move removes it.
Esito SpostaRiga(RigheDivise &da, RigheDivise &a, int id, double qta = -1);
// Moves every article of `da` whole.
void SpostaTutto(RigheDivise &da, RigheDivise &a);
// Removes the article `id` and its variant rows.
void EliminaRiga(RigheDivise &righe, int id);

// The amount of a row in cents, as its document line prints it.
long long Centesimi(const RigaDivisa &riga);
// The footer sum of the rows ("Totale"): each row rounded to the cent as its document
// line prints it, so that a bill of these rows adds up to its lines.
long double Totale(const RigheDivise &righe);

// n equal shares of a total, each rounded to the cent, the last taking what is left so
// that the shares add up to the total exactly (100,00 in 3: 33,33 33,33 33,34). When the
// rounded shares would leave the last nothing or less (0,90 in 20), the cents go round
// instead, the first parts taking one more each until none is left.
std::vector<long double> QuoteUguali(long double totale, int parti);

// The rows with every quantity multiplied by `fattore` (what is left of an equal split).
RigheDivise Scala(const RigheDivise &righe, double fattore);

// How the cents of the rows (in order) are shared out among the parts whose shares are
// `quote` cents: the cents of each row in each part (one entry a row for every part).
// Each part adds up to its share, each row's entries to its cents, no entry is below 0,
// and each part takes of every row about its share of the whole. A row of no amount or
// below 0 goes whole to the first part. Shares that do not add up to the rows, or below
// 0, leave every row whole to the first part.
std::vector<std::vector<long long>> RipartoCentesimi(
    const std::vector<long long> &righe, const std::vector<long long> &quote);

// Part `parte` (1..parti) of an equal split of the rows: every article with its variants
// once, quantity 1 at its share in the part in whole cents, so that the fiscal printer
// prints each line as it is stored and the lines add up to the part's share
// (QuoteUguali) exactly; each article keeps the part of its quantity it stands for and
// its own unit price (qtaParte, prezzoRiga), so the parts together count it once. An
// article of no amount (or voided) goes whole to the first part; an article with no cent
// in the part is left out of it.
RigheDivise ParteUguale(const RigheDivise &righe, int parti, int parte);

// The RIGA each article gets when the rows are written back (1, 2, ... in order), by the
// RIGA it had in the open order.
std::map<int, int> NuoveRighe(const RigheDivise &righe);
// The messages of the lines still in the order, moved to their lines' new numbers; the
// messages of lines that left the order are dropped.
std::vector<MessaggioRiga> RinumeraMessaggi(
    const std::vector<MessaggioRiga> &messaggi, const std::map<int, int> &nuoveRighe);

} // namespace ContiDivisiRighe

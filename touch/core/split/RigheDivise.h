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

// The footer sum of the rows ("Totale"), rounded to the cent.
long double Totale(const RigheDivise &righe);

// n equal shares of a total, each rounded to the cent, the last taking what is left so
// that the shares add up to the total exactly (100,00 in 3: 33,33 33,33 33,34). When the
// rounded shares would leave the last nothing or less (0,90 in 20), the cents go round
// instead, the first parts taking one more each until none is left.
std::vector<long double> QuoteUguali(long double totale, int parti);

// The rows with every quantity multiplied by `fattore` (what is left of an equal split).
RigheDivise Scala(const RigheDivise &righe, double fattore);

// The RIGA each article gets when the rows are written back (1, 2, ... in order), by the
// RIGA it had in the open order.
std::map<int, int> NuoveRighe(const RigheDivise &righe);
// The messages of the lines still in the order, moved to their lines' new numbers; the
// messages of lines that left the order are dropped.
std::vector<MessaggioRiga> RinumeraMessaggi(
    const std::vector<MessaggioRiga> &messaggi, const std::map<int, int> &nuoveRighe);

} // namespace ContiDivisiRighe

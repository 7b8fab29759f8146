#pragma once

#include <QString>

class Dataset;

// The sale's amounts: the net of a header after its one discount or surcharge, what is
// left to pay in cash, whole-number rounding for the bill types and the amount per head,
// and the two lines of the pole display.
namespace VenditaTotali {

// Rounded to two decimals the way the sale shows amounts.
double Arrotonda2(double x);
// The net of amount x after the header's first non-zero of SCONTO, IMPORTOSCONTATO,
// MAGGIORAZIONEPERC, MAGGIORAZIONEIMP.
double CalcolaNetto(Dataset &header, double x);
// net less badge, tickets, card and voucher, each rounded to two decimals first.
double CalcolaSubTotale(Dataset &header, double net);
// The whole part of x; with arrotondaSopra plus 1 when x is not whole, otherwise plus 1
// when its fraction is above one half.
double ArrotondaIntero(bool arrotondaSopra, double x);
// The two lines of the pole display for a net amount and the cash.
void TestiDisplay(double netto, double contanti, QString &riga1, QString &riga2);
// The message of the amount per head.
QString ImportoProcapite(double netto, int coperti);
// After a change of a payment, discount or surcharge field (not posted): the net, the
// cash still due and the change computed again. IMPCONTANTI alone recomputes the change.
void CampoTotaleCambiato(Dataset &header, const QString &campo);

} // namespace VenditaTotali

/*
 * Works out from a bill's type, its previous type and its state which closing buttons are offered,
 * with their captions and the dialog title. It also checks by length whether a tax heading can be
 * used. Both functions depend on their arguments alone.
 */
#include "ChiusuraScelte.h"

ChiusuraPulsanti ImpostaChiusura(const ContoChiusura &c, bool gestioneSale)
{
    ChiusuraPulsanti p;
    const bool cp = c.tipo == QLatin1String("CP");
    // Everything below that tests ristampa needs this line first. With gestioneSale a document
    // must exist; without it a nonzero operation number is enough.
    p.ristampa = gestioneSale ? c.haDocumento : c.operazione != 0;
    p.captionStampa
        = p.ristampa ? QStringLiteral("Ristampa e chiudi") : QStringLiteral("Stampa e chiudi");
    p.no = cp;
    p.chiudi = p.ristampa && c.tipoPrecedente != QLatin1String("CP");
    p.captionParcheggia = QStringLiteral("Parcheggia e stampa");
    if (gestioneSale && c.comandaTavolo && !c.contiDivisi) {
        if (c.tipo == QLatin1String("SC") && p.ristampa
            && c.tipoPrecedente != QLatin1String("CP")) {
            p.captionParcheggia = QStringLiteral("Ristampa non fiscale");
            p.parcheggia = true;
        } else {
            // For a table order with an undivided bill, a first FA or RI can be parked and a CP
            // can in either case; a first SC cannot.
            p.parcheggia
                = ((c.tipo == QLatin1String("FA") || c.tipo == QLatin1String("RI")) && !p.ristampa)
                || cp;
        }
    }
    p.intesta = !cp && c.clienteBuono == 0 && c.clienteBadge == 0;
    if (cp)
        p.titolo = QStringLiteral("Chiusura conto prova");
    else if (c.tipo == QLatin1String("FA"))
        p.titolo = QStringLiteral("Chiusura fattura");
    else if (c.tipo == QLatin1String("RI"))
        p.titolo = QStringLiteral("Chiusura ricevuta");
    else if (c.tipo == QLatin1String("SC"))
        p.titolo = QStringLiteral("Chiusura scontrino");
    return p;
}

bool IntestazioneValida(const QString &partitaIva, const QString &codiceFiscale)
{
    const QString piva = partitaIva.trimmed();
    const QString cf = codiceFiscale.trimmed();
    // Only lengths count: a tax code of 12 to 15 characters fails unless the VAT number passes.
    return piva.size() >= 11 || cf.size() >= 16 || cf.size() == 11;
}

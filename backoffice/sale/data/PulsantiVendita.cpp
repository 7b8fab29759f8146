/*
 * Derives every button's enabled state purely from the Stato passed in, keeping nothing between
 * calls, so equal states give equal results.
 */
#include "PulsantiVendita.h"

namespace PulsantiVendita {

namespace {
constexpr int Testata = 0, Righe = 1, Documento = 6, Nessuna = 7;
constexpr int Normale = 0, Diviso = 3, Scalare = 4;
} // namespace

Abilitati AggiornaPulsanti(const Stato &s)
{
    Abilitati a;
    const bool modoValido = s.modo == 1 || s.modo == 2;
    const bool inLavoro = s.sezione != Testata && s.sezione != Nessuna;
    const bool documento = modoValido && inLavoro && s.operazioneNuova;
    a.ricevuta = a.fattura = a.contoProva = documento;
    // A parked bill: its receipt or invoice was issued on the open order.
    const bool parcheggiato
        = (s.tipoDocumento == QLatin1String("RI") || s.tipoDocumento == QLatin1String("FA"))
        && s.dataEmissione.isValid() && s.dataEmissione.toMSecsSinceEpoch() != 0;
    // An issue date exactly at the epoch counts as not issued, just like an invalid one, and keeps
    // this false.
    a.chiudi = s.modo == 1 && inLavoro && s.tipoConto != Scalare && s.tipoConto != Diviso
        && s.operazioneNuova && parcheggiato;
    // Section 7 enables both this and indietro, because each excludes only its own end of the
    // sequence.
    a.avanti = s.sezione != Documento;
    a.indietro = s.sezione != Testata;
    a.badge = modoValido && s.sezione == Righe;
    a.accoda = s.tipoConto == Normale || s.tipoConto == Scalare;
    a.uscita = s.modo == 1;
    return a;
}

} // namespace PulsantiVendita

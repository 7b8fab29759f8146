/*
 * Installs the handler that opens the bill window from the order screen. Each opening reads the
 * settings afresh, builds the dialogs and the bill logic on the stack, copies the request into a
 * ContoApertura, runs the window and copies the outcome back into the request.
 */
#include "ContoWiring.h"

#include "ContoDialogs.h"
#include "OrderScreenServices.h"
#include "TDmConto.h"
#include "TWnConto.h"

void ContoWiring::Conto(OrderScreenServices &services, const ContoModuli &moduli)
{
    // The modules are captured by value, but what they point to must outlive the handler; ini, dm
    // and registra are dereferenced without a check.
    services.wnContoShow = [moduli](ContoRequest &r) {
        const ContoSettings settings = ContoSettings::FromIni(*moduli.ini);
        ContoDialogs ui(*moduli.dm, settings, moduli.messageLog);
        ui.setParent(r.parent);
        TDmConto conto(*moduli.dm, *moduli.registra, settings, ui);
        conto.EsportaComandaBanco = moduli.esportaComandaBanco;
        conto.StampaBuoni = moduli.stampaBuoni;
        conto.EsportaProvaHotel = moduli.esportaProvaHotel;

        ContoApertura a;
        a.tipiDocumento = r.tipiDocumento;
        a.tavolo = r.tavolo;
        a.tipoConto = r.tipoComanda;
        a.comandaTavolo = r.comandaTavolo;
        a.documentoAutomatico = r.documento;
        a.titolo = r.caption;
        a.offriRipetiBadge = r.flag == 1;
        // The optional in/out pointers count as false when null.
        a.ripetiBadge = r.riapri && *r.riapri;
        a.modificato = r.modificato && *r.modificato;
        a.totale = r.totale;
        a.ricalcolaBadge = r.ricalcolaBadge;
        a.ricalcolo = r.setRicalcolo;

        ContoEsito esito;
        const ModalResult result
            = WnContoShow(conto, *r.bill, a, esito, moduli.messageLog, r.parent);
        if (result == mrOk) {
            r.eliminaOperazione = esito.annullaOperazione;
            r.comandaChiusa = esito.chiuso;
            if (r.mantieniStampato)
                *r.mantieniStampato = esito.chiusoParcheggiato;
            if (r.riapri)
                *r.riapri = esito.ripetiBadge;
        }
        // These are handed back after a cancel too, unlike the values above, which need OK.
        r.righePalmari = conto.RighePalmari();
        if (r.modificato)
            *r.modificato = esito.modificato;
        return result;
    };
}

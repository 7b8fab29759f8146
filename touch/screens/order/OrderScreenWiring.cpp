/*
 * Fills the order screen's table of services with lambdas that call the export actions, the rooms
 * screen and the search dialogs. Each of the three functions sets only its own entries, so they
 * can be called in any order and a skipped one leaves its entries as they were. The lambdas run
 * later, when the screen calls them, and so work with the state of that moment.
 */
#include "OrderScreenWiring.h"

#include "OrderScreenServices.h"
#include "RoomsScreenAccessors.h"
#include "TSetWnSearchComponents.h"
#include "TWnSaleTouch.h"
#include "TWnSearch.h"
#include "TWnSearchArticolo.h"
#include "TouchExportActions.h"
#include "TouchIni.h"

#include <QPointer>
#include <QVariant>

void OrderScreenWiring::Export(OrderScreenServices &services, TouchExportActions &actions)
{
    services.esportaRiga = [&actions](int tavolo, int operatore, bool &modified) {
        // A failure is told by the export itself.
        (void)actions.EspRiga(tavolo, operatore, modified);
    };
    services.esportaTutto = [&actions](const TFieldsVenditat &bill, int tavolo, bool &modified) {
        bool esportata = false;
        bool toccata = false;
        (void)actions.ChiediEsportaComanda(bill, tavolo, false, esportata, toccata);
        // modified is only ever raised here: a change the caller had already noted survives an
        // export that did nothing.
        if (esportata || toccata)
            modified = true;
    };
}

void OrderScreenWiring::RoomsScreen(OrderScreenServices &services, TWnSaleTouch *screen)
{
    // Each lambda keeps its own QPointer, which Qt sets to null when the screen is destroyed, so a
    // later call passes nullptr instead of a dangling pointer.
    const QPointer<TWnSaleTouch> s(screen);
    services.menuDelGiornoInUso = [s] { return IsMenuGiornoAttivo(s.data()); };
    services.dataMenuDelGiorno = [s] { return GetDataMenuGiorno(s.data()); };
    services.listino = [s] { return GetListinoCorrente(s.data()); };
    services.setListino = [s](int listino) { SetListinoCorrente(s.data(), listino); };
}

namespace {

// The search with the run's search keys as they are now.
TSetWnSearchComponents seguendo(ProgramIni *ini, TSetWnSearchComponents r)
{
    // Works on its own copy of the description; without INI files the copy goes back as it came.
    if (ini) {
        r.RicercaPerContenuto = TouchIni::GetRicercaPerContenuto(*ini);
        r.AltezzaRigaCliente = TouchIni::GetAltezzaRigaCliente(*ini);
    }
    return r;
}

bool choose(
    const TSetWnSearchComponents &r, int helpContext, bool small, MessageLogSink *log, int &chosen)
{
    // Starts as the preset value and is where the dialog leaves the choice.
    QVariant selected = r.ValoreIniziale;
    const ModalResult result = small ? ShowSearch800(selected, r, helpContext, log)
                                     : ShowSearch(selected, r, helpContext, log);
    // Any result but mrOk leaves chosen untouched, so the caller's value survives a cancelled
    // search.
    if (result != mrOk)
        return false;
    chosen = selected.toInt();
    return true;
}

} // namespace

void OrderScreenWiring::Searches(
    OrderScreenServices &services, Database &cuvo, MessageLogSink *log, ProgramIni *ini)
{
    Database *db = &cuvo;
    services.cercaArticolo = [db, log, ini](const QString &kindCode, bool categoryGroup,
                                 const QString &start, bool small, SearchChoice &choice) {
        const TSetWnSearchComponents articolo = seguendo(ini,
            IdSearch(db, "Tab_arti", "Ricerca Articolo", "DESCRIZIONE", "Descrizione",
                "Descrizione", 30, 140, -1));
        const TSetWnSearchComponents variante = seguendo(ini,
            IdSearch(db, "T_varianti", "Ricerca Variante", "DESCRIZIONEBREVE", "Descrizione",
                "Descrizione", 30, 50, -1));
        QVariant selected;
        // The dialog gets a copy it can change: when it closes, kind tells which list the choice
        // came from, and that can differ from the kind asked for.
        QString kind = kindCode;
        const ModalResult result = small
            ? ShowSearchArticolo800(
                selected, articolo, variante, start, 0, kind, categoryGroup, log)
            : ShowSearchArticolo(selected, articolo, variante, start, 0, kind, categoryGroup, log);
        // A cancelled search leaves choice as the caller passed it.
        if (result != mrOk)
            return false;
        choice.code = selected.toString();
        choice.kind = kind.toInt();
        return true;
    };
    services.cercaCameriere = [db, log, ini](int preset, bool small, int &chosen) {
        return choose(seguendo(ini,
                          IdSearch(db, "T_Operatore", "Ricerca Cameriere", "DESCRIZIONE",
                              "Operatore", "Operatore", 40, 120, preset)),
            0, small, log, chosen);
    };
    // The price lists are searched as rows of TAB_CLI, shown by their RAGIONESOCIALE.
    services.cercaListino = [db, log, ini](int preset, bool small, int &chosen) {
        return choose(seguendo(ini,
                          IdSearch(db, "TAB_CLI", "Scelta Listino", "RAGIONESOCIALE",
                              "Ragione Sociale", "Rag. Sociale", 40, 120, preset)),
            1380, small, log, chosen);
    };
}

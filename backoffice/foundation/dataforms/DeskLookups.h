#pragma once

#include "LookupResults.h"
#include "TFRM_ALBGM.h"
#include "TFRM_READART.h"
#include "TFRM_READARTFORN.h"
#include "TFRM_READARTSETT.h"
#include "TFRM_READTAB.h"
#include "TWnSearchSelMultipla.h"

#include <memory>

class Database;
class TDeskPrompter;

// The lookup dialogs of the back office: created once when the operator has logged in
// and shown as often as the forms need them, so each opening only reloads its list. The
// program's wiring owns them and hands them to the forms it opens; the article lookups
// open the group tree of the same set, and every dialog leaves what was chosen in
// results().
class TDeskLookups {
public:
    // prompter: what the dialogs ask the operator through (the run's); none leaves them
    // to the prompter each is given later.
    explicit TDeskLookups(Database *cuvoro, TDeskPrompter *prompter = nullptr);

    TFRM_READTAB &ReadTab() const { return *m_readTab; }
    TWnSearchSelMultipla &SearchSelMultipla() const { return *m_selMultipla; }
    TFRM_READART &ReadArt() const { return *m_readArt; }
    TFRM_ALBGM &Albgm() const { return *m_albgm; }
    TFRM_READARTSETT &ReadArtSett() const { return *m_readArtSett; }
    TFRM_READARTFORN &ReadArtForn() const { return *m_readArtForn; }
    TDeskLookupResults &results() { return m_results; }

private:
    TDeskLookupResults m_results;
    std::unique_ptr<TFRM_READTAB> m_readTab;
    std::unique_ptr<TWnSearchSelMultipla> m_selMultipla;
    std::unique_ptr<TFRM_READART> m_readArt;
    std::unique_ptr<TFRM_ALBGM> m_albgm;
    std::unique_ptr<TFRM_READARTSETT> m_readArtSett;
    std::unique_ptr<TFRM_READARTFORN> m_readArtForn;
};

#pragma once

#include <memory>

class Database;
class TFRM_ALBGM;
class TFRM_READART;
class TFRM_READARTFORN;
class TFRM_READARTSETT;
class TFRM_READTAB;
class TWnSearchSelMultipla;

// The lookup dialogs of the back office: created once when the operator has logged in
// and shown as often as the forms need them, so each opening only reloads its list.
class TDeskLookups {
public:
    explicit TDeskLookups(Database *cuvoro);
    ~TDeskLookups();

    TFRM_READTAB &ReadTab() const { return *m_readTab; }
    TWnSearchSelMultipla &SearchSelMultipla() const { return *m_selMultipla; }
    TFRM_READART &ReadArt() const { return *m_readArt; }
    TFRM_ALBGM &Albgm() const { return *m_albgm; }
    TFRM_READARTSETT &ReadArtSett() const { return *m_readArtSett; }
    TFRM_READARTFORN &ReadArtForn() const { return *m_readArtForn; }

private:
    std::unique_ptr<TFRM_READTAB> m_readTab;
    std::unique_ptr<TWnSearchSelMultipla> m_selMultipla;
    std::unique_ptr<TFRM_READART> m_readArt;
    std::unique_ptr<TFRM_ALBGM> m_albgm;
    std::unique_ptr<TFRM_READARTSETT> m_readArtSett;
    std::unique_ptr<TFRM_READARTFORN> m_readArtForn;
};

// Creates the lookups of this run on the main database (at the login).
void CreateDeskLookups(Database *cuvoro);
// Frees them (at the end of the run).
void FreeDeskLookups();
// The lookups of this run; created on the start-up's main database when the login has
// not created them yet.
TDeskLookups &DeskLookups();

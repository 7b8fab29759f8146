/*
 * Creates the lookup dialogs and hands this object to those that take it through setLookups, which
 * gives them the shared results and the other dialogs.
 */
#include "DeskLookups.h"

TDeskLookups::TDeskLookups(Database *cuvoro, TDeskPrompter *prompter)
    : m_readTab(std::make_unique<TFRM_READTAB>())
    , m_selMultipla(std::make_unique<TWnSearchSelMultipla>(cuvoro))
    , m_readArt(std::make_unique<TFRM_READART>(cuvoro))
    , m_albgm(std::make_unique<TFRM_ALBGM>(cuvoro))
    , m_readArtSett(std::make_unique<TFRM_READARTSETT>(cuvoro))
    , m_readArtForn(std::make_unique<TFRM_READARTFORN>(cuvoro))
{
    m_readTab->setLookups(this);
    m_selMultipla->setLookups(this);
    m_readArt->setLookups(this);
    m_readArtSett->setLookups(this);
    // A null prompter is not passed on, so no dialog is handed null here.
    if (prompter) {
        for (TDataForm *dialog :
            std::initializer_list<TDataForm *> {m_readTab.get(), m_selMultipla.get(),
                m_readArt.get(), m_albgm.get(), m_readArtSett.get(), m_readArtForn.get()})
            dialog->setPrompter(prompter);
    }
}

#include "DeskLookups.h"

#include "TDeskStartup.h"
#include "TFRM_ALBGM.h"
#include "TFRM_READART.h"
#include "TFRM_READARTFORN.h"
#include "TFRM_READARTSETT.h"
#include "TFRM_READTAB.h"
#include "TWnSearchSelMultipla.h"

namespace {
std::unique_ptr<TDeskLookups> g_lookups;
}

TDeskLookups::TDeskLookups(Database *cuvoro)
    : m_readTab(std::make_unique<TFRM_READTAB>())
    , m_selMultipla(std::make_unique<TWnSearchSelMultipla>(cuvoro))
    , m_readArt(std::make_unique<TFRM_READART>(cuvoro))
    , m_albgm(std::make_unique<TFRM_ALBGM>(cuvoro))
    , m_readArtSett(std::make_unique<TFRM_READARTSETT>(cuvoro))
    , m_readArtForn(std::make_unique<TFRM_READARTFORN>(cuvoro))
{
}

TDeskLookups::~TDeskLookups() = default;

void CreateDeskLookups(Database *cuvoro)
{
    g_lookups = std::make_unique<TDeskLookups>(cuvoro);
}

void FreeDeskLookups()
{
    g_lookups.reset();
}

TDeskLookups &DeskLookups()
{
    if (!g_lookups)
        CreateDeskLookups(nullptr);
    return *g_lookups;
}

/*
 * Each call goes straight to the shared lock object, whose answer comes back unchanged; no claim
 * is remembered here between calls.
 */
#include "TouchTableLock.h"

#include "TDmModificaTavolo.h"

bool TouchTableLock::BloccaTavolo(int tavolo, int secondoTavolo)
{
    return m_lock.BloccaTavolo(LatoCassa, tavolo, secondoTavolo);
}

TDmModificaTavolo::Esito TouchTableLock::Blocca(int tavolo, int secondoTavolo)
{
    return m_lock.PrendiTavolo(LatoCassa, tavolo, secondoTavolo);
}

bool TouchTableLock::SbloccaTavolo()
{
    return m_lock.SbloccaTavolo(LatoCassa);
}

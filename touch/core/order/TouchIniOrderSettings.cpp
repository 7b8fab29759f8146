/*
 * Answers the order module's settings by passing each request on to the matching TouchIni getter,
 * together with the ProgramIni given at construction. It keeps no copy of a value and adds no
 * default or check of its own, so whatever TouchIni returns reaches the module unchanged. The
 * ProgramIni is held by reference and must outlive this object.
 */
#include "TouchIniOrderSettings.h"

#include "TouchIni.h"

bool TouchIniOrderSettings::GestioneSale() const
{
    // m_ini is a reference member, so the const of this method does not extend to the ProgramIni
    // behind it; the same holds for the getters below.
    return TouchIni::GetGestioneSale(m_ini);
}
bool TouchIniOrderSettings::VisualizzaScontrino() const
{
    return TouchIni::GetVisualizzaScontrino(m_ini);
}
int TouchIniOrderSettings::DriverCassa() const
{
    return TouchIni::GetDriverCassa(m_ini);
}
int TouchIniOrderSettings::SecondiAttesaStampa() const
{
    return TouchIni::GetSecondiAttesaStampa(m_ini);
}
QString TouchIniOrderSettings::PathFile() const
{
    return TouchIni::GetPathFile(m_ini);
}
QString TouchIniOrderSettings::EstensioneFileOk() const
{
    return TouchIni::GetEstensioneFileOk(m_ini);
}
QString TouchIniOrderSettings::EstensioneFileErr() const
{
    return TouchIni::GetEstensioneFileErr(m_ini);
}
bool TouchIniOrderSettings::ScriviFileLog() const
{
    return TouchIni::GetScriviFileLog(m_ini);
}
QString TouchIniOrderSettings::LogDir() const
{
    return TouchIni::GetLogDir(m_ini);
}
int TouchIniOrderSettings::Cassa() const
{
    return TouchIni::GetCassa(m_ini);
}
bool TouchIniOrderSettings::GestionePunti() const
{
    return TouchIni::GetGestionePunti(m_ini);
}
QString TouchIniOrderSettings::IdenMessaggio() const
{
    return TouchIni::GetIDEN_MESSAGGIO(m_ini);
}
bool TouchIniOrderSettings::StampaDatiPrenotazione() const
{
    return TouchIni::GetStampaDatiPrenotazione(m_ini);
}
QString TouchIniOrderSettings::Personalizzazione() const
{
    return TouchIni::GetPersonalizzazione(m_ini);
}
bool TouchIniOrderSettings::VisualizzaTotaleSubito() const
{
    return TouchIni::GetVisualizzaTotaleSubito(m_ini);
}
bool TouchIniOrderSettings::StampaConTimer() const
{
    return TouchIni::GetStampaConTimer(m_ini);
}

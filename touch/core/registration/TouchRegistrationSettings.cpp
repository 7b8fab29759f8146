/*
 * Answers each setting through the matching TouchIni getter on the same INI object, keeping no
 * value between calls. The object is held by reference and must outlive this one. A new setting
 * needs an override here and in the tests' fixed settings, because a class with a pure virtual
 * method left open cannot be created.
 */
#include "TouchRegistrationSettings.h"

#include "TouchIni.h"

bool TouchIniRegistrationSettings::GestioneSale() const
{
    return TouchIni::GetGestioneSale(m_ini);
}
bool TouchIniRegistrationSettings::DataOperazioneComePrenotazione() const
{
    return TouchIni::GetDataOperazioneComePrenotazione(m_ini);
}
int TouchIniRegistrationSettings::DriverCassa() const
{
    return TouchIni::GetDriverCassa(m_ini);
}
QString TouchIniRegistrationSettings::TipoDocDaEsp() const
{
    return TouchIni::GetTipoDocDaEsp(m_ini);
}
int TouchIniRegistrationSettings::ArticoloBuono() const
{
    return TouchIni::GetArticoloBuono(m_ini);
}
bool TouchIniRegistrationSettings::GestionePunti() const
{
    return TouchIni::GetGestionePunti(m_ini);
}
bool TouchIniRegistrationSettings::SalvaSondeo() const
{
    return TouchIni::GetSalvaSondeo(m_ini);
}
bool TouchIniRegistrationSettings::ForzaTavolo() const
{
    return TouchIni::GetForzaTavolo(m_ini);
}
bool TouchIniRegistrationSettings::UsaStampaSettori() const
{
    return TouchIni::GetUsaStampaSettori(m_ini);
}
bool TouchIniRegistrationSettings::VisualizzaBtnGiacenza() const
{
    return TouchIni::GetVisualizzaBtnGiacenza(m_ini);
}

#include "TouchRegistrationSettings.h"

#include "TouchIni.h"

bool TouchIniRegistrationSettings::GestioneSale() const
{
    return TouchIni::GetGestioneSale();
}
bool TouchIniRegistrationSettings::DataOperazioneComePrenotazione() const
{
    return TouchIni::GetDataOperazioneComePrenotazione();
}
int TouchIniRegistrationSettings::DriverCassa() const
{
    return TouchIni::GetDriverCassa();
}
QString TouchIniRegistrationSettings::TipoDocDaEsp() const
{
    return TouchIni::GetTipoDocDaEsp();
}
int TouchIniRegistrationSettings::ArticoloBuono() const
{
    return TouchIni::GetArticoloBuono();
}
bool TouchIniRegistrationSettings::GestionePunti() const
{
    return TouchIni::GetGestionePunti();
}
bool TouchIniRegistrationSettings::SalvaSondeo() const
{
    return TouchIni::GetSalvaSondeo();
}
bool TouchIniRegistrationSettings::ForzaTavolo() const
{
    return TouchIni::GetForzaTavolo();
}
bool TouchIniRegistrationSettings::UsaStampaSettori() const
{
    return TouchIni::GetUsaStampaSettori();
}
bool TouchIniRegistrationSettings::VisualizzaBtnGiacenza() const
{
    return TouchIni::GetVisualizzaBtnGiacenza();
}

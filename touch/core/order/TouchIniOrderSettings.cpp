#include "TouchIniOrderSettings.h"

#include "TouchIni.h"

bool TouchIniOrderSettings::GestioneSale() const
{
    return TouchIni::GetGestioneSale();
}
bool TouchIniOrderSettings::VisualizzaScontrino() const
{
    return TouchIni::GetVisualizzaScontrino();
}
int TouchIniOrderSettings::DriverCassa() const
{
    return TouchIni::GetDriverCassa();
}
int TouchIniOrderSettings::SecondiAttesaStampa() const
{
    return TouchIni::GetSecondiAttesaStampa();
}
QString TouchIniOrderSettings::PathFile() const
{
    return TouchIni::GetPathFile();
}
QString TouchIniOrderSettings::EstensioneFileOk() const
{
    return TouchIni::GetEstensioneFileOk();
}
QString TouchIniOrderSettings::EstensioneFileErr() const
{
    return TouchIni::GetEstensioneFileErr();
}
bool TouchIniOrderSettings::ScriviFileLog() const
{
    return TouchIni::GetScriviFileLog();
}
QString TouchIniOrderSettings::LogDir() const
{
    return TouchIni::GetLogDir();
}
int TouchIniOrderSettings::Cassa() const
{
    return TouchIni::GetCassa();
}
bool TouchIniOrderSettings::GestionePunti() const
{
    return TouchIni::GetGestionePunti();
}
QString TouchIniOrderSettings::IdenMessaggio() const
{
    return TouchIni::GetIDEN_MESSAGGIO();
}
bool TouchIniOrderSettings::StampaDatiPrenotazione() const
{
    return TouchIni::GetStampaDatiPrenotazione();
}
QString TouchIniOrderSettings::Personalizzazione() const
{
    return TouchIni::GetPersonalizzazione();
}
bool TouchIniOrderSettings::VisualizzaTotaleSubito() const
{
    return TouchIni::GetVisualizzaTotaleSubito();
}
bool TouchIniOrderSettings::StampaConTimer() const
{
    return TouchIni::GetStampaConTimer();
}

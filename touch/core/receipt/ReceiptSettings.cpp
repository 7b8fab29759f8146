#include "ReceiptSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

using namespace TouchIni;

QString SettingFolder(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

int TouchIniReceiptSettings::DriverCassa() const
{
    return GetDriverCassa();
}
QString TouchIniReceiptSettings::PathFile() const
{
    return GetPathFile();
}
QString TouchIniReceiptSettings::IdentificativoScontrino() const
{
    return GetIdentificativoScontrino();
}
QString TouchIniReceiptSettings::EstensioneFileScontrino() const
{
    return GetEstensioneFileScontrino();
}
QString TouchIniReceiptSettings::COM() const
{
    return GetCOM();
}
int TouchIniReceiptSettings::BitPerSecondo() const
{
    return GetBitPerSecondo();
}
QString TouchIniReceiptSettings::Parita() const
{
    return GetParita();
}
int TouchIniReceiptSettings::BitDiDati() const
{
    return GetBitDiDati();
}
int TouchIniReceiptSettings::BitDiStop() const
{
    return GetBitDiStop();
}
int TouchIniReceiptSettings::IntFile() const
{
    return GetIntFile();
}
int TouchIniReceiptSettings::TimeOut() const
{
    return GetTimeOut();
}
QString TouchIniReceiptSettings::PathPrgStampa() const
{
    return GetPathPrgStampa();
}
QString TouchIniReceiptSettings::ParametriStampa() const
{
    return GetParametriStampa();
}
QString TouchIniReceiptSettings::NameDriverCassaMed() const
{
    return GetNameDriverCassaMed();
}
int TouchIniReceiptSettings::SecondiAttesaStampa() const
{
    return GetSecondiAttesaStampa();
}
int TouchIniReceiptSettings::IntervalloMinimoStampa() const
{
    return GetIntervalloMinimoStampa();
}
QString TouchIniReceiptSettings::EstensioneFileOk() const
{
    return GetEstensioneFileOk();
}
QString TouchIniReceiptSettings::EstensioneFileErr() const
{
    return GetEstensioneFileErr();
}
bool TouchIniReceiptSettings::StampaNrTavolo() const
{
    return GetStampaNrTavolo(TouchProgramIni());
}
bool TouchIniReceiptSettings::StampaProgressivo() const
{
    return GetScontrinoStampaProgressivo(TouchProgramIni());
}
bool TouchIniReceiptSettings::SalvaCopia() const
{
    return GetSalvaCopia();
}
int TouchIniReceiptSettings::ArticoloBuono() const
{
    return GetArticoloBuono(TouchProgramIni());
}
bool TouchIniReceiptSettings::ForzaTavolo() const
{
    return GetForzaTavolo();
}
bool TouchIniReceiptSettings::GestionePunti() const
{
    return GetGestionePunti();
}
bool TouchIniReceiptSettings::DebugScrivi() const
{
    return GetDebugScrivi();
}
int TouchIniReceiptSettings::BtnAperturaCassetto() const
{
    return GetBtnAperturaCassetto();
}
bool TouchIniReceiptSettings::CPInCRF() const
{
    return GetCPInCRF();
}
bool TouchIniReceiptSettings::RicevutaInStampante() const
{
    return GetRicevutaInStampante();
}
bool TouchIniReceiptSettings::VisualizzaScontrino() const
{
    return GetVisualizzaScontrino();
}
QString TouchIniReceiptSettings::Personalizzazione() const
{
    return GetPersonalizzazione();
}
bool TouchIniReceiptSettings::PrintFatturaSuA4() const
{
    return GetPrintFatturaSuA4();
}
QString TouchIniReceiptSettings::LogContiPath() const
{
    return GetLogContiPath();
}
int TouchIniReceiptSettings::Cassa() const
{
    return TouchIni::GetCassa();
}
QString TouchIniReceiptSettings::PathFileHotel() const
{
    return GetPathFileHotel();
}
QString TouchIniReceiptSettings::EstensioneHotel() const
{
    return GetEstensioneHotel();
}
int TouchIniReceiptSettings::ClienteAlbergo() const
{
    return GetClienteAlbergo();
}
bool TouchIniReceiptSettings::UsaDisplayCRF() const
{
    return GetUsaDisplayCRF();
}
bool TouchIniReceiptSettings::GestioneSale() const
{
    return GetGestioneSale();
}
int TouchIniReceiptSettings::SecondiVisualizzazioneTotali() const
{
    return GetSecondiVisualizzazioneTotali();
}

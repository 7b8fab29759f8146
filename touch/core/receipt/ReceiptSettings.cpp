/*
 * Hands the receipt code its settings from the touch ini. Each method of TouchIniReceiptSettings
 * passes m_ini to the TouchIni getter for one setting and returns the result as it comes, with no
 * cache, check or default added at this level, so a change in how a value is read belongs in
 * TouchIni. The unqualified Get calls resolve through the using directive. SettingFolder stands
 * apart: it brings a folder path into one form, and no method here applies it.
 */
#include "ReceiptSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

using namespace TouchIni;

// Turns backslashes into slashes and ends the path with exactly one added slash if it has none, so
// a file name can be joined directly: C:\dati becomes C:/dati/. An empty path stays empty, since a
// lone slash would mean the root folder.
QString SettingFolder(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

int TouchIniReceiptSettings::DriverCassa() const
{
    return GetDriverCassa(m_ini);
}
// The path comes back as the getter gives it; a caller that joins a file name to it can pass it
// through SettingFolder first.
QString TouchIniReceiptSettings::PathFile() const
{
    return GetPathFile(m_ini);
}
QString TouchIniReceiptSettings::IdentificativoScontrino() const
{
    return GetIdentificativoScontrino(m_ini);
}
QString TouchIniReceiptSettings::EstensioneFileScontrino() const
{
    return GetEstensioneFileScontrino(m_ini);
}
// The port name and the four values after it are handed over separately, as plain text or numbers;
// turning them into port settings is left to the caller.
QString TouchIniReceiptSettings::COM() const
{
    return GetCOM(m_ini);
}
int TouchIniReceiptSettings::BitPerSecondo() const
{
    return GetBitPerSecondo(m_ini);
}
QString TouchIniReceiptSettings::Parita() const
{
    return GetParita(m_ini);
}
int TouchIniReceiptSettings::BitDiDati() const
{
    return GetBitDiDati(m_ini);
}
int TouchIniReceiptSettings::BitDiStop() const
{
    return GetBitDiStop(m_ini);
}
int TouchIniReceiptSettings::IntFile() const
{
    return GetIntFile(m_ini);
}
int TouchIniReceiptSettings::TimeOut() const
{
    return GetTimeOut(m_ini);
}
QString TouchIniReceiptSettings::PathPrgStampa() const
{
    return GetPathPrgStampa(m_ini);
}
QString TouchIniReceiptSettings::ParametriStampa() const
{
    return GetParametriStampa(m_ini);
}
QString TouchIniReceiptSettings::NameDriverCassaMed() const
{
    return GetNameDriverCassaMed(m_ini);
}
int TouchIniReceiptSettings::SecondiAttesaStampa() const
{
    return GetSecondiAttesaStampa(m_ini);
}
int TouchIniReceiptSettings::IntervalloMinimoStampa() const
{
    return GetIntervalloMinimoStampa(m_ini);
}
QString TouchIniReceiptSettings::EstensioneFileOk() const
{
    return GetEstensioneFileOk(m_ini);
}
QString TouchIniReceiptSettings::EstensioneFileErr() const
{
    return GetEstensioneFileErr(m_ini);
}
bool TouchIniReceiptSettings::StampaNrTavolo() const
{
    return GetStampaNrTavolo(m_ini);
}
bool TouchIniReceiptSettings::StampaProgressivo() const
{
    return GetScontrinoStampaProgressivo(m_ini);
}
bool TouchIniReceiptSettings::SalvaCopia() const
{
    return GetSalvaCopia(m_ini);
}
int TouchIniReceiptSettings::ArticoloBuono() const
{
    return GetArticoloBuono(m_ini);
}
bool TouchIniReceiptSettings::ForzaTavolo() const
{
    return GetForzaTavolo(m_ini);
}
bool TouchIniReceiptSettings::GestionePunti() const
{
    return GetGestionePunti(m_ini);
}
bool TouchIniReceiptSettings::DebugScrivi() const
{
    return GetDebugScrivi(m_ini);
}
int TouchIniReceiptSettings::BtnAperturaCassetto() const
{
    return GetBtnAperturaCassetto(m_ini);
}
bool TouchIniReceiptSettings::CPInCRF() const
{
    return GetCPInCRF(m_ini);
}
bool TouchIniReceiptSettings::RicevutaInStampante() const
{
    return GetRicevutaInStampante(m_ini);
}
bool TouchIniReceiptSettings::VisualizzaScontrino() const
{
    return GetVisualizzaScontrino(m_ini);
}
QString TouchIniReceiptSettings::Personalizzazione() const
{
    return GetPersonalizzazione(m_ini);
}
bool TouchIniReceiptSettings::PrintFatturaSuA4() const
{
    return GetPrintFatturaSuA4(m_ini);
}
QString TouchIniReceiptSettings::LogContiPath() const
{
    return GetLogContiPath(m_ini);
}
// The namespace is written out, so this is TouchIni's GetCassa even if another function of that
// name is in scope.
int TouchIniReceiptSettings::Cassa() const
{
    return TouchIni::GetCassa(m_ini);
}
QString TouchIniReceiptSettings::PathFileHotel() const
{
    return GetPathFileHotel(m_ini);
}
QString TouchIniReceiptSettings::EstensioneHotel() const
{
    return GetEstensioneHotel(m_ini);
}
int TouchIniReceiptSettings::ClienteAlbergo() const
{
    return GetClienteAlbergo(m_ini);
}
bool TouchIniReceiptSettings::UsaDisplayCRF() const
{
    return GetUsaDisplayCRF(m_ini);
}
bool TouchIniReceiptSettings::GestioneSale() const
{
    return GetGestioneSale(m_ini);
}
int TouchIniReceiptSettings::SecondiVisualizzazioneTotali() const
{
    return GetSecondiVisualizzazioneTotali(m_ini);
}

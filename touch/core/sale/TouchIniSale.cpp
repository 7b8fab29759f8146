#include "IniFile.h"
#include "TouchDialogSettings.h"
#include "TouchIni.h"
#include "TouchIniInteger.h"
#include "UApplication.h"
#include "UIniParams.h"
#include "UtilsNumber.h"

// The sale INI's keys. Every call reads the file as it is now.
namespace TouchIni {

namespace {
const QString Generale = QStringLiteral("Generale");
const QString Scontrino = QStringLiteral("Scontrino");
const QString Esportazione = QStringLiteral("Esportazione");
const QString Prenotazioni = QStringLiteral("Prenotazioni");
const QString Hotel = QStringLiteral("Hotel");
const QString Magazzino = QStringLiteral("Magazzino");

bool b(const QString &section, const char *key, bool def)
{
    return GetSaleIni()->readBool(section, QLatin1String(key), def);
}

int i(const QString &section, const char *key, int def)
{
    return ReadIniInteger(*GetSaleIni(), section, QLatin1String(key), def);
}

QString s(const QString &section, const char *key, const QString &def = {})
{
    return GetSaleIni()->readString(section, QLatin1String(key), def);
}
} // namespace

// [Generale]
QString GetIniCuvodesk()
{
    return s(Generale, "IniCuvodesk");
}
bool GetControlloPrevInstance()
{
    return b(Generale, "ControlloPrevInstance", true);
}
bool GetGestioneSale()
{
    return b(Generale, "Gestione Sale", false);
}
QString GetPrivateDir()
{
    return s(Generale, "PrivateDir");
}
bool GetVisualizzaScontrino()
{
    return b(Generale, "VisualizzaScontrino", true);
}
bool GetConfermaChiusura()
{
    return b(Generale, "ConfermaChiusura", true);
}
int GetAltezzaRigaCliente()
{
    return i(Generale, "AltezzaRigaCliente", 20);
}
bool GetVisualizzaCalcolatrice()
{
    return b(Generale, "VisualizzaCalcolatrice", false);
}
bool GetSalvaCopia()
{
    return b(Generale, "SalvaCopia", false);
}
int GetClienteImpostabile()
{
    return i(Generale, "ClienteImpostabile", 0);
}
int GetTicketPerTagli()
{
    return i(Generale, "TicketPerTagli", 0);
}
bool GetDocumentoInComanda()
{
    return b(Generale, "DocumentoInComanda", false);
}
int GetTipoDocumento()
{
    return i(Generale, "TipoDocumento", 1);
}

int GetGestioneUtente()
{
    const int v = i(Generale, "GestioneUtente", 0);
    return v >= 1 && v <= 4 ? v : 0;
}

double GetMinBuono()
{
    return StrToFloatDefault(s(Generale, "MinBuono", QStringLiteral("0")), 0.0);
}

QString GetCategoriaRicerca()
{
    return s(Generale, "CategoriaRicerca", QStringLiteral("1"));
}
int GetCameriereTav1000()
{
    return i(Generale, "CameriereTav1000", 0);
}
bool GetControllaCPNonPagati()
{
    return b(Generale, "ControllaCPNonPagati", false);
}
bool GetRicercaPerContenuto()
{
    return b(Generale, "RicercaPerContenuto", false);
}
bool GetCalcolaMancia()
{
    return b(Generale, "CalcolaMancia", false);
}
bool GetGestioneBanchetti()
{
    return b(Generale, "GestioneBanchetti", false);
}
bool GetGestioneVendita()
{
    return b(Generale, "GestioneVendita", false);
}
int GetIdSalaAsporto()
{
    return i(Generale, "IdSalaAsporto", 0);
}
bool GetBtnCameriere()
{
    return b(Generale, "BtnCameriere", true);
}
bool GetRicercaVarianti()
{
    return b(Generale, "RicercaVarianti", false);
}
bool GetPulisciSale()
{
    return b(Generale, "PulisciSale", true);
}
bool GetContiDivisiGenerico()
{
    return b(Generale, "ContiDivisiGenerico", false);
}
int GetCodArticoloPastoGenerico()
{
    return i(Generale, "CodArticoloPastoGenerico", 1);
}
bool GetVisualizzaDataOra()
{
    return b(Generale, "VisualizzaDataOra", false);
}
bool GetDocumentoInSala()
{
    return b(Generale, "DocumentoInSala", false);
}
QString GetPulsanteDiInizio()
{
    return s(Generale, "PulsanteDiInizio", QStringLiteral("Conto"));
}
bool GetRicevutaInStampante()
{
    return b(Generale, "RicevutaInStampante", false);
}
bool GetStampaBuonoConsumazione()
{
    return b(Generale, "StampaBuonoConsumazione", false);
}
bool GetVisualizzaBtnGiacenza()
{
    return b(Generale, "VisualizzaBtnGiacenza", false);
}
int GetBtnAperturaCassetto()
{
    return i(Generale, "BtnAperturaCassetto", 0);
}
bool GetDataOperazioneComePrenotazione()
{
    return b(Generale, "DataOperazioneComePrenotazione", false);
}
bool GetBtnRaggruppaComanda()
{
    return b(Generale, "BtnRaggruppaComanda", false);
}
bool GetWindowsBarVisible()
{
    return b(Generale, "WindowsBarVisible", false);
}

// [Scontrino]
int GetDriverCassa()
{
    const int v = i(Scontrino, "DriverCassa", 0);
    return v >= 1 && v <= 9 ? v : 0;
}

QString GetPathFile()
{
    return s(Scontrino, "PathFile");
}
QString GetEstensioneFileOk()
{
    return s(Scontrino, "EstensioneFileOk");
}
QString GetEstensioneFileErr()
{
    return s(Scontrino, "EstensioneFileErr");
}
int GetSecondiAttesaStampa()
{
    return i(Scontrino, "SecondiAttesaStampa", 0);
}
QString GetPathPrgStampa()
{
    return s(Scontrino, "PathPrgStampa");
}
QString GetParametriStampa()
{
    return s(Scontrino, "ParametriStampa");
}
int GetIntervalloMinimoStampa()
{
    return i(Scontrino, "IntervalloMinimoStampa", 0);
}
QString GetNameDriverCassaMed()
{
    return s(Scontrino, "NameDriverCassaMed");
}
QString GetEstensioneFileScontrino()
{
    return s(Scontrino, "EstensioneFileScontrino");
}
QString GetIdentificativoScontrino()
{
    return s(Scontrino, "IdentificativoScontrino");
}
QString GetCOM()
{
    return s(Scontrino, "COM", QStringLiteral("1"));
}
int GetBitPerSecondo()
{
    return i(Scontrino, "BitPerSecondo", 19200);
}
QString GetParita()
{
    return s(Scontrino, "Parita", QStringLiteral("N"));
}
int GetBitDiDati()
{
    return i(Scontrino, "BitDiDati", 8);
}
int GetBitDiStop()
{
    return i(Scontrino, "BitDiStop", 1);
}
int GetIntFile()
{
    return i(Scontrino, "IntFile", 0);
}
int GetTimeOut()
{
    return i(Scontrino, "TimeOut", 5000);
}
QString GetParamImpostazione()
{
    return s(Scontrino, "ParamImpostazione");
}
int GetArtNonPagato()
{
    return i(Scontrino, "ArtNonPagato", 1999);
}
int GetTempoattesa()
{
    return i(Scontrino, "Tempoattesa", 1000);
}
bool GetCPInCRF()
{
    return b(Scontrino, "CPInCRF", false);
}
bool GetUsaDisplayCRF()
{
    return b(Scontrino, "UsaDisplayCRF", false);
}

// [Esportazione]
QString GetTipoDocDaEsp()
{
    return s(Esportazione, "TipoDocDaEsp");
}
int GetArticoloSconto()
{
    return i(Esportazione, "ArticoloSconto", 0);
}

// [File Log]
bool GetScriviFileLog()
{
    return b(QStringLiteral("File Log"), "ScriviFileLog", false);
}
QString GetLogDir()
{
    return s(QStringLiteral("File Log"), "LogDir");
}

// [Prenotazioni]
bool GetGestionePrenotazioni()
{
    return b(Prenotazioni, "GestionePrenotazioni", false);
}
bool GetConteggioAutomatico()
{
    return b(Prenotazioni, "ConteggioAutomatico", false);
}
int GetDefaultIntervall()
{
    return i(Prenotazioni, "DefaultIntervall", 1000);
}
int GetMinAnticipo()
{
    return i(Prenotazioni, "MinAnticipo", 30);
}
int GetMinRipeti()
{
    return i(Prenotazioni, "MinRipeti", 15);
}
int GetRangeOraPrenotazione()
{
    return i(Prenotazioni, "RangeOraPrenotazione", 3);
}

// [Tempi Ordinazione]
bool GetViewTempi()
{
    return b(QStringLiteral("Tempi Ordinazione"), "ViewTempi", false);
}

QString GetTempoLimiteUltimaOrdinazione()
{
    return s(QStringLiteral("Tempi Ordinazione"), "TempoLimiteUltimaOrdinazione",
        QStringLiteral("01.00.00"));
}

// [Hotel]
bool GetGestioneHotelSemplificata()
{
    return b(Hotel, "GestioneHotelSemplificata", false);
}
QString GetPathFileHotel()
{
    return s(Hotel, "PathFileHotel");
}
QString GetEstensioneHotel()
{
    return s(Hotel, "EstensioneHotel");
}
int GetClienteAlbergo()
{
    return i(Hotel, "ClienteAlbergo", 0);
}

// [Magazzino]
int GetProssimoAggQtaGG()
{
    return i(Magazzino, "ProssimoAggQtaGG", -1);
}
QString GetAliasMagazzino()
{
    return s(Magazzino, "AliasMagazzino");
}

// [Debug]
bool GetDebugScrivi()
{
    return b(QStringLiteral("Debug"), "Scrivi", false);
}

} // namespace TouchIni

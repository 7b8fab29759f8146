/*
 * Gives the touch program typed access to the sale INI, with the default for each key kept beside
 * its name. Getters pass section, key and default to b, i or s, which fetch the INI from
 * ProgramIni at each call, so a getter called twice may give two values if the file changed in
 * between. Most return the result as it comes; GetGestioneUtente and GetDriverCassa limit it to a
 * range, and GetMinBuono converts a text to a number. Getters that TouchIni.h brings in with using
 * declarations are defined elsewhere.
 */
#include "IniFile.h"
#include "IniSections.h"
#include "TouchDialogSettings.h"
#include "TouchIni.h"
#include "TouchIniInteger.h"
#include "UApplication.h"
#include "UIniParams.h"
#include "UtilsNumber.h"

// The sale INI's keys. Every call reads the file as it is now.
namespace TouchIni {

namespace {

// Works on the sale INI; the b of TouchIniBackOffice.cpp has the same signature but another file
// behind it, so moving a getter between the two files changes where its key is read.
bool b(ProgramIni &ini, const QString &section, const char *key, bool def)
{
    return ini.GetSaleIni()->readBool(section, QLatin1String(key), def);
}

// Accepts decimal or "0x" hexadecimal through ReadIniInteger, and gives def for a missing key or a
// text that does not convert. Negative numbers and zero pass unchanged.
int i(ProgramIni &ini, const QString &section, const char *key, int def)
{
    return ReadIniInteger(*ini.GetSaleIni(), section, QLatin1String(key), def);
}

// Returns the text without checking it, so a getter that needs a number from it, such as
// GetMinBuono, must do its own conversion and note failures itself.
QString s(ProgramIni &ini, const QString &section, const char *key, const QString &def = {})
{
    return ini.GetSaleIni()->readString(section, QLatin1String(key), def);
}
} // namespace

// [IniSections::Generale]
QString GetIniCuvodesk(ProgramIni &ini)
{
    // Kept in the sale INI because it can name the back-office INI, so it has to be readable
    // before that file is located. Empty when the key is missing.
    return s(ini, IniSections::Generale, "IniCuvodesk");
}
bool GetControlloPrevInstance(ProgramIni &ini)
{
    // True when the key is missing: the check is off only if the file says so.
    return b(ini, IniSections::Generale, "ControlloPrevInstance", true);
}
bool GetGestioneSale(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "Gestione Sale", false);
}
QString GetPrivateDir(ProgramIni &ini)
{
    return s(ini, IniSections::Generale, "PrivateDir");
}
bool GetVisualizzaScontrino(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "VisualizzaScontrino", true);
}
bool GetConfermaChiusura(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "ConfermaChiusura", true);
}
int GetAltezzaRigaCliente(ProgramIni &ini)
{
    // The default applies to a missing or unreadable key, not to a stored 0, which is returned as
    // 0.
    return i(ini, IniSections::Generale, "AltezzaRigaCliente", 20);
}
bool GetVisualizzaCalcolatrice(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "VisualizzaCalcolatrice", false);
}
bool GetSalvaCopia(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "SalvaCopia", false);
}
int GetClienteImpostabile(ProgramIni &ini)
{
    return i(ini, IniSections::Generale, "ClienteImpostabile", 0);
}
int GetTicketPerTagli(ProgramIni &ini)
{
    return i(ini, IniSections::Generale, "TicketPerTagli", 0);
}
bool GetDocumentoInComanda(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "DocumentoInComanda", false);
}
int GetTipoDocumento(ProgramIni &ini)
{
    // A missing key gives 1, not 0, so callers that see 0 know it was stored.
    return i(ini, IniSections::Generale, "TipoDocumento", 1);
}

int GetGestioneUtente(ProgramIni &ini)
{
    // The range test comes after the conversion, so "0x3" gives 3, while 5 and -1 both give 0.
    // Callers can then switch on 1 to 4 and treat 0 as none.
    const int v = i(ini, IniSections::Generale, "GestioneUtente", 0);
    return v >= 1 && v <= 4 ? v : 0;
}

// Read as text because the decimal separator follows the locale, which the integer and flag
// helpers do not cover.
double GetMinBuono(ProgramIni &ini)
{
    // The default "0" converts, so a missing key gives 0 without being noted as unreadable.
    const QString text = s(ini, IniSections::Generale, "MinBuono", QStringLiteral("0"));
    // Two defaults apart: a text that reads as neither did not convert.
    const double v = StrToFloatDefault(text, 0.0);
    // "0" gives 0 both times, so the second test fails and nothing is noted. "abc" gives 0 with
    // the first default and 1 with the second, so it did not convert and is noted. A stored "1"
    // already fails the first test, and a blank value is left out by the last one.
    if (v == 0.0 && StrToFloatDefault(text, 1.0) == 1.0 && !text.trimmed().isEmpty())
        ini.GetSaleIni()->noteUnreadable(IniSections::Generale, QStringLiteral("MinBuono"), text);
    // An unreadable text has been noted by now and still gives 0, so the caller needs no error
    // path.
    return v;
}

QString GetCategoriaRicerca(ProgramIni &ini)
{
    // The default is the text "1"; the value stays a text and a caller that needs a number has to
    // convert it.
    return s(ini, IniSections::Generale, "CategoriaRicerca", QStringLiteral("1"));
}
int GetCameriereTav1000(ProgramIni &ini)
{
    return i(ini, IniSections::Generale, "CameriereTav1000", 0);
}
bool GetControllaCPNonPagati(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "ControllaCPNonPagati", false);
}
bool GetRicercaPerContenuto(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "RicercaPerContenuto", false);
}
bool GetCalcolaMancia(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "CalcolaMancia", false);
}
bool GetGestioneBanchetti(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "GestioneBanchetti", false);
}
bool GetGestioneVendita(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "GestioneVendita", false);
}
int GetIdSalaAsporto(ProgramIni &ini)
{
    return i(ini, IniSections::Generale, "IdSalaAsporto", 0);
}
bool GetBtnCameriere(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "BtnCameriere", true);
}
bool GetRicercaVarianti(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "RicercaVarianti", false);
}
bool GetPulisciSale(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "PulisciSale", true);
}
bool GetContiDivisiGenerico(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "ContiDivisiGenerico", false);
}
int GetCodArticoloPastoGenerico(ProgramIni &ini)
{
    // Defaults to article code 1, unlike IdSalaAsporto and CameriereTav1000, where a missing key
    // gives 0.
    return i(ini, IniSections::Generale, "CodArticoloPastoGenerico", 1);
}
bool GetVisualizzaDataOra(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "VisualizzaDataOra", false);
}
bool GetDocumentoInSala(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "DocumentoInSala", false);
}
QString GetPulsanteDiInizio(ProgramIni &ini)
{
    // The default is a word that callers compare or show as it stands, so changing it here changes
    // what an installation without the key gets.
    return s(ini, IniSections::Generale, "PulsanteDiInizio", QStringLiteral("Conto"));
}
bool GetRicevutaInStampante(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "RicevutaInStampante", false);
}
bool GetStampaBuonoConsumazione(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "StampaBuonoConsumazione", false);
}
bool GetVisualizzaBtnGiacenza(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "VisualizzaBtnGiacenza", false);
}
int GetBtnAperturaCassetto(ProgramIni &ini)
{
    // An integer in spite of the button-like name, so values other than 0 and 1 reach the caller.
    return i(ini, IniSections::Generale, "BtnAperturaCassetto", 0);
}
bool GetDataOperazioneComePrenotazione(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "DataOperazioneComePrenotazione", false);
}
bool GetBtnRaggruppaComanda(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "BtnRaggruppaComanda", false);
}
bool GetWindowsBarVisible(ProgramIni &ini)
{
    return b(ini, IniSections::Generale, "WindowsBarVisible", false);
}

// [IniSections::Scontrino]
int GetDriverCassa(ProgramIni &ini)
{
    const int v = i(ini, IniSections::Scontrino, "DriverCassa", 0);
    // Same rule as GetGestioneUtente with a wider range: 9 is kept, 10 and -1 give 0. A new driver
    // number above 9 needs this bound raised, or it is read as 0.
    return v >= 1 && v <= 9 ? v : 0;
}

QString GetPathFile(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "PathFile");
}
QString GetEstensioneFileOk(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "EstensioneFileOk");
}
QString GetEstensioneFileErr(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "EstensioneFileErr");
}
int GetSecondiAttesaStampa(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "SecondiAttesaStampa", 0);
}
QString GetPathPrgStampa(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "PathPrgStampa");
}
QString GetParametriStampa(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "ParametriStampa");
}
int GetIntervalloMinimoStampa(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "IntervalloMinimoStampa", 0);
}
QString GetNameDriverCassaMed(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "NameDriverCassaMed");
}
QString GetEstensioneFileScontrino(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "EstensioneFileScontrino");
}
QString GetIdentificativoScontrino(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "IdentificativoScontrino");
}
QString GetCOM(ProgramIni &ini)
{
    // The default is the bare port number as text, without a "COM" prefix.
    return s(ini, IniSections::Scontrino, "COM", QStringLiteral("1"));
}
int GetBitPerSecondo(ProgramIni &ini)
{
    // With the defaults of Parita, BitDiDati and BitDiStop below, a file without these keys gives
    // 19200 bits per second, no parity, 8 data bits and 1 stop bit. The four are read separately,
    // so they should be fetched together when the port is opened.
    return i(ini, IniSections::Scontrino, "BitPerSecondo", 19200);
}
QString GetParita(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "Parita", QStringLiteral("N"));
}
int GetBitDiDati(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "BitDiDati", 8);
}
int GetBitDiStop(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "BitDiStop", 1);
}
int GetIntFile(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "IntFile", 0);
}
int GetTimeOut(ProgramIni &ini)
{
    // Returned as stored, with no unit conversion, as are IntFile and Tempoattesa.
    return i(ini, IniSections::Scontrino, "TimeOut", 5000);
}
QString GetParamImpostazione(ProgramIni &ini)
{
    return s(ini, IniSections::Scontrino, "ParamImpostazione");
}
int GetArtNonPagato(ProgramIni &ini)
{
    // A missing key gives article 1999, so that code is in use even where the file does not
    // mention it.
    return i(ini, IniSections::Scontrino, "ArtNonPagato", 1999);
}
int GetTempoattesa(ProgramIni &ini)
{
    return i(ini, IniSections::Scontrino, "Tempoattesa", 1000);
}
bool GetCPInCRF(ProgramIni &ini)
{
    return b(ini, IniSections::Scontrino, "CPInCRF", false);
}
bool GetUsaDisplayCRF(ProgramIni &ini)
{
    return b(ini, IniSections::Scontrino, "UsaDisplayCRF", false);
}

// [IniSections::Esportazione]
QString GetTipoDocDaEsp(ProgramIni &ini)
{
    // The stored text is returned whole; splitting or interpreting it is left to the caller.
    return s(ini, IniSections::Esportazione, "TipoDocDaEsp");
}
int GetArticoloSconto(ProgramIni &ini)
{
    return i(ini, IniSections::Esportazione, "ArticoloSconto", 0);
}

// [File Log]
bool GetScriviFileLog(ProgramIni &ini)
{
    // Independent of LogDir: this flag can be true while the folder is empty, so a caller has to
    // look at both.
    return b(ini, QStringLiteral("File Log"), "ScriviFileLog", false);
}
QString GetLogDir(ProgramIni &ini)
{
    return s(ini, QStringLiteral("File Log"), "LogDir");
}

// [IniSections::Prenotazioni]
bool GetGestionePrenotazioni(ProgramIni &ini)
{
    return b(ini, IniSections::Prenotazioni, "GestionePrenotazioni", false);
}
bool GetConteggioAutomatico(ProgramIni &ini)
{
    return b(ini, IniSections::Prenotazioni, "ConteggioAutomatico", false);
}
int GetDefaultIntervall(ProgramIni &ini)
{
    return i(ini, IniSections::Prenotazioni, "DefaultIntervall", 1000);
}
int GetMinAnticipo(ProgramIni &ini)
{
    // This and the other reservation numbers come back unchecked, so a stored negative value
    // reaches the caller.
    return i(ini, IniSections::Prenotazioni, "MinAnticipo", 30);
}
int GetMinRipeti(ProgramIni &ini)
{
    return i(ini, IniSections::Prenotazioni, "MinRipeti", 15);
}
int GetRangeOraPrenotazione(ProgramIni &ini)
{
    return i(ini, IniSections::Prenotazioni, "RangeOraPrenotazione", 3);
}

// [Tempi Ordinazione]
bool GetViewTempi(ProgramIni &ini)
{
    return b(ini, QStringLiteral("Tempi Ordinazione"), "ViewTempi", false);
}

// The limit stays a text, with dots between its parts. It is not parsed here, so ReadTypedKeys
// does not cover it and a malformed value surfaces where the caller converts it.
QString GetTempoLimiteUltimaOrdinazione(ProgramIni &ini)
{
    return s(ini, QStringLiteral("Tempi Ordinazione"), "TempoLimiteUltimaOrdinazione",
        QStringLiteral("01.00.00"));
}

// [IniSections::Hotel]
bool GetGestioneHotelSemplificata(ProgramIni &ini)
{
    return b(ini, IniSections::Hotel, "GestioneHotelSemplificata", false);
}
QString GetPathFileHotel(ProgramIni &ini)
{
    return s(ini, IniSections::Hotel, "PathFileHotel");
}
QString GetEstensioneHotel(ProgramIni &ini)
{
    return s(ini, IniSections::Hotel, "EstensioneHotel");
}
int GetClienteAlbergo(ProgramIni &ini)
{
    return i(ini, IniSections::Hotel, "ClienteAlbergo", 0);
}

// [IniSections::Magazzino]
int GetProssimoAggQtaGG(ProgramIni &ini)
{
    // The default -1 tells a missing key from a stored 0.
    return i(ini, IniSections::Magazzino, "ProssimoAggQtaGG", -1);
}
QString GetAliasMagazzino(ProgramIni &ini)
{
    return s(ini, IniSections::Magazzino, "AliasMagazzino");
}

// [Debug]
bool GetDebugScrivi(ProgramIni &ini)
{
    // The key is just "Scrivi"; the section name supplies the rest of the getter's name.
    return b(ini, QStringLiteral("Debug"), "Scrivi", false);
}

} // namespace TouchIni

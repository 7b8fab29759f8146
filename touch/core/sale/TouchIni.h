#pragma once

#include "TouchDialogSettings.h"
#include "UApplication.h"
#include "UIniParams.h"

#include <QDate>
#include <QString>

// The touch program's settings: one getter per key, each with its section, key and
// built-in default, reading the INI file at every call, so that a value changed by
// another program (the back office, the printer wizard) is seen at the next call.
// Sale INI: Tessarino.ini (else Cuvotap.ini); back-office INI: Cuvodesk.ini (else
// Cuvomat.ini, or the file named by [Generale] IniCuvodesk). Getters of the
// back-office INI throw what GetBackOfficeIni throws when that file is missing.
// Keys shared with the handheld server and the touch dialogs are read by their units
// (UIniParams, TouchDialogSettings) and named here as well.
namespace TouchIni {

// ---- Sale INI, [Generale]
QString GetIniCuvodesk();
bool GetControlloPrevInstance();
// "Gestione Sale" (the key holds a blank).
bool GetGestioneSale();
QString GetPrivateDir();
bool GetVisualizzaScontrino();
bool GetConfermaChiusura();
int GetAltezzaRigaCliente();
bool GetVisualizzaCalcolatrice();
bool GetSalvaCopia();
int GetClienteImpostabile();
int GetTicketPerTagli();
bool GetDocumentoInComanda();
int GetTipoDocumento();
// 1 to 4; any other stored value gives 0.
int GetGestioneUtente();
// The text read with the locale's decimal separator; 0 when it does not convert.
double GetMinBuono();
QString GetCategoriaRicerca();
int GetCameriereTav1000();
bool GetControllaCPNonPagati();
bool GetRicercaPerContenuto();
bool GetCalcolaMancia();
bool GetGestioneBanchetti();
bool GetGestioneVendita();
using TouchDialogSettings::GetRisoluzione800x600;
int GetIdSalaAsporto();
bool GetBtnCameriere();
bool GetRicercaVarianti();
bool GetPulisciSale();
bool GetContiDivisiGenerico();
int GetCodArticoloPastoGenerico();
bool GetVisualizzaDataOra();
bool GetDocumentoInSala();
QString GetPulsanteDiInizio();
bool GetRicevutaInStampante();
bool GetStampaBuonoConsumazione();
using TouchDialogSettings::GetVisualizzaHintTavolo;
bool GetVisualizzaBtnGiacenza();
int GetBtnAperturaCassetto();
bool GetDataOperazioneComePrenotazione();
bool GetBtnRaggruppaComanda();
bool GetWindowsBarVisible();

// ---- Sale INI, [Scontrino]
// 1 to 9; any other stored value gives 0.
int GetDriverCassa();
QString GetPathFile();
QString GetEstensioneFileOk();
QString GetEstensioneFileErr();
int GetSecondiAttesaStampa();
QString GetPathPrgStampa();
QString GetParametriStampa();
int GetIntervalloMinimoStampa();
QString GetNameDriverCassaMed();
QString GetEstensioneFileScontrino();
QString GetIdentificativoScontrino();
QString GetCOM();
int GetBitPerSecondo();
QString GetParita();
int GetBitDiDati();
int GetBitDiStop();
int GetIntFile();
int GetTimeOut();
QString GetParamImpostazione();
int GetArtNonPagato();
int GetTempoattesa();
inline bool GetScontrinoStampaProgressivo()
{
    return ::GetScontrinoStampaProgressivo(TouchProgramIni());
}
inline bool GetStampaNrTavolo()
{
    return ::GetStampaNrTavolo(TouchProgramIni());
}
bool GetCPInCRF();
bool GetUsaDisplayCRF();

// ---- Sale INI, [Esportazione]
inline int GetArticoloBuono()
{
    return ::GetArticoloBuono(TouchProgramIni());
}
QString GetTipoDocDaEsp();
int GetArticoloSconto();

// ---- Sale INI, [File Log]
bool GetScriviFileLog();
QString GetLogDir();

// ---- Sale INI, [Prenotazioni]
bool GetGestionePrenotazioni();
using TouchDialogSettings::GetGestioneAsporto;
bool GetConteggioAutomatico();
int GetDefaultIntervall();
int GetMinAnticipo();
int GetMinRipeti();
int GetRangeOraPrenotazione();

// ---- Sale INI, [Tempi Ordinazione]
bool GetViewTempi();
QString GetTempoLimiteUltimaOrdinazione();

// ---- Sale INI, [Hotel]
bool GetGestioneHotelSemplificata();
QString GetPathFileHotel();
QString GetEstensioneHotel();
int GetClienteAlbergo();

// ---- Sale INI, [Magazzino]
int GetProssimoAggQtaGG();
QString GetAliasMagazzino();

// ---- Sale INI, [Debug]
bool GetDebugScrivi();

// ---- Back-office INI, [Vendita]
int GetCassa();
// Empty, or a text that does not read as a date in the locale's short format: a null date.
QDate GetDataMenu();
bool GetModificaPrezzi();
void SetListino(int listino);

// ---- Back-office INI, [Personalizzazioni]
int GetClienteBuono();
bool GetGestioneGiacenza();
bool GetGestionePunti();
QString GetPersonalizzazione();
bool GetSalvaSondeo();
QString GetPathSuonoErrori();
int GetIntervalloSecondiSuonoErrori();
bool GetPrintFatturaSuA4();

// ---- Back-office INI, [Badge]
bool GetStrutturaFromArchivi();
QString GetStartCharControl();
QString GetEndCharControl();
int GetNumeroChar();

// ---- Back-office INI, [Menu del giorno]
int GetCodicePrimoArticolo();
int GetNrArticoli();

// ---- Back-office INI, [Display Cliente]
int GetSecondiVisualizzazioneTotali();
bool GetVisualizzaTotaleSubito();

// ---- Back-office INI, [Esporta Comanda]
int GetNumeratore();
int GetMaxNumeratore();
// The next order-export number (1 again after MaxNumeratore when that is above 0),
// written back at once; text gets its decimal text.
inline QString GetEstensioneFile()
{
    return ::GetEstensioneFile(TouchProgramIni());
}
inline int GetNextNumeratore(QString &text)
{
    return ::GetNextNumeratore(TouchProgramIni(), text);
}
inline void SetNumeratore(int value)
{
    ::SetNumeratore(TouchProgramIni(), value);
}
int GetTavoloPartenza();
int GetTavoloFine();
QString GetParamPathFileExport();
QString GetNomeFile();
QString GetIDEN_ARTICOLO();
QString GetIDEN_TAVOLO();
QString GetIDEN_VARIANTE();
QString GetIDEN_MESSAGGIO();
bool GetForzaTavolo();
QString GetEsportaPersonalizzazione();

// ---- Back-office INI, [Tabelle da esportare]
QString GetMonitorFileIni();
QString GetMonitorFileIniSection();

// ---- Back-office INI, [Stampe documenti vendita]
bool GetStampaConTimer();
bool GetStampaDatiPrenotazione();
QString GetStampePersonalizzazione();

// ---- Back-office INI, [Stampa Settori] and [Log Conti]
inline bool GetUsaStampaSettori()
{
    return ::GetUsaStampaSettori(TouchProgramIni());
}
QString GetLogContiPath();

// ---- Back-office INI, print sector n: section "Settore<n>"
inline int GetSettoreLineSpacing(int n)
{
    return ::GetSettoreLineSpacing(TouchProgramIni(), n);
}
inline int GetSettorePitch(int n)
{
    return ::GetSettorePitch(TouchProgramIni(), n);
}
inline bool GetSettoreSendLineFeed(int n)
{
    return ::GetSettoreSendLineFeed(TouchProgramIni(), n);
}
inline QString GetSettoreStampante(int n)
{
    return ::GetSettoreStampante(TouchProgramIni(), n);
}
// The program folder with its trailing separator followed by the stored value.
inline QString GetSettoreFileModello(int n)
{
    return ::GetSettoreFileModello(TouchProgramIni(), n);
}
inline int GetSettoreRighePretaglio(int n)
{
    return ::GetSettoreRighePretaglio(TouchProgramIni(), n);
}
inline bool GetSettoreSendCut(int n)
{
    return ::GetSettoreSendCut(TouchProgramIni(), n);
}
inline bool GetSettoreUsaColore(int n)
{
    return ::GetSettoreUsaColore(TouchProgramIni(), n);
}

} // namespace TouchIni

#pragma once

#include "TouchDialogSettings.h"
#include "UApplication.h"
#include "UIniParams.h"

#include <QDate>
#include <QString>

// The touch program's settings: one getter per key, each with its section, key and
// built-in default, reading the INI file of the run's ProgramIni (owned by the
// program's start-up, passed in) at every call, so that a value changed by another
// program (the back office, the printer wizard) is seen at the next call.
// Sale INI: Tessarino.ini (else Cuvotap.ini); back-office INI: Cuvodesk.ini (else
// Cuvomat.ini, or the file named by [Generale] IniCuvodesk). Getters of the
// back-office INI throw what ProgramIni::GetBackOfficeIni throws when that file is
// missing.
// Keys shared with the handheld server and the touch dialogs are read by their units
// (UIniParams, TouchDialogSettings) and named here as well.
namespace TouchIni {

// ---- Sale INI, [Generale]
QString GetIniCuvodesk(ProgramIni &ini);
bool GetControlloPrevInstance(ProgramIni &ini);
// "Gestione Sale" (the key holds a blank).
bool GetGestioneSale(ProgramIni &ini);
QString GetPrivateDir(ProgramIni &ini);
bool GetVisualizzaScontrino(ProgramIni &ini);
bool GetConfermaChiusura(ProgramIni &ini);
int GetAltezzaRigaCliente(ProgramIni &ini);
bool GetVisualizzaCalcolatrice(ProgramIni &ini);
bool GetSalvaCopia(ProgramIni &ini);
int GetClienteImpostabile(ProgramIni &ini);
int GetTicketPerTagli(ProgramIni &ini);
bool GetDocumentoInComanda(ProgramIni &ini);
int GetTipoDocumento(ProgramIni &ini);
// 1 to 4; any other stored value gives 0.
int GetGestioneUtente(ProgramIni &ini);
// The text read with the locale's decimal separator; 0 when it does not convert.
double GetMinBuono(ProgramIni &ini);
QString GetCategoriaRicerca(ProgramIni &ini);
int GetCameriereTav1000(ProgramIni &ini);
bool GetControllaCPNonPagati(ProgramIni &ini);
bool GetRicercaPerContenuto(ProgramIni &ini);
bool GetCalcolaMancia(ProgramIni &ini);
bool GetGestioneBanchetti(ProgramIni &ini);
bool GetGestioneVendita(ProgramIni &ini);
using TouchDialogSettings::GetRisoluzione800x600;
int GetIdSalaAsporto(ProgramIni &ini);
bool GetBtnCameriere(ProgramIni &ini);
bool GetRicercaVarianti(ProgramIni &ini);
bool GetPulisciSale(ProgramIni &ini);
bool GetContiDivisiGenerico(ProgramIni &ini);
int GetCodArticoloPastoGenerico(ProgramIni &ini);
bool GetVisualizzaDataOra(ProgramIni &ini);
bool GetDocumentoInSala(ProgramIni &ini);
QString GetPulsanteDiInizio(ProgramIni &ini);
bool GetRicevutaInStampante(ProgramIni &ini);
bool GetStampaBuonoConsumazione(ProgramIni &ini);
using TouchDialogSettings::GetVisualizzaHintTavolo;
bool GetVisualizzaBtnGiacenza(ProgramIni &ini);
int GetBtnAperturaCassetto(ProgramIni &ini);
bool GetDataOperazioneComePrenotazione(ProgramIni &ini);
bool GetBtnRaggruppaComanda(ProgramIni &ini);
bool GetWindowsBarVisible(ProgramIni &ini);

// ---- Sale INI, [Scontrino]
// 1 to 9; any other stored value gives 0.
int GetDriverCassa(ProgramIni &ini);
QString GetPathFile(ProgramIni &ini);
QString GetEstensioneFileOk(ProgramIni &ini);
QString GetEstensioneFileErr(ProgramIni &ini);
int GetSecondiAttesaStampa(ProgramIni &ini);
QString GetPathPrgStampa(ProgramIni &ini);
QString GetParametriStampa(ProgramIni &ini);
int GetIntervalloMinimoStampa(ProgramIni &ini);
QString GetNameDriverCassaMed(ProgramIni &ini);
QString GetEstensioneFileScontrino(ProgramIni &ini);
QString GetIdentificativoScontrino(ProgramIni &ini);
QString GetCOM(ProgramIni &ini);
int GetBitPerSecondo(ProgramIni &ini);
QString GetParita(ProgramIni &ini);
int GetBitDiDati(ProgramIni &ini);
int GetBitDiStop(ProgramIni &ini);
int GetIntFile(ProgramIni &ini);
int GetTimeOut(ProgramIni &ini);
QString GetParamImpostazione(ProgramIni &ini);
int GetArtNonPagato(ProgramIni &ini);
int GetTempoattesa(ProgramIni &ini);
using ::GetScontrinoStampaProgressivo;
using ::GetStampaNrTavolo;
bool GetCPInCRF(ProgramIni &ini);
bool GetUsaDisplayCRF(ProgramIni &ini);

// ---- Sale INI, [Esportazione]
using ::GetArticoloBuono;
QString GetTipoDocDaEsp(ProgramIni &ini);
int GetArticoloSconto(ProgramIni &ini);

// ---- Sale INI, [File Log]
bool GetScriviFileLog(ProgramIni &ini);
QString GetLogDir(ProgramIni &ini);

// ---- Sale INI, [Prenotazioni]
bool GetGestionePrenotazioni(ProgramIni &ini);
using TouchDialogSettings::GetGestioneAsporto;
bool GetConteggioAutomatico(ProgramIni &ini);
int GetDefaultIntervall(ProgramIni &ini);
int GetMinAnticipo(ProgramIni &ini);
int GetMinRipeti(ProgramIni &ini);
int GetRangeOraPrenotazione(ProgramIni &ini);

// ---- Sale INI, [Tempi Ordinazione]
bool GetViewTempi(ProgramIni &ini);
QString GetTempoLimiteUltimaOrdinazione(ProgramIni &ini);

// ---- Sale INI, [Hotel]
bool GetGestioneHotelSemplificata(ProgramIni &ini);
QString GetPathFileHotel(ProgramIni &ini);
QString GetEstensioneHotel(ProgramIni &ini);
int GetClienteAlbergo(ProgramIni &ini);

// ---- Sale INI, [Magazzino]
int GetProssimoAggQtaGG(ProgramIni &ini);
QString GetAliasMagazzino(ProgramIni &ini);

// ---- Sale INI, [Debug]
bool GetDebugScrivi(ProgramIni &ini);

// ---- Back-office INI, [Vendita]
int GetCassa(ProgramIni &ini);
// Empty, or a text that does not read as a date in the locale's short format: a null date.
QDate GetDataMenu(ProgramIni &ini);
bool GetModificaPrezzi(ProgramIni &ini);
void SetListino(ProgramIni &ini, int listino);

// ---- Back-office INI, [Personalizzazioni]
int GetClienteBuono(ProgramIni &ini);
bool GetGestioneGiacenza(ProgramIni &ini);
bool GetGestionePunti(ProgramIni &ini);
QString GetPersonalizzazione(ProgramIni &ini);
bool GetSalvaSondeo(ProgramIni &ini);
QString GetPathSuonoErrori(ProgramIni &ini);
int GetIntervalloSecondiSuonoErrori(ProgramIni &ini);
bool GetPrintFatturaSuA4(ProgramIni &ini);

// ---- Back-office INI, [Badge]
bool GetStrutturaFromArchivi(ProgramIni &ini);
QString GetStartCharControl(ProgramIni &ini);
QString GetEndCharControl(ProgramIni &ini);
int GetNumeroChar(ProgramIni &ini);

// ---- Back-office INI, [Menu del giorno]
int GetCodicePrimoArticolo(ProgramIni &ini);
int GetNrArticoli(ProgramIni &ini);

// ---- Back-office INI, [Display Cliente]
int GetSecondiVisualizzazioneTotali(ProgramIni &ini);
bool GetVisualizzaTotaleSubito(ProgramIni &ini);

// ---- Back-office INI, [Esporta Comanda]
int GetNumeratore(ProgramIni &ini);
int GetMaxNumeratore(ProgramIni &ini);
// The next order-export number (1 again after MaxNumeratore when that is above 0),
// written back at once; text gets its decimal text.
using ::GetEstensioneFile;
using ::GetNextNumeratore;
using ::SetNumeratore;
int GetTavoloPartenza(ProgramIni &ini);
int GetTavoloFine(ProgramIni &ini);
QString GetParamPathFileExport(ProgramIni &ini);
QString GetNomeFile(ProgramIni &ini);
QString GetIDEN_ARTICOLO(ProgramIni &ini);
QString GetIDEN_TAVOLO(ProgramIni &ini);
QString GetIDEN_VARIANTE(ProgramIni &ini);
QString GetIDEN_MESSAGGIO(ProgramIni &ini);
bool GetForzaTavolo(ProgramIni &ini);
QString GetEsportaPersonalizzazione(ProgramIni &ini);

// ---- Back-office INI, [Tabelle da esportare]
QString GetMonitorFileIni(ProgramIni &ini);
QString GetMonitorFileIniSection(ProgramIni &ini);

// ---- Back-office INI, [Stampe documenti vendita]
bool GetStampaConTimer(ProgramIni &ini);
bool GetStampaDatiPrenotazione(ProgramIni &ini);
QString GetStampePersonalizzazione(ProgramIni &ini);

// ---- Back-office INI, [Stampa Settori] and [Log Conti]
using ::GetUsaStampaSettori;
QString GetLogContiPath(ProgramIni &ini);

// ---- Back-office INI, print sector n: section "Settore<n>"
using ::GetSettoreLineSpacing;
using ::GetSettorePitch;
using ::GetSettoreSendLineFeed;
using ::GetSettoreStampante;
// The program folder with its trailing separator followed by the stored value.
using ::GetSettoreFileModello;
using ::GetSettoreRighePretaglio;
using ::GetSettoreSendCut;
using ::GetSettoreUsaColore;

// Reads every key above that holds a number, a flag or a date once (the sector keys
// of the sectors 1 to 9), so that the values that do not read are known at start
// (IniFile::unreadableValues) and not met one by one later, each at its first use.
void ReadTypedKeys(ProgramIni &ini);

} // namespace TouchIni

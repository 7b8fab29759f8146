/*
 * Turns the touch program's back-office settings into typed reads of the INI, and reads the typed
 * settings of both INIs in one pass. Most getters hand a section, a key and a default to b, i or
 * s, which ask ProgramIni for the file at call time, so nothing is cached here. The two
 * error-sound getters go through TouchDialogSettings instead, and SetListino writes.
 * ReadTypedKeys, at the end, calls the getters for the notes they leave about unreadable values
 * and drops the results.
 */
#include "IniFile.h"
#include "IniSections.h"
#include "TouchDialogSettings.h"
#include "TouchIni.h"
#include "TouchIniInteger.h"
#include "UApplication.h"
#include "UIniParams.h"

#include <QLocale>

// The back-office INI's keys the touch program reads. Every call reads the file as it
// is now; a missing back-office INI throws (GetBackOfficeIni).
namespace TouchIni {

namespace {

// The helpers of the same names in TouchIniSale.cpp read the sale INI. The unnamed namespaces keep
// the two sets apart, so the two files must stay separate translation units.
bool b(ProgramIni &ini, const QString &section, const char *key, bool def)
{
    return ini.GetBackOfficeIni()->readBool(section, QLatin1String(key), def);
}

// Goes through ReadIniInteger, so a key read here may also be written in hexadecimal: "0x10" gives
// 16. No range is checked; a getter that needs one must do it itself.
int i(ProgramIni &ini, const QString &section, const char *key, int def)
{
    return ReadIniInteger(*ini.GetBackOfficeIni(), section, QLatin1String(key), def);
}

// A key without a default of its own gives an empty text when it is missing. The text is passed on
// untrimmed.
QString s(ProgramIni &ini, const QString &section, const char *key, const QString &def = {})
{
    return ini.GetBackOfficeIni()->readString(section, QLatin1String(key), def);
}
} // namespace

// [IniSections::Vendita]
int GetCassa(ProgramIni &ini)
{
    return i(ini, IniSections::Vendita, "Cassa", 0);
}

// Tries up to three formats, from strict to lenient, and stops at the first that gives a valid
// date. With a short format of "dd/MM/yy" these are "dd/MM/yyyy", the short format itself and
// "d/M/yyyy".
QDate GetDataMenu(ProgramIni &ini)
{
    // Trimmed first, so that a value of blanks counts as empty: it gives a null date and leaves no
    // note.
    const QString text = s(ini, IniSections::Vendita, "DataMenu").trimmed();
    if (text.isEmpty())
        return {};
    // The locale's short order with a four-digit year first, so that "25/03/2013" is
    // not read as a two-digit year; then the short format as it stands.
    const QLocale locale;
    // The test for "yyyy" keeps a format that already has the long year from being widened again,
    // as replacing each "yy" in it would give "yyyyyyyy".
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // QLocale::toDate gives an invalid date when the text does not fit the format, so each result
    // can be tested before the next attempt.
    QDate d = locale.toDate(text, format);
    if (!d.isValid())
        d = locale.toDate(text, QLocale::ShortFormat);
    // format still holds the four-digit year here, so with "d/M/yyyy" the text "5/1/2024" gives 5
    // January 2024. This comes last because it changes format, which the first attempt needs as it
    // was.
    if (!d.isValid()) {
        // Day and month may come without their leading zeros ("5/1/2024").
        format.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = locale.toDate(text, format);
    }
    // Noted after the last attempt has failed, so a date that fits a later format is not reported
    // as unreadable.
    if (!d.isValid())
        ini.GetBackOfficeIni()->noteUnreadable(
            IniSections::Vendita, QStringLiteral("DataMenu"), text);
    return d.isValid() ? d : QDate();
}

bool GetModificaPrezzi(ProgramIni &ini)
{
    // True when the key is missing, as with StampaConTimer; the other flags read through b in this
    // file default to false.
    return b(ini, IniSections::Vendita, "ModificaPrezzi", true);
}

void SetListino(ProgramIni &ini, int listino)
{
    // Writes straight to the INI, so the change is visible to other readers of the file. A missing
    // back-office INI throws before anything is written.
    ini.GetBackOfficeIni()->writeInteger(IniSections::Vendita, QStringLiteral("Listino"), listino);
}

// [IniSections::Personalizzazioni]
int GetClienteBuono(ProgramIni &ini)
{
    return i(ini, IniSections::Personalizzazioni, "ClienteBuono", 0);
}
bool GetGestioneGiacenza(ProgramIni &ini)
{
    return b(ini, IniSections::Personalizzazioni, "GestioneGiacenza", false);
}
bool GetGestionePunti(ProgramIni &ini)
{
    return b(ini, IniSections::Personalizzazioni, "GestionePunti", false);
}
QString GetPersonalizzazione(ProgramIni &ini)
{
    return s(ini, IniSections::Personalizzazioni, "Personalizzazione");
}
bool GetSalvaSondeo(ProgramIni &ini)
{
    return b(ini, IniSections::Personalizzazioni, "SalvaSondeo", false);
}

// Fetches the INI first for its exception alone; the value itself comes from the touch dialogs'
// getter, so both share one reading of the key.
QString GetPathSuonoErrori(ProgramIni &ini)
{
    ini.GetBackOfficeIni(); // the touch dialogs tolerate a missing file; the getters do not
    return TouchDialogSettings::GetPathSuonoErrori(ini);
}

int GetIntervalloSecondiSuonoErrori(ProgramIni &ini)
{
    // The result is dropped on purpose: the call makes a missing file throw, as in
    // GetPathSuonoErrori, before the tolerant getter runs.
    ini.GetBackOfficeIni();
    return TouchDialogSettings::GetIntervalloSecondiSuonoErrori(ini);
}

bool GetPrintFatturaSuA4(ProgramIni &ini)
{
    return b(ini, IniSections::Personalizzazioni, "PrintFatturaSuA4", false);
}

// [IniSections::Badge]
bool GetStrutturaFromArchivi(ProgramIni &ini)
{
    return b(ini, IniSections::Badge, "StrutturaFromArchivi", false);
}
QString GetStartCharControl(ProgramIni &ini)
{
    return s(ini, IniSections::Badge, "StartCharControl");
}
QString GetEndCharControl(ProgramIni &ini)
{
    // The end character has a default, "?", while the start character is empty when its key is
    // missing.
    return s(ini, IniSections::Badge, "EndCharControl", QStringLiteral("?"));
}
int GetNumeroChar(ProgramIni &ini)
{
    // The default -1 keeps a missing key distinct from a stored 0.
    return i(ini, IniSections::Badge, "NumeroChar", -1);
}

// [Menu del giorno]
int GetCodicePrimoArticolo(ProgramIni &ini)
{
    // The section name is spelled out here and must match the file, blanks included; NrArticoli
    // below repeats it.
    return i(ini, QStringLiteral("Menu del giorno"), "CodicePrimoArticolo", 0);
}
int GetNrArticoli(ProgramIni &ini)
{
    return i(ini, QStringLiteral("Menu del giorno"), "NrArticoli", 0);
}

// [Display Cliente]
int GetSecondiVisualizzazioneTotali(ProgramIni &ini)
{
    return i(ini, QStringLiteral("Display Cliente"), "SecondiVisualizzazioneTotali", 0);
}
bool GetVisualizzaTotaleSubito(ProgramIni &ini)
{
    return b(ini, QStringLiteral("Display Cliente"), "VisualizzaTotaleSubito", false);
}

// [Esporta Comanda]
int GetNumeratore(ProgramIni &ini)
{
    // Reads the counter without advancing it; GetNextNumeratore is the call that takes a number
    // and writes it back.
    return i(ini, IniSections::EsportaComanda, "Numeratore", 0);
}
int GetMaxNumeratore(ProgramIni &ini)
{
    // The default 0 means no upper limit for the counter. With 999 stored, the number after 999 is
    // 1.
    return i(ini, IniSections::EsportaComanda, "MaxNumeratore", 0);
}
int GetTavoloPartenza(ProgramIni &ini)
{
    return i(ini, IniSections::EsportaComanda, "TavoloPartenza", 0);
}
int GetTavoloFine(ProgramIni &ini)
{
    // Together with TavoloPartenza the defaults span 0 to 1000. The two bounds are read separately
    // and their order is not checked here.
    return i(ini, IniSections::EsportaComanda, "TavoloFine", 1000);
}
QString GetParamPathFileExport(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "ParamPathFileExport");
}
QString GetNomeFile(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "NomeFile");
}
QString GetIDEN_ARTICOLO(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "IDEN_ARTICOLO");
}
QString GetIDEN_TAVOLO(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "IDEN_TAVOLO");
}
QString GetIDEN_VARIANTE(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "IDEN_VARIANTE");
}
QString GetIDEN_MESSAGGIO(ProgramIni &ini)
{
    return s(ini, IniSections::EsportaComanda, "IDEN_MESSAGGIO");
}
bool GetForzaTavolo(ProgramIni &ini)
{
    return b(ini, IniSections::EsportaComanda, "ForzaTavolo", false);
}
QString GetEsportaPersonalizzazione(ProgramIni &ini)
{
    // The key "Personalizzazione" exists in three sections, each with its own getter: this one,
    // GetPersonalizzazione and GetStampePersonalizzazione. The section passed is what tells them
    // apart.
    return s(ini, IniSections::EsportaComanda, "Personalizzazione");
}

// [Tabelle da esportare]
QString GetMonitorFileIni(ProgramIni &ini)
{
    return s(ini, QStringLiteral("Tabelle da esportare"), "MonitorFileIni");
}
QString GetMonitorFileIniSection(ProgramIni &ini)
{
    return s(ini, QStringLiteral("Tabelle da esportare"), "MonitorFileIniSection");
}

// [Stampe documenti vendita]
bool GetStampaConTimer(ProgramIni &ini)
{
    // True when the key is missing, so the timer has to be switched off explicitly.
    return b(ini, IniSections::StampeDocumenti, "StampaConTimer", true);
}
bool GetStampaDatiPrenotazione(ProgramIni &ini)
{
    return b(ini, IniSections::StampeDocumenti, "StampaDatiPrenotazione", false);
}
QString GetStampePersonalizzazione(ProgramIni &ini)
{
    return s(ini, IniSections::StampeDocumenti, "Personalizzazione");
}

// [Stampa Settori], [Log Conti]
QString GetLogContiPath(ProgramIni &ini)
{
    return s(ini, QStringLiteral("Log Conti"), "Path");
}

// Settore<n>

namespace {

// Every typed key of the sale INI, read once.
void readSaleTypedKeys(ProgramIni &ini)
{
    // The values are dropped; the calls matter for the notes on text that does not convert. Text
    // keys are left out because they need no conversion. A new number or flag getter of the sale
    // INI has to be added to this list, or its bad values show up at first use.
    TouchIni::GetControlloPrevInstance(ini);
    TouchIni::GetGestioneSale(ini);
    TouchIni::GetVisualizzaScontrino(ini);
    TouchIni::GetConfermaChiusura(ini);
    TouchIni::GetAltezzaRigaCliente(ini);
    TouchIni::GetVisualizzaCalcolatrice(ini);
    TouchIni::GetSalvaCopia(ini);
    TouchIni::GetClienteImpostabile(ini);
    TouchIni::GetTicketPerTagli(ini);
    TouchIni::GetDocumentoInComanda(ini);
    TouchIni::GetTipoDocumento(ini);
    // A stored 7 is a readable number, so the getter turns it into 0 without making a note of its
    // own.
    TouchIni::GetGestioneUtente(ini);
    TouchIni::GetMinBuono(ini);
    TouchIni::GetCameriereTav1000(ini);
    TouchIni::GetControllaCPNonPagati(ini);
    TouchIni::GetRicercaPerContenuto(ini);
    TouchIni::GetCalcolaMancia(ini);
    TouchIni::GetGestioneBanchetti(ini);
    TouchIni::GetGestioneVendita(ini);
    TouchIni::GetRisoluzione800x600(ini);
    TouchIni::GetIdSalaAsporto(ini);
    TouchIni::GetBtnCameriere(ini);
    TouchIni::GetRicercaVarianti(ini);
    TouchIni::GetPulisciSale(ini);
    TouchIni::GetContiDivisiGenerico(ini);
    TouchIni::GetCodArticoloPastoGenerico(ini);
    TouchIni::GetVisualizzaDataOra(ini);
    TouchIni::GetDocumentoInSala(ini);
    TouchIni::GetRicevutaInStampante(ini);
    TouchIni::GetStampaBuonoConsumazione(ini);
    TouchIni::GetVisualizzaHintTavolo(ini);
    TouchIni::GetVisualizzaBtnGiacenza(ini);
    TouchIni::GetBtnAperturaCassetto(ini);
    TouchIni::GetDataOperazioneComePrenotazione(ini);
    TouchIni::GetBtnRaggruppaComanda(ini);
    TouchIni::GetWindowsBarVisible(ini);
    TouchIni::GetDriverCassa(ini);
    TouchIni::GetSecondiAttesaStampa(ini);
    TouchIni::GetIntervalloMinimoStampa(ini);
    TouchIni::GetBitPerSecondo(ini);
    TouchIni::GetBitDiDati(ini);
    TouchIni::GetBitDiStop(ini);
    TouchIni::GetIntFile(ini);
    TouchIni::GetTimeOut(ini);
    TouchIni::GetArtNonPagato(ini);
    TouchIni::GetTempoattesa(ini);
    TouchIni::GetScontrinoStampaProgressivo(ini);
    TouchIni::GetStampaNrTavolo(ini);
    TouchIni::GetCPInCRF(ini);
    TouchIni::GetUsaDisplayCRF(ini);
    TouchIni::GetArticoloBuono(ini);
    TouchIni::GetArticoloSconto(ini);
    TouchIni::GetScriviFileLog(ini);
    TouchIni::GetGestionePrenotazioni(ini);
    TouchIni::GetGestioneAsporto(ini);
    TouchIni::GetConteggioAutomatico(ini);
    TouchIni::GetDefaultIntervall(ini);
    TouchIni::GetMinAnticipo(ini);
    TouchIni::GetMinRipeti(ini);
    TouchIni::GetRangeOraPrenotazione(ini);
    TouchIni::GetViewTempi(ini);
    TouchIni::GetGestioneHotelSemplificata(ini);
    TouchIni::GetClienteAlbergo(ini);
    TouchIni::GetProssimoAggQtaGG(ini);
    TouchIni::GetDebugScrivi(ini);
}

// Every typed key of the back-office INI, with the nine sectors', read once.
void readBackOfficeTypedKeys(ProgramIni &ini)
{
    // The first back-office read, so a missing file throws here and the rest of the list is not
    // reached.
    TouchIni::GetCassa(ini);
    // An empty date leaves no note; a text that fits none of the formats does.
    TouchIni::GetDataMenu(ini);
    TouchIni::GetModificaPrezzi(ini);
    TouchIni::GetClienteBuono(ini);
    TouchIni::GetGestioneGiacenza(ini);
    TouchIni::GetGestionePunti(ini);
    TouchIni::GetSalvaSondeo(ini);
    TouchIni::GetIntervalloSecondiSuonoErrori(ini);
    TouchIni::GetPrintFatturaSuA4(ini);
    TouchIni::GetStrutturaFromArchivi(ini);
    TouchIni::GetNumeroChar(ini);
    TouchIni::GetCodicePrimoArticolo(ini);
    TouchIni::GetNrArticoli(ini);
    TouchIni::GetSecondiVisualizzazioneTotali(ini);
    TouchIni::GetVisualizzaTotaleSubito(ini);
    // GetNumeratore and not GetNextNumeratore, which would use up an export number at every run of
    // this check.
    TouchIni::GetNumeratore(ini);
    TouchIni::GetMaxNumeratore(ini);
    TouchIni::GetTavoloPartenza(ini);
    TouchIni::GetTavoloFine(ini);
    TouchIni::GetForzaTavolo(ini);
    TouchIni::GetStampaConTimer(ini);
    TouchIni::GetStampaDatiPrenotazione(ini);
    TouchIni::GetUsaStampaSettori(ini);
    // Sectors count from 1, so the sections read are "Settore1" to "Settore9"; a tenth sector
    // would need this bound raised.
    for (int n = 1; n <= 9; ++n) {
        TouchIni::GetSettoreSendLineFeed(ini, n);
        TouchIni::GetSettoreLineSpacing(ini, n);
        TouchIni::GetSettorePitch(ini, n);
        TouchIni::GetSettoreSendCut(ini, n);
        TouchIni::GetSettoreRighePretaglio(ini, n);
        TouchIni::GetSettoreUsaColore(ini, n);
    }
}

} // namespace

// Must run after ini can find its files, and may throw when the back-office INI is missing.
void ReadTypedKeys(ProgramIni &ini)
{
    // The sale INI goes first, so its notes are already made if the back-office read then throws.
    readSaleTypedKeys(ini);
    readBackOfficeTypedKeys(ini);
}

} // namespace TouchIni

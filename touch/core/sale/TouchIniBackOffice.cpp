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

bool b(ProgramIni &ini, const QString &section, const char *key, bool def)
{
    return ini.GetBackOfficeIni()->readBool(section, QLatin1String(key), def);
}

int i(ProgramIni &ini, const QString &section, const char *key, int def)
{
    return ReadIniInteger(*ini.GetBackOfficeIni(), section, QLatin1String(key), def);
}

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

QDate GetDataMenu(ProgramIni &ini)
{
    const QString text = s(ini, IniSections::Vendita, "DataMenu").trimmed();
    if (text.isEmpty())
        return {};
    // The locale's short order with a four-digit year first, so that "25/03/2013" is
    // not read as a two-digit year; then the short format as it stands.
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QDate d = locale.toDate(text, format);
    if (!d.isValid())
        d = locale.toDate(text, QLocale::ShortFormat);
    if (!d.isValid()) {
        // Day and month may come without their leading zeros ("5/1/2024").
        format.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = locale.toDate(text, format);
    }
    return d.isValid() ? d : QDate();
}

bool GetModificaPrezzi(ProgramIni &ini)
{
    return b(ini, IniSections::Vendita, "ModificaPrezzi", true);
}

void SetListino(ProgramIni &ini, int listino)
{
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

QString GetPathSuonoErrori(ProgramIni &ini)
{
    ini.GetBackOfficeIni(); // the touch dialogs tolerate a missing file; the getters do not
    return TouchDialogSettings::GetPathSuonoErrori(ini);
}

int GetIntervalloSecondiSuonoErrori(ProgramIni &ini)
{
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
    return s(ini, IniSections::Badge, "EndCharControl", QStringLiteral("?"));
}
int GetNumeroChar(ProgramIni &ini)
{
    return i(ini, IniSections::Badge, "NumeroChar", -1);
}

// [Menu del giorno]
int GetCodicePrimoArticolo(ProgramIni &ini)
{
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
    return i(ini, IniSections::EsportaComanda, "Numeratore", 0);
}
int GetMaxNumeratore(ProgramIni &ini)
{
    return i(ini, IniSections::EsportaComanda, "MaxNumeratore", 0);
}
int GetTavoloPartenza(ProgramIni &ini)
{
    return i(ini, IniSections::EsportaComanda, "TavoloPartenza", 0);
}
int GetTavoloFine(ProgramIni &ini)
{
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

} // namespace TouchIni

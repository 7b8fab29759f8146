#include "IniFile.h"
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
const QString Vendita = QStringLiteral("Vendita");
const QString Personalizzazioni = QStringLiteral("Personalizzazioni");
const QString Badge = QStringLiteral("Badge");
const QString EsportaComanda = QStringLiteral("Esporta Comanda");
const QString StampeDocumenti = QStringLiteral("Stampe documenti vendita");

bool b(const QString &section, const char *key, bool def)
{
    return GetBackOfficeIni()->readBool(section, QLatin1String(key), def);
}

int i(const QString &section, const char *key, int def)
{
    return ReadIniInteger(*GetBackOfficeIni(), section, QLatin1String(key), def);
}

QString s(const QString &section, const char *key, const QString &def = {})
{
    return GetBackOfficeIni()->readString(section, QLatin1String(key), def);
}
} // namespace

// [Vendita]
int GetCassa()
{
    return i(Vendita, "Cassa", 0);
}

QDate GetDataMenu()
{
    const QString text = s(Vendita, "DataMenu").trimmed();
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

bool GetModificaPrezzi()
{
    return b(Vendita, "ModificaPrezzi", true);
}

void SetListino(int listino)
{
    GetBackOfficeIni()->writeInteger(Vendita, QStringLiteral("Listino"), listino);
}

// [Personalizzazioni]
int GetClienteBuono()
{
    return i(Personalizzazioni, "ClienteBuono", 0);
}
bool GetGestioneGiacenza()
{
    return b(Personalizzazioni, "GestioneGiacenza", false);
}
bool GetGestionePunti()
{
    return b(Personalizzazioni, "GestionePunti", false);
}
QString GetPersonalizzazione()
{
    return s(Personalizzazioni, "Personalizzazione");
}
bool GetSalvaSondeo()
{
    return b(Personalizzazioni, "SalvaSondeo", false);
}

QString GetPathSuonoErrori()
{
    GetBackOfficeIni(); // the touch dialogs tolerate a missing file; the getters do not
    return TouchDialogSettings::GetPathSuonoErrori();
}

int GetIntervalloSecondiSuonoErrori()
{
    GetBackOfficeIni();
    return TouchDialogSettings::GetIntervalloSecondiSuonoErrori();
}

bool GetPrintFatturaSuA4()
{
    return b(Personalizzazioni, "PrintFatturaSuA4", false);
}

// [Badge]
bool GetStrutturaFromArchivi()
{
    return b(Badge, "StrutturaFromArchivi", false);
}
QString GetStartCharControl()
{
    return s(Badge, "StartCharControl");
}
QString GetEndCharControl()
{
    return s(Badge, "EndCharControl", QStringLiteral("?"));
}
int GetNumeroChar()
{
    return i(Badge, "NumeroChar", -1);
}

// [Menu del giorno]
int GetCodicePrimoArticolo()
{
    return i(QStringLiteral("Menu del giorno"), "CodicePrimoArticolo", 0);
}
int GetNrArticoli()
{
    return i(QStringLiteral("Menu del giorno"), "NrArticoli", 0);
}

// [Display Cliente]
int GetSecondiVisualizzazioneTotali()
{
    return i(QStringLiteral("Display Cliente"), "SecondiVisualizzazioneTotali", 0);
}
bool GetVisualizzaTotaleSubito()
{
    return b(QStringLiteral("Display Cliente"), "VisualizzaTotaleSubito", false);
}

// [Esporta Comanda]
int GetNumeratore()
{
    return i(EsportaComanda, "Numeratore", 0);
}
int GetMaxNumeratore()
{
    return i(EsportaComanda, "MaxNumeratore", 0);
}
int GetTavoloPartenza()
{
    return i(EsportaComanda, "TavoloPartenza", 0);
}
int GetTavoloFine()
{
    return i(EsportaComanda, "TavoloFine", 1000);
}
QString GetParamPathFileExport()
{
    return s(EsportaComanda, "ParamPathFileExport");
}
QString GetNomeFile()
{
    return s(EsportaComanda, "NomeFile");
}
QString GetIDEN_ARTICOLO()
{
    return s(EsportaComanda, "IDEN_ARTICOLO");
}
QString GetIDEN_TAVOLO()
{
    return s(EsportaComanda, "IDEN_TAVOLO");
}
QString GetIDEN_VARIANTE()
{
    return s(EsportaComanda, "IDEN_VARIANTE");
}
QString GetIDEN_MESSAGGIO()
{
    return s(EsportaComanda, "IDEN_MESSAGGIO");
}
bool GetForzaTavolo()
{
    return b(EsportaComanda, "ForzaTavolo", false);
}
QString GetEsportaPersonalizzazione()
{
    return s(EsportaComanda, "Personalizzazione");
}

// [Tabelle da esportare]
QString GetMonitorFileIni()
{
    return s(QStringLiteral("Tabelle da esportare"), "MonitorFileIni");
}
QString GetMonitorFileIniSection()
{
    return s(QStringLiteral("Tabelle da esportare"), "MonitorFileIniSection");
}

// [Stampe documenti vendita]
bool GetStampaConTimer()
{
    return b(StampeDocumenti, "StampaConTimer", true);
}
bool GetStampaDatiPrenotazione()
{
    return b(StampeDocumenti, "StampaDatiPrenotazione", false);
}
QString GetStampePersonalizzazione()
{
    return s(StampeDocumenti, "Personalizzazione");
}

// [Stampa Settori], [Log Conti]
QString GetLogContiPath()
{
    return s(QStringLiteral("Log Conti"), "Path");
}

// Settore<n>

} // namespace TouchIni

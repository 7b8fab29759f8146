#include "TouchDialogSettings.h"

#include "IniFile.h"
#include "UApplication.h"

#include <stdexcept>

namespace TouchDialogSettings {

namespace {
// A dialog must still open when the back-office INI is missing (start-up reports that
// case itself): its keys then give their defaults.
IniFile *backOfficeIni()
{
    try {
        return GetBackOfficeIni();
    } catch (const std::exception &) {
        return nullptr;
    }
}
} // namespace

bool GetRisoluzione800x600()
{
    return GetSaleIni()->readBool(
        QStringLiteral("Generale"), QStringLiteral("Risoluzione800x600"), false);
}

bool GetVisualizzaHintTavolo()
{
    return GetSaleIni()->readBool(
        QStringLiteral("Generale"), QStringLiteral("VisualizzaHintTavolo"), false);
}

bool GetGestioneAsporto()
{
    return GetSaleIni()->readBool(
        QStringLiteral("Prenotazioni"), QStringLiteral("GestioneAsporto"), false);
}

QString GetPathSuonoErrori()
{
    IniFile *ini = backOfficeIni();
    return ini
        ? ini->readString(QStringLiteral("Personalizzazioni"), QStringLiteral("PathSuonoErrori"))
        : QString();
}

int GetIntervalloSecondiSuonoErrori()
{
    IniFile *ini = backOfficeIni();
    return ini ? ini->readInteger(QStringLiteral("Personalizzazioni"),
               QStringLiteral("IntervalloSecondiSuonoErrori"), 0)
               : 0;
}

} // namespace TouchDialogSettings

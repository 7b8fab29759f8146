/*
 * Each getter looks up one fixed section and key through the ProgramIni it is given and keeps
 * nothing between calls. The sale getters use GetSaleIni() directly, so an exception from it goes
 * to the caller. The back-office getters go through backOfficeIni and test the pointer for null
 * before reading.
 */
#include "TouchDialogSettings.h"

#include "IniFile.h"
#include "UApplication.h"

#include <stdexcept>

namespace TouchDialogSettings {

namespace {
// Only exceptions derived from std::exception become a null pointer; anything else thrown still
// reaches the dialog.
IniFile *backOfficeIni(ProgramIni &ini)
{
    try {
        return ini.GetBackOfficeIni();
    } catch (const std::exception &) {
        // A dialog must still open when the back-office INI is missing (the start-up
        // reports that case itself): its keys then give their defaults.
        return nullptr;
    }
}
} // namespace

bool GetRisoluzione800x600(ProgramIni &ini)
{
    return ini.GetSaleIni()->readBool(
        QStringLiteral("Generale"), QStringLiteral("Risoluzione800x600"), false);
}

bool GetVisualizzaHintTavolo(ProgramIni &ini)
{
    return ini.GetSaleIni()->readBool(
        QStringLiteral("Generale"), QStringLiteral("VisualizzaHintTavolo"), false);
}

bool GetGestioneAsporto(ProgramIni &ini)
{
    return ini.GetSaleIni()->readBool(
        QStringLiteral("Prenotazioni"), QStringLiteral("GestioneAsporto"), false);
}

QString GetPathSuonoErrori(ProgramIni &ini)
{
    IniFile *backOffice = backOfficeIni(ini);
    return backOffice ? backOffice->readString(
               QStringLiteral("Personalizzazioni"), QStringLiteral("PathSuonoErrori"))
                      : QString();
}

int GetIntervalloSecondiSuonoErrori(ProgramIni &ini)
{
    IniFile *backOffice = backOfficeIni(ini);
    // A missing file and a missing key both give 0, so the caller cannot tell them apart.
    return backOffice ? backOffice->readInteger(QStringLiteral("Personalizzazioni"),
               QStringLiteral("IntervalloSecondiSuonoErrori"), 0)
                      : 0;
}

} // namespace TouchDialogSettings

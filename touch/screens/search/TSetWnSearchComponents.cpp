/*
 * Fills a search record whose ID is the code column, the first criterion and the result, leaving
 * the INI-driven fields at their struct defaults.
 */
#include "TSetWnSearchComponents.h"

TSetWnSearchComponents IdSearch(Database *db, const char *table, const char *title,
    const char *description, const char *descriptionTitle, const char *criterion2, int codeWidth,
    int descriptionWidth, int start)
{
    TSetWnSearchComponents r;
    r.Db = db;
    // Texts are read as Latin-1, one character per byte, so an accented caption passed as UTF-8
    // would come out garbled.
    r.Tabella = QString::fromLatin1(table);
    r.Titolo = QString::fromLatin1(title);
    r.CampoCodice = QStringLiteral("ID");
    r.TitoloCodice = QStringLiteral("Codice");
    r.CampoDescrizione = QString::fromLatin1(description);
    r.TitoloDescrizione = QString::fromLatin1(descriptionTitle);
    r.TitoloCriterio1 = QStringLiteral("Codice");
    r.TitoloCriterio2 = QString::fromLatin1(criterion2);
    r.CampoRisultato = QStringLiteral("ID");
    r.LarghezzaCodice = codeWidth;
    r.LarghezzaDescrizione = descriptionWidth;
    r.ValoreIniziale = start;
    return r;
}

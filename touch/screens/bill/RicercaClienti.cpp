#include "RicercaClienti.h"

TSetWnSearchComponents RicercaClienti(Database *cuvo, int inizio)
{
    TSetWnSearchComponents r;
    r.Db = cuvo;
    r.Tabella = QStringLiteral("TAB_CLI");
    r.Titolo = QStringLiteral("Ricerca Clienti");
    r.CampoCodice = QStringLiteral("ID");
    r.TitoloCodice = QStringLiteral("Codice");
    r.CampoDescrizione = QStringLiteral("RAGIONESOCIALE");
    r.TitoloDescrizione = QStringLiteral("Ragione Sociale");
    r.TitoloCriterio1 = QStringLiteral("Codice");
    r.TitoloCriterio2 = QStringLiteral("Rag. Sociale");
    r.CampoRisultato = QStringLiteral("ID");
    r.LarghezzaCodice = 40;
    r.LarghezzaDescrizione = 120;
    r.ValoreIniziale = inizio;
    return r;
}

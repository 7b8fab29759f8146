#pragma once

#include <QString>

class Database;

// The description of one touch search: which table of CUVORO to list, its two columns,
// the captions, the field whose value the dialog returns and the key to start on.
// Table and field names must be among the searchable tables and their fields
// (TSearchSource); any other name is refused.
struct TSetWnSearchComponents {
    QString Tabella;
    QString Titolo;
    QString CampoCodice;
    QString TitoloCodice;
    QString CampoDescrizione;
    QString TitoloDescrizione;
    QString TitoloCriterio1;
    QString TitoloCriterio2;
    QString CampoRisultato;
    int LarghezzaCodice = 0;
    int LarghezzaDescrizione = 0;
    int ValoreIniziale = -1;
    // The database of Tabella, CUVORO (not owned); without one the search finds nothing.
    Database *Db = nullptr;
    // The sale INI's [Generale] keys the search follows, filled in by whoever opens it:
    // RicercaPerContenuto (the text is looked for anywhere, on "Trova") and
    // AltezzaRigaCliente (the row height of the customer search, TAB_CLI).
    bool RicercaPerContenuto = false;
    int AltezzaRigaCliente = 20;
};

// A search listed by the table's ID ("Codice", the first criterion) and returning it; the
// description field is the second column, under descriptionTitle, its criterion
// captioned criterion2. db as Db: without one the search finds nothing.
TSetWnSearchComponents IdSearch(Database *db, const char *table, const char *title,
    const char *description, const char *descriptionTitle, const char *criterion2, int codeWidth,
    int descriptionWidth, int start);

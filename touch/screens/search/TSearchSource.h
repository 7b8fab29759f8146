#pragma once

#include "TSetWnSearchComponents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Dataset;
class Query;
class Table;

// The data of the touch searches: the search table TtSearch (table mode: index, ranges,
// nearest key, ID filters) and the query QySearch (contains mode) over CUVORO, and the
// variant operators. Table and field names come only from the fixed list of searchable
// tables and their catalogue fields; any other name is refused with std::runtime_error.
// Search texts are always bound values.
class TSearchSource {
public:
    // db: CUVORO (not owned); nullptr until setDatabase gives one.
    explicit TSearchSource(Database *db = nullptr);
    ~TSearchSource();
    void setDatabase(Database *db) { m_db = db; }

    // The searchable tables (upper case).
    static QStringList TabelleRicerca();
    // Throws std::runtime_error (Italian) when the table or one of the record's fields
    // is not on the list.
    static void Verifica(const TSetWnSearchComponents &record);

    // The search table: every column of Tabella plus RICERCA_DESCRIZIONE, the description
    // in upper case, that the description index and range use (the search text is typed in
    // upper case, the stored descriptions are not).
    Query *TtSearch() const { return m_table.get(); }
    Query *QySearch() const { return m_query.get(); }

    // Table mode. Closes the table and names it Tabella (customers: FLAGCLIENTEBUONO
    // = 'S' only); withDitta adds the badge's company lookup LKP_DITTA. Throws for a
    // name not on the list.
    void PreparaTabella(const TSetWnSearchComponents &record, bool withDitta = false);
    // Opens it indexed on CampoCodice on the nearest key ValoreIniziale. A failure
    // closes the table (an empty list) and is raised again, for the dialog to tell.
    void ApriSuCodice(const TSetWnSearchComponents &record);
    // Opens it indexed on CampoDescrizione;CampoCodice, ranged to the descriptions
    // that begin with text. A failure closes the table and is raised again.
    void ApriSuDescrizione(const TSetWnSearchComponents &record, const QString &text);
    // The index that follows the criterion: code -> CampoCodice; description ->
    // CampoDescrizione;CampoCodice.
    void IndiceCriterio(const TSetWnSearchComponents &record, bool codice);
    // Search as you type: descriptions beginning with text, or the nearest code to
    // text read as an integer (0 when it does not read).
    void CercaDescrizione(const TSetWnSearchComponents &record, const QString &text);
    void CercaCodice(const QString &text);
    // "ID >= a AND ID <= b" on the search table.
    void FiltraId(int from, int to);

    // Contains mode: every column of Tabella; code criterion: CampoCodice equal to text
    // read as an integer; description criterion: upper-case CampoDescrizione containing
    // text (with an empty text also a null description).
    void CercaContenuto(const TSetWnSearchComponents &record, bool codice, const QString &text);

    struct Operatore {
        int id = 0;
        QString descrizione; // upper case
    };
    struct Operatori {
        int primo = 0;
        int ultimo = 0;
        // What the four operator buttons show: rows 1..4, later rows on the fourth.
        QList<Operatore> pulsanti;
    };
    // T_Opera_var from its first row; empty when it cannot be read (the cause is logged).
    Operatori LeggiOperatori();

    // An integer read from a search text; 0 when it does not read.
    static int TestoInIntero(const QString &text);

private:
    Database *db() const;

    Database *m_db = nullptr;
    std::unique_ptr<Query> m_table;
    std::unique_ptr<Table> m_ditta;
    std::unique_ptr<Query> m_query;
    bool m_conDitta = false;
};

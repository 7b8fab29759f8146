#pragma once

#include "TDatiStampaUscite.h"

#include <QList>

class Database;

// One cash-out or cash difference of the print, with its till's and operator's names.
struct UsciteRow {
    int ID_CODICE = 0;
    QDateTime DT_MOV;
    QString CD_CAUSALE;
    QString CASSA; // the till's DESCRIZIONE, empty when missing
    QString OPERATORE; // the operator's DESCRIZIONE, empty when missing
    double IM_EURO = 0;
};

// The cash-outs and cash differences (M_USCITE) of a period, by time, of one till, one
// cause and one operator when they are chosen. Reads only.
class TDmRpUscite {
public:
    explicit TDmRpUscite(Database &db);

    // A query that fails throws, with the database's text.
    void ApriUscite(const TDatiStampaUscite &dati);
    const QList<UsciteRow> &rows() const { return m_rows; }

    // "Uscita di Cassa", "Differenza di Cassa" or empty.
    static QString TestoCausale(const QString &causale);

private:
    Database &m_db;
    QList<UsciteRow> m_rows;
};

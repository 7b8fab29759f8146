#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// One printed sale document of the reprint lists.
struct RistampaRiga {
    int PROGRESSIVO = 0;
    int FRAZIONAMENTO = 0;
    int TAVOLO = 0;
    QString DESCRI_CAMERIERE;
    double IMPORTONETTO = 0;
    QDateTime DATAINSERIMENTO;
    QString TAVOLO_ALT; // the table's name (the touch program's list)
};

// The closed sales whose document was printed (Venditat DOCUMENTOSTAMPATO "S"), newest
// first, with the waiter's name: each of numero, tavolo and cameriere that is not 0 adds
// its condition, a valid dataDal keeps the sales from that day on and a valid dataAl those
// up to the end of that day; ultime above 0 keeps only that many of the newest. Read
// through one narrowed query, never the whole table. Throws DbError when it cannot be read.
QList<RistampaRiga> CercaDocumentiStampati(Database &db, int numero, int tavolo,
    const QDate &dataAl, const QDate &dataDal, int ultime, int cameriere);

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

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

// The filters of a reprint list, as the operator gave them: each of numero, tavolo and
// cameriere that is 0 and each invalid date adds no condition; ultime above 0 keeps only
// that many of the newest.
struct RistampaFiltro {
    int numero = 0, tavolo = 0, cameriere = 0, ultime = 0;
    QDate dal, al;
};

// The closed sales whose document was printed (Venditat DOCUMENTOSTAMPATO "S"), newest
// first, with the waiter's name: each of numero, tavolo and cameriere that is not 0 adds
// its condition, a valid dal keeps the sales from that day on and a valid al those up to
// the end of that day. Read through one narrowed query, never the whole table. Throws
// DbError when it cannot be read.
QList<RistampaRiga> CercaDocumentiStampati(Database &db, const RistampaFiltro &filtro);

// Where a failed reprint selection is told: the module and operation its message names,
// and the program's error box.
struct RistampaAvvisi {
    QString modulo;
    QString operazione;
    std::function<void(const QString &)> errore;
};

// A reprint list's selection as both programs run it: the printed sales of the filter,
// then completa on them (what the program's list adds to the rows), in one read. A read
// that fails is told with its reason, never as nothing found; no sale found is told as
// "Dati non trovati". Both give no list, so the caller decides what its list keeps.
std::optional<QList<RistampaRiga>> SelezionaDocumentiStampati(Database &db,
    const RistampaFiltro &filtro, const RistampaAvvisi &avvisi,
    const std::function<void(QList<RistampaRiga> &)> &completa = {});

// Cliente.CONVLIREEURO, the lire to one euro of the amounts the documents still show in
// lire (0 when not set). Throws DbError when it cannot be read.
double CambioLireEuro(Database &db);

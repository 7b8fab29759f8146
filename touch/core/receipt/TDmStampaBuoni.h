#pragma once

#include <QObject>
#include <functional>

class Database;
class Dataset;
class QTimer;
class TDmTouchTables;

// The consumption vouchers of the order after a bill ([Generale] StampaBuonoConsumazione):
// one voucher per print sector on the bill printer, numbered from the forced-table counter
// (Tab_numt), one line per tick of the order module's voucher timer.
class TDmStampaBuoni : public QObject {
    Q_OBJECT
public:
    TDmStampaBuoni(Database &cuvo, TDmTouchTables &dm, QObject *parent = nullptr);

    // Prints the vouchers of the order on the bill printer (the program's document output).
    std::function<void(int numeroBuono, Dataset &comanda, QTimer &timer)> StampaBuoniComanda;

    void StampaBuoni();
    // PROGRESSIVO of Tab_numt's row; 0 when the table is empty.
    int NumeroBuono();

private:
    Database &m_cuvo;
    TDmTouchTables &m_dm;
};

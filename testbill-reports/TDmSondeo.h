#pragma once

#include "TestBillStore.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class Database;

namespace sondeo {

// The test-bill program's tables: the cash desks, operators and rooms of the venue's
// database and the test-bill copies (Venditat, Venditad, M_Varianti) of the test-bill
// database, reached through the sale programs' own store of them.
class TDmSondeo {
public:
    // mat: CUVOMATEURO; prova: CUVOPROVAEURO. Checks that every table is there; throws
    // DbError when one is not.
    TDmSondeo(Database &mat, Database &prova);

    void OpenTables();
    // The DESCRIZIONE of that row of T_operatore or T_sala; empty when there is none.
    QString OperatorName(int id);
    QString RoomName(int id);
    // Every test bill, with its lines and variants, in one transaction: all or nothing.
    // Throws DbError (the tables are left as they were).
    void EmptyTestBills();

    Database &mat() { return m_mat; }
    Database &prova() { return *m_copie.database(); }

private:
    QString descrizione(const QString &table, int id);
    Database &m_mat;
    TestBillStore m_copie;
};

// A selection of Venditat rows: the condition after WHERE and the values it binds.
struct CondizioneVendite {
    QString where;
    QVariantMap params;
};

// The sum and number of the bills of a selection.
struct TotaliConti {
    double importo = 0;
    int numero = 0;
};

// The on-screen totals: the test bills by their entry date, the normal closed sales of
// the venue's database by their document date.
class TDmRiepilogo {
public:
    TDmRiepilogo(Database &mat, Database &prova);

    // The period's bills, of a cash desk when not 0 and of an operator when above 0.
    static CondizioneVendite TestBillCondition(
        const QDateTime &inizio, const QDateTime &fine, int cassa, int operatore);
    static CondizioneVendite NormalBillCondition(
        const QDateTime &inizio, const QDateTime &fine, int cassa, int operatore);

    // Throw DbError when the query fails.
    TotaliConti OpenTestBillTotals(const CondizioneVendite &c);
    TotaliConti OpenNormalBillTotals(const CondizioneVendite &c);

private:
    static TotaliConti totali(Database &db, const CondizioneVendite &c);
    Database &m_mat;
    Database &m_prova;
};

} // namespace sondeo

#include "Database.h"
#include "DatabaseSchema.h"
#include "HelperProcess.h"
#include "OrderTestDb.h"
#include "SaleStation.h"
#include "Session.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TableTestDb.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QProcess>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/types.h>

namespace {

// Tables an open-order save writes, each with an order that makes its rows comparable.
const struct {
    const char *table;
    const char *order;
} kSaved[] = {
    {"TempVenditat", "PROGRESSIVO, FRAZIONAMENTO"},
    {"TempVenditad", "PROGRESSIVO, FRAZIONAMENTO, RIGA"},
    {"W_Varianti", "PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE"},
    {"W_Messaggi", "PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO"},
    {"T_tavolo", "ID"},
    {"TAB_NUMV", "CASSA"},
};

using Rows = QList<QList<std::pair<QString, QVariant>>>;

// A table's rows, every field, read on a fresh connection to the sale database.
Rows readRows(Database &db, const char *table, const char *order)
{
    Rows rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                              .arg(QLatin1String(table), QLatin1String(order)));
    while (q.next()) {
        const QSqlRecord r = q.record();
        QList<std::pair<QString, QVariant>> row;
        for (int i = 0; i < r.count(); ++i)
            row.append({r.fieldName(i).toUpper(), r.value(i)});
        rows.append(row);
    }
    return rows;
}

// The sale databases of two touch stations. This station saves table 5's open order;
// the helper program then loads it, adds lines and saves it again.
class OpenOrderCrashTest : public TwoStationsTest {
protected:
    void SetUpStation(Database &cuvo) override
    {
        for (const char *sql :
            {"INSERT INTO Cliente (ID, CODICECOPERTO) VALUES (1, 3)",
                "INSERT INTO T_iva (ID, IVA) VALUES (1, 10)",
                "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, IVA) VALUES (1, 'Pizza', "
                "6, 1)",
                "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, IVA) VALUES (2, 'Birra', "
                "4, 1)",
                "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD) VALUES (3, 'Coperto', 1.5)",
                "INSERT INTO T_varianti (ID, DESCRIZIONE, PREZZO) VALUES (10, 'Doppia mozzarella', "
                "1)",
                "INSERT INTO T_messaggi (ID, DESCRIZIONE) VALUES (20, 'Subito')",
                "INSERT INTO T_messaggi (ID, DESCRIZIONE) VALUES (21, 'Poi secondi')",
                "INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA) VALUES (1, 5)",
                "INSERT INTO T_tavolo (ID, FL_STATO, NR_OP_PROGRESSIVO) VALUES (5, 'L', 0)"})
            cuvo.exec(QLatin1String(sql));
        saveFirstOrder();
    }

    // Table 5: Pizza x3 with a variant and a message, Birra x1; operation 16.
    void saveFirstOrder()
    {
        Database temp {TestSupport::session()};
        openTempDatabase(temp);
        FixedOrderSettings settings;
        ScriptedOrderUi ui;
        Database &cuvo = m_station->cuvo();
        TDmTouchLookup lookup(&cuvo, settings);
        TDmTouchTables dm(
            {&m_station->touch(), &cuvo, &temp, &m_station->prova()}, lookup, settings, ui);
        TDmModificaTavolo numeri(&cuvo);
        ProgramIni ini;
        TDmOpenOrder store(ini, dm, lookup, cuvo, numeri, 1);
        store.cameriereTav1000 = [] { return 0; };
        store.gestionePunti = [] { return false; };
        int course = 0;
        const QDateTime now = SystemClock::now();
        dm.AggiungiElemento({.code = QStringLiteral("1"),
                                .kind = 1,
                                .quantity = 3,
                                .price = 6.0,
                                .vat = 10,
                                .orderTime = now,
                                .waiter = 7},
            course);
        dm.AggiungiElemento({.code = QStringLiteral("10"),
                                .kind = 2,
                                .quantity = 0,
                                .price = 1.0,
                                .factor = 0,
                                .orderTime = now},
            course);
        dm.AggiungiElemento(
            {.code = QStringLiteral("20"), .kind = 3, .quantity = 0, .factor = 0, .orderTime = now},
            course);
        dm.AggiungiElemento({.code = QStringLiteral("2"),
                                .kind = 1,
                                .price = 4.0,
                                .vat = 10,
                                .orderTime = now,
                                .waiter = 7},
            course);
        TFieldsVenditat bill;
        bill.OPERATORE = 7;
        bill.IMPORTO = 25;
        QString stato;
        store.SalvaComanda(bill, 5, stato, false, false);
        ASSERT_EQ(bill.PROGRESSIVO, 16);
        ASSERT_EQ(stato, QStringLiteral("C"));
    }

    // Every saved table as it stands, read on a new connection.
    QList<Rows> snapshot()
    {
        Database cuvo {TestSupport::session()};
        cuvo.open(QLatin1String(Alias::Mat));
        QList<Rows> all;
        for (const auto &t : kSaved)
            all.append(readRows(cuvo, t.table, t.order));
        return all;
    }

    // Starts the helper on table 5, stopping after line `stop`; returns its first line.
    TestSupport::HelperProcess *start(int stop, QByteArray &firstLine)
    {
        TestSupport::HelperProcess *p = startStation(
            QStringLiteral("salva_comanda"), 1, {QStringLiteral("5"), QString::number(stop)});
        firstLine = p->readLine();
        return p;
    }
};

} // namespace

// The second touch program of the test below, which saves a table's open order.
//   INI PRIVDIR TAVOLO STOP   loads the table's open order, adds Birra x2 with the
//                             message "Poi secondi" and 4 covers, raises IMPORTO by 20 and
//                             saves it. When the save has written its line number STOP it
//                             prints "PAUSED <line>" and waits for a line on stdin (the
//                             test kills it there, or lets it go on); STOP 0 never stops.
//                             Prints "SAVED <operation> <table state>" at the end.
POS_HELPER_ROLE(salva_comanda)
{
    JoinedTableStation s(arguments.at(0), arguments.at(1), FixedOrderSettings().cassa);
    const int tavolo = arguments.at(2).toInt();
    const int stop = arguments.at(3).toInt();
    TDmTouchTables &dm = s.dm;
    TDmOpenOrder &store = s.store;
    store.cameriereTav1000 = [] { return 0; };
    store.gestionePunti = [] { return false; };
    store.rigaSalvata = [stop](int riga) {
        if (riga != stop)
            return;
        TestSupport::say("PAUSED " + QByteArray::number(riga));
        std::string line;
        std::getline(std::cin, line);
    };

    TFieldsVenditat bill;
    int course = 0;
    bool modified = false;
    store.CaricaComandaTavolo(bill, course, tavolo, modified);
    const QDateTime now = SystemClock::now();
    dm.AggiungiElemento({.code = QStringLiteral("2"),
                            .kind = 1,
                            .quantity = 2,
                            .price = 4.0,
                            .vat = 22,
                            .orderTime = now,
                            .waiter = 8},
        course);
    dm.AggiungiElemento(
        {.code = QStringLiteral("21"), .kind = 3, .quantity = 0, .factor = 0, .orderTime = now},
        course);
    dm.AggiungiElemento({.code = QStringLiteral("3"),
                            .kind = 1,
                            .quantity = 4,
                            .price = 1.5,
                            .vat = 10,
                            .orderTime = now,
                            .waiter = 8},
        course);
    bill.IMPORTO += 20;
    QString stato;
    store.SalvaComanda(bill, tavolo, stato, false, false);
    TestSupport::say("SAVED " + QByteArray::number(bill.PROGRESSIVO) + ' ' + stato.toLatin1());
    return 0;
}

// A save stopped after its third line (the old lines deleted, the header rewritten,
// lines 1 and 2 with the variant and message written again, line 3 new): killed there,
// every row of the previous order and the table row are as they were; let go on, the
// same save replaces them, which shows the stop was in the middle of a real change.
TEST_P(OpenOrderCrashTest, KilledSaveLeavesThePreviousOrderWhole)
{
    const QList<Rows> before = snapshot();
    ASSERT_EQ(before[1].size(), 2); // TempVenditad
    ASSERT_EQ(before[2].size(), 1); // W_Varianti
    ASSERT_EQ(before[3].size(), 1); // W_Messaggi

    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "let go on");
        QByteArray first;
        TestSupport::HelperProcess *p = start(3, first);
        ASSERT_EQ(first, "PAUSED 3") << p->readAll().constData();
        if (kill) {
            ASSERT_EQ(::kill(pid_t(p->process().processId()), SIGKILL), 0);
            ASSERT_TRUE(p->waitForExit(30000));
            EXPECT_EQ(p->process().exitStatus(), QProcess::CrashExit);

            const QList<Rows> after = snapshot();
            ASSERT_EQ(after.size(), before.size());
            for (int t = 0; t < before.size(); ++t) {
                SCOPED_TRACE(kSaved[t].table);
                ASSERT_EQ(after[t].size(), before[t].size());
                for (int r = 0; r < before[t].size(); ++r) {
                    ASSERT_EQ(after[t][r].size(), before[t][r].size());
                    for (int f = 0; f < before[t][r].size(); ++f) {
                        const QVariant &was = before[t][r][f].second;
                        const QVariant &is = after[t][r][f].second;
                        EXPECT_EQ(is, was)
                            << "row " << r << " field " << before[t][r][f].first.toStdString()
                            << ": " << is.toString().toStdString() << " in place of "
                            << was.toString().toStdString();
                    }
                }
            }
        } else {
            p->writeLine("go");
            ASSERT_TRUE(p->waitForExit(30000));
            EXPECT_EQ(p->readAll().trimmed(), "SAVED 16 C");
            const QList<Rows> after = snapshot();
            EXPECT_EQ(after[1].size(), 4); // Pizza, Birra, Birra x2, the covers
            EXPECT_EQ(after[3].size(), 2); // "Subito" on line 1, "Poi secondi" on line 3
            Database cuvo {TestSupport::session()};
            cuvo.open(QLatin1String(Alias::Mat));
            QSqlQuery q = cuvo.exec(
                QStringLiteral("SELECT t.NR_COPERTI, v.IMPORTO, d.QTAORDINATA FROM T_tavolo t, "
                               "TempVenditat v, TempVenditad d WHERE t.ID = 5 AND "
                               "v.PROGRESSIVO = 16 AND d.PROGRESSIVO = 16 AND d.RIGA = 3"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(QStringLiteral("NR_COPERTI")).toInt(), 4);
            EXPECT_DOUBLE_EQ(q.value(QStringLiteral("IMPORTO")).toDouble(), 45.0);
            EXPECT_DOUBLE_EQ(q.value(QStringLiteral("QTAORDINATA")).toDouble(), 2.0);
        }
    }
}

POS_INSTANTIATE_ON_ENGINES(OpenOrderCrashTest);

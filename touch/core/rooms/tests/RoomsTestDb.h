/*
 * Gives each rooms test a database fixture, the two data modules under test and a waiting window
 * that only records its calls. A test lays out tables, headers and lines with the insert helpers,
 * runs a method through rooms, then compares the stored rows as plain texts. Each insert helper
 * fills in defaults that the caller can override by column name. The helpers write rows
 * independently: a table that names an order gets no header or lines until the test adds them.
 */
#pragma once

// The rooms module over the order module's fixture (articles 1 "Pizza" 6.00, 2 "Birra"
// 4.00, 3 "Acqua" 1.50 - the cover article of the parameter row -, variants 10 to 12,
// messages 20 to 22), with small helpers to lay out tables and open orders.
#include "OrderTestDb.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TouchRoomsUi.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Keeps the calls in order as short texts, so a test can compare the whole sequence. A move of two
// existing lines leaves "show:Spostamento comanda in corso...:2", "step", "step", "close".
struct RecordingRoomsUi : TouchRoomsUi {
    QStringList calls;
    void ShowWaiting(const QString &text, int maximum) override
    {
        calls << QStringLiteral("show:%1:%2").arg(text).arg(maximum);
    }
    void StepWaiting() override { calls << QStringLiteral("step"); }
    void CloseWaiting() override { calls << QStringLiteral("close"); }
};

class RoomsTestDb : public OrderTestDb {
public:
    RoomsTestDb()
    {
        // Must come before rooms, whose constructor is given *numeri.
        numeri = std::make_unique<TDmModificaTavolo>(&cuvo());
        rooms = std::make_unique<TDmSaleTouch>(cuvo(), *numeri, 1, ui);
    }

    // One table row; state letter, operation (0 = none), seats.
    void tavolo(int id, int sala, int posti, const QString &stato = QStringLiteral("L"),
        int operazione = 0, const QVariantMap &altro = {})
    {
        QVariantMap v = {{"ID", id}, {"ID_SALA", sala}, {"NR_POSTI", posti}, {"FL_STATO", stato}};
        // With operation 0 the two order columns are left out of the insert rather than written as
        // 0.
        if (operazione > 0)
            v.insert({{"NR_OP_PROGRESSIVO", operazione}, {"NR_OP_FRAZIONAMENTO", 0}});
        // Merged last, so a column given in altro replaces the default of the same name; testata
        // and riga work the same way.
        v.insert(altro);
        insert(cuvo(), QStringLiteral("T_tavolo"), v);
    }
    // An open order header (FRAZIONAMENTO 0).
    void testata(int operazione, int tavolo, const QVariantMap &altro = {})
    {
        QVariantMap v = {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"NTAVOLO", tavolo},
            {"TIPOCONTO", "NO"}, {"CASSA", 1}};
        v.insert(altro);
        insert(cuvo(), QStringLiteral("TempVenditat"), v);
    }
    // An open order line with its variants and messages.
    void riga(int operazione, int riga, int articolo, double qta, double prezzo,
        const QList<int> &varianti = {}, const QList<int> &messaggi = {},
        const QVariantMap &altro = {})
    {
        // The description is made from the article number, such as "art 2", not taken from the
        // fixture's article. Header and line are separate: call testata as well when the code
        // under test reads TempVenditat.
        QVariantMap v = {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"RIGA", riga},
            {"ARTICOLO", articolo}, {"QTAORDINATA", qta}, {"PREZZOUNITARIO", prezzo},
            {"DESCRIZIONE", QStringLiteral("art %1").arg(articolo)}, {"FL_RECORDESPORTATO", "N"}};
        v.insert(altro);
        insert(cuvo(), QStringLiteral("TempVenditad"), v);
        // Children take the riga argument and fraction 0, so an altro that changes RIGA or
        // FRAZIONAMENTO moves the line but not its variants and messages. Each variant costs 0.5,
        // whatever the fixture says.
        for (int id : varianti)
            insert(cuvo(), QStringLiteral("W_Varianti"),
                {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"RIGA", riga},
                    {"ID_VARIANTE", id}, {"DESCRIZIONE", QStringLiteral("var %1").arg(id)},
                    {"PREZZO", 0.5}});
        for (int id : messaggi)
            insert(cuvo(), QStringLiteral("W_Messaggi"),
                {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"RIGA", riga},
                    {"ID_MESSAGGIO", id}, {"DESCRIZIONE", QStringLiteral("msg %1").arg(id)}});
    }

    // Rows of a query, one text per row: the columns joined by "|" (null as "-").
    QStringList rows(const QString &sql, const QVariantMap &params = {})
    {
        QStringList out;
        QSqlQuery q = cuvo().exec(sql, params);
        while (q.next()) {
            QStringList cols;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                // Doubles go through QString::number, which drops trailing zeros and keeps six
                // significant digits: 2.0 becomes "2" and 1.5 stays "1.5". Expected texts must be
                // written that way.
                const QVariant v = r.value(i);
                if (v.isNull())
                    cols << QStringLiteral("-");
                else if (v.typeId() == QMetaType::Double)
                    cols << QString::number(v.toDouble());
                else
                    cols << v.toString();
            }
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // The table row: FL_STATO|ID_TAVOLO_UNIONE|NR_POSTI_UNIONE|NR_OP_PROGRESSIVO|NR_COPERTI.
    QString tavoloRow(int id)
    {
        const QStringList r
            = rows(QStringLiteral("SELECT FL_STATO, ID_TAVOLO_UNIONE, NR_POSTI_UNIONE, "
                                  "NR_OP_PROGRESSIVO, NR_COPERTI FROM T_tavolo WHERE ID = :ID"),
                {{"ID", id}});
        // value(0) gives an empty string when the table has no row, so the test fails on a
        // comparison instead of an out-of-range access.
        return r.value(0);
    }
    // Lines of an order: RIGA|ARTICOLO|QTAORDINATA.
    QStringList righe(int operazione)
    {
        // Selects by operation alone, so lines of every fraction appear, with nothing in the text
        // to tell them apart.
        return rows(
            QStringLiteral(
                "SELECT RIGA, ARTICOLO, QTAORDINATA FROM TempVenditad WHERE PROGRESSIVO = :OP "
                "ORDER BY RIGA"),
            {{"OP", operazione}});
    }
    // Variants and messages of an order: V|RIGA|ID or M|RIGA|ID.
    QStringList figli(int operazione)
    {
        QStringList out = rows(
            QStringLiteral("SELECT 'V', RIGA, ID_VARIANTE FROM W_Varianti WHERE PROGRESSIVO = :OP "
                           "ORDER BY RIGA, ID_VARIANTE"),
            {{"OP", operazione}});
        out += rows(
            QStringLiteral("SELECT 'M', RIGA, ID_MESSAGGIO FROM W_Messaggi WHERE PROGRESSIVO = :OP "
                           "ORDER BY RIGA, ID_MESSAGGIO"),
            {{"OP", operazione}});
        return out;
    }
    // Everything a failed operation must leave as it was.
    QStringList snapshot()
    {
        // Take it before and after the failing call and compare the two lists. SELECT * brings in
        // every column, so even a changed flag or stamp shows as a difference.
        QStringList out;
        for (const char *sql : {"SELECT * FROM T_tavolo ORDER BY ID",
                 "SELECT * FROM TempVenditat ORDER BY PROGRESSIVO",
                 "SELECT * FROM TempVenditad ORDER BY PROGRESSIVO, RIGA",
                 "SELECT * FROM W_Varianti ORDER BY PROGRESSIVO, RIGA, ID_VARIANTE",
                 "SELECT * FROM W_Messaggi ORDER BY PROGRESSIVO, RIGA, ID_MESSAGGIO"})
            out += rows(QString::fromLatin1(sql));
        return out;
    }

    // Declared before the modules because members are destroyed in reverse order: rooms goes
    // first, then numeri, and ui last, so what rooms was given outlives it.
    RecordingRoomsUi ui;
    std::unique_ptr<TDmModificaTavolo> numeri;
    std::unique_ptr<TDmSaleTouch> rooms;
};

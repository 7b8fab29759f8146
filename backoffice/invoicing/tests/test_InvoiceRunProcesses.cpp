// The invoicing runs as the stations run them: two runs at once from two processes, a
// station taking sale-invoice numbers while runs go on, and a run killed at each commit
// with the invoices in a database of their own. After each round every sale part,
// invoice and number is checked.
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "InvoiceCounter.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunControl.h"
#include "InvoicingFixture.h"
#include "OperationError.h"
#include "SqlHelpers.h"
#include "TDmElaboraFatture.h"
#include "TDmFatturaTicket.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "Transaction.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const QString kMain = QStringLiteral("CUVOMATEURO");
const QString kInvoices = QStringLiteral("ZARP");

qint64 cents(double v)
{
    return qRound64(v * 100);
}

// One invoiced part of a source row: its party, kind, amount and numbers.
struct Part {
    QString what;
    int party = 0;
    QString kind;
    qint64 amount = 0;
    QVariant definitive;
    QVariant provisional;
};

QList<Part> sourceParts(Database &sales, Database &invoices)
{
    QList<Part> parts;
    QSqlQuery q = sales.exec(QStringLiteral(
        "SELECT PROGRESSIVO, CLIENTEBUONO, IMPBUONO, NR_FATTURABUONO, NR_FATTURABUONOPRO, "
        "CLIENTEBADGE, IMPBADGE, NR_FATTURABADGE, NR_FATTURABADGEPRO, DITTATICKET1, "
        "TICKETIMPUNITARIO1, NUMEROTICKET1, NR_FATTURATICKET1, NR_FATTURATICKET1PRO FROM "
        "Venditat"));
    while (q.next()) {
        const QString sale = QStringLiteral("vendita %1").arg(q.value("PROGRESSIVO").toInt());
        if (q.value("IMPBUONO").toDouble() != 0)
            parts.append({sale + QStringLiteral(" buono"), q.value("CLIENTEBUONO").toInt(),
                InvoiceKind::VouchersAndBadges, cents(q.value("IMPBUONO").toDouble()),
                q.value("NR_FATTURABUONO"), q.value("NR_FATTURABUONOPRO")});
        if (q.value("IMPBADGE").toDouble() != 0)
            parts.append({sale + QStringLiteral(" badge"), q.value("CLIENTEBADGE").toInt(),
                InvoiceKind::VouchersAndBadges, cents(q.value("IMPBADGE").toDouble()),
                q.value("NR_FATTURABADGE"), q.value("NR_FATTURABADGEPRO")});
        if (q.value("DITTATICKET1").toInt() != 0 && &sales == &invoices)
            parts.append({sale + QStringLiteral(" ticket"), q.value("DITTATICKET1").toInt(),
                InvoiceKind::MealTickets,
                cents(q.value("TICKETIMPUNITARIO1").toDouble() * q.value("NUMEROTICKET1").toInt()),
                q.value("NR_FATTURATICKET1"), q.value("NR_FATTURATICKET1PRO")});
    }
    if (&sales != &invoices) {
        QSqlQuery a = invoices.exec(QStringLiteral(
            "SELECT GIORNO, DITTATICKET, IMPTICKETTOT, NR_FATTURADITTE, NR_FATTURADITTEPROVV "
            "FROM ATTTICKET"));
        while (a.next())
            parts.append({QStringLiteral("ticket del giorno %1").arg(a.value("GIORNO").toInt()),
                a.value("DITTATICKET").toInt(), InvoiceKind::MealTickets,
                cents(a.value("IMPTICKETTOT").toDouble()), a.value("NR_FATTURADITTE"),
                a.value("NR_FATTURADITTEPROVV")});
    }
    return parts;
}

// What is wrong with the books: a part marked with a number that is not an invoice of
// its own party, kind and state, an invoice whose amount is not that of its parts, an
// invoice number a sale invoice also holds.
QStringList problems(Database &sales, Database &invoices)
{
    struct Header {
        int party;
        QString kind;
        QString state;
        qint64 amount;
        qint64 parts = 0;
    };
    QMap<int, Header> headers;
    QSqlQuery h = invoices.exec(QStringLiteral(
        "SELECT NUMEROFATTURA, CLIENTE, FT_TIPOSTAMPA, FTTIPOELABORAZIONE, LORDOIVA1 FROM "
        "M_FatturaT"));
    while (h.next())
        headers.insert(h.value("NUMEROFATTURA").toInt(),
            {h.value("CLIENTE").toInt(), h.value("FT_TIPOSTAMPA").toString(),
                h.value("FTTIPOELABORAZIONE").toString(), cents(h.value("LORDOIVA1").toDouble())});
    QStringList out;
    for (const Part &p : sourceParts(sales, invoices)) {
        if (!p.definitive.isNull() && !p.provisional.isNull())
            out << p.what + QStringLiteral(": numero definitivo e provvisorio");
        const bool definitive = !p.definitive.isNull();
        const QVariant number = definitive ? p.definitive : p.provisional;
        if (number.isNull())
            continue;
        const auto it = headers.find(number.toInt());
        if (it == headers.end() || it->party != p.party || it->kind != p.kind
            || it->state != (definitive ? QStringLiteral("D") : QStringLiteral("P"))) {
            out << p.what + QStringLiteral(": fattura %1 non sua").arg(number.toInt());
            continue;
        }
        it->parts += p.amount;
    }
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it->amount != it->parts)
            out << QStringLiteral("fattura %1: %2 centesimi, le sue vendite %3")
                       .arg(it.key())
                       .arg(it->amount)
                       .arg(it->parts);
    QSqlQuery f = sales.exec(
        QStringLiteral("SELECT NUMEROFATTURA FROM Venditat WHERE TIPODOCUMENTO = 'FA'"));
    while (f.next())
        if (headers.contains(f.value("NUMEROFATTURA").toInt()))
            out << QStringLiteral("numero %1 emesso due volte")
                       .arg(f.value("NUMEROFATTURA").toInt());
    return out;
}

// Parts of the kind not yet definitively invoiced.
int notInvoiced(Database &sales, Database &invoices, const QString &kind)
{
    int n = 0;
    for (const Part &p : sourceParts(sales, invoices))
        n += p.kind == kind && p.definitive.isNull() ? 1 : 0;
    return n;
}

ElaboraFattureParams runParams()
{
    ElaboraFattureParams p;
    p.invoiceDate = p.movementsDate = QDate(2026, 1, 31);
    return p;
}

// Answers: "Proseguire" over an open run for a run; "Visualizzare i dati", "Passare a
// definitiva" and Yes for a definitive step.
ScriptedRunUi answers(bool definitive)
{
    ScriptedRunUi ui;
    ui.choices = definitive ? QList<int> {1, 0} : QList<int> {0};
    return ui;
}

} // namespace

// One step of a run in a process of its own:
//   INI INVOICEALIAS KIND STEP KILLAT WAIT
// INVOICEALIAS "-" for the main database; KIND B (vouchers and badges) or T (meal tickets:
// the sales on one database, the activities of "ZARP" on two); STEP run or definitive;
// KILLAT: SIGKILL before the KILLAT-th commit (0: never); WAIT 1: waits for a line on its
// standard input after "READY". Says "DONE" or "REFUSED <text>".
POS_HELPER_ROLE(passo)
{
    return TestSupport::runGuarded([&] {
        auto main
            = TestSupport::TempAliases::openIn(TestSupport::session(), arguments.at(0), kMain);
        std::unique_ptr<Database> own;
        if (arguments.at(1) != QLatin1String("-"))
            own = TestSupport::TempAliases::openIn(
                TestSupport::session(), arguments.at(0), arguments.at(1));
        Database *invoices = own ? own.get() : main.get();
        const bool definitive = arguments.at(3) == QLatin1String("definitive");
        const int killAt = arguments.at(4).toInt();
        int commits = 0;
        auto observer = [&] {
            if (++commits == killAt)
                ::kill(::getpid(), SIGKILL);
        };
        std::optional<TDmElaboraFatture> vouchers;
        std::optional<TDmFatturaTicket> tickets;
        if (arguments.at(2) == QLatin1String("B")) {
            vouchers.emplace(main.get());
            vouchers->setInvoiceDatabase([invoices] { return invoices; });
            vouchers->setAboutToCommit(observer);
        } else {
            tickets.emplace(invoices, own ? kInvoices : QStringLiteral("CUVORO"), main.get());
            tickets->setAboutToCommit(observer);
        }
        TestSupport::say("READY");
        if (arguments.at(5) == QLatin1String("1")) {
            std::string go;
            std::getline(std::cin, go);
        }
        ScriptedRunUi ui = answers(definitive);
        try {
            const auto outcome
                = vouchers ? vouchers->Start(runParams(), ui) : tickets->Start(runParams(), ui);
            TestSupport::say(outcome == InvoiceRunOutcome::LeftOpen ? QByteArray("REFUSED ")
                        + ui.said.join(QLatin1Char(' ')).toUtf8().replace('\n', ' ')
                                                                    : QByteArray("DONE"));
        } catch (const std::exception &e) {
            TestSupport::say(QByteArray("REFUSED ") + QByteArray(e.what()).replace('\n', ' '));
        }
        return 0;
    });
}

// Takes sale-invoice numbers as the counter sale does:  INI INVOICEALIAS COUNT
// INVOICEALIAS "-" for the main database.
POS_HELPER_ROLE(fatture_banco)
{
    return TestSupport::runGuarded([&] {
        auto main
            = TestSupport::TempAliases::openIn(TestSupport::session(), arguments.at(0), kMain);
        std::unique_ptr<Database> own;
        if (arguments.at(1) != QLatin1String("-"))
            own = TestSupport::TempAliases::openIn(
                TestSupport::session(), arguments.at(0), arguments.at(1));
        TestSupport::say("READY");
        for (int i = 0; i < arguments.at(2).toInt(); ++i) {
            for (;;) {
                try {
                    const int n = InvoiceCounter::TakeSaleInvoiceNumber(*main, own.get());
                    main->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                              "DATAEMISSIONEDOC, TIPODOCUMENTO, NUMEROFATTURA) "
                                              "VALUES (:P, 1, :D, 'FA', :N)"),
                        {{QStringLiteral("P"), 90000 + n},
                            {QStringLiteral("D"), QDateTime(QDate(2026, 1, 20), QTime(12, 0))},
                            {QStringLiteral("N"), n}});
                    break;
                } catch (const DbError &) {
                    // The counter was busy past the engine's wait: the next attempt.
                }
            }
        }
        TestSupport::say("DONE");
        return 0;
    });
}

namespace {

class InvoiceRunProcesses : public InvoicingTest {
protected:
    void seed() override
    {
        db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (0)"));
        db->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (10, 10)"));
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE, IVA, SCONTO) VALUES "
                                "(3, 'Pasto Tre', 10, 0), (4, 'Pasto Quattro', 10, 0)"));
        // Vouchers and badges of customers 5 to 7, meal tickets of companies 3 and 4.
        db->startTransaction();
        for (int i = 0; i < 24; ++i) {
            const QDateTime at(QDate(2026, 1, 2 + i), QTime(13, 0));
            const int customer = 5 + i % 3;
            addSale({100 + i, at, 10 + i, i % 2 ? customer : 0, i % 2 ? 7.5 + i : 0,
                i % 2 ? 0 : customer, i % 2 ? 0 : 4.25 + i, 1000 + i});
            db->exec(QStringLiteral("UPDATE Venditat SET DITTATICKET1 = :C, "
                                    "TICKETIMPUNITARIO1 = 5.29, NUMEROTICKET1 = :N, IMPTICKET = "
                                    "5.29 * :N WHERE PROGRESSIVO = :P"),
                {{QStringLiteral("C"), 3 + i % 2}, {QStringLiteral("N"), 1 + i % 3},
                    {QStringLiteral("P"), 100 + i}});
        }
        db->commit();
    }

    // The invoices' own database, of the venue's layout, with the tickets' days.
    void addInvoiceDatabase()
    {
        addAlias(kInvoices);
        zarp = openDb(kInvoices);
        createSchema(*zarp, QString::fromLatin1(Alias::Mat));
        zarp->exec(QStringLiteral("INSERT INTO Cliente (ID, RAPPCONVENZIONATO, "
                                  "FL_NUM_FATT_UNICO) VALUES (1, 'C', 'S')"));
        zarp->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (10, 10)"));
        zarp->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE, IVA) VALUES "
                                  "(3, 'Pasto Tre', 10), (4, 'Pasto Quattro', 10)"));
        zarp->exec(QStringLiteral("INSERT INTO T_numfatture (ID, IDPROVVISORIO, ANNO) VALUES "
                                  "(0, 0, 2026)"));
        for (int day = 5; day < 12; ++day)
            zarp->exec(QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, LOCALE, "
                                      "CENTRODICOSTO, CASSA, DITTATICKET, NUMTICKET1, "
                                      "IMPTICKET1, IMPTICKETTOT) VALUES (2026, 1, :G, 1, 1, 1, "
                                      ":D, 2, 5.29, 10.58)"),
                {{QStringLiteral("G"), day}, {QStringLiteral("D"), 3 + day % 2}});
        db->exec(QStringLiteral("DELETE FROM T_numfatture"));
    }
    void TearDown() override
    {
        zarp.reset();
        InvoicingTest::TearDown();
    }
    Database &invoices() { return zarp ? *zarp : *db; }

    // The sales' numbers of the invoices that took their vouchers, badges and tickets
    // cleared; `where` limits it to some sales.
    void clearInvoiceLinks(const QString &where)
    {
        db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABUONO = NULL, "
                                "NR_FATTURABUONOPRO = NULL, NR_FATTURABADGE = NULL, "
                                "NR_FATTURABADGEPRO = NULL, NR_FATTURATICKET1 = NULL, "
                                "NR_FATTURATICKET1PRO = NULL")
            + where);
    }

    // Every invoice and invoice number gone, the numbering back at 0.
    void resetBooks()
    {
        Database &inv = invoices();
        inv.exec(QStringLiteral("DELETE FROM M_FatturaD"));
        inv.exec(QStringLiteral("DELETE FROM M_FatturaT"));
        inv.exec(QStringLiteral("UPDATE T_numfatture SET ID = 0, IDPROVVISORIO = 0"));
        db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = 0"));
        db->exec(QStringLiteral("DELETE FROM T_numfattliberi"));
        db->exec(QStringLiteral("DELETE FROM Venditat WHERE TIPODOCUMENTO = 'FA'"));
        clearInvoiceLinks({});
        if (zarp)
            zarp->exec(QStringLiteral(
                "UPDATE ATTTICKET SET NR_FATTURADITTE = NULL, NR_FATTURADITTEPROVV = NULL"));
    }

    bool startStep(TestSupport::HelperProcess &p, const QString &kind, const QString &step,
        int killAt, bool wait)
    {
        return p.startRole(QStringLiteral("passo"),
            {m_ini, zarp ? kInvoices : QStringLiteral("-"), kind, step, QString::number(killAt),
                wait ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // A step in this process, as the operator starts it; LeftOpen also when it is
    // refused for nothing left to invoice.
    InvoiceRunOutcome step(const QString &kind, bool definitive)
    {
        ScriptedRunUi ui = answers(definitive);
        try {
            if (kind == QLatin1String("B")) {
                TDmElaboraFatture vouchers(db.get());
                vouchers.setInvoiceDatabase([this] { return &invoices(); });
                return vouchers.Start(runParams(), ui);
            }
            TDmFatturaTicket tickets(
                &invoices(), zarp ? kInvoices : QStringLiteral("CUVORO"), db.get());
            return tickets.Start(runParams(), ui);
        } catch (const EDataFatture &) {
            return InvoiceRunOutcome::LeftOpen;
        }
    }

    // The definitive customer invoices go (their numbers noted in issued) and their sales
    // and ticket days are offered again; the numbering goes on. An open run stays: the
    // next run throws it away as the operator does ("Proseguire"), and while it is open no
    // sale invoice may take one of its numbers.
    void dropCustomerInvoices(QSet<int> &issued)
    {
        QSet<int> held;
        QSqlQuery q = invoices().exec(
            QStringLiteral("SELECT NUMEROFATTURA, FTTIPOELABORAZIONE FROM M_FatturaT"));
        while (q.next()) {
            const int number = q.value("NUMEROFATTURA").toInt();
            if (q.value("FTTIPOELABORAZIONE").toString() == QLatin1String("P"))
                held.insert(number);
            else
                issued.insert(number);
        }
        EXPECT_EQ(saleInvoiceNumbers() & held, QSet<int>()) << "a sale took an open run's number";
        Database &inv = invoices();
        Transaction tx(inv);
        inv.exec(QStringLiteral("DELETE FROM M_FatturaD WHERE NUMEROFATTURA IN (SELECT "
                                "NUMEROFATTURA FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'D')"));
        inv.exec(QStringLiteral("DELETE FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'D'"));
        if (zarp)
            zarp->exec(QStringLiteral("UPDATE ATTTICKET SET NR_FATTURADITTE = NULL"));
        tx.commit();
        db->exec(QStringLiteral("UPDATE Venditat SET NR_FATTURABUONO = NULL, NR_FATTURABADGE = "
                                "NULL, NR_FATTURATICKET1 = NULL WHERE TIPODOCUMENTO <> 'FA'"));
    }

    // The year's numbers as the venue's documents hold them: sale invoices, the customer
    // invoices (and those noted in issued) and the numbers a run gave back, which the next
    // documents must take before any later one. Afterwards every number from 1 to the
    // highest is held once.
    void expectOneNumberingWithoutGaps(const QSet<int> &issued)
    {
        QSet<int> customer = issued;
        QSqlQuery h = invoices().exec(QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT"));
        while (h.next())
            customer.insert(h.value("NUMEROFATTURA").toInt());
        QSet<int> all = saleInvoiceNumbers();
        EXPECT_EQ(all & customer, QSet<int>()) << "numbers issued twice";
        all += customer;
        // What was given back, lowest first, goes to the next sale invoices.
        QList<int> free;
        QSqlQuery f = db->exec(
            QStringLiteral("SELECT NUMEROFATTURA FROM T_numfattliberi ORDER BY NUMEROFATTURA"));
        while (f.next())
            free << f.value("NUMEROFATTURA").toInt();
        for (int n : std::as_const(free)) {
            const int taken = InvoiceCounter::TakeSaleInvoiceNumber(*db, &invoices());
            EXPECT_EQ(taken, n) << "a number given back comes first";
            EXPECT_FALSE(all.contains(taken)) << taken;
            all.insert(taken);
        }
        const int highest = all.isEmpty() ? 0 : *std::max_element(all.begin(), all.end());
        QList<int> missing;
        for (int n = 1; n <= highest; ++n)
            if (!all.contains(n))
                missing << n;
        EXPECT_EQ(missing, QList<int>()) << "numbers issued to nothing, up to " << highest;
        // The next one follows the highest.
        EXPECT_EQ(InvoiceCounter::TakeSaleInvoiceNumber(*db, &invoices()), highest + 1);
    }

    // A sale invoice of the counter sale, taken here.
    int counterSaleInvoice(int progressivo)
    {
        const int n = InvoiceCounter::TakeSaleInvoiceNumber(*db, &invoices());
        db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                "DATAEMISSIONEDOC, TIPODOCUMENTO, NUMEROFATTURA) VALUES (:P, 1, "
                                ":D, 'FA', :N)"),
            {{QStringLiteral("P"), progressivo},
                {QStringLiteral("D"), QDateTime(QDate(2026, 1, 20), QTime(12, 0))},
                {QStringLiteral("N"), n}});
        return n;
    }

    // The numbers of the open provisional run, lowest first.
    QList<int> openRunNumbers()
    {
        QList<int> numbers;
        QSqlQuery q = invoices().exec(QStringLiteral("SELECT NUMEROFATTURA FROM M_FatturaT WHERE "
                                                     "FTTIPOELABORAZIONE = 'P' ORDER BY "
                                                     "NUMEROFATTURA"));
        while (q.next())
            numbers << q.value("NUMEROFATTURA").toInt();
        return numbers;
    }

    void saleInvoicesAgainstRuns();

    QSet<int> saleInvoiceNumbers() const
    {
        QSet<int> sold;
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT NUMEROFATTURA FROM Venditat WHERE TIPODOCUMENTO = 'FA'"));
        while (q.next())
            sold.insert(q.value("NUMEROFATTURA").toInt());
        return sold;
    }

    std::unique_ptr<Database> zarp;
};

TEST_P(InvoiceRunProcesses, TwoRunsAtOnceNeverDoubleAnInvoice)
{
    // Two steps started at once, over an open run of a kind or none.
    struct Pair {
        const char *first, *firstStep, *second, *secondStep, *open;
    };
    constexpr Pair kPairs[] = {
        {"B", "run", "B", "run", nullptr},
        {"T", "run", "T", "run", nullptr},
        {"B", "run", "T", "run", nullptr},
        {"T", "run", "B", "run", "B"},
        {"B", "definitive", "T", "run", "B"},
        {"T", "definitive", "B", "run", "T"},
        {"B", "definitive", "B", "definitive", "B"},
    };
    // What a step that came second may answer: refused while the other runs or because
    // the other changed the open run, or (when it began after the other's end) what the
    // new state gives: the numerators' check of a definitive step, which the other's
    // definitive step moved on.
    const QList<QByteArray> allowed = {"un'altra postazione", "Impossibile proseguire",
        "Tutte le fatture sono definitive", "verificare numeratori fattura"};
    constexpr int kRounds = 4;
    for (const Pair &pair : kPairs) {
        int refused = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(QStringLiteral("%1 %2 + %3 %4, giro %5")
                             .arg(QLatin1String(pair.first), QLatin1String(pair.firstStep),
                                 QLatin1String(pair.second), QLatin1String(pair.secondStep))
                             .arg(round)
                             .toStdString());
            resetBooks();
            if (pair.open) {
                ASSERT_EQ(step(QLatin1String(pair.open), false), InvoiceRunOutcome::Invoiced);
            }
            TestSupport::HelperProcess a, b;
            ASSERT_TRUE(
                startStep(a, QLatin1String(pair.first), QLatin1String(pair.firstStep), 0, true));
            ASSERT_TRUE(
                startStep(b, QLatin1String(pair.second), QLatin1String(pair.secondStep), 0, true));
            ASSERT_EQ(a.readLine(), "READY");
            ASSERT_EQ(b.readLine(), "READY");
            a.writeLine("GO");
            b.writeLine("GO");
            const QByteArray ra = a.readLine(60000), rb = b.readLine(60000);
            ASSERT_TRUE(ra == "DONE" || ra.startsWith("REFUSED")) << ra.toStdString();
            ASSERT_TRUE(rb == "DONE" || rb.startsWith("REFUSED")) << rb.toStdString();
            EXPECT_TRUE(ra == "DONE" || rb == "DONE") << ra.toStdString() << rb.toStdString();
            refused += (ra != "DONE") + (rb != "DONE");
            for (const QByteArray &r : {ra, rb}) {
                if (r != "DONE") {
                    EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(),
                        [&](const QByteArray &text) { return r.contains(text); }))
                        << r.toStdString();
                }
            }
            EXPECT_EQ(problems(*db, invoices()), QStringList());
            // The open run becomes definitive and nothing is billed twice.
            const QString open = SqlHelpers::primo(*db,
                QStringLiteral("SELECT MIN(FT_TIPOSTAMPA) FROM M_FatturaT WHERE "
                               "FTTIPOELABORAZIONE = 'P'"))
                                     .toString();
            if (!open.isEmpty()) {
                EXPECT_EQ(step(open, true), InvoiceRunOutcome::MadeDefinitive);
                EXPECT_EQ(notInvoiced(*db, invoices(), open), 0);
            }
            EXPECT_EQ(problems(*db, invoices()), QStringList());
        }
        std::printf("due passi insieme %s %s + %s %s: %d giri, %d rifiutati\n", pair.first,
            pair.firstStep, pair.second, pair.secondStep, kRounds, refused);
    }
}

// A station issuing sale invoices while runs are written, made definitive or thrown away
// (the next run's "Proseguire"): no number twice, none issued to nothing.
void InvoiceRunProcesses::saleInvoicesAgainstRuns()
{
    constexpr int kSaleInvoices = 80;
    TestSupport::HelperProcess counter;
    ASSERT_TRUE(counter.startRole(QStringLiteral("fatture_banco"),
        {m_ini, zarp ? kInvoices : QStringLiteral("-"), QString::number(kSaleInvoices)}));
    ASSERT_EQ(counter.readLine(), "READY");
    // Runs, made definitive or left open, while the counter sale invoices.
    int steps = 0;
    QSet<int> issued;
    for (int round = 0; round < 8 && !counter.process().waitForFinished(0); ++round) {
        const QString kind = round % 2 ? QStringLiteral("T") : QStringLiteral("B");
        try {
            steps += step(kind, false) == InvoiceRunOutcome::Invoiced;
            if (round % 3 != 2)
                steps += step(kind, true) == InvoiceRunOutcome::MadeDefinitive;
        } catch (const OperationError &e) {
            // A step refused because the counter stayed busy is allowed; a wrong book is
            // not.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Causa"))) << e.what();
        }
        EXPECT_EQ(problems(*db, invoices()), QStringList());
        dropCustomerInvoices(issued);
    }
    ASSERT_EQ(counter.waitForLine("DONE", 60000), "DONE")
        << counter.lines().join('\n').toStdString();
    EXPECT_GT(steps, 0);
    // Every sale invoice has a number of its own, none that a customer invoice held.
    const QSet<int> sold = saleInvoiceNumbers();
    EXPECT_EQ(sold.size(), kSaleInvoices);
    EXPECT_EQ(sold & issued, QSet<int>());
    std::printf("fatture al banco %d, fatture clienti %d, passi %d, numeri doppi %d\n",
        int(sold.size()), int(issued.size()), steps, int((sold & issued).size()));
    // The run left open goes as the operator throws it away.
    if (HasProvisionalInvoicesOfKind(invoices())) {
        ScriptedRunUi ui;
        TDmElaboraFatture vouchers(db.get());
        vouchers.setInvoiceDatabase([this] { return &invoices(); });
        vouchers.DeleteProvisionalRun(ui);
    }
    expectOneNumberingWithoutGaps(issued);
}

TEST_P(InvoiceRunProcesses, SaleInvoicesNeverTakeANumberOfTheRuns)
{
    saleInvoicesAgainstRuns();
}

TEST_P(InvoiceRunProcesses, SaleInvoicesNeverTakeANumberOfTheRunsOnTwoDatabases)
{
    addInvoiceDatabase();
    saleInvoicesAgainstRuns();
}

// The numbers of a run thrown away while a sale invoice went past them: the run made again
// takes them back; a run deleted leaves them to the next sale invoices, before any later
// number. In both layouts.
TEST_P(InvoiceRunProcesses, ANumberARunGivesBackIsTakenBeforeAnyLaterOne)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "fatture nel loro database" : "un database");
        if (own)
            addInvoiceDatabase();
        resetBooks();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(counterSaleInvoice(91000 + i), i + 1);
        ASSERT_EQ(step(QStringLiteral("B"), false), InvoiceRunOutcome::Invoiced);
        const QList<int> first = openRunNumbers();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.first(), 4);
        // A sale invoice meanwhile comes after the open run.
        const int sale = counterSaleInvoice(91010);
        EXPECT_EQ(sale, first.last() + 1);
        // "Proseguire": the run made again has the same numbers.
        ASSERT_EQ(step(QStringLiteral("B"), false), InvoiceRunOutcome::Invoiced);
        EXPECT_EQ(openRunNumbers(), first);
        EXPECT_EQ(step(QStringLiteral("B"), true), InvoiceRunOutcome::MadeDefinitive);
        EXPECT_EQ(counterSaleInvoice(91011), sale + 1);

        // A run deleted without a new one: the sale invoices take its numbers first.
        ASSERT_EQ(step(QStringLiteral("T"), false), InvoiceRunOutcome::Invoiced);
        const QList<int> second = openRunNumbers();
        ASSERT_FALSE(second.isEmpty());
        EXPECT_EQ(second.first(), sale + 2);
        const int after = counterSaleInvoice(91012);
        EXPECT_EQ(after, second.last() + 1);
        ScriptedRunUi ui;
        TDmElaboraFatture vouchers(db.get());
        vouchers.setInvoiceDatabase([this] { return &invoices(); });
        vouchers.DeleteProvisionalRun(ui);
        for (int i = 0; i < second.size(); ++i)
            EXPECT_EQ(counterSaleInvoice(91020 + i), second.at(i));
        EXPECT_EQ(counterSaleInvoice(91030), after + 1);
        EXPECT_EQ(problems(*db, invoices()), QStringList());
        expectOneNumberingWithoutGaps({});
    }
}

TEST_P(InvoiceRunProcesses, AKillAtEachCommitOnTwoDatabasesLosesNothing)
{
    addInvoiceDatabase();
    struct Case {
        const char *kind;
        bool definitive;
    };
    constexpr Case kCases[] = {{"B", false}, {"B", true}, {"T", false}, {"T", true}};
    // The run and the definitive step commit the invoices, the sales, then the note.
    constexpr int kCommits = 3;
    int kills = 0;
    for (const Case &c : kCases) {
        for (int killAt = 1; killAt <= kCommits; ++killAt) {
            const QString kind = QLatin1String(c.kind);
            SCOPED_TRACE(
                QStringLiteral("%1 %2, ucciso al commit %3")
                    .arg(kind,
                        c.definitive ? QStringLiteral("definitiva") : QStringLiteral("provvisoria"))
                    .arg(killAt)
                    .toStdString());
            resetBooks();
            // A definitive step is killed over a run of its kind; a run over an open run
            // of the other kind, which it throws away.
            const QString other
                = kind == QLatin1String("B") ? QStringLiteral("T") : QStringLiteral("B");
            const QString before = c.definitive ? kind : other;
            ASSERT_EQ(step(before, false), InvoiceRunOutcome::Invoiced);
            // A sale invoice goes past the open run, whose numbers a run thrown away gives
            // back.
            counterSaleInvoice(92000);
            TestSupport::HelperProcess p;
            ASSERT_TRUE(startStep(p, kind,
                c.definitive ? QStringLiteral("definitive") : QStringLiteral("run"), killAt,
                false));
            ASSERT_EQ(p.readLine(), "READY");
            EXPECT_EQ(p.readLine(), "") << "the step ended before its kill";
            EXPECT_EQ(p.exitCode(), -1);
            ++kills;
            // The next start finishes or undoes the step; then the kind is invoiced to
            // the end, each part once.
            const InvoiceRunOutcome next = step(kind, c.definitive);
            if (next != InvoiceRunOutcome::MadeDefinitive) {
                // The run was undone, or the open run is another's: invoiced again.
                if (HasProvisionalInvoicesOfKind(invoices())) {
                    EXPECT_EQ(step(kind, true), InvoiceRunOutcome::MadeDefinitive);
                }
            }
            EXPECT_EQ(problems(*db, invoices()), QStringList());
            if (notInvoiced(*db, invoices(), kind) != 0) {
                EXPECT_EQ(step(kind, false), InvoiceRunOutcome::Invoiced);
                EXPECT_EQ(step(kind, true), InvoiceRunOutcome::MadeDefinitive);
            }
            EXPECT_EQ(notInvoiced(*db, invoices(), kind), 0);
            EXPECT_EQ(problems(*db, invoices()), QStringList());
            if (HasProvisionalInvoicesOfKind(invoices())) {
                EXPECT_EQ(step(other, true), InvoiceRunOutcome::MadeDefinitive);
            }
            expectOneNumberingWithoutGaps({});
        }
    }
    std::printf("uccisioni per punto di commit: %d casi x %d commit = %d\n", int(std::size(kCases)),
        kCommits, kills);
}

TEST_P(InvoiceRunProcesses, AWriterNeverAddsToAnotherPartysInvoice)
{
    // A definitive voucher invoice holds number 1 while the numerator still says 0: the
    // ticket run would take 1 and is stopped, leaving nothing.
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                            "FTTIPOELABORAZIONE, FT_TIPOSTAMPA, LORDOIVA1) VALUES (2026, 1, 5, "
                            "'D', 'B', 12.5)"));
    db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'N'"));
    try {
        step(QStringLiteral("T"), false);
        FAIL() << "the run should have been stopped";
    } catch (const OperationError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("fattura nr. 1 del 2026")))
            << e.what();
    }
    EXPECT_EQ(SqlHelpers::primo(*db, QStringLiteral("SELECT LORDOIVA1 FROM M_FatturaT")).toDouble(),
        12.5);
    EXPECT_EQ(SqlHelpers::primo(*db, QStringLiteral("SELECT COUNT(*) FROM M_FatturaT")).toInt(), 1);
    EXPECT_EQ(SqlHelpers::primo(*db,
                  QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE "
                                 "NR_FATTURATICKET1PRO IS NOT NULL"))
                  .toInt(),
        0);
}

TEST_P(InvoiceRunProcesses, ANumberHeldByAnOpenRunGoesToNoOtherDocument)
{
    // An open voucher run holds 10 and 11 (the customer invoices went up to 9).
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 9"));
    db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = 9"));
    ASSERT_EQ(step(QStringLiteral("B"), false), InvoiceRunOutcome::Invoiced);
    ASSERT_EQ(
        SqlHelpers::primo(*db, QStringLiteral("SELECT IDPROVVISORIO FROM T_numfatture")).toInt(),
        12);
    // Sale invoices meanwhile come after the run's numbers, and the run goes through.
    EXPECT_EQ(InvoiceCounter::TakeSaleInvoiceNumber(*db), 13);
    EXPECT_EQ(InvoiceCounter::TakeSaleInvoiceNumber(*db), 14);
    EXPECT_EQ(step(QStringLiteral("B"), true), InvoiceRunOutcome::MadeDefinitive);
    EXPECT_EQ(InvoiceCounter::TakeSaleInvoiceNumber(*db), 15);

    // A sale invoice written inside the range of an open run by an older program stops
    // the definitive step, whatever the counter says.
    QSet<int> issued;
    dropCustomerInvoices(issued);
    ASSERT_EQ(step(QStringLiteral("T"), false), InvoiceRunOutcome::Invoiced);
    const int first = SqlHelpers::primo(*db,
        QStringLiteral("SELECT MIN(NUMEROFATTURA) FROM "
                       "M_FatturaT WHERE FTTIPOELABORAZIONE "
                       "= 'P'"))
                          .toInt();
    EXPECT_EQ(first, 16);
    db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAEMISSIONEDOC, "
                            "TIPODOCUMENTO, NUMEROFATTURA) VALUES (99001, 1, :D, 'FA', :N)"),
        {{QStringLiteral("D"), QDateTime(QDate(2026, 1, 20), QTime(12, 0))},
            {QStringLiteral("N"), first}});
    db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = PROGRESSIVO + 40"));
    ScriptedRunUi ui = answers(true);
    TDmFatturaTicket tickets(db.get(), QStringLiteral("CUVORO"), db.get());
    EXPECT_EQ(tickets.Start(runParams(), ui), InvoiceRunOutcome::LeftOpen);
    EXPECT_TRUE(ui.said.contains(QStringLiteral("avviso:") + InconsistentNumeratorsText))
        << ui.said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(SqlHelpers::primo(*db,
                  QStringLiteral("SELECT COUNT(*) FROM M_FatturaT WHERE "
                                 "FTTIPOELABORAZIONE = 'D'"))
                  .toInt(),
        0);
}

DESK_DB_INSTANTIATE(InvoiceRunProcesses);

} // namespace

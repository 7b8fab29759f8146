/*
 * Fills a fresh pair of databases with a small day whose sums the tests know by heart. SetUp
 * registers the aliases, creates both databases and inserts the records, first the venue's tables
 * and invoices, then the test bills and normal sales; TearDown undoes it.
 */
#include "SondeoFixture.h"

#include "Catalogue.h"
#include "Database.h"
#include "TempAliases.h"

#include <QSqlQuery>

void SondeoFixture::SetUp()
{
    // The skip returns from SetUp, but TearDown still runs and finds the pointers null.
    if (!TestSupport::engineAvailable(GetParam()))
        GTEST_SKIP() << "PostgreSQL non disponibile";
    aliases = std::make_unique<TestSupport::TempAliases>(GetParam());
    // The databases are created by alias name through the session, so it has to know the aliases
    // first.
    aliases->useInSession(TestSupport::session());
    aliases->add(QLatin1String(Alias::Mat));
    aliases->add(QLatin1String(Alias::Prova));
    mat = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
    prova = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Prova));
    Database &m = *mat;
    // CODICECOPERTO 1 is the article "Coperto" below, whose quantity the covers figure is expected
    // to give.
    m.exec("INSERT INTO Cliente (ID, RAGIONESOCIALE, CODICECOPERTO) VALUES (1, 'Gino', 1)");
    m.exec("INSERT INTO TAB_CASS (ID, DESCRIZIONE) VALUES (1, 'Cassa sala')");
    m.exec("INSERT INTO TAB_CASS (ID, DESCRIZIONE) VALUES (2, 'Cassa bar')");
    m.exec("INSERT INTO T_operatore (ID, DESCRIZIONE) VALUES (1, 'Mario Rossi')");
    m.exec("INSERT INTO T_operatore (ID, DESCRIZIONE) VALUES (2, 'Giulia Bianchi')");
    m.exec("INSERT INTO T_sala (ID, DESCRIZIONE) VALUES (1, 'Sala interna')");
    m.exec("INSERT INTO T_sala (ID, DESCRIZIONE) VALUES (2, 'Veranda')");
    m.exec("INSERT INTO T_tavolo (ID, ID_SALA) VALUES (1, 1)");
    m.exec("INSERT INTO T_tavolo (ID, ID_SALA) VALUES (21, 2)");
    // Only this class has a percentage: 10 % of the 33,00 of spaghetti makes the 3,00 accrued.
    m.exec(
        "INSERT INTO TAB_CMER (ID, DESCRIZIONE, NR_PERCDAMATURARE) VALUES ('020000', 'Primi', 10)");
    m.exec("INSERT INTO TAB_CMER (ID, DESCRIZIONE) VALUES ('090000', 'Servizi')");
    m.exec("INSERT INTO Tab_arti (ID, DESCRIZIONE, CLASSMERCEOLOGICA) VALUES (1, 'Coperto', "
           "'090000')");
    m.exec("INSERT INTO Tab_arti (ID, DESCRIZIONE, CLASSMERCEOLOGICA) "
           "VALUES (20, 'Spaghetti alla carbonara', '020000')");
    // Cash-payment invoices with cents, one of another cash desk, one the day after.
    const struct {
        int numero;
        QDate data;
        double lordo;
        int cassa;
    } fatture[] = {{1, QDate(2026, 3, 31), 10.45, 1}, {2, QDate(2026, 3, 31), 20.30, 2},
        {3, QDate(2026, 4, 1), 99, 1}};
    // The two of 31 March make 30,75; counting the third would give 129,75.
    for (const auto &f : fatture)
        m.exec("INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, DATAOPERAZIONE, FT_TIPOSTAMPA, "
               "LORDOIVA1, CASSA) VALUES (2026, :N, :D, 'C', :L, :C)",
            {{"N", f.numero}, {"D", f.data}, {"L", f.lordo}, {"C", f.cassa}});

    // The document date is one day after the entry, so a query on the wrong one of the two finds
    // different bills.
    const auto bill = [](Database &db, int prog, const char *tipo, const QDateTime &at,
                          double netto, int cassa, int operatore, int tavolo, double badge = 0) {
        db.exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, TIPODOCUMENTO, DATAINSERIMENTO, "
                "DATAEMISSIONEDOC, IMPORTONETTO, IMPORTO, CASSA, OPERATORE, NTAVOLO, IMPBADGE) "
                "VALUES (:P, 1, :T, :D, :E, :N, :N, :C, :O, :TV, :B)",
            {{"P", prog}, {"T", tipo}, {"D", at}, {"E", at.addDays(1)}, {"N", netto}, {"C", cassa},
                {"O", operatore}, {"TV", tavolo}, {"B", badge}});
    };
    const auto line = [](Database &db, int prog, int riga, int art, double qta, double prezzo) {
        db.exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                "PREZZOUNITARIO, CT_CAMERIERE) VALUES (:P, 1, :R, :A, :Q, :U, 1)",
            {{"P", prog}, {"R", riga}, {"A", art}, {"Q", qta}, {"U", prezzo}});
    };
    Database &p = *prova;
    const QDateTime at(QDate(2026, 3, 31), QTime(13, 0));
    // 24 is two covers at 2 and two dishes at 10. The variant added below, 1,50 on each dish, is
    // not in this amount.
    bill(p, 1, "CP", at, 24, 1, 1, 1);
    line(p, 1, 1, 1, 2, 2);
    line(p, 1, 2, 20, 2, 10);
    p.exec("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) "
           "VALUES (1, 1, 2, 1, 1.5)");
    // Entered at 14:00 at the other cash desk, by the other operator, in the other room, with 4
    // paid by badge.
    bill(p, 2, "CP", at.addSecs(3600), 10, 2, 2, 21, 4);
    line(p, 2, 1, 20, 1, 10);
    // The minute after the period's last.
    bill(p, 3, "CP", QDateTime(QDate(2026, 3, 31), QTime(22, 1)), 100, 1, 1, 1);
    line(p, 3, 1, 20, 10, 10);
    // Normal sales: the document date (the day after the entry) selects them.
    bill(m, 1, "SC", at.addDays(-1), 30, 1, 1, 1);
    bill(m, 2, "RI", at.addDays(-1), 15, 2, 2, 21);
}

// The databases go before the aliases they were created under.
void SondeoFixture::TearDown()
{
    prova.reset();
    mat.reset();
    aliases.reset();
}

// The table name is put into the text because SQL cannot bind it. -1 marks a missing result, apart
// from an empty table's 0.
int SondeoFixture::rows(Database &db, const char *table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)));
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

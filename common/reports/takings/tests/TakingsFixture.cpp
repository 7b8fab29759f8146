/*
 * Fills a fresh database with a small set of sales, lines and invoices whose sums the tests know
 * by heart. SetUp creates the database for the engine under test, writes the rows, sets the locale
 * if asked and lets fill() add more; TearDown undoes it in reverse. The rows depend on each other
 * through sale numbers, table numbers, customer IDs and the cover article, so a changed value
 * shifts the expected sums of several tests.
 */
#include "TakingsFixture.h"

#include "Catalogue.h"
#include "Database.h"
#include "Session.h"
#include "TempAliases.h"

#include <QLocale>

namespace {

// One Venditat row, filled by position. sconto is a percentage and scontato an amount: sale 2 has
// 10 on 40 and nets 36, sale 4 has 5 on 100 and nets 95.
struct Vendita {
    int progressivo;
    const char *data;
    const char *tipo;
    const char *conto;
    double importo, netto, sconto, scontato, buono, badge;
    int clienteBadge;
    double ticket, carta;
    int ricevuta, fattura, tavolo, cassa;
    const char *utente;
    int operatore;
    double maggImp;
};

// PROGRESSIVO, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, IVA
struct Riga {
    int progressivo, articolo;
    double qta, prezzo, iva;
};

} // namespace

void TakingsFixture::SetUp()
{
    // Must come before anything is created: the skip leaves SetUp at once, with both pointers
    // still null.
    if (!TestSupport::engineAvailable(GetParam()))
        GTEST_SKIP() << "PostgreSQL non disponibile";
    aliases = std::make_unique<TestSupport::TempAliases>(GetParam());
    aliases->useInSession(TestSupport::session());
    // The alias has to exist before a database can be created under it.
    aliases->add(QLatin1String(Alias::Mat));
    db = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
    Database &d = *db;
    // Article 900 is the cover charge, so its line quantities are the covers, and 'C' is the
    // customer class whose badge sales count as BADGEC.
    d.exec(QStringLiteral("INSERT INTO Cliente (ID, RAGIONESOCIALE, CODICECOPERTO, "
                          "RAPPCONVENZIONATO) VALUES (1, 'Trattoria da Gino', 900, 'C')"));
    // Customer 10 is of the agreed class and 11 is not. Sale 7 names customer 99, who has no row
    // here, and its badge still counts among the others.
    d.exec(QStringLiteral(
        "INSERT INTO Tab_cli (ID, RAGIONESOCIALE, RAPPORTO) VALUES (10, 'Ditta', 'C')"));
    d.exec(QStringLiteral(
        "INSERT INTO Tab_cli (ID, RAGIONESOCIALE, RAPPORTO) VALUES (11, 'Rossi', 'A')"));
    // Only two rates, so the other two slots stay at 0. The 4 % used by sale 6 and by customer
    // invoice 3 has no slot.
    d.exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (1, 10)"));
    d.exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (2, 22)"));
    // Each table stands in its own room: a filter on room 1 keeps sales 1, 3, 4 and 7, gross 50 +
    // 12 + 95 + 0 = 157.
    d.exec(QStringLiteral("INSERT INTO T_tavolo (ID, ID_SALA) VALUES (1, 1)"));
    d.exec(QStringLiteral("INSERT INTO T_tavolo (ID, ID_SALA) VALUES (2, 2)"));

    // Sales 7 and 8 stand on either side of the period's end: 23:59:30 is inside, midnight of
    // 02/04 is outside. Sale 5 is a test bill (CP), and "AS" marks the takeaway sales 3 and 6.
    // Sale 7 has no amount and receipt number 0, which must not enter the number range.
    const Vendita vendite[] = {
        {1, "2026-03-30T12:10:00", "SC", "NO", 50, 50, 0, 0, 0, 0, 0, 0, 20, 0, 0, 1, 1, "ANNA", 1,
            0},
        {2, "2026-03-30T13:00:00", "RI", "NO", 40, 36, 10, 0, 10, 0, 0, 0, 0, 5, 0, 2, 2, "BRUNO",
            2, 0},
        {3, "2026-03-30T20:30:00", "RI", "AS", 12, 12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 1, "BRUNO", 1,
            0},
        {4, "2026-03-31T12:00:00", "FA", "NO", 100, 95, 0, 5, 15, 30, 10, 0, 0, 0, 7, 1, 1, "BRUNO",
            1, 0},
        {5, "2026-03-31T21:00:00", "CP", "NO", 20, 20, 0, 0, 0, 0, 0, 8, 5, 0, 0, 2, 2, "BRUNO", 1,
            0},
        {6, "2026-04-01T09:00:00", "FA", "AS", 30, 30, 0, 0, 0, 30, 11, 0, 0, 0, 9, 2, 2, "BRUNO",
            1, 0},
        {7, "2026-04-01T23:59:30", "RI", "NO", 0, 0, 0, 3, 0, 5, 99, 0, 0, 0, 0, 1, 1, "BRUNO", 1,
            2},
        {8, "2026-04-02T00:00:00", "SC", "NO", 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "ANNA",
            1, 0},
    };
    for (const Vendita &v : vendite) {
        // Issue date and entry date get the same instant, so a sale falls in the same period by
        // either column.
        d.exec(QStringLiteral(
                   "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAEMISSIONEDOC, "
                   "DATAINSERIMENTO, TIPODOCUMENTO, DD_TIPO_CONTO, IMPORTO, IMPORTONETTO, SCONTO, "
                   "IMPORTOSCONTATO, IMPBUONO, IMPBADGE, CLIENTEBADGE, IMPTICKET, IMPCARTACREDITO, "
                   "NUMERORICEVUTA, NUMEROFATTURA, NTAVOLO, CASSA, UTENTE, OPERATORE, "
                   "MAGGIORAZIONEIMP) VALUES (:P, 1, :D, :D, :T, :C, :I, :N, :S, :SI, :B, :BA, "
                   ":CB, :TI, :CA, :R, :F, :TV, :CS, :U, :O, :M)"),
            {{"P", v.progressivo}, {"D", QDateTime::fromString(v.data, Qt::ISODate)}, {"T", v.tipo},
                {"C", v.conto}, {"I", v.importo}, {"N", v.netto}, {"S", v.sconto},
                {"SI", v.scontato}, {"B", v.buono}, {"BA", v.badge}, {"CB", v.clienteBadge},
                {"TI", v.ticket}, {"CA", v.carta}, {"R", v.ricevuta}, {"F", v.fattura},
                {"TV", v.tavolo}, {"CS", v.cassa}, {"U", v.utente}, {"O", v.operatore},
                {"M", v.maggImp}});
    }
    // The lines of sales 1 to 6 add up to IMPORTO before discount: sale 2 is 30 + 2 x 4, plus 2
    // for its variant, = 40. Sale 8's line costs nothing, so it adds 3 covers but no VAT amount.
    const Riga righe[] = {
        {1, 1, 2, 20, 10},
        {1, 900, 2, 5, 10},
        {2, 2, 1, 30, 22},
        {2, 900, 2, 4, 10},
        {3, 3, 1, 12, 10},
        {4, 1, 5, 20, 10},
        {4, 900, 4, 0, 10},
        {5, 900, 1, 20, 22},
        {6, 4, 3, 10, 4},
        {7, 5, 1, 0, 10},
        {8, 900, 3, 0, 10},
    };
    int n = 0;
    for (const Riga &r : righe)
        d.exec(
            QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                           "QTAORDINATA, PREZZOUNITARIO, IVA) VALUES (:P, 1, :R, :A, :Q, :PR, :I)"),
            {{"P", r.progressivo}, {"R", ++n}, {"A", r.articolo}, {"Q", r.qta}, {"PR", r.prezzo},
                {"I", r.iva}});
    // The article of sale 2 carries a priced variant.
    d.exec(QStringLiteral("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, "
                          "PREZZO) VALUES (2, 1, 3, 1, 2)"));

    // Cash-payment invoices: two in the period on different desks, one after it, one of
    // another kind.
    const struct {
        int numero;
        const char *data;
        const char *tipo;
        double lordo;
        int cassa;
    } versamenti[] = {
        {21, "2026-03-30", "C", 100, 1},
        {22, "2026-03-31", "C", 50, 2},
        {23, "2026-04-03", "C", 500, 1},
        {24, "2026-03-31", "B", 70, 1},
    };
    // Within the three days only 21 and 22 count, 100 + 50 = 150. Number 23 adds 500 in the long
    // period.
    for (const auto &v : versamenti)
        d.exec(QStringLiteral("INSERT INTO M_FatturaTVersa (ANNO, NUMEROFATTURA, DATAOPERAZIONE, "
                              "FT_TIPOSTAMPA, LORDOIVA1, CASSA) VALUES (2026, :N, :D, :T, :L, :C)"),
            {{"N", v.numero}, {"D", QDate::fromString(v.data, Qt::ISODate)}, {"T", v.tipo},
                {"L", v.lordo}, {"C", v.cassa}});
    // Customer invoices: confirmed at 10 % with a discount, provisional, confirmed at 4 %.
    const struct {
        int numero;
        const char *data;
        double iva, lordo, sconto;
        const char *stato;
    } fatture[] = {
        {1, "2026-03-31", 10, 110, 10, "D"},
        {2, "2026-03-31", 10, 50, 0, "P"},
        {3, "2026-04-01", 4, 20, 0, "D"},
    };
    // Only those with "D" count: 110 less 10 % is 99, of which 9 is tax, and 20 at 4 % brings the
    // total to 119.
    for (const auto &f : fatture)
        d.exec(
            QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, DATAOPERAZIONE, IVA1, "
                           "LORDOIVA1, SCONTO, FTTIPOELABORAZIONE) VALUES (2026, :N, :D, :I, :L, "
                           ":S, :T)"),
            {{"N", f.numero}, {"D", QDate::fromString(f.data, Qt::ISODate)}, {"I", f.iva},
                {"L", f.lordo}, {"S", f.sconto}, {"T", f.stato}});
    // The default locale belongs to the whole process, so TearDown has to put it back for the
    // tests that follow.
    if (m_italian)
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Runs last, so an override finds the database open, all rows written and the locale set.
    fill();
}

// Also runs after a skipped SetUp, when both pointers are null and resetting them does nothing.
// The database goes before the aliases it was created under.
void TakingsFixture::TearDown()
{
    if (m_italian)
        QLocale::setDefault(QLocale::c());
    db.reset();
    aliases.reset();
}

TDatiStampaRiepIncassi TakingsFixture::periodo()
{
    // Desk, room, user and operator keep their defaults; a test sets the filter it needs on its
    // own copy.
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(QDate(2026, 3, 30), QTime(0, 0));
    d.fine = QDateTime(QDate(2026, 4, 1), QTime(23, 59, 59));
    return d;
}

TDatiStampaRiepIncassi TakingsFixture::periodoLungo()
{
    // These 61 days also take in sale 8 and cash-payment invoice 23.
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(QDate(2026, 3, 3), QTime(0, 0));
    d.fine = QDateTime(QDate(2026, 5, 2), QTime(23, 59, 59));
    return d;
}

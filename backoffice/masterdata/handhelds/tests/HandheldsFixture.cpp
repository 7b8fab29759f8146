/*
 * Gives a test a throwaway copy of the demo venue in a temporary folder, opens three of its
 * databases and, on request, replaces the handheld layout with known rows. SetUp does not seed, so
 * a test that needs the layout calls seed() before it builds a TDmConfPalm, which loads its
 * article list while being constructed. The module is handed cuvoro() and touch(); what it writes
 * for the handhelds is read back through palm() with rows() and scalar().
 */
#include "HandheldsFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Registry.h"
#include "RowWrite.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QSqlQuery>
#include <QSqlRecord>

const QDateTime HandheldsTest::Stamp(QDate(2026, 3, 1), QTime(10, 5, 0));
// The hour has one digit on purpose of the text files: they write it as "9:05:03", without a
// leading zero.
const QDateTime HandheldsTest::Now(QDate(2026, 12, 17), QTime(9, 5, 3));

void HandheldsTest::SetUp()
{
    // The copy and both settings must precede the first open(): the session resolves the aliases
    // through the configuration file of the copied venue.
    TestSupport::DemoVenueCopy venue(m_dir.path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    Registry::setMachineFolder(m_dir.filePath(QStringLiteral("registro")));
    m_cuvoro = std::make_unique<Database>(TestSupport::session());
    m_cuvoro->open(QStringLiteral("CUVOMATEURO"));
    m_touch = std::make_unique<Database>(TestSupport::session());
    m_touch->open(QStringLiteral("CUVOTAPEURO"));
    m_palm = std::make_unique<Database>(TestSupport::session());
    m_palm->open(QStringLiteral("CUVOPALMEURO"));
}

void HandheldsTest::TearDown()
{
    // The connections are released here, while m_dir still exists; the folder goes later, with the
    // fixture. Modules built in a test body are locals and are gone by now, so none is left
    // holding these pointers.
    Registry::setMachineFolder(QString());
    m_palm.reset();
    m_touch.reset();
    m_cuvoro.reset();
}

void HandheldsTest::insert(Database *db, const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*db, table, values);
}

QVariant HandheldsTest::scalar(Database *db, const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*db, sql, params);
}

QStringList HandheldsTest::rows(Database *db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db->exec(sql);
    while (q.next()) {
        QStringList f;
        // A NULL becomes an empty field, so it looks the same as an empty text. A query without
        // rows gives an empty list.
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

void HandheldsTest::seed()
{
    Database *t = touch();
    t->exec(QStringLiteral("DELETE FROM A_ELEMENTI"));
    t->exec(QStringLiteral("DELETE FROM A_GRUPPI"));
    const auto gruppo = [&](int id, const QString &text, int pos) {
        insert(t, QStringLiteral("A_GRUPPI"),
            {{"ID_CODICE", id}, {"DD_DESCRIZIONE", text}, {"CD_ORDINAMENTO", pos},
                {"CD_COLORE", 0xFFFFFF}});
    };
    // Position and number disagree (group 2 comes first, group 1 second), so a test can tell which
    // of the two orders a result follows. The line break in group 1 has to come out of the export
    // as two spaces.
    gruppo(2, QStringLiteral("Bevande"), 1);
    gruppo(1, QStringLiteral("PRIMI\r\nPIATTI"), 2);
    gruppo(25, QStringLiteral("Extra"), 3);
    const auto tasto
        = [&](int g, int id, const QString &code, int pos, int kind, const char *palm) {
              insert(t, QStringLiteral("A_ELEMENTI"),
                  {{"CA_GRUPPO", g}, {"ID_CODICE", id}, {"ID_CODELEM", code},
                      {"CD_ORDINAMENTO", pos}, {"CT_CATEGORIA", kind}, {"CD_COLORE", 0xFFFFFF},
                      {"FL_PALMARE", QLatin1String(palm)}});
          };
    // Position and number are swapped for the first two keys as well: article 20 is listed before
    // 21 because its position is 1.
    tasto(1, 1, QStringLiteral("21"), 2, 1, "S");
    tasto(1, 2, QStringLiteral("20"), 1, 1, "S");
    tasto(1, 3, QStringLiteral("7"), 3, 2, "S"); // a variant: not an article key
    tasto(2, 1, QStringLiteral("75"), 1, 1, "S");
    // Unmarked, so article 71 stays in the export list with "N" but is not written to the
    // handhelds.
    tasto(2, 2, QStringLiteral("71"), 2, 1, "N");
    tasto(2, 3, QStringLiteral("9999"), 3, 1, "S"); // no such article
    tasto(25, 1, QStringLiteral("60"), 1, 1, "S");
    t->exec(QStringLiteral("DELETE FROM A_TASTI"));
    // Keys 1 to 14 (A to N) are marked, exactly the number the export asks for; O to Z are free
    // for tests that try another.
    for (int k = 0; k < 26; ++k)
        insert(t, QStringLiteral("A_TASTI"),
            {{"IDTASTO", k + 1}, {"TASTI", QString(QChar(u'A' + k))},
                {"FL_PALMARE", k < 14 ? QStringLiteral("S") : QStringLiteral("N")}});

    Database *c = cuvoro();
    const QVariantMap stamp {{"DM", Stamp}};
    c->exec(QStringLiteral(
                "UPDATE T_varianti SET DATAMODIFICA = :DM, STATORECORD = 'M', UTENTE = 'demo'"),
        stamp);
    // One unmarked variant in the middle of the range shows that the numbering of the exported
    // ones keeps its gap.
    c->exec(QStringLiteral("UPDATE T_varianti SET FL_PALMARE = 'N' WHERE ID = 7"));
    // Marked but four digits long: the rebuild leaves it out and says so, without stopping.
    insert(c, QStringLiteral("T_varianti"),
        {{"ID", 1200}, {"DESCRIZIONE", QStringLiteral("Doppia cottura")}, {"FL_PALMARE", "S"},
            {"DATAMODIFICA", Stamp}, {"STATORECORD", "M"}, {"UTENTE", "demo"}});
    c->exec(QStringLiteral(
                "UPDATE T_messaggi SET DATAMODIFICA = :DM, STATORECORD = 'M', UTENTE = 'demo'"),
        stamp);
    c->exec(QStringLiteral("UPDATE T_messaggi SET FL_PALMARE = 'N' WHERE ID = 3"));
    // An accented letter, an ampersand and double quotes, which the message file has to carry
    // through.
    c->exec(QString::fromUtf8(
        "UPDATE T_messaggi SET DESCRIZIONE = 'Più piccante & \"forte\"' WHERE ID = 5"));
    c->exec(QStringLiteral("DELETE FROM T_SALA"));
    const auto sala = [&](int id, const QString &d) {
        insert(c, QStringLiteral("T_SALA"),
            {{"ID", id}, {"DESCRIZIONE", d}, {"FL_PALMARE", "S"}, {"DATAMODIFICA", Stamp},
                {"STATORECORD", "M"}, {"UTENTE", "demo"}});
    };
    sala(1, QStringLiteral("Sala interna"));
    sala(5, QString::fromUtf8("Caffè"));
    sala(12, QStringLiteral("Giardino"));
    sala(13, QStringLiteral("Terrazza"));
    // Three tables remain, which gives the table file its three rows.
    c->exec(QStringLiteral("DELETE FROM T_tavolo WHERE ID NOT IN (1, 2, 21)"));
    c->exec(QStringLiteral(
                "UPDATE T_tavolo SET DATAMODIFICA = :DM, STATORECORD = 'M', UTENTE = 'demo', "
                "DT_STATO = NULL, DT_OCCUPATO = NULL"),
        stamp);

    Database *p = palm();
    p->exec(QStringLiteral("DELETE FROM T_PALM_PARAM"));
    insert(p, QStringLiteral("T_PALM_PARAM"),
        {{"ID_PALMARE", 1}, {"CD_PASSWORD", "ab&1"}, {"CT_CAMERIERE", 3}, {"CD_LIVELLO", "L1"},
            {"CD_STORNO", "ST"}, {"CD_IP", "127.0.0.1"}, {"CD_PORTA", 4096}});
    // The second handheld leaves its other columns unset, so the parameter file also covers
    // missing values.
    insert(p, QStringLiteral("T_PALM_PARAM"),
        {{"ID_PALMARE", 2}, {"CD_PASSWORD", "zz"}, {"CT_CAMERIERE", 4}});
}

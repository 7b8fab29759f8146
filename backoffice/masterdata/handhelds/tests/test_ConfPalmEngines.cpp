/*
 * Runs one full export on a minimal set of rows and compares the text files with literal bytes,
 * once for each database engine the suite is instantiated with. The base fixture supplies the main
 * database; this one adds the touch and handheld databases, and the test fills all three before it
 * builds the module, then calls Esporta and reads the files back from the exchange folder.
 */
#include "DeskTestSupport.h"
#include "TDmConfPalm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

// The handheld rebuild and its text files on either engine.
class ConfPalmEngines : public DeskOneDbTest {
protected:
    void SetUpDb() override
    {
        // Both aliases are registered before either is opened, since openDb() looks a database up
        // by its alias.
        for (const char *alias : {"CUVOTAPEURO", "CUVOPALMEURO"})
            addAlias(QLatin1String(alias));
        touch = openDb(QStringLiteral("CUVOTAPEURO"));
        palm = openDb(QStringLiteral("CUVOPALMEURO"));
    }
    void TearDown() override
    {
        // The two extra connections close before the base fixture takes down what they were opened
        // on.
        palm.reset();
        touch.reset();
        DeskOneDbTest::TearDown();
    }
    std::unique_ptr<Database> touch, palm;
};

TEST_P(ConfPalmEngines, RebuildAndTextFiles)
{
    const QDateTime stamp(QDate(2026, 3, 1), QTime(10, 5, 0));
    touch->exec(QStringLiteral("INSERT INTO A_GRUPPI (ID_CODICE, DD_DESCRIZIONE, CD_ORDINAMENTO) "
                               "VALUES (3, :D, 1)"),
        {{QStringLiteral("D"), QStringLiteral("PRIMI\r\nPIATTI")}});
    touch->exec(
        QStringLiteral("INSERT INTO A_ELEMENTI (CA_GRUPPO, ID_CODICE, ID_CODELEM, "
                       "CD_ORDINAMENTO, CT_CATEGORIA, FL_PALMARE) VALUES (3, 1, '20', 1, 1, "
                       "'S')"));
    // Fourteen marked keys are the least that lets Esporta start: with 13 it refuses. Their
    // letters may repeat.
    for (int k = 1; k <= 14; ++k)
        touch->exec(QStringLiteral("INSERT INTO A_TASTI (IDTASTO, TASTI, FL_PALMARE) VALUES (:K, "
                                   "'X', 'S')"),
            {{QStringLiteral("K"), k}});
    db->exec(QString::fromUtf8("INSERT INTO Tab_arti (ID, DESCRIZIONE, FLAGLT) VALUES (20, "
                               "'Tagliatelle al ragù', 'N')"));
    db->exec(QStringLiteral("INSERT INTO T_varianti (ID, DESCRIZIONE, FL_PALMARE, DATAMODIFICA, "
                            "STATORECORD, UTENTE) VALUES (1, 'Al sangue', 'S', :DM, 'M', 'demo')"),
        {{QStringLiteral("DM"), stamp}});
    db->exec(
        QStringLiteral("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_PALMARE) VALUES (1, 'Sala', 'S')"));
    db->exec(QStringLiteral("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI) VALUES (4, 1, 2)"));
    palm->exec(
        QStringLiteral("INSERT INTO T_PALM_PARAM (ID_PALMARE, CD_PASSWORD) VALUES (1, 'pw')"));

    ScriptedPrompter prompter;
    TDmConfPalm dm(db.get(), touch.get(), &prompter, 2147483647);
    ASSERT_TRUE(dm.usable());
    dm.setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3)); });
    const QString folder = m_dir.filePath(QStringLiteral("scambio"));
    // Esporta does not create the folder; it throws when the folder is missing.
    QDir().mkpath(folder);
    ASSERT_TRUE(dm.Esporta(folder, {}));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    // A missing file reads as empty, which fails the comparisons below because they expect
    // content.
    const auto file = [&](const char *name) {
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The accented letter is the single byte F9, not UTF-8. The date is the module's clock, while
    // the variant below carries its own DATAMODIFICA. Day and month are padded to two digits, the
    // hour is not.
    EXPECT_EQ(file("Articoli.txt"),
        QByteArray("1;3;1;20;Tagliatelle al rag\xf9;A;N;N;N;;17/12/2026 9:05:03;M\r\n"));
    EXPECT_EQ(file("Varianti.txt"), QByteArray("1;1;1;Al sangue;V;demo;01/03/2026 10:05:00;M\r\n"));
    // Just the number and the password were inserted; the other nine fields come out as 0 or
    // empty.
    EXPECT_EQ(file("Parametri.txt"), QByteArray("1;pw;0;;;0;0;0;0;;0\r\n"));
    // The group key takes the number of its group, 3, and the search keys count on from there,
    // starting at 4. The line break in the group name has become two spaces.
    EXPECT_TRUE(
        file("Tasti.txt").startsWith("1;3;PRIMI  PIATTI;E;;17/12/2026 9:05:03;M\r\n1;4;X;L;"));
    EXPECT_EQ(file("Tavoli.txt").count("\r\n"), 1);
}

DESK_DB_INSTANTIATE(ConfPalmEngines);

#include "HelperProcess.h"
#include "ImportFixture.h"
#include "MemTable.h"
#include "OperationError.h"
#include "TDmModificaTavolo.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

class ImportComande : public ImportFixture { };

TEST_P(ImportComande, AFreeTableGetsANewOrderWithItsLinesVariantsMessagesAndCovers)
{
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12+2|V3|M40|A99+3|")));
    EXPECT_FALSE(parcheggiato);
    EXPECT_EQ(normalizzata, QStringLiteral("x|005|T5|A12+2|V3|M40|A99+3|"));

    // Till 1, first number: 11.
    EXPECT_EQ(value("select NTAVOLO from TempVenditat where PROGRESSIVO = 11 and "
                    "FRAZIONAMENTO = 0")
                  .toInt(),
        5);
    EXPECT_EQ(value("select TIPOCONTO from TempVenditat where PROGRESSIVO = 11").toString(), "NO");
    EXPECT_EQ(
        value("select FL_DIGITATA_A_MANO from TempVenditat where PROGRESSIVO = 11").toString(),
        "S");
    EXPECT_EQ(count("TempVenditad", "PROGRESSIVO = 11"), 2);
    EXPECT_DOUBLE_EQ(value("select QTAORDINATA from TempVenditad where RIGA = 1").toDouble(), 2);
    EXPECT_DOUBLE_EQ(
        value("select PREZZOUNITARIO from TempVenditad where RIGA = 1").toDouble(), 12.5);
    EXPECT_EQ(value("select DESCRIZIONE from TempVenditad where RIGA = 1").toString(), "Pasta");
    EXPECT_EQ(value("select CT_CAMERIERE from TempVenditad where RIGA = 1").toInt(), 5);
    EXPECT_EQ(value("select FL_VARIANTIMESSAGGI from TempVenditad where RIGA = 1").toString(), "S");
    EXPECT_EQ(value("select ARTICOLO from TempVenditad where RIGA = 2").toInt(), 99);
    EXPECT_DOUBLE_EQ(
        value("select PREZZO from W_Varianti where RIGA = 1 and ID_VARIANTE = 3").toDouble(), 1);
    EXPECT_EQ(
        value("select DESCRIZIONE from W_Messaggi where RIGA = 1 and ID_MESSAGGIO = 40").toString(),
        "Senza sale");
    // 2 x 12.5 + 2 x 1 (variant) + 3 x 2 (covers).
    EXPECT_DOUBLE_EQ(
        value("select IMPORTO from TempVenditat where PROGRESSIVO = 11").toDouble(), 33);

    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "C");
    EXPECT_EQ(value("select NR_COPERTI from T_tavolo where ID = 5").toInt(), 3);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5").toInt(), 11);
    EXPECT_EQ(value("select FL_P1 from T_tavolo where ID = 5").toString(), "N");
    EXPECT_EQ(value("select FL_P2 from T_tavolo where ID = 5").toString(), "S");
    // The handheld's claim on the table is released.
    EXPECT_EQ(value("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1);
    EXPECT_EQ(dm->CDSTavInseriti().recordCount(), 1);

    const QStringList m = monitor();
    for (const char *riga : {"Nessun tavolo Aperto da Tessaro", "Tav. 5", "Insert Testata",
             "Insert Articoli", "Insert Varianti", "Insert Messaggi", "Update Totali",
             "Update Tavolo", "Unlock tavolo"})
        EXPECT_TRUE(m.contains(QLatin1String(riga))) << riga;
    EXPECT_EQ(lbFile.value(0), "TESSARO1>>x|005|T5|A12+2|V3|M40|A99+3|");
    const QByteArray stringhe = TestSupport::readFile(file("GorvikStringhe.log"));
    EXPECT_TRUE(stringhe.startsWith("TESSARO1 ")) << stringhe.constData();
    EXPECT_TRUE(stringhe.endsWith(">>x|005|T5|A12+2|V3|M40|A99+3|\r\n"));

    // A second order on the same table adds its lines to the same order.
    ASSERT_TRUE(importa(QStringLiteral("y|005|T5|A14|"), QStringLiteral("TESSARO3")));
    EXPECT_EQ(count("TempVenditat"), 1);
    EXPECT_EQ(value("select RIGA from TempVenditad where ARTICOLO = 14").toInt(), 3);
    EXPECT_EQ(value("select FL_P3 from T_tavolo where ID = 5").toString(), "N");
    EXPECT_EQ(value("select FL_P1 from T_tavolo where ID = 5").toString(), "S");
}

// An article the venue does not have is sold as the generic one (98, VAT 22), with the
// generic article's price, VAT rate and description, in one order and in the next.
TEST_P(ImportComande, AnUnknownArticleIsSoldAsTheGenericOneWithItsVatAndDescription)
{
    for (const QString &ordine :
        {QStringLiteral("x|005|T5|A9999|A12|"), QStringLiteral("y|005|T5|A9999+2|")}) {
        SCOPED_TRACE(ordine.toStdString());
        ASSERT_TRUE(importa(ordine));
        const QString riga = QStringLiteral(
            "select %1 from TempVenditad where ARTICOLO = 98 order by RIGA desc limit 1");
        EXPECT_DOUBLE_EQ(value(riga.arg(QStringLiteral("IVA"))).toDouble(), 22);
        EXPECT_EQ(value(riga.arg(QStringLiteral("DESCRIZIONE"))).toString(), "Generico");
        EXPECT_DOUBLE_EQ(value(riga.arg(QStringLiteral("PREZZOUNITARIO"))).toDouble(), 1);
    }
    EXPECT_EQ(count("TempVenditad", "ARTICOLO = 98"), 2);
    EXPECT_EQ(value("select IVA from TempVenditad where ARTICOLO = 12").toInt(), 10);
}

// A new line follows the order's highest line and its number of lines: a line a sale
// station took away leaves its gap, and a line numbered below 1 still counts.
TEST_P(ImportComande, ANewLineFollowsTheHighestAndTheCountOfTheOrdersLines)
{
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|A99|A14|")));
    const QVariantMap ordine {{QStringLiteral("P"), 11}};
    exec(QStringLiteral("delete from TempVenditad where PROGRESSIVO = :P and RIGA = 2"), ordine);
    ASSERT_TRUE(importa(QStringLiteral("y|005|T5|A12|")));
    EXPECT_EQ(value("select max(RIGA) from TempVenditad where PROGRESSIVO = 11").toInt(), 4);

    exec(QStringLiteral("update TempVenditad set RIGA = RIGA - 5 where PROGRESSIVO = :P"), ordine);
    // Lines -4, -2, -1: three lines, the highest -1.
    ASSERT_TRUE(importa(QStringLiteral("z|005|T5|A99|")));
    EXPECT_EQ(value("select max(RIGA) from TempVenditad where PROGRESSIVO = 11").toInt(), 4);
    EXPECT_EQ(count("TempVenditad", "PROGRESSIVO = 11"), 4);
}

TEST_P(ImportComande, ParkedJoinedAndMissingTables)
{
    // Parked: nothing written, the caller is told.
    ASSERT_TRUE(importa(QStringLiteral("x|005|T6|A12|")));
    EXPECT_TRUE(parcheggiato);
    EXPECT_EQ(count("TempVenditad"), 0);

    // Joined: the lines go to the table it is joined to.
    ASSERT_TRUE(importa(QStringLiteral("x|005|T7|A12|")));
    EXPECT_FALSE(parcheggiato);
    EXPECT_EQ(value("select NTAVOLO from TempVenditat").toInt(), 8);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 8").toInt(), 11);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 7").toInt(), 0);

    // The missing-table letters: the waiter's error table, base 100 + waiter 5.
    ASSERT_TRUE(importa(QStringLiteral("x|005|C1|A13|")));
    EXPECT_EQ(value("select NTAVOLO from TempVenditat where PROGRESSIVO = 12").toInt(), 105);
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 105").toString(), "C");
}

// The table's state looks at every part of the order (a split bill's too) for a
// long-preparation article; its covers are those of the order itself, each
// line rounded on its own.
TEST_P(ImportComande, TheTableStateSeesEveryPartAndCountsTheCoversLineByLine)
{
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|")));
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "C");
    EXPECT_EQ(value("select NR_COPERTI from T_tavolo where ID = 5").toInt(), 0);

    const char *righe[] = {
        "11, 0, 50, 99, 1.4", // covers of the order: 1 + 1, not round(2.8)
        "11, 0, 51, 99, 1.4",
        "11, 1, 1, 99, 5", // covers of a part do not count
        "11, 2, 1, 15, 1", // long preparation, in a part
    };
    for (const char *r : righe)
        exec(QStringLiteral("insert into TempVenditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                            "ARTICOLO, QTAORDINATA) values (%1)")
                 .arg(QLatin1String(r)));
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|")));
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "T");
    EXPECT_EQ(value("select NR_COPERTI from T_tavolo where ID = 5").toInt(), 2);
}

TEST_P(ImportComande, AFreeTableStillPointingAtAnOpenOrderKeepsIt)
{
    exec("insert into TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO) values (500, 0, 9)");
    ASSERT_TRUE(importa(QStringLiteral("x|005|T9|A15|")));
    EXPECT_TRUE(monitor().contains("Codice Er. 1 Controllare tavolo 9"));
    EXPECT_EQ(count("TempVenditat"), 1);
    EXPECT_EQ(count("TempVenditad", "PROGRESSIVO = 500"), 1);
    // A long-preparation article makes the state "T".
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 9").toString(), "T");

    // Pointing at a closed sale: a new order, "Codice Er. 2".
    exec("update T_tavolo set FL_STATO = 'L', NR_OP_PROGRESSIVO = 700 where ID = 5");
    exec("insert into Venditat (PROGRESSIVO, FRAZIONAMENTO) values (700, 1)");
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|")));
    EXPECT_TRUE(monitor().contains("Codice Er. 2 Avvertire assistenza e continuate con il lavoro"));
    EXPECT_EQ(value("select NTAVOLO from TempVenditat where PROGRESSIVO = 11").toInt(), 5);
}

TEST_P(ImportComande, LinesOfALockedTableGoToTErrorsAndAreReplayedLater)
{
    // A sale station holds table 5.
    TDmModificaTavolo stazione(m_db.get());
    ASSERT_TRUE(stazione.BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12+2|V3|M40|A13|")));
    EXPECT_TRUE(monitor().contains("Tavolo Aperto da Tessaro: 5"));
    EXPECT_EQ(count("TempVenditad"), 0);
    EXPECT_EQ(count("T_Errors", "ID_ERRORE = 3"), 2);
    EXPECT_EQ(value("select ID_TAVOLO from T_Errors where ID_ARTICOLO = 12").toInt(), 5);
    EXPECT_DOUBLE_EQ(value("select QUANTITA from T_Errors where ID_ARTICOLO = 12").toDouble(), 2);
    EXPECT_EQ(value("select ID_VARIANTE1 from T_Errors where ID_ARTICOLO = 12").toInt(), 3);
    EXPECT_EQ(value("select ID_MESSAGGIO1 from T_Errors where ID_ARTICOLO = 12").toInt(), 40);
    EXPECT_TRUE(dm->HasErrori());
    EXPECT_TRUE(monitor().contains("Codice Errore: 3"));
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "L");

    // Still locked: the replay leaves them as they are, once each.
    ASSERT_TRUE(importa(QStringLiteral("y|005|T8|A14|")));
    EXPECT_EQ(count("T_Errors"), 2);

    // Released: the next import writes its own lines, then the kept ones.
    ASSERT_TRUE(stazione.SbloccaTavolo(TDmModificaTavolo::Lato::Cassa));
    ASSERT_TRUE(importa(QStringLiteral("z|005|T8|A14|")));
    EXPECT_TRUE(monitor().contains("Ripresa da Errori"));
    EXPECT_EQ(count("T_Errors"), 0);
    EXPECT_FALSE(dm->HasErrori());
    const int p5 = value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5").toInt();
    ASSERT_GT(p5, 0);
    EXPECT_EQ(count("TempVenditad", QStringLiteral("PROGRESSIVO = %1").arg(p5)), 2);
    EXPECT_DOUBLE_EQ(
        value("select QTAORDINATA from TempVenditad where ARTICOLO = 12").toDouble(), 2);
    EXPECT_EQ(count("W_Varianti", QStringLiteral("PROGRESSIVO = %1").arg(p5)), 1);
    EXPECT_EQ(count("W_Messaggi", QStringLiteral("PROGRESSIVO = %1").arg(p5)), 1);
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "C");
    EXPECT_EQ(count("TempVenditad", "ARTICOLO = 14"), 2);
}

TEST_P(ImportComande, AKeptHistoryLongerThanOneReadIsReplayedWhole)
{
    // More kept lines than are read at a time: every one is written, none twice.
    constexpr int righe = 300;
    for (int i = 0; i < righe; ++i)
        exec("insert into T_Errors (NR_TRANSAZIONE, ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, "
             "ID_ARTICOLO, QUANTITA, NR_FATT_MOLT) values (1, 3, 5, 5, 12, 1, 1)");
    ASSERT_TRUE(importa(QStringLiteral("z|005|T8|A14|")));
    EXPECT_EQ(count("T_Errors"), 0);
    EXPECT_EQ(count("TempVenditad", "ARTICOLO = 12"), righe);
}

TEST_P(ImportComande, DuplicateVariantOnceAndCancellingMessageNotWritten)
{
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|V3|V3|A14+2|M41|")));
    EXPECT_EQ(count("W_Varianti"), 1);
    EXPECT_DOUBLE_EQ(
        value("select QTAORDINATA from TempVenditad where ARTICOLO = 14").toDouble(), -2);
    EXPECT_EQ(count("W_Messaggi"), 0);
    EXPECT_EQ(
        value("select FL_VARIANTIMESSAGGI from TempVenditad where ARTICOLO = 14").toString(), "");
}

TEST_P(ImportComande, AFailedImportLeavesNothingOfTheOrder)
{
    // The message table is gone: the second line fails after the first is written.
    exec("alter table W_Messaggi rename to W_Messaggi_via");
    EXPECT_FALSE(importa(QStringLiteral("x|005|T5|A13|A12|M40|")));
    EXPECT_EQ(count("TempVenditat"), 0);
    EXPECT_EQ(count("TempVenditad"), 0);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5").toInt(), 0);
    EXPECT_EQ(value("select PROGRESSIVOVENDITA from TAB_NUMV where CASSA = 1").toInt(), 0);
    EXPECT_EQ(value("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1);
    EXPECT_EQ(avvisi, QStringList {TDmImportComande::testoAvviso()});
    const QByteArray errori = TestSupport::readFile(file("GorvikErrori.log"));
    EXPECT_TRUE(errori.contains("][1][DoImportComande] Errore: ")) << errori.constData();

    // A waiter code that is not a number fails the same way.
    exec("alter table W_Messaggi_via rename to W_Messaggi");
    EXPECT_FALSE(importa(QStringLiteral("x|0a5|T5|A13|")));
    EXPECT_EQ(count("TempVenditad"), 0);
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A13|A12|M40|")));
    EXPECT_EQ(count("TempVenditad"), 2);
}

TEST_P(ImportComande, HandheldNumberAndTextToFloat)
{
    EXPECT_EQ(TDmImportComande::GetNumeroPalmare("TESSARO3"), 3);
    EXPECT_EQ(TDmImportComande::GetNumeroPalmare("tessaro"), 1);
    EXPECT_EQ(TDmImportComande::GetNumeroPalmare("TessaroX"), 1);
    EXPECT_EQ(TDmImportComande::GetNumeroPalmare("Palmare4"), 1);
}

IMPORT_FIXTURE_INSTANTIATE(ImportComande);

// --- a killed import leaves no half-written order

namespace {

// The import stopped for good when its log reaches the Nth "Insert Messaggi": it tells the
// test ("pronto" in FOLDER) and waits there to be killed.
void fermaAlMessaggio(TDmImportComande &dm, const QString &folder, int n)
{
    dm.setLog([folder, n, messaggi = 0](ListaMonitor lista, const QString &riga) mutable {
        if (lista != ListaMonitor::LbMonitor || riga != QLatin1String("Insert Messaggi")
            || ++messaggi < n)
            return;
        TestSupport::writeFile(folder + QStringLiteral("/pronto"), "1");
        for (;;)
            QThread::sleep(1);
    });
}

// A helper process's import on the test's program folder, stopped at its Nth message.
struct ImportFermato {
    ImportFermato(const QString &folder, int n)
        : dm(sessioneDi(folder), settings)
    {
        fermaAlMessaggio(dm, folder, n);
    }
    static Session &sessioneDi(const QString &folder)
    {
        ImportFixture::attach(folder);
        return TestSupport::session();
    }

    ProgramIni settings;
    TDmImportComande dm;
};

// Runs the helper process of `role` on the program folder and kills it once it has
// stopped half way ("pronto" in the folder).
void killWhenStopped(const QString &folder, const QString &role)
{
    TestSupport::HelperProcess helper;
    ASSERT_TRUE(helper.startRole(role, {folder}));
    const QString pronto = folder + QStringLiteral("/pronto");
    TestSupport::waitFor(
        [&] { return QFile::exists(pronto) || helper.process().state() != QProcess::Running; });
    ASSERT_TRUE(QFile::exists(pronto)) << helper.readAll().constData();
    helper.kill();
    ASSERT_TRUE(helper.waitForExit());
}

} // namespace

// Run by the test below in a process of its own, on the test's program folder:
// imports an order and stops for good half way (two lines written), to be killed there.
POS_HELPER_ROLE(import_kill)
{
    ImportFermato import(arguments.at(0), 2);
    import.dm.DoImportComande(QStringLiteral("TESSARO1"), QStringLiteral("x|005|T5|A12|A13|A14|"));
    throw OperationError(QStringLiteral("the import was not stopped"));
}

class ImportKill : public ImportFixture { };

TEST_P(ImportKill, AKilledImportProcessLeavesNoHalfWrittenOrder)
{
    dm.reset();
    ASSERT_NO_FATAL_FAILURE(killWhenStopped(m_dir.path(), QStringLiteral("import_kill")));

    expectNoOpenOrderLeft();
    EXPECT_EQ(count("W_Messaggi"), 0);

    // The tables are usable at once: the order sent again lands whole.
    dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|A13|A14|")));
    EXPECT_EQ(count("TempVenditad"), 3);
}

IMPORT_FIXTURE_INSTANTIATE(ImportKill);

// --- orders imported in one group: one commit, each order undone alone

class ImportLotto : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        if (IsSkipped())
            return;
        exec("insert into T_tavolo (ID, ID_SALA, ID_ALTERNATIVO, FL_STATO, NR_OP_PROGRESSIVO, "
             "NR_OP_FRAZIONAMENTO, FL_PARCHEGGIATO) values (10, 2, '', 'L', 0, 0, 'N')");
    }
    // Lines of an open order whose header is missing.
    int righeOrfane()
    {
        return count("TempVenditad",
            "not exists (select 1 from TempVenditat t where t.PROGRESSIVO = "
            "TempVenditad.PROGRESSIVO and t.FRAZIONAMENTO = TempVenditad.FRAZIONAMENTO)");
    }
};

TEST_P(ImportLotto, AFailedOrderIsUndoneAloneAndTheOthersAreCommittedTogether)
{
    dm->ApriLotto();
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|A13|")));
    // Its header and number are written before the waiter code fails.
    EXPECT_FALSE(importa(QStringLiteral("x|0a5|T10|A13|")));
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A14|M40|")));
    // Nothing of the group is seen by another connection before its commit,
    // and no warning is shown while its transaction is open.
    EXPECT_EQ(count("TempVenditad"), 0);
    EXPECT_TRUE(avvisi.isEmpty());
    dm->ConfermaLotto();
    EXPECT_FALSE(dm->LottoAperto());

    EXPECT_EQ(count("TempVenditat"), 1);
    EXPECT_EQ(count("TempVenditat", "NTAVOLO = 5"), 1);
    EXPECT_EQ(count("TempVenditad"), 3);
    EXPECT_EQ(count("W_Messaggi"), 1);
    EXPECT_EQ(righeOrfane(), 0);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 10").toInt(), 0);
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 5").toString(), "C");
    // The failed order's number went back with it.
    EXPECT_EQ(value("select PROGRESSIVOVENDITA from TAB_NUMV where CASSA = 1").toInt(), 1);
    EXPECT_EQ(value("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1);
    EXPECT_EQ(avvisi, QStringList {TDmImportComande::testoAvviso()});
    const QByteArray errori = TestSupport::readFile(file("GorvikErrori.log"));
    EXPECT_TRUE(errori.contains("][1][DoImportComande] Errore: ")) << errori.constData();

    // The next order, on its own, lands on the same open order, and the
    // lines of the group's orders follow each other on it.
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A99|")));
    EXPECT_EQ(count("TempVenditad"), 4);
    EXPECT_EQ(value("select count(distinct RIGA) from TempVenditad").toInt(), 4);
    EXPECT_EQ(value("select max(RIGA) from TempVenditad").toInt(), 4);
}

TEST_P(ImportLotto, ACommitThatFailsStoresNothingOfTheGroup)
{
    // A constraint checked only at the commit makes it fail.
    exec("create table Vincolo (ID integer primary key)");
    exec("create table Rimando (ID integer references Vincolo (ID) deferrable initially "
         "deferred)");
    Database &dmDb = dm->DBIMPORTCOMANDE();
    if (dmDb.driver() == DriverKind::Sqlite)
        dmDb.exec(QStringLiteral("PRAGMA foreign_keys = ON"));

    dm->ApriLotto();
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|A13|")));
    ASSERT_TRUE(importa(QStringLiteral("x|005|T10|A14|")));
    dmDb.exec(QStringLiteral("insert into Rimando (ID) values (1)"));
    EXPECT_ANY_THROW(dm->ConfermaLotto());
    EXPECT_FALSE(dm->LottoAperto());

    EXPECT_EQ(count("TempVenditat"), 0);
    EXPECT_EQ(count("TempVenditad"), 0);
    EXPECT_EQ(count("Rimando"), 0);
    EXPECT_EQ(value("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5").toInt(), 0);
    EXPECT_EQ(value("select FL_STATO from T_tavolo where ID = 10").toString(), "L");
    EXPECT_EQ(value("select PROGRESSIVOVENDITA from TAB_NUMV where CASSA = 1").toInt(), 0);
    EXPECT_EQ(value("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1);
    const QByteArray errori = TestSupport::readFile(file("GorvikErrori.log"));
    EXPECT_TRUE(errori.contains("[ConfermaLotto] Errore: ")) << errori.constData();

    // The connection goes on: the next group is committed.
    dm->ApriLotto();
    ASSERT_TRUE(importa(QStringLiteral("x|005|T5|A12|")));
    dm->ConfermaLotto();
    EXPECT_EQ(count("TempVenditad"), 1);
}

// Run by the test below in a process of its own: imports a first order of a
// group whole, then stops for good in the middle of the second, to be killed.
POS_HELPER_ROLE(import_lotto_kill)
{
    // Two lines in the first order, the first line of the second.
    ImportFermato import(arguments.at(0), 3);
    import.dm.ApriLotto();
    if (!import.dm.DoImportComande(QStringLiteral("TESSARO1"), QStringLiteral("x|005|T5|A12|A13|")))
        throw OperationError(QStringLiteral("the first order was not imported"));
    import.dm.DoImportComande(QStringLiteral("TESSARO2"), QStringLiteral("x|005|T10|A14|A12|"));
    throw OperationError(QStringLiteral("the import was not stopped"));
}

TEST_P(ImportLotto, AKilledGroupLeavesNoLineWithoutItsOrder)
{
    dm.reset();
    ASSERT_NO_FATAL_FAILURE(killWhenStopped(m_dir.path(), QStringLiteral("import_lotto_kill")));

    EXPECT_EQ(righeOrfane(), 0);
    expectNoOpenOrderLeft();

    dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
    ASSERT_TRUE(importa(QStringLiteral("x|005|T10|A14|A12|")));
    EXPECT_EQ(count("TempVenditad"), 2);
    EXPECT_EQ(righeOrfane(), 0);
}

IMPORT_FIXTURE_INSTANTIATE(ImportLotto);

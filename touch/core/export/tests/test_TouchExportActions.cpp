/*
 * Runs the order export end to end against test databases and a program folder, with a scripted
 * waiter in place of the screen. Each test prepares the INI files, calls start() to build the
 * module and the actions, adds rows through the order module, and then compares the files written,
 * the FL_RECORDESPORTATO flags as stored and the messages shown. The base fixture covers the
 * export files and closed sales; the derived one turns on sector printing to files in the same
 * folder. Settings changed after start() need a new start() to be used reliably.
 */
#include "ComandaExportTouchLookup.h"
#include "OrderTestDb.h"
#include "ProgramFolder.h"
#include "RecordedMessages.h"
#include "TDmExportComanda.h"
#include "Table.h"
#include "TestSupport.h"
#include "TfmStampaSettore.h"
#include "TouchExportActions.h"
#include "TouchExportModule.h"
#include "TouchExportUi.h"
#include "UApplication.h"

#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

// Readable failures for Qt texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace {

// Scripted waiter: the messages recorded, the export-kind choice from a script of
// (result, whole order).
struct ScriptedExportUi : TouchExportUi, RecordedMessages {
    // Answers taken from the front, one per question. With none left the answer is 2, the cancel
    // button.
    QList<QPair<int, bool>> scelte;
    // One entry per question asked, so its size also shows when the dialog was skipped.
    QList<bool> parzialeOfferta;
    QStringList attese;
    // Waits still open: 0 after an operation means that each start was matched by an end, also
    // after an error.
    int aperte = 0;

    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    int ScegliTipoEsportazione(bool &tutte, bool parzialeAmmessa) override
    {
        parzialeOfferta << parzialeAmmessa;
        const auto s = scelte.isEmpty() ? qMakePair(2, false) : scelte.takeFirst();
        // True needs both an Ok and the whole-order choice, as the interface requires; a cancel
        // gives false whatever the script holds.
        tutte = s.first == 1 && s.second;
        return s.first;
    }
    void InizioAttesa(const QString &testo, int massimo) override
    {
        ++aperte;
        // Text and bar length in one string, as in "Esportazione dati in corso.../2".
        attese << testo + QLatin1Char('/') + QString::number(massimo);
    }
    void FineAttesa() override { --aperte; }
};

// Recorded messages start with the number of their kind: in the expectations here 1 is an error, 2
// an information and 3 a confirmation.
const char *const Terminata = "2:Esportazione terminata";

// The order databases with a program folder whose back-office INI sends the export
// files to <folder>/Ordini with the prefixes T, A, V, M; table 5, operator 4 "Mario".
class ExportActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the default locale, so the texts compared do not depend on the machine; TearDown
        // sets the C locale again.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        ProgramFolder::setPath(db.folder());
        ProgramFolder::setProgramName(QStringLiteral("Tessarino"));
        TestSupport::writeFile(file("Tessarino.ini"), "[Generale]\r\nGestione Sale=1\r\n");
        TestSupport::writeFile(file("Obri.ini"), "[Nuvex]\r\nPathExport=\\Ordini\r\n");
        writeBackOffice({});
        db.insert(db.cuvo(), "T_operatore", {{"ID", 4}, {"DESCRIZIONE", "Mario"}});
        testata.OPERATORE = 4;
        testata.PROGRESSIVO = 0;
    }
    void TearDown() override
    {
        // The actions hold a reference into the module, so they go first, and the module goes
        // before the databases its tables are open on.
        actions.reset();
        module.reset();
        ini = ProgramIni();
        QLocale::setDefault(QLocale::c());
    }

    // Used when the INI is written: a test that changes it must write the INI again before
    // start().
    QByteArray idenArticolo = "A";
    // The extra text lands after the last key of [Esporta Comanda], so it has to open with a
    // section of its own unless it adds keys to that one.
    void writeBackOffice(const QByteArray &extra)
    {
        TestSupport::writeFile(file("Cuvodesk.ini"),
            "[Tabelle da esportare]\r\nMonitorFileIni=" + file("Obri.ini").toUtf8()
                + "\r\nMonitorFileIniSection=Nuvex\r\n"
                  "[Esporta Comanda]\r\nParamPathFileExport=PathExport\r\nNomeFile=COM\r\n"
                  "EstensioneFile=TXT\r\nIDEN_TAVOLO=T\r\nIDEN_ARTICOLO="
                + idenArticolo + "\r\nIDEN_VARIANTE=V\r\nIDEN_MESSAGGIO=M\r\n" + extra);
        // A fresh object, so that settings read earlier do not hide the file just written.
        ini = ProgramIni();
    }
    // Call it after the INI files are ready. It may be called again: both objects are replaced,
    // and the new actions refer to the new module.
    void start()
    {
        module = std::make_unique<TouchExportModule>(ini, db.dm());
        actions = std::make_unique<TouchExportActions>(ini, db.dm(), module->Esporta(), ui);
    }
    QString file(const QString &name) const { return QDir(db.folder()).filePath(name); }
    QByteArray exportFile(int n) const
    {
        return TestSupport::readFile(file(QStringLiteral("Ordini/COM%1.TXT").arg(n)));
    }
    // Sorted by name. A folder that was not created gives an empty list, so the check for no files
    // works without it.
    QStringList exportFiles() const
    {
        return QDir(file("Ordini")).entryList(QDir::Files, QDir::Name);
    }
    // Kind 1 adds an article, 2 a variant and 3 a message; the last two belong to the article
    // added before them.
    void add(const QString &code, int kind, double qty = 0, double price = 0)
    {
        int course = 0;
        db.dm().AggiungiElemento(
            {.code = code, .kind = kind, .quantity = qty, .price = price, .waiter = 4}, course);
    }
    // FL_RECORDESPORTATO of each row, in order, as stored.
    QString sent()
    {
        // Asked of the database, not of the screen's table, so a stale cursor cannot make the
        // check pass. One letter per row: "SSN" means that the third is still to be sent.
        QSqlQuery q = db.temp().exec("SELECT FL_RECORDESPORTATO FROM M_COMANDA_TOUCH "
                                     "ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO");
        QString out;
        while (q.next())
            out += q.value(QStringLiteral("FL_RECORDESPORTATO")).toString();
        return out;
    }
    bool goTo(int numero) { return db.dm().TtMComandaTouch().locate("NR_PROGRESSIVO", {numero}); }
    int currentRow() { return db.dm().TtMComandaTouch().value("NR_PROGRESSIVO").toInt(); }
    bool chiedi(bool chiusura = false)
    {
        bool esportata = false, toccata = false;
        // Table 5 is the T005 of the expected files.
        const bool ok = actions->ChiediEsportaComanda(testata, 5, chiusura, esportata, toccata);
        EXPECT_TRUE(toccata);
        // A successful call must set esportata, except where the test cleared lastExportAsked;
        // after a failed or cancelled call it must be false in either case.
        EXPECT_EQ(esportata, ok && lastExportAsked) << "esportata";
        return ok;
    }
    // Pizza and beer on the order, sent whole once.
    void pizzaEBirraInviate()
    {
        // Rows 1 and 2 of the order, written to COM1.TXT; later tests count their files and
        // questions from there.
        add("1", 1, 1, 6);
        add("2", 1, 1, 4);
        ui.scelte = {{1, true}};
        ASSERT_TRUE(chiedi());
    }
    // A plain file where the export folder should be: nothing can be written inside.
    void blockExportFolder()
    {
        TestSupport::writeFile(file("Obri.ini"), "[Nuvex]\r\nPathExport=blocco\r\n");
        TestSupport::writeFile(file("blocco"), "x");
        // Needed for the blocked path to be read; the callers run start() afterwards.
        ini = ProgramIni();
    }

    OrderTestDb db;
    // The INI files of the run; a fresh object is the program started again.
    ProgramIni ini;
    ScriptedExportUi ui;
    TFieldsVenditat testata;
    std::unique_ptr<TouchExportModule> module;
    std::unique_ptr<TouchExportActions> actions;
    // Set to false by a test before a call that must leave esportata unset even if it returns
    // true, such as sending again an order already sent.
    bool lastExportAsked = true;
};

} // namespace

TEST_F(ExportActions, EspTuttoAsksWholeOrderOrUnsentOnly)
{
    start();
    add("1", 1, 1, 6); // Pizza, sector 3, grouping 2
    add("10", 2, 0, 1); // its variant
    add("2", 1, 1, 4); // Birra, forced to the bar sector 7, grouping 1
    goTo(1);

    // Nothing sent yet: only the whole order can be chosen.
    ui.scelte = {{1, true}};
    // In the file, 00000004 is testata.OPERATORE and T005 the table. The pizza line holds article
    // 1, quantity 1, price 6,00, sector 03 and grouping 0002, with its variant on the next line.
    EXPECT_TRUE(chiedi());
    EXPECT_EQ(exportFile(1),
        "00000004\r\nT005\r\nA001+001;+000000006,00;03;0002\r\nV010+000000001,00\r\n"
        "A002+001;+000000004,00;07;0001");
    EXPECT_EQ(sent(), "SSS");
    EXPECT_EQ(ui.messages, QStringList {Terminata});
    // Two steps for three rows: the variant is not counted.
    EXPECT_EQ(ui.attese, QStringList {"Esportazione dati in corso.../2"});
    EXPECT_EQ(ui.aperte, 0);
    // The screen's order shows the rows sent, still on the row it stood on.
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(db.dm().TtMComandaTouch().value("FL_RECORDESPORTATO").toString(), "S");

    // A new article: the rows not yet sent can be chosen, and only they are written.
    add("3", 1, 2, 1.5);
    ui.scelte = {{1, false}};
    EXPECT_TRUE(chiedi());
    // Quantity 2 goes with the unit price 1,50, not with the total of 3,00; the rows already sent
    // are absent.
    EXPECT_EQ(exportFile(2), "00000004\r\nT005\r\nA003+002;+000000001,50;00;0000");
    EXPECT_EQ(sent(), "SSSS");

    // "Annulla" in the choice: nothing written.
    add("3", 1, 1, 1.5);
    ui.scelte = {{2, false}};
    lastExportAsked = false;
    EXPECT_FALSE(chiedi());
    // Unsent against total articles at the three questions: 2 of 2, 1 of 3 and 1 of 4. Only the
    // last two are a mix, so only they offer the partial choice.
    EXPECT_EQ(ui.parzialeOfferta, (QList<bool> {false, true, true}));
    EXPECT_EQ(exportFiles(), (QStringList {"COM1.TXT", "COM2.TXT"}));
    EXPECT_EQ(sent(), "SSSSN");
}

TEST_F(ExportActions, EverythingSentAsksBeforeSendingItAgain)
{
    start();
    // The helper uses ASSERT, which ends just the helper; the wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(pizzaEBirraInviate());
    ui.messages.clear();

    // "Annulla": no new file, no choice asked.
    ui.answers = {mrNo};
    lastExportAsked = false;
    EXPECT_FALSE(chiedi());
    EXPECT_EQ(ui.messages, QStringList {"3:Comanda già completamente esportata.\n\rRiesportarla?"});
    EXPECT_EQ(exportFiles(), QStringList {"COM1.TXT"});

    // "Ok": the whole order again, without the choice; exported stays unset.
    ui.answers = {mrOk};
    EXPECT_TRUE(chiedi());
    // The repeated export gets a new number but the same bytes, as neither the rows nor the header
    // changed.
    EXPECT_EQ(exportFile(2), exportFile(1));
    // The single entry comes from the first export: sending again did not open the dialog.
    EXPECT_EQ(ui.parzialeOfferta, QList<bool> {false});
    EXPECT_EQ(ui.messages.last(), Terminata);
}

TEST_F(ExportActions, BillClosingSendsTheWholeOrderWithoutAsking)
{
    start();
    ASSERT_NO_FATAL_FAILURE(pizzaEBirraInviate());
    add("3", 1, 1, 1.5);
    ui.messages.clear();
    // With chiusura true the new article is the one unsent row of three, a case that would
    // otherwise open the dialog.
    EXPECT_TRUE(chiedi(true));
    // Still the one question of the first export.
    EXPECT_EQ(ui.parzialeOfferta.size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The pizza, already sent, is written again along with the new article, because closing
    // ignores the flags when it picks the rows.
    EXPECT_TRUE(exportFile(2).contains("A001") && exportFile(2).contains("A003"));
    EXPECT_EQ(sent(), "SSS");
}

TEST_F(ExportActions, UnwritableFolderLeavesRowsUnsentAndTellsTheWaiter)
{
    // Before start(), so that the module is built on the blocked settings.
    blockExportFolder();
    start();
    add("1", 1, 1, 6);
    add("10", 2, 0, 1);
    add("2", 1, 1, 4);
    goTo(3);

    ui.scelte = {{1, true}};
    lastExportAsked = false;
    EXPECT_FALSE(chiedi());
    // The write failed before any row was marked, so even the variant keeps its N.
    EXPECT_EQ(sent(), "NNN");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("1:Errore in TDmExportComanda.EsportaComanda: la comanda "
                                          "non è stata esportata.\n\r"))
        << ui.messages[0].toStdString();
    EXPECT_EQ(ui.aperte, 0);
    // The reload after the failure went back to the beer, the row chosen before the export.
    EXPECT_EQ(currentRow(), 3);

    // "Esp. riga" the same: the row stays unsent, the order is not marked modified.
    ui.messages.clear();
    goTo(1);
    bool modified = false;
    EXPECT_FALSE(actions->EspRiga(5, 4, modified));
    // The export threw before eseguita was set, so the caller's false is untouched.
    EXPECT_FALSE(modified);
    EXPECT_EQ(sent(), "NNN");
    // The confirmation comes first and the error second; no closing message follows.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], "3:Confermi l'esportazione?");
    EXPECT_TRUE(ui.messages[1].startsWith("1:Errore in TDmExportComanda.EsportaRigaComanda"));
}

TEST_F(ExportActions, EspRigaSendsTheCurrentArticleWithItsChildren)
{
    start();
    add("1", 1, 2, 6);
    add("10", 2, 0, 1);
    add("20", 3); // message "Subito"
    add("2", 1, 1, 4);

    // A variant is not an article.
    goTo(2);
    bool modified = false;
    // Refused before the confirmation is asked, so the error is the one message recorded.
    EXPECT_FALSE(actions->EspRiga(5, 4, modified));
    EXPECT_EQ(ui.messages,
        QStringList {
            "1:\n\rATTENZIONE!!!\n\rSelezionare un articolo per l'esportazione di una riga!"});

    // Not confirmed: nothing.
    goTo(1);
    ui.messages.clear();
    ui.answers = {mrNo};
    EXPECT_FALSE(actions->EspRiga(5, 4, modified));
    // A refused confirmation returns before the export is tried.
    EXPECT_FALSE(modified);
    EXPECT_TRUE(exportFiles().isEmpty());

    ui.messages.clear();
    // Operator 9 differs from the waiter 4 of the rows, so the 00000009 in the file shows that the
    // header comes from the argument.
    EXPECT_TRUE(actions->EspRiga(5, 9, modified));
    EXPECT_TRUE(modified);
    EXPECT_EQ(ui.messages, (QStringList {"3:Confermi l'esportazione?", Terminata}));
    EXPECT_EQ(exportFile(1),
        "00000009\r\nT005\r\nA001+002;+000000006,00;03;0002\r\nV010+000000001,00\r\nM020");
    // The article, its variant and its message are marked together; the beer, a group of its own,
    // stays unsent.
    EXPECT_EQ(sent(), "SSSN");
    EXPECT_EQ(currentRow(), 1);
}

// Uses the look-up directly, without start(), since it needs just the order module and the sale
// database.
TEST_F(ExportActions, LookupReadsTheSaleDatabase)
{
    db.insert(db.cuvo(), "T_tavolo",
        {{"ID", 12}, {"ID_SALA", 2}, {"ID_ALTERNATIVO", "12B"}, {"NR_PRENOTAZIONE", "7"}});
    // Has no alternative ID and a reservation number that is not numeric: its name falls back to
    // "13" and its reservation name to empty.
    db.insert(db.cuvo(), "T_tavolo", {{"ID", 13}, {"ID_SALA", 2}, {"NR_PRENOTAZIONE", "x"}});
    db.insert(db.cuvo(), "M_Prenotazioni_T",
        {{"ID", 7}, {"DD_NOME", "Rossi"},
            {"DT_PRENOTAZIONE", QDateTime(QDate(2024, 3, 12), QTime(20, 30))}});
    db.insert(
        db.cuvo(), "T_SettoreSala", {{"SALA", 2}, {"SETTORESTAMPA", 3}, {"SETTORESTAMPA2", 9}});
    // Stored with PROGRESSIVO 2 before 1, so the expected {20, 21} cannot come from the order of
    // insertion.
    db.insert(db.cuvo(), "ArtMess", {{"ID_ARTICOLO", 1}, {"PROGRESSIVO", 2}, {"ID_MESSAGGIO", 21}});
    db.insert(db.cuvo(), "ArtMess", {{"ID_ARTICOLO", 1}, {"PROGRESSIVO", 1}, {"ID_MESSAGGIO", 20}});
    ComandaExportTouchLookup lk(db.dm(), db.cuvo());

    // The same article has two sectors: 7 from the forcing rule of the order module and 1 from its
    // own record, checked next.
    EXPECT_EQ(lk.SettoreStampaArticolo(2), 7); // forced to the bar
    EXPECT_EQ(lk.SettoreTabArti(2), 1);
    EXPECT_EQ(lk.SalaTavolo(12), 2);
    EXPECT_EQ(lk.SalaTavolo(99), 0);
    EXPECT_EQ(lk.IdAlternativoTavolo(12), "12B");
    // In room 2 sector 3 is replaced by 9; sector 4 has no row there and gives 0.
    EXPECT_EQ(lk.SettoreSala(2, 3), 9);
    EXPECT_EQ(lk.SettoreSala(2, 4), 0);
    EXPECT_EQ(lk.RaggruppamentoArticolo(1), 2);
    EXPECT_EQ(lk.MessaggiArticolo(1), (QList<int> {20, 21}));
    EXPECT_EQ(lk.TipologiaMessaggio(21), "I");
    EXPECT_TRUE(lk.IsMessaggioCancella(22));
    EXPECT_FALSE(lk.IsMessaggioCancella(20));
    EXPECT_EQ(lk.PrimoMessaggioCancella(), 22);
    EXPECT_EQ(lk.NomeTavolo(12), "12B");
    EXPECT_EQ(lk.NomeTavolo(13), "13");
    EXPECT_EQ(lk.DescrizioneOperatore(4), "Mario");
    EXPECT_EQ(lk.DescrizioneOperatore(5), "");
    EXPECT_EQ(lk.NomePrenotazione(12), "Rossi");
    EXPECT_EQ(lk.DataPrenotazione(12), "12/03/2024 20:30:00");
    EXPECT_EQ(lk.NomePrenotazione(13), "");

    // A half-portion variant splits the article's grouping in two.
    add("1", 1, 1, 6);
    add("11", 2, 0, 0);
    // The argument is the row number of the article in the order, here 1, and not the article's
    // ID.
    EXPECT_EQ(lk.DivisoreVarianti(1), 2);
}

namespace {

// A closed sale of CUVORO: its Venditat row and Venditad lines (riga, articolo,
// quantity), with the variants and messages given.
void closedSale(OrderTestDb &db, int numero, const QList<QList<QVariant>> &righe)
{
    // FRAZIONAMENTO is fixed at 1 here and in variant(), so these sales must be exported with 1.
    db.insert(db.cuvo(), "Venditat", {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}});
    for (const QList<QVariant> &r : righe)
        db.insert(db.cuvo(), "Venditad",
            {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"RIGA", r[0]}, {"ARTICOLO", r[1]},
                {"QTAORDINATA", r[2]}});
}
void variant(OrderTestDb &db, int numero, int riga, int id, double prezzo)
{
    db.insert(db.cuvo(), "M_Varianti",
        {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"RIGA", riga}, {"ID_VARIANTE", id},
            {"PREZZO", prezzo}});
}
// Takes frazionamento as an argument, unlike the other helpers, so a test can store messages that
// do not belong to the sale.
void message(OrderTestDb &db, int numero, int frazionamento, int riga, int id)
{
    db.insert(db.cuvo(), "W_Messaggi",
        {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", frazionamento}, {"RIGA", riga},
            {"ID_MESSAGGIO", id}});
}

} // namespace

TEST_F(ExportActions, ClosedSaleReadFromTheSaleTablesByteForByte)
{
    // The voucher is article 2 (Birra, forced to the bar sector 7).
    TestSupport::writeFile(file("Tessarino.ini"),
        "[Generale]\r\nGestione Sale=1\r\n[Esportazione]\r\nArticoloBuono=2\r\n");
    // The voucher article was added to the INI above, so the settings are loaded again before
    // start().
    ini = ProgramIni();
    // Lines stored out of order: the file follows RIGA, then the variant and message IDs.
    closedSale(db, 40, {{4, 1, -1}, {1, 1, 2}, {2, 3, 1}, {3, 2, 1}});
    // Variants 12 and 10, like messages 21 and 20 below, are stored in descending order to show
    // that the reading sorts them.
    variant(db, 40, 1, 12, 0);
    variant(db, 40, 1, 10, 1.5);
    variant(db, 40, 2, 10, 1); // Acqua does not print: nor do its variants
    message(db, 40, 1, 1, 21); // TIPOLOGIA "I"
    message(db, 40, 1, 1, 20);
    message(db, 40, 0, 1, 22); // the open order's message, not the sale's
    message(db, 41, 1, 1, 22); // another sale's
    // Only Acqua, no voucher.
    closedSale(db, 41, {{1, 3, 3}});
    start();

    // Nothing prints and no voucher: no file and no file number taken.
    EXPECT_TRUE(actions->EsportaVendita(41, 1, 0, 1));
    EXPECT_TRUE(exportFiles().isEmpty());

    EXPECT_TRUE(actions->EsportaVendita(40, 1, 3.5, 1));
    // COM1 and not COM2: the sale without a file did not use up a number.
    EXPECT_EQ(exportFiles(), QStringList {"COM1.TXT"});
    EXPECT_EQ(exportFile(1),
        "00000001\r\nT001\r\nA002+001;+000000003,50;07\r\n"
        "A001+2\r\nV010+000000001,50\r\nV012+000000000,00\r\nM020\r\nI021\r\n"
        "A002\r\n"
        "A001\r\nM022");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(ui.aperte, 0);

    // The voucher alone makes a file.
    EXPECT_TRUE(actions->EsportaVendita(41, 1, 2, 7));
    // The water line still does not print; the header number 7 and the voucher of 2,00 are all the
    // file holds.
    EXPECT_EQ(exportFile(2), "00000007\r\nT001\r\nA002+001;+000000002,00;07");
}

TEST_F(ExportActions, ClosedSaleExportFailureIsToldToTheWaiter)
{
    closedSale(db, 40, {{1, 1, 1}});
    // One failure while reading the sale and one while writing its file; both must reach the
    // waiter through the same message.
    const struct {
        int numero;
        bool bloccata;
        const char *errore;
    } casi[] = {
        {99, false, "vendita nr. 99/1 non trovata"},
        {40, true, "impossibile scrivere il file"},
    };
    // The blocked case has to be last, because the folder stays blocked for whatever runs after
    // it.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.errore);
        if (c.bloccata)
            blockExportFolder();
        // Rebuilt for each case, so the second one runs on the settings that blockExportFolder
        // changed.
        start();
        ui.messages.clear();
        EXPECT_FALSE(actions->EsportaVendita(c.numero, 1, 0, 1));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].startsWith(
            "1:Errore in TDmExportComanda.EsportaVendita: la comanda non è stata esportata.\n\r"));
        // The cause must survive the wrapping: the sale's number in the first case, the failed
        // write in the second.
        EXPECT_TRUE(ui.messages[0].contains(c.errore)) << ui.messages[0].toStdString();
        EXPECT_EQ(ui.aperte, 0);
    }
    EXPECT_TRUE(exportFiles().isEmpty());
}

// Sector printing: sectors 3 (kitchen) and 7 (bar) print into files of the folder.
class SectorExport : public ExportActions {
protected:
    void SetUp() override
    {
        ExportActions::SetUp();
        db.insert(
            db.cuvo(), "Tab_cdc", {{"ID", 3}, {"DESCRIZIONE", "Cucina"}, {"STAMPASETTORE", "S"}});
        // ID 1 is the sector stored on the beer's own record, so its ticket is looked for in
        // settore1.prn.
        db.insert(
            db.cuvo(), "Tab_cdc", {{"ID", 1}, {"DESCRIZIONE", "Bar"}, {"STAMPASETTORE", "S"}});
        // Gives every article a short description equal to the full one, so both columns hold the
        // names the tickets are checked for.
        db.exec(db.cuvo(), "UPDATE Tab_arti SET DESCRIZIONEBREVE = DESCRIZIONE");
        writeSectorIni();
    }
    void writeSectorIni()
    {
        // Opens with its own section, as writeBackOffice needs, and turns on the setting that
        // CreaStampaSettore checks.
        writeBackOffice("[Stampa Settori]\r\nUsaStampaSettori=1\r\n"
                        "[Settore3]\r\nStampante=file:settore3.prn\r\n"
                        "[Settore1]\r\nStampante="
            + printer1.toUtf8() + "\r\n");
    }
    QByteArray ticket(int n) const
    {
        return TestSupport::readFile(file(QStringLiteral("settore%1.prn").arg(n)));
    }
    // Read when the INI is written: after changing it, call writeSectorIni() and then start().
    QString printer1 = QStringLiteral("file:settore1.prn");
};

TEST_F(SectorExport, TicketsInsteadOfFilesRowsSentOncePrinted)
{
    start();
    // Proves that the sector branch is in use; without it the checks on the tickets would fail for
    // an unclear reason.
    ASSERT_NE(module->Esporta().StampaSettore(), nullptr);
    add("1", 1, 2, 6);
    add("10", 2, 0, 1);
    add("2", 1, 1, 4);

    ui.scelte = {{1, true}};
    EXPECT_TRUE(chiedi());
    // The export folder is configured as in the other tests, yet the tickets replace the file
    // completely.
    EXPECT_TRUE(exportFiles().isEmpty());
    EXPECT_EQ(sent(), "SSS");
    EXPECT_EQ(ui.messages, QStringList {Terminata});
    const QByteArray cucina = ticket(3);
    EXPECT_TRUE(cucina.contains("Cucina"));
    EXPECT_TRUE(cucina.contains("Tavolo: 5"));
    EXPECT_TRUE(cucina.contains("Cam: Mario"));
    // The quantity column shows the 2 pizzas; the variant below is indented and has no quantity.
    EXPECT_TRUE(cucina.contains("   2  Pizza"));
    EXPECT_TRUE(cucina.contains("      Doppia mozzarella"));
    EXPECT_FALSE(cucina.contains("Birra"));
    EXPECT_TRUE(ticket(1).contains("   1  Birra"));

    // "Esp. riga" prints the one article on its sector.
    QFile::remove(file("settore3.prn"));
    // Both tickets are removed, so what is read next can come from the row export alone.
    QFile::remove(file("settore1.prn"));
    goTo(3);
    bool modified = false;
    EXPECT_TRUE(actions->EspRiga(5, 4, modified));
    EXPECT_TRUE(modified);
    EXPECT_TRUE(ticket(1).contains("Birra"));
    // The pizza's sector stays silent: only the ticket of the chosen row was printed.
    EXPECT_TRUE(ticket(3).isEmpty());
}

TEST_F(SectorExport, PrinterRefusingTheTicketLeavesRowsUnsent)
{
    // A folder cannot take a raw byte stream.
    QDir().mkpath(file("cartella"));
    printer1 = file("cartella");
    // SetUp wrote the INI with the working printer, so it is written again with the folder as
    // sector 1's printer.
    writeSectorIni();
    start();
    add("1", 1, 1, 6);
    add("2", 1, 1, 4);

    ui.scelte = {{1, true}};
    lastExportAsked = false;
    EXPECT_FALSE(chiedi());
    // The pizza is unsent too, although it belongs to sector 3 and the refusing printer to sector
    // 1: marking waits until DoStampaSettori has finished without an error.
    EXPECT_EQ(sent(), "NN");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("1:Errore in TDmExportComanda.EsportaComanda"));
    EXPECT_TRUE(ui.messages[0].endsWith("Stampante non compatibile"));
    EXPECT_EQ(ui.aperte, 0);
}

TEST_F(SectorExport, ArticleLetterTheTicketsDoNotKnowLeavesRowsUnsent)
{
    // Replaces the prefix A that the tickets expect for articles; the error must name the setting
    // and that letter.
    idenArticolo = "X";
    writeSectorIni();
    start();
    add("1", 1, 1, 6);

    ui.scelte = {{1, true}};
    EXPECT_FALSE(chiedi());
    EXPECT_EQ(sent(), "N");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("1:Errore in TDmExportComanda.EsportaComanda"));
    EXPECT_TRUE(ui.messages[0].contains("IDEN_ARTICOLO=A")) << ui.messages[0].toStdString();
    // The failure comes before printing, so there is no partial ticket that would not match the
    // unsent row.
    EXPECT_TRUE(ticket(3).isEmpty());
}

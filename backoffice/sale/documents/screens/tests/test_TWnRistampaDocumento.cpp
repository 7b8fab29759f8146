/*
 * Checks the search for sales whose document was already printed, and the reprint of one of them,
 * through the data module and through its dialog. A search fills an in-memory table that the
 * dialog lists, and the row under the cursor decides which document the print button or Enter
 * sends. The fixture gives the module a fake port and a timer too slow to fire during a test, so
 * the tests push the lines out themselves and then read the port. Errors and notices collect in a
 * scripted prompter, whose list is cleared where a later message is to be compared alone.
 */
#include "Database.h"
#include "DatasetGrid.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "IniFile.h"
#include "MemTable.h"
#include "ModalDriver.h"
#include "SaleDocumentPrinter.h"
#include "SystemClock.h"
#include "TDmRistampaDocumento.h"
#include "TWnRistampaDocumento.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The sales added here sit on top of the data prepared by VenditaTest, which also supplies the
// database, the SQL helpers and the prompter used in the tests.
class RistampaDocumentoTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        // The time is fixed at half past twelve, so adding 60 seconds cannot pass midnight. It
        // makes 20003 one minute newer than 20002, which gives "newest first" a single right
        // answer: 20003, 20002, 20001.
        const QDateTime oggi(SystemClock::today(), QTime(12, 30));
        // Two printed receipts of table 4 today and yesterday, one of table 5 today, and one
        // not printed.
        struct {
            int p, tavolo;
            QDateTime ora;
            const char *stampato;
            int numero;
        } vendite[] = {{20001, 4, oggi.addDays(-1), "S", 301}, {20002, 4, oggi, "S", 302},
            {20003, 5, oggi.addSecs(60), "S", 303}, {20004, 4, oggi, "N", 0}};
        for (const auto &v : vendite) {
            // The sales share operator 2, so a search for waiter 2 excludes none of them and one
            // for 77 finds nothing. The amount of 14 matches the single line inserted below, 2
            // pieces at 7.
            exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, OPERATORE, IMPORTO, "
                 "IMPORTONETTO, IMPCONTANTI, CASSA, DOCUMENTOSTAMPATO, TIPODOCUMENTO, "
                 "NUMERORICEVUTA, DATAINSERIMENTO) VALUES (:P, 1, :T, 2, 14, 14, 20, 1, :S, 'RI', "
                 ":N, :D)",
                {{"P", v.p}, {"T", v.tavolo}, {"S", v.stampato}, {"N", v.numero}, {"D", v.ora}});
            exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                 "PREZZOUNITARIO, DESCRIZIONE) VALUES (:P, 1, 1, 50, 2, 7, 'Pizza margherita')",
                {{"P", v.p}});
        }
        QFile f(dir.filePath("Cuvodesk.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=COM1\r\n"
                "NumeroRigheTesto=40\r\n");
        // The file is closed before it is read back by name, since QFile may still be holding the
        // text in its buffer.
        f.close();
        documenti = std::make_unique<desk::DeskSaleDocuments>(db());
        documenti->LoadDocPrinterSettings(IniFile(dir.filePath("Cuvodesk.ini")), &port);
        // One hour between ticks means that the timer sends nothing during a test. A print stays
        // in progress until the test calls SendNextDocumentLine, which leaves room to check what
        // the dialog does meanwhile.
        timer.setInterval(3600 * 1000);
        modulo = std::make_unique<desk::TDmRistampaComanda>(db(), *documenti, prompter);
        modulo->setStampante(&port, &timer);
    }
    // The module goes first because it uses documenti, and both go before the base class takes
    // down the database they work on.
    void TearDown() override
    {
        modulo.reset();
        documenti.reset();
        VenditaTest::TearDown();
    }
    // The list is read by moving the table's own cursor, which is left past the last row. A test
    // that then needs a current row has to place the cursor again.
    QList<int> elenco() const
    {
        QList<int> out;
        MemTable &m = modulo->MmTtRistampaDoc();
        for (m.first(); !m.eof(); m.next())
            out << m.value("PROGRESSIVO").toInt();
        return out;
    }

    // The folder, port and timer are declared before the two objects that use them, so they are
    // destroyed after them.
    QTemporaryDir dir;
    FakePort port;
    QTimer timer;
    std::unique_ptr<desk::DeskSaleDocuments> documenti;
    std::unique_ptr<desk::TDmRistampaComanda> modulo;
};

// The printed sales only, newest first, narrowed by each parameter given.
TEST_P(RistampaDocumentoTest, TheSearchFindsThePrintedSalesByEachParameter)
{
    const QString oggi = SystemClock::today().toString("dd/MM/yyyy");
    const QString ieri = SystemClock::today().addDays(-1).toString("dd/MM/yyyy");
    // A zero or an empty string means that the parameter is not given, and the end date comes
    // before the start date. 20004 exists but was not printed, so it is not found. A start that is
    // not a date is ignored, leaving yesterday as the end, which finds 20001. Table 4 from
    // yesterday to today matches 20002 and 20001, and the limit of 1 keeps the newer, 20002.
    struct Caso {
        int numero, tavolo;
        QString fine, inizio;
        int ultimi, cameriere;
        QList<int> attesi;
    } casi[] = {
        {20002, 0, {}, {}, 0, 0, {20002}},
        {20004, 0, {}, {}, 0, 0, {}},
        {0, 4, {}, {}, 0, 0, {20002, 20001}},
        {0, 0, oggi, oggi, 0, 0, {20003, 20002}},
        {0, 0, ieri, "non una data", 0, 0, {20001}},
        {0, 0, {}, {}, 2, 2, {20003, 20002}},
        {0, 4, oggi, ieri, 1, 2, {20002}},
        {0, 0, {}, {}, 0, 77, {}},
    };
    for (const Caso &c : casi) {
        // The trace is 2000200 for the search of number 20002 and 4 for one by table 4; the cases
        // that give neither show 0.
        SCOPED_TRACE(c.numero * 100 + c.tavolo);
        prompter.errors.clear();
        // When nothing is found the module reports it itself, so the caller has only the false
        // result to handle.
        const bool trovati
            = modulo->CercaDocumenti(c.numero, c.tavolo, c.fine, c.inizio, c.ultimi, c.cameriere);
        EXPECT_EQ(trovati, !c.attesi.isEmpty());
        if (trovati)
            EXPECT_EQ(elenco(), c.attesi);
        else
            EXPECT_EQ(prompter.errors, QStringList {"Dati non trovati"});
    }
    // A search leaves the cursor on its first row, so the values can be read straight away.
    modulo->CercaDocumenti(20002, 0, {}, {}, 0, 0);
    EXPECT_EQ(modulo->MmTtRistampaDoc().value("TAVOLO").toInt(), 4);
    EXPECT_DOUBLE_EQ(modulo->MmTtRistampaDoc().value("IMPORTONETTO").toDouble(), 14.0);
    EXPECT_FALSE(modulo->MmTtRistampaDoc().value("DESCRI_CAMERIERE").toString().isEmpty());
}

// A selection that cannot be read tells the database's reason, never "Dati non trovati".
TEST_P(RistampaDocumentoTest, AFailedSelectionIsToldWithItsReason)
{
    // With the table gone the query itself fails, which is a different outcome from a query that
    // returns no rows.
    exec("DROP TABLE Venditat");
    EXPECT_FALSE(modulo->CercaDocumenti(0, 0, {}, {}, 0, 0));
    ASSERT_EQ(prompter.errors.size(), 1) << prompter.errors.join('|').toStdString();
    EXPECT_TRUE(prompter.errors.first().startsWith(QStringLiteral(
        "TDmRistampaComanda.CercaDocumenti: lettura dei documenti stampati non riuscita\n")))
        << prompter.errors.first().toStdString();
    // The reason comes from the database engine, and the tests run on more than one, so the table
    // name is looked for without regard to case.
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("Venditat"), Qt::CaseInsensitive))
        << prompter.errors.first().toStdString();
}

// The dialog checks its fields, lists the documents and prints the selected one with its own
// number; it cannot be closed while the document is going out.
TEST_P(RistampaDocumentoTest, TheDialogListsAndReprintsTheSelectedDocument)
{
    desk::TWnRistampaComanda d(*modulo, prompter);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.RbNrOperazione->isChecked());
    EXPECT_TRUE(d.EdNrOp->hasFocus());
    EXPECT_FALSE(d.SbStampa->isEnabled());
    EXPECT_FALSE(d.DgSelection->isVisible());

    d.SbOk->click();
    EXPECT_EQ(prompter.errors, QStringList {"Occorre inserire il nr. operazione"});
    prompter.errors.clear();
    d.RbParametri->click();
    EXPECT_FALSE(d.EdNrOp->isEnabled());
    EXPECT_EQ(d.EdNrQtaOp->value(), 3);
    EXPECT_EQ(d.DEInizio->text(), SystemClock::today().toString("dd/MM/yyyy"));
    // The last three documents and today's date are filled in when this mode is chosen, and they
    // count as parameters. They have to be emptied before the dialog can complain that none was
    // given.
    d.DEInizio->clear();
    d.DEFine->clear();
    d.EdNrQtaOp->setValue(0);
    d.SbOk->click();
    EXPECT_EQ(prompter.errors, QStringList {"Occorre inserire i parametri di selezione"});
    prompter.errors.clear();

    d.RbNrOperazione->click();
    d.EdNrOp->setText("20001");
    d.SbOk->click();
    ASSERT_TRUE(d.SbStampa->isEnabled());
    EXPECT_TRUE(d.DgSelection->isVisible());
    const QSize s = QApplication::primaryScreen()->size();
    // The picture goes to the current folder with the screen size in its name. Whether it was
    // saved is not checked, so a failure here does not fail the test.
    d.grab().save(QDir::current().filePath(
        QStringLiteral("ristampa-documento-%1x%2.png").arg(s.width()).arg(s.height())));
    // The highest document number is noted before printing and compared afterwards: a reprint goes
    // out as 301, the number the sale already has.
    const int contatore = scalar("SELECT MAX(PROGRESSIVO) AS V FROM Tab_numr").toInt();
    d.SbStampa->click();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    ASSERT_TRUE(modulo->StampaInCorso());
    d.BTN_ESC->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(
        prompter.messages, QStringList {"Attendere il termine della stampa prima di uscire!"});
    // Lines are sent by hand because the timer does not fire. The limit of 10000 ends the loop if
    // the printer stays busy, so the test fails on its checks and does not hang.
    for (int i = 0; documenti->printer().busy() && i < 10000; ++i)
        documenti->printer().SendNextDocumentLine();
    EXPECT_TRUE(port.all().contains("RICEVUTA n. 301")) << port.all().toStdString();
    EXPECT_TRUE(port.all().contains("MARGHERITA"));
    EXPECT_EQ(scalar("SELECT MAX(PROGRESSIVO) AS V FROM Tab_numr").toInt(), contatore)
        << "no new number is taken";
    d.BTN_ESC->click();
    EXPECT_FALSE(d.isVisible());
}

// With the results shown, the moving keys in a selection field move in them, and Enter in
// the list prints the document of its row; elsewhere they do neither.
TEST_P(RistampaDocumentoTest, TheSelectionFieldsMoveInTheResultsAndEnterInTheListPrints)
{
    desk::TWnRistampaComanda d(*modulo, prompter);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.RbParametri->click();
    d.FIELD_DECOD1->setText("4");
    d.DEInizio->clear();
    d.DEFine->clear();
    d.EdNrQtaOp->setValue(0);
    d.SbOk->click();
    ASSERT_EQ(elenco(), (QList<int> {20002, 20001}));
    MemTable &righe = modulo->MmTtRistampaDoc();
    // The list names QWidget * explicitly because the fields are of different classes and no
    // common type would be deduced.
    for (QWidget *campo : std::initializer_list<QWidget *> {d.DEFine, d.EdNrQtaOp}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        // Both the call to elenco() and the previous round move the cursor, so each round starts
        // again from the first row, 20002.
        righe.first();
        campo->setFocus();
        // In a spin box the Down key would normally lower the value; here it moves to the next row
        // of the results.
        QTest::keyClick(campo, Qt::Key_Down);
        EXPECT_EQ(righe.value("PROGRESSIVO").toInt(), 20001);
    }
    // A key of the radio buttons is theirs.
    righe.first();
    d.RbParametri->setFocus();
    QTest::keyClick(d.RbParametri, Qt::Key_PageDown);
    EXPECT_EQ(righe.value("PROGRESSIVO").toInt(), 20002);

    d.DgSelection->setFocus();
    // The last row is 20001, receipt 301. Choosing it and not the first shows that Enter prints
    // the row under the cursor.
    righe.last();
    QTest::keyClick(d.DgSelection, Qt::Key_Return);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    ASSERT_TRUE(modulo->StampaInCorso());
    for (int i = 0; documenti->printer().busy() && i < 10000; ++i)
        documenti->printer().SendNextDocumentLine();
    EXPECT_TRUE(port.all().contains("RICEVUTA n. 301")) << port.all().toStdString();
    EXPECT_TRUE(d.isVisible());
}

// From a table: the table is fixed in the search by parameters, the last documents of today.
TEST_P(RistampaDocumentoTest, ATablesReprintSearchesThatTable)
{
    // The callback has to be registered before ShowRistampaComanda, which returns only when the
    // dialog closes. It therefore ends with the exit button, which lets the call return.
    ModalDriver::whenShown<desk::TWnRistampaComanda>([](desk::TWnRistampaComanda *d) {
        EXPECT_TRUE(d->RbParametri->isChecked());
        EXPECT_EQ(d->FIELD_DECOD1->text(), "4");
        EXPECT_FALSE(d->FIELD_DECOD1->isEnabled());
        // focusWidget() gives the field that holds the focus inside the dialog even if its window
        // is not the active one, which hasFocus() would require.
        EXPECT_EQ(d->focusWidget(), d->EdNrQtaOp);
        d->RbNrOperazione->click();
        EXPECT_EQ(d->FIELD_DECOD1->text(), "4") << "the table stays";
        d->RbParametri->click();
        d->SbOk->click();
        EXPECT_TRUE(d->DgSelection->isVisible());
        d->BTN_ESC->click();
    });
    desk::TWnRistampaComanda::ShowRistampaComanda(*modulo, prompter, 4);
    // Only 20002 is left: 20001 is from yesterday, 20003 belongs to table 5 and 20004 was not
    // printed. The rows can still be read because they belong to the module and not to the closed
    // dialog.
    EXPECT_EQ(elenco(), QList<int> {20002});
}

// GoogleTest does not run a TEST_P without an instantiation; this one repeats the tests above for
// the database engines.
POS_INSTANTIATE_ON_ENGINES(RistampaDocumentoTest);

} // namespace

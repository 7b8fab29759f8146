/*
 * Drives the printing of sales registered without a receipt, from the data module that groups them
 * by customer to the dialogs that print and reprint them. A test starts from demo sales marked as
 * deferred, acts on the module or on a form's buttons and keys, and then reads back the marks on
 * the sales, the till's counter and the bytes that reached a fake port. The module, the forms and
 * the checks work on the same sales database, so SQL run between two steps is seen by the next
 * one. Printing goes on in the event loop after the click returns, so the port is read only once
 * the form has closed or the batch has signalled its end.
 */
#include "AliasParams.h"
#include "Catalogue.h"
#include "DatabaseSchema.h"
#include "DeferredReceiptBatch.h"
#include "DemoSaleDocs.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "SystemClock.h"
#include "TDmPrintRicevutePark.h"
#include "TFRM_REPDOCUMENTI.h"
#include "TWnPrintRicevutePark.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three demo sales registered without printing on till 1 (deferred numbers 1 to 3):
// 1001 paid with a voucher of customer 7, 1002 in cash only, 1003 with the badge of
// customer 2 and a voucher of customer 7 as well.
class DeferredReceiptsTest : public ::testing::Test {
protected:
    // The steps go from the sales to the counters to the temporary database, and have to be
    // complete before the first call to dm or a form, because those read the state prepared here.
    void SetUp() override
    {
        // The default locale belongs to the whole process, so TearDown puts the C locale back;
        // otherwise tests run later in the same program would format numbers and dates the Italian
        // way.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        Database &db = cuvo();
        // There is no where clause, so the demo sales are all reset. PROGRESSIVO - 1000 turns
        // 1001, 1002 and 1003 into the deferred numbers 1, 2 and 3, while 'N' and receipt number 0
        // mean that nothing has been printed yet.
        db.exec(QStringLiteral(
            "update Venditat set TIPODOCUMENTO = 'RI', NR_OPNONSTAMPATE = PROGRESSIVO - 1000, "
            "DOCUMENTOSTAMPATO = 'N', NUMERORICEVUTA = 0, CASSA = 1"));
        db.exec(QStringLiteral("update Venditat set CLIENTEBADGE = 0, CLIENTEBUONO = 7, "
                               "IMPBADGE = 0, IMPBUONO = 5 where PROGRESSIVO = 1001"));
        db.exec(QStringLiteral("update Venditat set CLIENTEBADGE = 0, CLIENTEBUONO = 0, "
                               "IMPBADGE = 0, IMPBUONO = 0 where PROGRESSIVO = 1002"));
        db.exec(QStringLiteral("update Venditat set CLIENTEBADGE = 2, CLIENTEBUONO = 7, "
                               "IMPBADGE = 8, IMPBUONO = 1 where PROGRESSIVO = 1003"));
        // The table is emptied first so that till 1 ends up with a single row. Its 3 agrees with
        // the highest deferred number given to the sales above.
        db.exec(QStringLiteral("delete from TAB_NUMV"));
        db.exec(QStringLiteral("insert into TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                               "NR_OPNONSTAMPATE) VALUES (1, 0, 3)"));
        db.exec(QStringLiteral("update Stampanti set NR_INTERVALLO_TIMER = 1"));
        // dm was already given temp when the fixture was constructed, but the database is opened
        // only here. The tables have to be created after the opening and before the first build,
        // which writes the cumulative receipts into them.
        AliasParams p;
        p.name = QLatin1String(Alias::Temp);
        p.path = demo.folder();
        p.fileName = QStringLiteral("cuvotemp.sqlite");
        temp.open(p);
        createSchema(temp, QLatin1String(Alias::Temp));
        // With the last number used set to 40, the first receipt a test produces takes 41, which
        // is where the numbers expected below come from.
        docs.SetProgDocumento(QStringLiteral("RI"), 40);
        const QString ini = demo.folder() + QStringLiteral("/Cuvodesk.ini");
        TestSupport::writeFile(ini,
            "[Stampe documenti vendita]\r\nCodStampante=1\r\nNumeroRigheTesto=60\r\n"
            "MargineAlto=0\r\n[Stampe vendita CP]\r\nPortaStampante=\r\n");
        settings = std::make_unique<IniFile>(ini);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    Database &cuvo() { return demo.db().db(); }
    // PROGRESSIVO:NUMERORICEVUTA DOCUMENTOSTAMPATO NR_OPNONSTAMPATE of each sale.
    QStringList marks()
    {
        QStringList out;
        QSqlQuery q = cuvo().exec(QStringLiteral(
            "select PROGRESSIVO, NUMERORICEVUTA, DOCUMENTOSTAMPATO, NR_OPNONSTAMPATE from "
            "Venditat order by PROGRESSIVO"));
        while (q.next())
            out << QStringLiteral("%1:%2 %3 %4")
                       .arg(q.value(QStringLiteral("PROGRESSIVO")).toInt())
                       .arg(q.value(QStringLiteral("NUMERORICEVUTA")).toInt())
                       .arg(q.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString())
                       .arg(q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt());
        return out;
    }
    // A till without a row gives -1, so a lost row cannot pass for a counter that was reset to 0.
    int counter()
    {
        QSqlQuery q
            = cuvo().exec(QStringLiteral("select NR_OPNONSTAMPATE from TAB_NUMV where CASSA = 1"));
        return q.next() ? q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt() : -1;
    }
    // The printed bytes with the emission date and time (now) blanked out.
    static QByteArray withoutNow(QByteArray bytes)
    {
        // This works in two steps: today's date becomes letters, then the pattern finds those
        // letters followed by a time. "05/03/2026 14:07" turns into "dd/mm/yyyy 14:07" and then
        // "dd/mm/yyyy hh:mm". The replacements are as long as what they replace, so the columns of
        // the receipt stay aligned, and a time that does not follow today's date is still
        // compared.
        const QString now = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
        bytes.replace(now.toLatin1(), "dd/mm/yyyy");
        // Latin-1 maps each byte to one character and back, so the printer's control bytes come
        // through the round trip unchanged.
        QString text = QString::fromLatin1(bytes);
        text.replace(QRegularExpression(QStringLiteral("dd/mm/yyyy \\d\\d:\\d\\d")),
            QStringLiteral("dd/mm/yyyy hh:mm"));
        return text.toLatin1();
    }
    static QString golden(const QString &name)
    {
        return QStringLiteral(DESKSALE_TEST_DATA "/%1.prn").arg(name);
    }

    // Members are built in this order and destroyed in reverse. docs and dm take the database from
    // demo, and dm also takes temp and docs, so moving one of these above what it depends on would
    // hand over an object that does not exist yet.
    DemoSaleDocs demo;
    desk::DeskSaleDocuments docs {cuvo()};
    Database temp {TestSupport::session()};
    std::unique_ptr<IniFile> settings;
    desk::TDmPrintRicevutePark dm {cuvo(), temp, docs, 1, QStringLiteral("CASSA")};
    FakePort port;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(DeferredReceiptsTest, CumulativeReceiptsGoPerCustomerAndCashOnlyOnesStayDeferred)
{
    // The result is the number of receipts built: one for customer 2 and one for customer 7. Sale
    // 1002 names no customer, so it adds none.
    ASSERT_EQ(dm.BuildCumulative(), 2);
    // Customer 2 (the badge of 1003, although it carries a voucher of 7 too), then 7.
    EXPECT_EQ(marks(), (QStringList {"1001:42 S 0", "1002:0 N 2", "1003:41 S 0"}));
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("RI")), 42);

    // The build leaves the cursor on the first receipt, so the row is read without calling
    // first(). The rows follow the receipt numbers, 41 and then 42.
    Table &r = dm.TtRicCumulativaT();
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(QStringLiteral("NUMERORICEVUTA")).toInt(), 41);
    EXPECT_EQ(r.value(QStringLiteral("CLIENTEBADGE")).toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("IMPBADGE")).toDouble(), 8);
    EXPECT_EQ(r.value(QStringLiteral("TIPODOCUMENTO")).toString(), QStringLiteral("RI"));
    EXPECT_EQ(r.value(QStringLiteral("UTENTE")).toString(), QStringLiteral("CASSA"));
    r.next();
    EXPECT_EQ(r.value(QStringLiteral("NUMERORICEVUTA")).toInt(), 42);
    EXPECT_EQ(r.value(QStringLiteral("CLIENTEBUONO")).toInt(), 7);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("IMPBUONO")).toDouble(), 5);
    // The two amounts are compared with each other on the same row, so the check does not depend
    // on the prices in the demo data.
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("SUBTOTALE")).toDouble(),
        r.value(QStringLiteral("IMPCONTANTI")).toDouble());

    // 1001's two equal lines are one line of the receipt, with both quantities.
    const SaleDocumentInput in = dm.CumulativeInput();
    // The expected lines are worked out by SQL, grouping by article and unit price: the same
    // article sold at two prices would remain two lines.
    QSqlQuery distinct = cuvo().exec(QStringLiteral(
        "select count(*) as N, sum(Q) as Q from (select ARTICOLO, PREZZOUNITARIO, "
        "sum(QTAORDINATA) as Q from Venditad where PROGRESSIVO = 1001 group by ARTICOLO, "
        "PREZZOUNITARIO) x"));
    ASSERT_TRUE(distinct.next());
    QSqlQuery all = cuvo().exec(
        QStringLiteral("select count(*) as N from Venditad where PROGRESSIVO = 1001"));
    ASSERT_TRUE(all.next());
    // This guards the next check: if sale 1001 had no repeated line, the counts would agree even
    // without any merging.
    EXPECT_LT(distinct.value(QStringLiteral("N")).toInt(), all.value(QStringLiteral("N")).toInt());
    EXPECT_EQ(in.lines->recordCount(), distinct.value(QStringLiteral("N")).toInt());
    double quantity = 0;
    for (in.lines->first(); !in.lines->eof(); in.lines->next())
        quantity += in.lines->value(QStringLiteral("QTAORDINATA")).toDouble();
    EXPECT_DOUBLE_EQ(quantity, distinct.value(QStringLiteral("Q")).toDouble());

    // 1002 is still deferred: its till keeps its counter, so the exit question lists it.
    dm.ResetCounters();
    EXPECT_EQ(counter(), 3);
    // The till's counter still says 3 here. It is cleared by the next call because no sale carries
    // a deferred number any more, which shows that the decision rests on the sales and not on the
    // counter.
    cuvo().exec(QStringLiteral("update Venditat set NR_OPNONSTAMPATE = 0"));
    dm.ResetCounters();
    EXPECT_EQ(counter(), 0);
}

TEST_F(DeferredReceiptsTest, AFailedCumulativeBuildLeavesEverythingDeferred)
{
    // Without the table for the receipt lines the build has to fail. The checks then show that
    // nothing it did is left behind: sales, last receipt number and till counter are as before.
    temp.exec(QStringLiteral("drop table RICEVUTACUMULATIVAD"));
    // The Database object remembers the tables it has seen, so a drop made by plain SQL has to be
    // followed by this call.
    temp.invalidateSchemaCache();
    const QStringList before = marks();
    EXPECT_THROW(dm.BuildCumulative(), std::exception);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("RI")), 40);
    EXPECT_EQ(counter(), 3);
}

TEST_F(DeferredReceiptsTest, TheFormPrintsEachReceiptAndResetsTheCounter)
{
    desk::TWnPrintRicevutePark form(cuvo(), dm, docs, *settings, prompter, &port);
    form.show();
    EXPECT_EQ(form.EdNrRicSingole()->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.SbPrint()->isEnabled());
    form.RBSingola()->setChecked(true);
    // The click starts the printing and returns before it is over. The button is disabled at once,
    // so a second click cannot start the same receipts again.
    form.SbPrint()->click();
    EXPECT_FALSE(form.SbPrint()->isEnabled());
    // The form closes itself after the last receipt, and waiting this way keeps the event loop
    // running so that the printing can advance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // One receipt for each sale, in PROGRESSIVO order from 41. The cash-only sale 1002 gets number
    // 42 here, while the cumulative mode leaves it out.
    EXPECT_EQ(marks(), (QStringList {"1001:41 S 0", "1002:42 S 0", "1003:43 S 0"}));
    EXPECT_EQ(counter(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    TestSupport::expectGolden(golden(QStringLiteral("deferred_single")), withoutNow(port.all()));
}

TEST_F(DeferredReceiptsTest, TheFormPrintsTheCumulativeReceipts)
{
    desk::TWnPrintRicevutePark form(cuvo(), dm, docs, *settings, prompter, &port);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Enter prints, as the button does.
    form.RBCumulativa()->setFocus();
    QTest::keyClick(form.RBCumulativa(), Qt::Key_Return);
    // The count is filled in as soon as the key has been handled, so the receipts are built before
    // the wait for the printing begins.
    EXPECT_EQ(form.EdNrRicCumulative()->text(), QStringLiteral("2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    EXPECT_EQ(marks(), (QStringList {"1001:42 S 0", "1002:0 N 2", "1003:41 S 0"}));
    // Sale 1002 is still waiting, so printing the other two must not reset the till.
    EXPECT_EQ(counter(), 3);
    const QByteArray printed = port.all();
    EXPECT_TRUE(printed.contains("TOTALE BADGE"));
    TestSupport::expectGolden(golden(QStringLiteral("deferred_cumulative")), withoutNow(printed));
}

TEST_F(DeferredReceiptsTest, NothingToPrintSaysSoAndClearsTheCounters)
{
    desk::TWnPrintRicevutePark form(cuvo(), dm, docs, *settings, prompter, &port);
    form.show();
    // The sales are cleared after the form has been shown with three of them, so the click has to
    // look at the database again and not rely on the count on screen.
    cuvo().exec(QStringLiteral("update Venditat set NR_OPNONSTAMPATE = 0"));
    form.RBSingola()->setChecked(true);
    form.SbPrint()->click();
    EXPECT_EQ(prompter.messages, QStringList {desk::TWnPrintRicevutePark::NessunaRicevuta});
    // The counter stood at 3 with no deferred sale behind it, and it is cleared although nothing
    // was printed.
    EXPECT_EQ(counter(), 0);
    EXPECT_FALSE(form.SbPrint()->isEnabled());
    EXPECT_EQ(form.EdNrRicSingole()->text(), QStringLiteral("0"));
}

TEST_F(DeferredReceiptsTest, TheReprintDialogShowsAndPrintsARangeAsItIs)
{
    // PROGRESSIVO - 960 gives the receipt numbers 41, 42 and 43. The insertion date is set to now
    // so that the sales belong to the current year, the one the dialog looks in.
    cuvo().exec(QStringLiteral("update Venditat set DOCUMENTOSTAMPATO = 'S', NR_OPNONSTAMPATE = 0, "
                               "NUMERORICEVUTA = PROGRESSIVO - 960, DATAINSERIMENTO = :D"),
        {{QStringLiteral("D"), SystemClock::now()}});
    const QStringList before = marks();
    desk::TFRM_REPDOCUMENTI dialog(dm, docs, *settings, prompter, &port);
    EXPECT_FALSE(dialog.EdNumDa()->isEnabled());
    dialog.RbDaNum()->setChecked(true);
    EXPECT_TRUE(dialog.EdNumDa()->isEnabled());
    dialog.EdNumDa()->setText(QStringLiteral("42"));
    dialog.EdNumA()->setText(QStringLiteral("43"));

    const QString text = dialog.PreviewText().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("RICEVUTA n. 42")));
    EXPECT_TRUE(text.contains(QStringLiteral("RICEVUTA n. 43")));
    EXPECT_FALSE(text.contains(QStringLiteral("RICEVUTA n. 41")));
    // 0x1b is the escape character that opens printer control sequences. The preview must hold the
    // text alone.
    EXPECT_FALSE(text.contains(QChar(0x1b)));

    // The preview shows the same text whole, read-only, closed by its "Chiudi".
    bool previewed = false;
    // The handler has to be registered before the click on BtnOk, because that click does not
    // return until the preview is closed. A failed ASSERT leaves only the lambda, so the previewed
    // flag, set near its end, tells whether the checks were all reached.
    ModalDriver::onNextModal([&](QWidget *w) {
        EXPECT_EQ(w->objectName(), "AnteprimaDocumenti");
        auto *shown = w->findChild<QPlainTextEdit *>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isReadOnly());
        EXPECT_EQ(shown->toPlainText(), text);
        EXPECT_GT(shown->height(), w->height() / 2) << "the text takes the dialog's height";
        auto *close = w->findChild<QPushButton *>();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Chiudi");
        previewed = true;
        close->click();
    });
    dialog.BtnOk()->click();
    EXPECT_TRUE(previewed);

    bool done = false;
    // The connection is made before the click so that the end of the batch cannot be missed.
    QObject::connect(
        &dialog.batch(), &desk::DeferredReceiptBatch::finished, [&](bool ok, const QString &error) {
            EXPECT_TRUE(ok) << error.toStdString();
            done = true;
        });
    dialog.BtnStampa()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    const QByteArray printed = port.all();
    EXPECT_EQ(printed.count("RICEVUTA n. 42"), 1);
    EXPECT_EQ(printed.count("RICEVUTA n. 43"), 1);
    EXPECT_FALSE(printed.contains("RICEVUTA n. 41"));
    // A reprint uses the numbers already stored: receipt numbers, printed marks and deferred
    // numbers stay as they were.
    EXPECT_EQ(marks(), before);

    // No invoice this year: nothing to show or print.
    dialog.RbFatture()->setChecked(true);
    dialog.BtnOk()->click();
    EXPECT_EQ(prompter.messages, QStringList {desk::TFRM_REPDOCUMENTI::NessunDocumento});
}

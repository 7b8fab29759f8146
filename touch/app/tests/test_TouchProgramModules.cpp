#include "Database.h"
#include "DbError.h"
#include "DemoOrder.h"
#include "FixedRegistrationSettings.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "LocalBus.h"
#include "LocalTimeZone.h"
#include "MessageLogSink.h"
#include "ModalDriver.h"
#include "OrderScreenKeys.h"
#include "OrderScreenServices.h"
#include "PasswordCipherKey.h"
#include "ProgramOnDemo.h"
#include "Registry.h"
#include "RoomsScreenModules.h"
#include "SaleTestVenue.h"
#include "SystemClock.h"
#include "TComandaTableModel.h"
#include "TCurrencyEdit.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TDmTouchTables.h"
#include "TLEDLabel.h"
#include "TMWnWaiting.h"
#include "TWnChiusura.h"
#include "TWnContanti.h"
#include "TWnConto.h"
#include "TWnEsportaComanda.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnRicercaComanda.h"
#include "TWnSaleTouch.h"
#include "TWnSearch.h"
#include "TWnSplashScreen.h"
#include "TWnTouchComanda.h"
#include "TableErrors.h"
#include "TableOrderForm.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "TouchButtons.h"
#include "TouchDisplayText.h"
#include "TouchDocumentOutput.h"
#include "TouchIni.h"
#include "TouchProgramModules.h"
#include "TouchStartupDialogs.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

// Readable failures for file contents.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace {

// One row rung up on the order: article or variant code, its kind (1 article, 2 variant),
// quantity and price.
struct Riga {
    const char *code;
    int kind;
    double quantity;
    double price;
};

// The order rung up afresh with these rows, VAT 10, and closed as a receipt of `importo`;
// the sale's number.
int chiudiRicevuta(ProgramOnDemo &p, const QList<Riga> &righe, double importo)
{
    TDmTouchTables &t = p.modules->tables();
    t.SvuotaComanda();
    int course = 0;
    for (const Riga &r : righe)
        t.AggiungiElemento({.code = QString::fromLatin1(r.code),
                               .kind = r.kind,
                               .quantity = r.quantity,
                               .price = r.price,
                               .vat = 10,
                               .orderTime = SystemClock::now()},
            course);
    TFieldsVenditat bill = ricevutaDi(importo);
    p.modules->registration().ChiusuraOperazioneNorm(true, false, 0, bill, 0, QString());
    return bill.PROGRESSIVO;
}

} // namespace

// A waiter touches a free table, orders three articles with a variant and a message,
// sets a quantity on the pad, sends the whole order to the printers and leaves: the
// order stays open on the table, sent, and the table shows it.
TEST(TouchProgram, WaiterOpensATableOrdersSendsAndLeavesItSaved)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;
    const QString stampe = p.venue.file(QStringLiteral("stampe"));
    ASSERT_FALSE(QFile::exists(stampe + QStringLiteral("/Pizzeria.txt")));

    int lockDuring = -1;
    QStringList grid;
    QStringList exportMessages;
    QStringList sentBefore;
    const auto orderScreen = [&](TWnTouchComanda *f) {
        const auto leave = closeWhenLeft(f);
        lockDuring = p.lockedTable();
        settleOrderScreen(*f);
        touchDemoOrder(*f);
        ModalDriver::click(f->padKey(1)); // quantity
        ModalDriver::click(f->padKey(7)); // "3"
        ModalDriver::click(f->padKey(4)); // Enter

        // The waiter of the order, from the waiter search: the first, Mario Rossi.
        ModalDriver::whenShown<TWnSearch>(
            [](TWnSearch *ricerca) { ModalDriver::click(ricerca->BtnOk()); });
        ModalDriver::click(f->BtnCameriere);
        // "Esp. tutto": the whole order, then the closing notice.
        ModalDriver::whenShown<TWnEsportaComanda>([&](TWnEsportaComanda *d) {
            d->RbExportAll()->setChecked(true);
            ModalDriver::whenShown<TWnMessageDlg>([&](TWnMessageDlg *m) {
                exportMessages << m->messageText();
                ModalDriver::click(m->okButton());
            });
            ModalDriver::click(d->BtnOk());
        });
        ModalDriver::click(f->HemisphereButton10);
        grid = gridRows(*f->model);
        shot(f, QStringLiteral("program-order-1024x768.png"));
        ModalDriver::click(f->HemisphereButton1); // Uscita
    };
    orderAtTable(button, QStringLiteral("2"), orderScreen);

    EXPECT_EQ(lockDuring, tavolo);
    EXPECT_EQ(p.lockedTable(), -1);
    // The covers first, then the waiter's rows.
    EXPECT_EQ(grid.size(), 6) << grid.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(grid.value(0).endsWith(QStringLiteral("|2"))) << grid.value(0).toStdString();
    EXPECT_TRUE(grid.value(5).endsWith(QStringLiteral("|3"))) << grid.value(5).toStdString();
    EXPECT_EQ(exportMessages, QStringList({QStringLiteral("Esportazione terminata")}));
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join(QLatin1Char(';')).toStdString();
    // The sector tickets were written into the venue's printer files: the pizzas with
    // their variant and message on the pizza oven's, the water on the bar's.
    const QByteArray pizzeria = TestSupport::readFile(stampe + QStringLiteral("/Pizzeria.txt"));
    EXPECT_TRUE(pizzeria.contains("Margherita")) << pizzeria.constData();
    EXPECT_TRUE(pizzeria.contains("Marinara")) << pizzeria.constData();
    // The tickets name the order's waiter.
    EXPECT_TRUE(pizzeria.contains("Cam: Mario Rossi\r\n")) << pizzeria.constData();
    for (const char *sector : {"Pizzeria", "Bar"})
        TestSupport::expectGolden(
            QStringLiteral(TOUCH_GOLDEN "/comanda_%1.prn").arg(QLatin1String(sector)),
            TestSupport::maskDates(TestSupport::readFile(
                stampe + QStringLiteral("/%1.txt").arg(QLatin1String(sector)))));
    EXPECT_TRUE(TestSupport::readFile(stampe + QStringLiteral("/Bar.txt")).contains("Acqua"));

    const QString where = QStringLiteral(" WHERE ID = %1").arg(tavolo);
    EXPECT_EQ(scalar(p.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo") + where).toString(),
        QStringLiteral("C"));
    const int op
        = scalar(p.cuvo(), QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo") + where)
              .toInt();
    ASSERT_GT(op, 0);
    const QString byOp = QStringLiteral(" FROM TempVenditad WHERE PROGRESSIVO = %1").arg(op);
    EXPECT_EQ(scalar(p.cuvo(), QStringLiteral("SELECT COUNT(*)") + byOp).toInt(), 4);
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT COUNT(*)") + byOp
                      + QStringLiteral(" AND FL_RECORDESPORTATO = 'S'"))
                  .toInt(),
        4);
    EXPECT_EQ(
        scalar(p.cuvo(),
            QStringLiteral("SELECT QTAORDINATA") + byOp + QStringLiteral(" AND ARTICOLO = 70"))
            .toDouble(),
        3.0);
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT COUNT(*) FROM W_Varianti WHERE PROGRESSIVO = %1").arg(op))
                  .toInt(),
        1);
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT COUNT(*) FROM W_Messaggi WHERE PROGRESSIVO = %1").arg(op))
                  .toInt(),
        1);

    TTavoloColor95Button *after = w.BottoneTavolo(tavolo);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->flStato, QStringLiteral("C"));
    shot(&w, QStringLiteral("program-rooms-1024x768.png"));
    w.hide();
}

// While the handheld import holds the table, the touch asks whether to try again: "no"
// leaves everything as it was; "yes" once the import let go opens the order.
TEST(TouchProgram, TableHeldByTheHandheldImportAsksToRetry)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(w.FormCreate());
    w.resize(1024, 768);
    w.show();
    TTavoloColor95Button *button = p.freeTable();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;
    TDmModificaTavolo handheld(&p.cuvo());
    ASSERT_TRUE(handheld.BloccaTavolo(TDmModificaTavolo::Lato::Palmari, tavolo, -1));
    const QString busy = QStringLiteral("3: ATTENZIONE!!! Gli archivi sono temporaneamente "
                                        "occupati\n\rdall'acquisizione automatica degli ordini.\n\r"
                                        "Ritentare l'accesso?");

    p.answer = [](TouchMessageKind, const QString &) { return mrNo; };
    ModalDriver::click(button);
    EXPECT_EQ(p.messages, QStringList({busy}));
    EXPECT_EQ(p.lockedTable(), -1);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("L"));

    p.messages.clear();
    p.answer = [&handheld](TouchMessageKind, const QString &) {
        handheld.SbloccaTavolo(TDmModificaTavolo::Lato::Palmari);
        return mrOk;
    };
    // The opening goes on under the lock up to the covers, which no covers end.
    int lockDuring = -1;
    answerCovers({}, [&] { lockDuring = p.lockedTable(); });
    ModalDriver::click(button);
    EXPECT_EQ(p.messages, QStringList({busy}));
    EXPECT_EQ(lockDuring, tavolo);
    EXPECT_EQ(p.lockedTable(), -1);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("L"));
    w.hide();
}

// A table the waiter touches says who holds it: another till that has it open is asked
// about as such, not as the handheld import's archives; a database that fails is no
// refusal: its error goes on to the program's error boundary and nothing is asked.
TEST(TouchProgram, ARefusedTableSaysWhoHoldsIt)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(w.FormCreate());
    w.resize(1024, 768);
    w.show();
    TTavoloColor95Button *button = p.freeTable();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;
    // The till of another PC claimed it; its process cannot be looked at from here.
    p.cuvo().exec(QStringLiteral("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, "
                                 "DD_HOST, NR_PID, DD_AVVIO_PROCESSO) VALUES (:T, 'N', 2, "
                                 "'altra-cassa', 4242, '1')"),
        {{QStringLiteral("T"), tavolo}});
    p.answer = [](TouchMessageKind, const QString &) { return mrNo; };
    ModalDriver::click(button);
    EXPECT_EQ(p.messages, QStringList({QStringLiteral("3: ") + DomandaTavoloAltraCassa()}));
    EXPECT_EQ(p.lockedTable(), -1);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("L"));

    p.messages.clear();
    p.cuvo().exec(QStringLiteral("DROP TABLE T_BLOCCHI_TAVOLO"));
    try {
        w.TavoloClick(button);
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("T_BLOCCHI_TAVOLO"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p.lockedTable(), -1);
    w.hide();
}

// The start-up's windows and the modules' message box write to the event log they are
// given: warnings, errors and questions, not information.
TEST(TouchProgram, MessageBoxesWriteToTheEventLogTheyAreGiven)
{
    SaleTestVenue venue;
    Registry::setUserFolder(venue.file(QStringLiteral("registry")));
    struct : MessageLogSink {
        void RegistraLog(const QString &text, bool isError, int result) override
        {
            rows << QStringLiteral("%1 %2 %3").arg(text).arg(isError).arg(result);
        }
        QStringList rows;
    } log;
    TDmDatabase databases {TestSupport::session()};
    TouchProgramModules modules(venue.ini(), databases, PasswordCipherKey({}), &log);
    TouchStartupDialogs dialogs;
    dialogs.setMessageLog(&log);
    const std::function<ModalResult(TouchMessageKind, const QString &)> boxes[]
        = {modules.messaggio, [&dialogs](TouchMessageKind kind, const QString &text) {
               return dialogs.showMessage(kind, text);
           }};
    for (const auto &box : boxes) {
        log.rows.clear();
        for (TouchMessageKind kind : {TouchMessageKind::Errore, TouchMessageKind::Informazione,
                 TouchMessageKind::Conferma}) {
            ModalDriver::whenShown<TWnMessageDlg>(
                [](TWnMessageDlg *m) { ModalDriver::click(m->okButton()); });
            box(kind, QStringLiteral("messaggio %1").arg(int(kind)));
        }
        EXPECT_EQ(log.rows, QStringList({"messaggio 1 1 1", "messaggio 3 0 1"}));
    }
    dialogs.setMessageLog(nullptr);
    ModalDriver::whenShown<TWnMessageDlg>(
        [](TWnMessageDlg *m) { ModalDriver::click(m->okButton()); });
    dialogs.showMessage(TouchMessageKind::Errore, QStringLiteral("dopo"));
    EXPECT_EQ(log.rows.size(), 2); // no log any more: no row
}

// Without rooms management the start-up's main form is the order screen of a counter
// sale: no table, not a table order; leaving it ends the main form.
TEST(TouchProgram, WithoutRoomsTheMainFormIsTheCounterSaleOrderScreen)
{
    SaleTestVenue venue;
    venue.setSale(QStringLiteral("Generale"), QStringLiteral("Gestione Sale"), QStringLiteral("0"));
    Registry::setUserFolder(venue.file(QStringLiteral("registry")));
    TDmDatabase databases {TestSupport::session()};
    TouchStartupDialogs dialogs;
    int tavolo = -1;
    QString caption;
    bool shown = false;
    ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
        shown = true;
        tavolo = f->tavolo();
        caption = f->windowTitle();
        ModalDriver::click(f->HemisphereButton1);
    });
    dialogs.runMainForm(venue.ini(), databases, PasswordCipherKey({}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(tavolo, 0);
    EXPECT_EQ(caption, QStringLiteral("Gestione comande"));
}

// Closing a counter sale with its receipt ([Esporta Comanda] ForzaTavolo, no sector
// printing) writes the closed sale's export file: the till as header number, table 001,
// the lines that print with their variants. When the file cannot be written the waiter
// is told and the sale stays registered.
TEST(TouchProgram, ClosingACounterSaleWritesItsExportFile)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        TestSupport::writeFile(
            v.file(QStringLiteral("Obri.ini")), "[Nuvex]\r\nPathExport=\\Ordini\r\n");
        TestSupport::writeFile(v.file(QStringLiteral("blocco")), "x");
        v.setBackOffice(QStringLiteral("Tabelle da esportare"), QStringLiteral("MonitorFileIni"),
            v.file(QStringLiteral("Obri.ini")));
        v.setBackOffice(QStringLiteral("Tabelle da esportare"),
            QStringLiteral("MonitorFileIniSection"), QStringLiteral("Nuvex"));
        v.setBackOffice(QStringLiteral("Esporta Comanda"), QStringLiteral("ParamPathFileExport"),
            QStringLiteral("PathExport"));
        v.setBackOffice(
            QStringLiteral("Esporta Comanda"), QStringLiteral("NomeFile"), QStringLiteral("COM"));
        v.setBackOffice(
            QStringLiteral("Esporta Comanda"), QStringLiteral("ForzaTavolo"), QStringLiteral("1"));
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
    });
    // The receipt itself is not what this test looks at.
    p.modules->registration().StampaDocumento
        = [](int, const QString &, bool, long double, const QString &) {};
    const auto close = [&]() {
        return chiudiRicevuta(p,
            {
                {"50", 1, 2, 7}, // Margherita, pizza sector
                {"4", 2, 0, 1.5}, // double mozzarella, on both pizzas
                {"1", 1, 1, 2}, // the cover charge has no sector: not sent
            },
            19);
    };
    const QByteArray expected
        = QString::asprintf("%.8d", TouchIni::GetCassa(p.venue.ini())).toLatin1()
        + "\r\nT001\r\nA050+2\r\nV004+000000001,50";

    const int first = close();
    EXPECT_GT(first, 0);
    EXPECT_EQ(TestSupport::readFile(p.venue.file(QStringLiteral("Ordini/COM1.DT3"))), expected);

    // The export folder is a plain file: the error box, and the sale is kept.
    TestSupport::writeFile(
        p.venue.file(QStringLiteral("Obri.ini")), "[Nuvex]\r\nPathExport=blocco\r\n");
    p.venue.ini() = ProgramIni();
    QString errore;
    ModalDriver::whenShown<TWnMessageDlg>([&](TWnMessageDlg *dlg) {
        errore = dlg->messageText();
        dlg->done(1);
    });
    const int second = close();
    EXPECT_GT(second, first);
    // The waiter reads the cause, without the name of the operation behind it.
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Errore: la comanda non è stata esportata.")))
        << errore.toStdString();
    EXPECT_EQ(
        scalar(p.cuvo(),
            QStringLiteral("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = %1").arg(second))
            .toInt(),
        2);
}

namespace {

struct Vendita {
    int numero = 0;
    QString tipo;
    double netto = 0;
    double contanti = 0;
    double resto = 0;
    int tavolo = 0;
    int righe = 0;
};

Vendita ultimaVendita(ProgramOnDemo &p)
{
    Vendita v;
    QSqlQuery q = p.cuvo().exec(
        QStringLiteral("SELECT PROGRESSIVO, TIPODOCUMENTO, IMPORTONETTO, IMPCONTANTI, RESTO, "
                       "NTAVOLO FROM Venditat "
                       "WHERE FRAZIONAMENTO = 1 ORDER BY PROGRESSIVO DESC LIMIT 1"));
    if (!q.next())
        return v;
    v.numero = q.value(QStringLiteral("PROGRESSIVO")).toInt();
    v.tipo = q.value(QStringLiteral("TIPODOCUMENTO")).toString();
    v.netto = q.value(QStringLiteral("IMPORTONETTO")).toDouble();
    v.contanti = q.value(QStringLiteral("IMPCONTANTI")).toDouble();
    v.resto = q.value(QStringLiteral("RESTO")).toDouble();
    v.tavolo = q.value(QStringLiteral("NTAVOLO")).toInt();
    v.righe = scalar(p.cuvo(),
        QStringLiteral("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = %1").arg(v.numero))
                  .toInt();
    return v;
}

} // namespace

// The whole road: a waiter touches a free table, orders, asks for the bill, is paid in
// cash with change and closes it with a receipt; the sale is in Venditat and
// Venditad, the open order is gone and the table is free on the rooms screen.
TEST(TouchProgram, WaiterSettlesATableFromTheOrderScreen)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;

    QString daPagare;
    QString resto;
    RispostaAvvisi avvisi;
    bool chiusuraVista = false;
    const auto orderScreen = [&](TWnTouchComanda *f) {
        const auto leave = closeWhenLeft(f);
        settleOrderScreen(*f);
        touchPizzaAndTwoWaters(*f);
        ASSERT_TRUE(f->BtnConto->isVisible());
        ModalDriver::whenShown<TWnConto>([&](TWnConto *conto) {
            daPagare = conto->LbSubTotEuro->text();
            ModalDriver::whenShown<TWnContanti>([](TWnContanti *pad) {
                for (const char *k : {"5", "0", "OK"})
                    ModalDriver::click(pad->Key(QString::fromLatin1(k)));
            });
            ModalDriver::click(conto->BtnContanti);
            resto = conto->LbRestoEuro->text();
            shot(conto, QStringLiteral("program-bill.png"));
            ModalDriver::whenShown<TWnChiusura>([&](TWnChiusura *c) {
                chiusuraVista = true;
                EXPECT_EQ(c->LbTitolo()->text(), QStringLiteral("Chiusura ricevuta"));
                ModalDriver::click(c->BtnStampa());
            });
            ModalDriver::click(conto->BtnRicevuta);
        });
        ModalDriver::click(f->BtnConto);
    };
    orderAtTable(button, QStringLiteral("2"), orderScreen);

    EXPECT_TRUE(chiusuraVista);
    // Two covers at 2,00, the pizza and two waters.
    EXPECT_EQ(daPagare, FormatImportoDisplay(true, 16));
    EXPECT_EQ(resto, FormatImportoDisplay(true, 34));
    // The receipt goes to the demo venue's document printer, a file of its stampe/
    // folder: nothing to tell the waiter.
    EXPECT_TRUE(avvisi.testi.isEmpty()) << avvisi.testi.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !p.modules->documentOutput().Printing(); }));
    const QByteArray documento
        = TestSupport::readFile(p.venue.file(QStringLiteral("stampe/documenti.txt")));
    EXPECT_TRUE(documento.contains("16,00")) << documento.toStdString();
    // One page: the venue, the table, the two covers, the pizza and the waters.
    TestSupport::expectGolden(
        QStringLiteral(TOUCH_GOLDEN "/ricevuta_dal_tavolo.prn"), TestSupport::maskDates(documento));

    const Vendita v = ultimaVendita(p);
    ASSERT_GT(v.numero, 0);
    EXPECT_EQ(v.tipo, QStringLiteral("RI"));
    EXPECT_DOUBLE_EQ(v.netto, 16);
    EXPECT_DOUBLE_EQ(v.contanti, 50);
    EXPECT_DOUBLE_EQ(v.resto, 34);
    EXPECT_EQ(v.tavolo, tavolo);
    EXPECT_EQ(v.righe, 3);
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = %1")
                      .arg(v.numero))
                  .toInt(),
        0);
    const QString where = QStringLiteral(" FROM T_tavolo WHERE ID = %1").arg(tavolo);
    EXPECT_EQ(scalar(p.cuvo(), QStringLiteral("SELECT FL_STATO") + where).toString(),
        QStringLiteral("L"));
    EXPECT_EQ(scalar(p.cuvo(), QStringLiteral("SELECT NR_OP_PROGRESSIVO") + where).toInt(), 0);
    EXPECT_EQ(p.lockedTable(), -1);
    TTavoloColor95Button *after = w.BottoneTavolo(tavolo);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->flStato, QStringLiteral("L"));
    w.hide();
}

// With the document in the room ([Generale] DocumentoInSala), the room's document
// button settles a table that has its order: one touch, the receipt is issued at once.
TEST(TouchProgram, TheRoomsDocumentButtonSettlesATableAtOnce)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(
            QStringLiteral("Generale"), QStringLiteral("DocumentoInSala"), QStringLiteral("1"));
        v.setSale(QStringLiteral("Generale"), QStringLiteral("TipoDocumento"), QStringLiteral("1"));
    });
    TWnSaleTouch &w = p.screen();
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;

    // The table's order, taken and left open.
    takeDemoOrder(button, QStringLiteral("1"));
    ASSERT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("C"));

    ASSERT_TRUE(w.BtnContiDivisi()->isVisible());
    EXPECT_EQ(w.BtnContiDivisi()->text(), QStringLiteral("Ricevuta"));
    ModalDriver::click(w.BtnContiDivisi());
    EXPECT_EQ(w.Modo(), 10);
    // The order screen opens the bill with the receipt at once; nothing to touch.
    RispostaAvvisi avvisi;
    ModalDriver::click(w.BottoneTavolo(tavolo));
    EXPECT_EQ(avvisi.visti().value(0), QStringLiteral("TWnTouchComanda"));

    // The receipt was issued on the demo venue's document printer, a file.
    EXPECT_TRUE(avvisi.testi.isEmpty()) << avvisi.testi.join(QLatin1Char(';')).toStdString();
    const QByteArray documento
        = TestSupport::readFile(p.venue.file(QStringLiteral("stampe/documenti.txt")));
    EXPECT_TRUE(documento.contains("14,00")) << documento.toStdString();
    const Vendita v = ultimaVendita(p);
    EXPECT_EQ(v.tipo, QStringLiteral("RI"));
    EXPECT_EQ(v.tavolo, tavolo);
    EXPECT_DOUBLE_EQ(v.netto, 14);
    EXPECT_DOUBLE_EQ(v.contanti, 14);
    EXPECT_DOUBLE_EQ(v.resto, 0);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("L"));
    EXPECT_EQ(
        scalar(p.cuvo(), QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = %1").arg(tavolo))
            .toString(),
        QStringLiteral("L"));
    w.hide();
}

// "Richiama " on the order screen: the order recall pad finds the last document printed
// at the till and the closed sale comes back into the order.
TEST(TouchProgram, TheLastPrintedSaleIsRecalledIntoTheOrder)
{
    ProgramOnDemo p;
    p.modules->registration().StampaDocumento
        = [](int, const QString &, bool, long double, const QString &) {};
    const int numero = chiudiRicevuta(p, {{"50", 1, 2, 7}}, 14);
    ASSERT_GT(numero, 0);
    p.modules->tables().SvuotaComanda();

    int richiamata = 0;
    int righe = 0;
    ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
        ASSERT_TRUE(f->HemisphereButton8->isVisible());
        ModalDriver::whenShown<TWnRicercaComanda>(
            [](TWnRicercaComanda *pad) { ModalDriver::click(pad->BtnLastComanda()); });
        ModalDriver::click(f->HemisphereButton8);
        richiamata = f->bill().PROGRESSIVO;
        righe = f->model->rowCount();
        EXPECT_TRUE(f->richiamata());
        f->done(0);
    });
    p.modules->ApriComanda(0, 0, 1);
    EXPECT_EQ(richiamata, numero);
    EXPECT_EQ(righe, 1);
}

namespace {
// A table's order saved three times as the order screen leaves it, a line more each
// time (a pizza, a beer, a pizza again): the first time two hours ago, the second an
// hour ago, the last now; the table's number.
int tavoloConTreOrdini(ProgramOnDemo &p)
{
    const int tavolo = scalar(p.cuvo(), QStringLiteral("SELECT MIN(ID) FROM T_tavolo")).toInt();
    TFieldsVenditat bill;
    QString stato;
    // To the second, as the screen reads the clock.
    const QDateTime adesso = QDateTime::fromSecsSinceEpoch(SystemClock::now().toSecsSinceEpoch());
    const char *articoli[] = {"50", "51", "50"};
    for (int ordine = 0; ordine < 3; ++ordine) {
        int course = 0;
        p.modules->tables().AggiungiElemento({.code = QString::fromLatin1(articoli[ordine]),
                                                 .kind = 1,
                                                 .price = 7.0,
                                                 .vat = 10,
                                                 .orderTime = adesso},
            course);
        p.modules->openOrder().SalvaComanda(bill, tavolo, stato, false, false);
        if (ordine == 0)
            p.cuvo().exec(QStringLiteral("UPDATE TempVenditat SET DATAINSERIMENTO = :T "
                                         "WHERE PROGRESSIVO = :P"),
                {{QStringLiteral("T"), adesso.addSecs(-2 * 3600)},
                    {QStringLiteral("P"), bill.PROGRESSIVO}});
        if (ordine < 2)
            p.cuvo().exec(QStringLiteral("UPDATE TempVenditat SET DATAMODIFICA = :T "
                                         "WHERE PROGRESSIVO = :P"),
                {{QStringLiteral("T"), adesso.addSecs(-(2 - ordine) * 3600)},
                    {QStringLiteral("P"), bill.PROGRESSIVO}});
    }
    p.modules->tables().SvuotaComanda();
    return tavolo;
}
} // namespace

// The order screen of the program shows how long ago the table's first and last orders
// were taken: its first save and its last one.
TEST(TouchProgram, TheOrderScreenShowsTheTimesOfTheTablesFirstAndLastOrder)
{
    ProgramOnDemo p;
    const int tavolo = tavoloConTreOrdini(p);
    TouchComandaEnv &env = p.modules->comandaEnv();
    env.settings.viewTempi = true;
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.SetTavolo(tavolo, QStringLiteral("C"));
    form.MostraTempi();
    EXPECT_TRUE(form.TmTempo->isActive());
    EXPECT_TRUE(form.LbTime1->text().startsWith(QStringLiteral("1° Ord.: 02:00:")))
        << form.LbTime1->text().toStdString();
    EXPECT_TRUE(form.LbTime2->text().startsWith(QStringLiteral("Ultima Ord.: 00:00:")))
        << form.LbTime2->text().toStdString();

    // A free table has no times.
    const int libero
        = scalar(p.cuvo(), QStringLiteral("SELECT MAX(ID) FROM T_tavolo WHERE FL_STATO = 'L'"))
              .toInt();
    form.SetTavolo(libero, QStringLiteral("L"));
    form.MostraTempi();
    EXPECT_FALSE(form.TmTempo->isActive());
    EXPECT_TRUE(form.LbTime1->text().isEmpty());
}

// The night summer time ends, at 02:30 of the hour that repeats, the order saved now
// (kept as the local time 02:30, which the first pass of the hour showed too) is new and
// the first one, two hours before, two hours old.
TEST(TouchProgram, TheOrderTimesAreRealTheNightSummerTimeEnds)
{
    ProgramOnDemo p;
    const LocalTimeZone rome("Europe/Rome");
    const ScopedSystemClock clock(QDateTime(QDate(2027, 10, 31), QTime(1, 30), Qt::UTC));
    ASSERT_EQ(SystemClock::now().offsetFromUtc(), 3600);
    const int tavolo = tavoloConTreOrdini(p);
    TouchComandaEnv &env = p.modules->comandaEnv();
    env.settings.viewTempi = true;
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    form.SetTavolo(tavolo, QStringLiteral("C"));
    form.MostraTempi();
    EXPECT_EQ(form.LbTime1->text(), QString::fromUtf8("1° Ord.: 02:00:00"));
    EXPECT_EQ(form.LbTime2->text(), QStringLiteral("Ultima Ord.: 00:00:00"));
}

// "Raggruppa" of the program merges the order's repeated lines and saves the order as
// the table's, which the screen then shows.
TEST(TouchProgram, RaggruppaMergesTheRepeatedLinesAndSavesTheOrder)
{
    ProgramOnDemo p;
    const int tavolo = tavoloConTreOrdini(p);
    TouchComandaEnv &env = p.modules->comandaEnv();
    env.settings.btnRaggruppaComanda = true;
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    openTableOrder(form, tavolo);
    form.show();
    ASSERT_EQ(form.model->rowCount(), 3);
    ASSERT_TRUE(form.btnRaggruppa->isVisible());
    form.btnRaggruppa->click();
    EXPECT_EQ(form.model->rowCount(), 2);
    const int op = form.bill().PROGRESSIVO;
    EXPECT_EQ(
        scalar(p.cuvo(),
            QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = %1").arg(op))
            .toInt(),
        2);
    EXPECT_DOUBLE_EQ(scalar(p.cuvo(),
                         QStringLiteral("SELECT QTAORDINATA FROM TempVenditad WHERE PROGRESSIVO = "
                                        "%1 AND ARTICOLO = 50")
                             .arg(op))
                         .toDouble(),
        2.0);
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// A fiscal printer that does not answer at start: the operator sees the start picture and
// what the program waits for until the driver's time-out, then the printer's own error
// over the picture; the start-up ends without showing it twice.
TEST(TouchProgram, AFiscalPrinterThatDoesNotAnswerIsWaitedForInSight)
{
    SaleTestVenue venue;
    venue.setSale(
        QStringLiteral("Generale"), QStringLiteral("VisualizzaScontrino"), QStringLiteral("1"));
    venue.setSale(QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), QStringLiteral("8"));
    Registry::setUserFolder(venue.file(QStringLiteral("registry")));
    struct ShownWaits : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show) {
                if (auto *w = qobject_cast<TMWnWaiting *>(o))
                    messages << w->LbWaitMessage->text();
            }
            return false;
        }
        QStringList messages;
    } shown;
    qApp->installEventFilter(&shown);
    // The wait bar, as far as it went while the program waited.
    int barMax = 0;
    QTimer sampler;
    sampler.setInterval(100);
    QObject::connect(&sampler, &QTimer::timeout, [&barMax] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *wait = qobject_cast<TMWnWaiting *>(w); wait && wait->isVisible())
                barMax = std::max(barMax, wait->PbCounter->value());
        }
    });
    sampler.start();
    QString error;
    bool pictureBehind = false;
    ModalDriver::whenShown<TWnMessageDlg>([&](TWnMessageDlg *m) {
        error = m->messageText();
        pictureBehind = SplashScreen() && SplashScreen()->isVisible();
        ModalDriver::click(m->okButton());
    });
    TDmDatabase databases {TestSupport::session()};
    TouchStartupDialogs dialogs;
    EXPECT_THROW(dialogs.runMainForm(venue.ini(), databases, PasswordCipherKey({})), AbortError);
    qApp->removeEventFilter(&shown);
    sampler.stop();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Fiskora: errore in inizializzazione Fiskora.")))
        << error.toStdString();
    // It says what to check: the printer and its port, the folder it is served on, and the
    // demo's simulator.
    EXPECT_TRUE(error.contains(QStringLiteral("accesa e collegata alla porta COM")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("ElaManager"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("fiscalsim"))) << error.toStdString();
    EXPECT_GE(barMax, 50) << "the wait bar stayed at " << barMax << " %";
    EXPECT_TRUE(pictureBehind);
    EXPECT_EQ(shown.messages, QStringList {TouchProgramModules::AttesaStampanteFiscale()});
    // Nothing of it stays on the screen once the start has stopped.
    EXPECT_EQ(SplashScreen(), nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TMWnWaiting *>(w) && w->isVisible());
}

// What the program hands its screens follows the run's INI files as they are when it is
// used: the table hint at each entry, the menu date when it is chosen, the price list
// written back, the blinking warning's sound.
TEST(TouchProgram, ScreensReadTheRunsIniFilesWhenTheyUseThem)
{
    ProgramOnDemo p;
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->hintAttivo);
    TWnSaleTouch &w = p.screen();
    for (const char *value : {"1", "0"}) {
        p.venue.setSale(QStringLiteral("Generale"), QStringLiteral("VisualizzaHintTavolo"),
            QLatin1String(value));
        EXPECT_EQ(button->hintAttivo(), QByteArray(value) == "1") << value;
    }
    ASSERT_TRUE(w.Settings().dataMenu);
    p.venue.setBackOffice(
        QStringLiteral("Vendita"), QStringLiteral("DataMenu"), QStringLiteral("25/03/2013"));
    EXPECT_EQ(w.Settings().dataMenu(), QDate(2013, 3, 25));

    const OrderScreenServices &services = p.modules->comandaEnv().services;
    ASSERT_TRUE(services.scriviListino);
    services.scriviListino(4);
    EXPECT_EQ(IniFile(p.venue.file(QStringLiteral("Cuvodesk.ini")))
                  .readInteger(QStringLiteral("Vendita"), QStringLiteral("Listino"), 0),
        4);
    w.hide();
}

TEST(TouchProgram, TheBlinkingWarningSoundsAsTheRunsBackOfficeIniSays)
{
    SaleTestVenue venue;
    Registry::setUserFolder(venue.file(QStringLiteral("registry")));
    TestSupport::writeFile(venue.file(QStringLiteral("Suoni/avviso.wav")), "RIFF");
    TDmDatabase databases {TestSupport::session()};
    TouchProgramModules modules(venue.ini(), databases, PasswordCipherKey({}));
    for (const char *interval : {"2", "0"}) {
        venue.setBackOffice(QStringLiteral("Personalizzazioni"), QStringLiteral("PathSuonoErrori"),
            QStringLiteral("Suoni\\avviso.wav"));
        venue.setBackOffice(QStringLiteral("Personalizzazioni"),
            QStringLiteral("IntervalloSecondiSuonoErrori"), QLatin1String(interval));
        bool armed = false;
        ModalDriver::whenShown<TWnMessageDlg>([&](TWnMessageDlg *m) {
            armed = m->isSoundArmed();
            ModalDriver::click(m->okButton());
        });
        modules.messaggio(TouchMessageKind::AvvertimentoLampeggiante, QStringLiteral("avviso"));
        EXPECT_EQ(armed, QByteArray(interval) == "2") << interval;
    }
}

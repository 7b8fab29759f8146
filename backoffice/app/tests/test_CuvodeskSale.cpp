// The sale as the back office's owner works it on the demo venue: the program started and
// logged into, the tables view opened from the menu, each table's order taken in the sale
// form the view opens and closed there with every kind of bill.
#include "CuvodeskRunFixture.h"
#include "CuvodeskStartup.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DemoData.h"
#include "DemoVenueCopy.h"
#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TDeskStartup.h"
#include "TDmConteggio.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TDmStartup.h"
#include "TDmVendita.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_READFORNI.h"
#include "TFRM_STARTUP.h"
#include "TFRM_VENDITA.h"
#include "TMrvEdit.h"
#include "TVenditaConti.h"
#include "TWnEsportaComanda.h"
#include "TWnIntestaDocumento.h"
#include "TWnVistaTavoli.h"
#include "Table.h"
#include "TempAliases.h"
#include "UApplication.h"
#include "UtilsStr.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

class CuvodeskSaleTest : public ::testing::TestWithParam<DriverKind>, protected CuvodeskRunFixture {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        ASSERT_TRUE(m_dir.isValid());
        m_venue = std::make_unique<TestSupport::DemoVenueCopy>(m_dir.path(), GetParam());
        useVenue(m_venue->folder(), m_venue->engineConfigFile());
        avvia();
        // The folder of the venue's printer files.
        ASSERT_TRUE(QDir(m_venue->folder()).mkpath(QStringLiteral("stampe")));
        // The program's message boxes, whenever they come up, are noted and answered with
        // their default button.
        QObject::connect(&m_messaggi, &QTimer::timeout, [this] { rispondiMessaggi(); });
        m_messaggi.start(20);
    }
    // The program started as the owner (or who) logs in.
    void avvia(const DemoLogin &who = demoLogins().first())
    {
        m_program = &newRun();
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode))
            << m_prompter.errors.join(QLatin1Char('\n')).toStdString();
        m_program->login()->loginEdit()->setText(who.login);
        m_program->login()->passwordEdit()->setText(who.password);
        m_program->login()->Avanti();
        ASSERT_NE(m_program->menu(), nullptr);
        m_db = m_program->startup()->cuvoro();
        ASSERT_NE(m_db, nullptr);
    }
    void TearDown() override
    {
        m_messaggi.stop();
        m_program = nullptr;
        endRuns();
        m_venue.reset();
    }

    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const
    {
        return SqlHelpers::primo(*m_db, sql, params);
    }

    // The next modal window of class T goes to action; the program's message boxes that
    // come before it are noted and answered with their default button.
    template<class T> void quando(std::function<void(T *)> action)
    {
        ModalDriver::onNextModal([this, action](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && !std::is_same_v<T, QMessageBox>) {
                messaggi << box->text();
                if (QAbstractButton *b = box->defaultButton())
                    b->click();
                else
                    box->done(QMessageBox::Ok);
                quando<T>(action);
                return;
            }
            T *t = qobject_cast<T *>(w);
            if (!t) {
                ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
                static_cast<QDialog *>(w)->done(0);
                return;
            }
            action(t);
        });
    }
    // The message boxes shown while the rest of a road runs are answered as above.
    void rispondiMessaggi()
    {
        while (QWidget *w = QApplication::activeModalWidget()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                break;
            messaggi << box->text();
            if (QAbstractButton *b = box->defaultButton())
                b->click();
            else
                box->done(QMessageBox::Ok);
        }
    }

    // Each key to the widget that has the focus, as the keyboard sends it: the first key
    // typed on a cell opens its editor, the next ones go to the editor.
    static void digita(const QString &testo)
    {
        for (QChar c : testo)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    // Lines typed as a cashier types them: Insert, the article code, Enter; then the
    // quantity when it is not one.
    static void riga(TFRM_VENDITA &f, const QString &articolo, const QString &qta = {})
    {
        f.DBGVendita->setFocus();
        QTest::keyClick(f.DBGVendita, Qt::Key_Insert);
        digita(articolo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        if (qta.isEmpty())
            return;
        const QModelIndex at = f.DBGVendita->currentIndex();
        f.DBGVendita->setCurrentIndex(at.siblingAtColumn(3));
        digita(qta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // The view: the free table, its sale form worked by lavora, then the view waits for
    // the form to have closed. Returns the operation the table had.
    int contoTavolo(
        TWnVistaTavoli *vista, int tavolo, const std::function<void(TFRM_VENDITA *)> &lavora)
    {
        for (int r = 0; r < vista->SgSale->rowCount(); ++r) {
            vista->SgSale->setCurrentCell(r, 0);
            for (int i = 0; i < vista->SgTavoli->rowCount() * vista->SgTavoli->columnCount(); ++i) {
                vista->SgTavoli->setCurrentCell(
                    i / vista->SgTavoli->columnCount(), i % vista->SgTavoli->columnCount());
                if (vista->TavoloSelezionato() == tavolo)
                    break;
            }
            if (vista->TavoloSelezionato() == tavolo)
                break;
        }
        EXPECT_EQ(vista->TavoloSelezionato(), tavolo);
        int progressivo = 0;
        quando<TFRM_VENDITA>([&](TFRM_VENDITA *f) {
            progressivo = f->comanda().progressivo();
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            lavora(f);
            // The form closes once its document has gone to the printer.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    rispondiMessaggi();
                    return !f->isVisible();
                },
                20000));
        });
        QTest::keyClick(vista->SgTavoli, Qt::Key_F3);
        return progressivo;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
    TFRM_STARTUP *m_program = nullptr; // the window of m_run
    Database *m_db = nullptr;
    QStringList messaggi;
    QTimer m_messaggi;
};

// A free table of the demo's first room: lines typed, sent with F2, F3, a divided bill and a
// step-by-step bill, each closed in the sale form the tables view opened; the closed sales
// hold what the order held and the tables are free again.
// A personalised bill the program ended in without a word (killed, the power gone): the
// order's lines stay replaced by the menu until the program's next start, which puts the
// order back as it was before the bill started.
TEST_P(CuvodeskSaleTest, TheNextStartPutsBackTheOrderOfABillLeftHalfDone)
{
    const int p = 990001;
    m_db->exec(QStringLiteral("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, "
                              "TIPOCONTO, IMPORTO, IMPORTONETTO) VALUES (:P, 0, 3, 'NO', 16.5, "
                              "16.5)"),
        {{"P", p}});
    int riga = 0;
    for (const auto &[articolo, qta, prezzo] :
        {std::tuple {50, 2.0, 7.0}, std::tuple {70, 1.0, 2.5}})
        m_db->exec(QStringLiteral("INSERT INTO TempVenditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                                  "ARTICOLO, QTAORDINATA, PREZZOUNITARIO, FL_RECORDESPORTATO) "
                                  "VALUES (:P, 0, :R, :A, :Q, :U, 'N')"),
            {{"P", p}, {"R", ++riga}, {"A", articolo}, {"Q", qta}, {"U", prezzo}});
    auto righe = [&] {
        QStringList out;
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT RIGA, ARTICOLO, QTAORDINATA, "
                                                "PREZZOUNITARIO FROM TempVenditad WHERE "
                                                "PROGRESSIVO = :P ORDER BY RIGA"),
            {{"P", p}});
        while (q.next())
            out << QStringLiteral("%1:%2x%3@%4")
                       .arg(q.value(QStringLiteral("RIGA")).toInt())
                       .arg(q.value(QStringLiteral("ARTICOLO")).toInt())
                       .arg(q.value(QStringLiteral("QTAORDINATA")).toDouble())
                       .arg(q.value(QStringLiteral("PREZZOUNITARIO")).toDouble());
        return out;
    };
    const QStringList prima = righe();
    ASSERT_EQ(prima.size(), 2);
    {
        TDmVendita dm(m_db, {});
        TDmConteggio conteggio(dm);
        conteggio.Istantanea(p);
        conteggio.ContoPersonalizzato(p, 4, 100);
    } // no cancel, no close: what a killed program leaves
    ASSERT_NE(righe(), prima);

    m_run.reset();
    m_program = nullptr;
    avvia();
    desk::TDmStartup *moduli = m_program->startup()->modules();
    ASSERT_NE(moduli, nullptr);
    ASSERT_NE(moduli->module<TDmVendita>(QStringLiteral("TDmVendita")), nullptr);
    EXPECT_EQ(righe(), prima);
}

// The voucher's customer as the cashier picks it: "Buono" opens the customers' search at
// once, and the "..." opens it again; the customer chosen there is the sale's voucher
// customer, who pays the whole net amount.
TEST_P(CuvodeskSaleTest, TheVoucherCustomerIsPickedFromTheCustomerSearch)
{
    const int tavolo = scalar(QStringLiteral("SELECT MIN(t.ID) FROM T_tavolo t, T_SALA s WHERE "
                                             "s.ID = t.ID_SALA AND t.FL_STATO = 'L' "
                                             "AND s.FL_SALAERRORI = 'N'"))
                           .toInt();
    ASSERT_GT(tavolo, 0);
    int progressivo = 0;
    int ricerche = 0;
    quando<TWnVistaTavoli>([&](TWnVistaTavoli *vista) {
        progressivo = contoTavolo(vista, tavolo, [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("20"), QStringLiteral("2"));
            const auto scegli = [&](int cliente) {
                quando<TFRM_READFORNI>([&ricerche, cliente](TFRM_READFORNI *r) {
                    ++ricerche;
                    r->SetOrdine(0);
                    QTest::keyClicks(r->MrvEdit1(), QString::number(cliente));
                    r->CONFERMA();
                });
            };
            quando<TWnBuono>([&](TWnBuono *b) {
                // Opened without a customer: the search comes at once; cancelled, nothing.
                quando<TFRM_READFORNI>([&ricerche](TFRM_READFORNI *r) {
                    ++ricerche;
                    r->reject();
                });
                EXPECT_TRUE(QTest::qWaitFor([&] { return ricerche == 1; }, 10000)) << ricerche;
                EXPECT_EQ(b->FIELD_DECOD1->text(), QString());
                scegli(3);
                ModalDriver::click(b->BTN_DECOD1);
                EXPECT_EQ(ricerche, 2) << "the \"...\" opens the customer search";
                EXPECT_EQ(b->FIELD_DECOD1->text(), QStringLiteral("3"));
                EXPECT_NE(b->LBL_DECOD1->text(), QStringLiteral("...."));
                ModalDriver::click(b->BitBtn1);
            });
            ModalDriver::click(f->BbBuono);
            EXPECT_EQ(f->comanda().TB_VENDITAT().value("CLIENTEBUONO").toInt(), 3);
            quando<TFRM_CHIUSURASINGOLA>(
                [](TFRM_CHIUSURASINGOLA *c) { ModalDriver::click(c->BitBtn1); });
            QTest::keyClick(f, Qt::Key_F2);
        });
        vista->reject();
    });
    ASSERT_TRUE(m_program->menu()->openForm(QStringLiteral("WnVistaTavoli")));
    ASSERT_GT(progressivo, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLIENTEBUONO FROM VENDITAT WHERE PROGRESSIVO = :P"),
                  {{QStringLiteral("P"), progressivo}})
                  .toInt(),
        3);
}

TEST_P(CuvodeskSaleTest, EveryBillOfATableClosesFromTheTablesView)
{
    const QList<int> tavoli = [this] {
        QList<int> t;
        QSqlQuery q = m_db->exec(QStringLiteral(
            "SELECT t.ID FROM T_tavolo t, T_SALA s WHERE s.ID = t.ID_SALA AND t.FL_STATO = 'L' "
            "AND s.FL_SALAERRORI = 'N' ORDER BY t.ID"));
        while (q.next() && t.size() < 4)
            t << q.value(QStringLiteral("ID")).toInt();
        return t;
    }();
    ASSERT_EQ(tavoli.size(), 4);
    // The demo venue ships a few closed sales of its own: the pizzas they sold come first.
    const auto pizzeVendute = [this] {
        TDmRpRiepilogoVenduto riepilogo(*m_db, *m_db);
        riepilogo.OpenSoldQuery({});
        riepilogo.LoadSoldItems();
        double importo = 0;
        for (const SoldItem &item : riepilogo.items())
            if (item.ARTICOLO == 50)
                importo += item.PREZZOTOTALE();
        return importo;
    };
    const double pizzeDemo = pizzeVendute();
    QList<int> operazioni;
    quando<TWnVistaTavoli>([&](TWnVistaTavoli *vista) {
        // A receipt.
        operazioni << contoTavolo(vista, tavoli[0], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("50"), QStringLiteral("3"));
            // Double mozzarella on the pizzas: 1,50 each.
            f->comanda().TB_VENDITAD().first();
            f->DgVarianti->setFocus();
            QTest::keyClick(f->DgVarianti, Qt::Key_Insert);
            digita(QStringLiteral("4"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(f->comanda().TtWVarianti().recordCount(), 1);
            riga(*f, QStringLiteral("70"));
            EXPECT_EQ(f->DBEdit1->text(), "28,00");
            // The order to the kitchen and the bar: "Esporta Tutto", the whole order.
            ASSERT_TRUE(f->BbEsportaTutto->isVisible());
            quando<TWnEsportaComanda>([](TWnEsportaComanda *e) {
                e->RbExportAll()->setChecked(true);
                ModalDriver::click(e->BtnOk());
            });
            ModalDriver::click(f->BbEsportaTutto);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    rispondiMessaggi();
                    return messaggi.contains("Esportazione terminata");
                },
                10000));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE "
                                            "PROGRESSIVO = :P AND FL_RECORDESPORTATO = 'N'"),
                          {{QStringLiteral("P"), f->comanda().progressivo()}})
                          .toInt(),
                0);
            quando<TFRM_CHIUSURASINGOLA>(
                [](TFRM_CHIUSURASINGOLA *c) { ModalDriver::click(c->BitBtn1); });
            QTest::keyClick(f, Qt::Key_F2);
        });
        // An invoice made out to a customer.
        operazioni << contoTavolo(vista, tavoli[1], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("20"), QStringLiteral("2"));
            quando<TFRM_CHIUSURASINGOLA>([this](TFRM_CHIUSURASINGOLA *c) {
                quando<TWnIntestaDocumento>([this](TWnIntestaDocumento *i) {
                    // Opened without a customer, the dialog starts with the customer
                    // search: left, the code is typed.
                    bool cercato = false;
                    quando<TFRM_READFORNI>([&cercato](TFRM_READFORNI *r) {
                        cercato = true;
                        r->reject();
                    });
                    EXPECT_TRUE(QTest::qWaitFor([&] { return cercato; }, 10000));
                    i->FIELD_DECOD1->setText(QStringLiteral("3"));
                    ModalDriver::click(i->BitBtn1);
                });
                ModalDriver::click(c->BtBnIntestaDoc);
            });
            QTest::keyClick(f, Qt::Key_F3);
        });
        // A bill divided in two, both parts printed.
        operazioni << contoTavolo(vista, tavoli[2], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("30"));
            riga(*f, QStringLiteral("75"));
            quando<TFRM_CONTODIV>([](TFRM_CONTODIV *d) {
                d->EdNumConti->setText(QStringLiteral("2"));
                ModalDriver::click(d->BitBtn1);
            });
            f->CBConteggio->setFocus();
            f->CBConteggio->setCurrentIndex(TVenditaComanda::Diviso);
            QTest::keyClick(f->CBConteggio, Qt::Key_F5);
            ASSERT_TRUE(f->conti().attivo());
            for (int parte = 1; parte <= 2; ++parte) {
                quando<TFRM_CHIUSURAFRAZ>(
                    [](TFRM_CHIUSURAFRAZ *c) { ModalDriver::click(c->BitBtn1); });
                QTest::keyClick(f, Qt::Key_F2);
            }
        });
        // A step-by-step bill: one pizza first, the rest with the next, the last.
        operazioni << contoTavolo(vista, tavoli[3], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("52"), QStringLiteral("2"));
            f->CBConteggio->setFocus();
            f->CBConteggio->setCurrentIndex(TVenditaComanda::Scalare);
            QTest::keyClick(f->CBConteggio, Qt::Key_F5);
            ASSERT_TRUE(f->conti().attivo());
            Table &d = f->comanda().TB_VENDITAD();
            d.first();
            d.edit();
            d.setValue(QStringLiteral("QTACONTEGGIATA"), 1.0);
            quando<TFRM_CHIUSURAFRAZ>([](TFRM_CHIUSURAFRAZ *c) {
                c->CBUltimaOp->setChecked(true);
                ModalDriver::click(c->BitBtn1);
            });
            QTest::keyClick(f, Qt::Key_F2);
            quando<TFRM_CHIUSURAFRAZ>([](TFRM_CHIUSURAFRAZ *c) { ModalDriver::click(c->BitBtn1); });
            QTest::keyClick(f, Qt::Key_F2);
        });
        vista->reject();
    });
    ASSERT_TRUE(m_program->menu()->openForm(QStringLiteral("WnVistaTavoli")));
    ASSERT_EQ(operazioni.size(), 4);

    struct Atteso {
        const char *documento;
        int parti;
        double importo;
    } attesi[] = {{"RI", 1, 28.00}, {"FA", 1, 20.00}, {"RI", 2, 19.20}, {"RI", 2, 17.00}};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap p {{QStringLiteral("P"), operazioni[i]}};
        SCOPED_TRACE(attesi[i].documento + std::to_string(i));
        EXPECT_GT(operazioni[i], 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE PROGRESSIVO = :P AND "
                                        "TIPODOCUMENTO = '%1'")
                             .arg(QLatin1String(attesi[i].documento)),
                      p)
                      .toInt(),
            attesi[i].parti);
        EXPECT_NEAR(
            scalar(QStringLiteral("SELECT SUM(IMPORTO) FROM Venditat WHERE PROGRESSIVO = :P"), p)
                .toDouble(),
            attesi[i].importo, 0.005);
        // The lines' own amounts and their variants' add up to what was charged.
        EXPECT_NEAR(scalar(QStringLiteral("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) FROM Venditad "
                                          "WHERE PROGRESSIVO = :P"),
                        p)
                        .toDouble()
                + scalar(QStringLiteral("SELECT SUM(D.QTAORDINATA * V.PREZZO) FROM Venditad D, "
                                        "M_Varianti V WHERE V.PROGRESSIVO = D.PROGRESSIVO AND "
                                        "V.FRAZIONAMENTO = D.FRAZIONAMENTO AND V.RIGA = D.RIGA "
                                        "AND D.PROGRESSIVO = :P"),
                    p)
                      .toDouble(),
            attesi[i].importo, 0.005);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = :P"), p)
                .toInt(),
            0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = :T"),
                      {{QStringLiteral("T"), tavoli[i]}})
                      .toString(),
            "L");
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT CLIENTEINTESTA FROM Venditat WHERE PROGRESSIVO = :P"),
                  {{QStringLiteral("P"), operazioni[1]}})
                  .toInt(),
        3);
    // The kitchen's and the bar's tickets of the first table, on the sector printers.
    QString tickets;
    for (const QFileInfo &fi : QDir(m_venue->filePath(QStringLiteral("stampe")))
                                   .entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile file(fi.filePath());
        if (fi.fileName() != QLatin1String("documenti.txt") && file.open(QIODevice::ReadOnly))
            tickets += QString::fromLatin1(file.readAll());
    }
    EXPECT_TRUE(tickets.contains(QStringLiteral("Margherita"), Qt::CaseInsensitive))
        << tickets.toStdString();
    EXPECT_TRUE(tickets.contains(QStringLiteral("Acqua"), Qt::CaseInsensitive))
        << tickets.toStdString();

    // The pizzas as the touch program keeps them: the line at the pizza's price, the
    // variant at its own; the sales summary reads what was charged.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PREZZOUNITARIO FROM Venditad WHERE "
                                           "PROGRESSIVO = :P AND ARTICOLO = 50"),
                         {{QStringLiteral("P"), operazioni[0]}})
                         .toDouble(),
        7.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PREZZO FROM M_Varianti WHERE PROGRESSIVO = :P"),
                         {{QStringLiteral("P"), operazioni[0]}})
                         .toDouble(),
        1.5);
    TDmRpRiepilogoVenduto riepilogo(*m_db, *m_db);
    riepilogo.OpenSoldQuery({});
    ASSERT_TRUE(riepilogo.isOpen());
    double venduto = 0;
    for (const QVariant &v : {scalar(QStringLiteral("SELECT SUM(IMPORTO) FROM Venditat"))})
        venduto = v.toDouble();
    EXPECT_NEAR(riepilogo.LoadSoldItems(), venduto, 0.005);
    EXPECT_NEAR(pizzeVendute() - pizzeDemo, 25.50, 0.005);
    EXPECT_TRUE(m_prompter.errors.isEmpty()) << m_prompter.errors.join("; ").toStdString();
}

// The demo's cashier closes a single bill and a personalised bill of a table, from the tables
// view of the menu: the single bill balanced with the venue's wine, the personalised one
// made of the venue's standard menu; both right to the cent.
TEST_P(CuvodeskSaleTest, TheCashierClosesASingleAndAPersonalisedBillOnTheDemosData)
{
    m_run.reset();
    m_program = nullptr;
    const QList<DemoLogin> logins = demoLogins();
    const auto cassa = std::find_if(logins.begin(), logins.end(),
        [](const DemoLogin &l) { return l.login == QLatin1String("CASSA"); });
    ASSERT_NE(cassa, logins.end());
    ASSERT_NO_FATAL_FAILURE(avvia(*cassa));
    const QList<int> tavoli = [this] {
        QList<int> t;
        QSqlQuery q = m_db->exec(QStringLiteral(
            "SELECT t.ID FROM T_tavolo t, T_SALA s WHERE s.ID = t.ID_SALA AND t.FL_STATO = 'L' "
            "AND s.FL_SALAERRORI = 'N' ORDER BY t.ID"));
        while (q.next() && t.size() < 2)
            t << q.value(QStringLiteral("ID")).toInt();
        return t;
    }();
    ASSERT_EQ(tavoli.size(), 2);
    QList<int> operazioni;
    double unico = 0;
    quando<TWnVistaTavoli>([&](TWnVistaTavoli *vista) {
        operazioni << contoTavolo(vista, tavoli[0], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("50"), QStringLiteral("3"));
            riga(*f, QStringLiteral("70"));
            unico = f->comanda().TB_VENDITAT().value(QStringLiteral("IMPORTO")).toDouble();
            f->CBConteggio->setFocus();
            f->CBConteggio->setCurrentIndex(TVenditaComanda::Unico);
            QTest::keyClick(f->CBConteggio, Qt::Key_F5);
            ASSERT_TRUE(f->conti().attivo()) << messaggi.join("; ").toStdString();
            quando<TFRM_CHIUSURASINGOLA>(
                [](TFRM_CHIUSURASINGOLA *c) { ModalDriver::click(c->BitBtn1); });
            QTest::keyClick(f, Qt::Key_F2);
        });
        operazioni << contoTavolo(vista, tavoli[1], [&](TFRM_VENDITA *f) {
            riga(*f, QStringLiteral("20"), QStringLiteral("2"));
            quando<TFRM_CONTOPERS>([](TFRM_CONTOPERS *d) {
                d->EdNumCop->setText(QStringLiteral("2"));
                d->EdImpPers->setText(QStringLiteral("30"));
                ModalDriver::click(d->BitBtn1);
            });
            f->CBConteggio->setFocus();
            f->CBConteggio->setCurrentIndex(TVenditaComanda::Personalizzato);
            QTest::keyClick(f->CBConteggio, Qt::Key_F5);
            ASSERT_TRUE(f->conti().attivo()) << messaggi.join("; ").toStdString();
            quando<TFRM_CHIUSURASINGOLA>(
                [](TFRM_CHIUSURASINGOLA *c) { ModalDriver::click(c->BitBtn1); });
            QTest::keyClick(f, Qt::Key_F2);
        });
        vista->reject();
    });
    ASSERT_TRUE(m_program->menu()->openForm(QStringLiteral("WnVistaTavoli")));
    ASSERT_EQ(operazioni.size(), 2);
    EXPECT_GT(unico, 0);
    const auto p = [&](int i) { return QVariantMap {{QStringLiteral("P"), operazioni[i]}}; };
    const auto importo = [&](int i) {
        return scalar(
            QStringLiteral("SELECT SUM(IMPORTO) FROM Venditat WHERE PROGRESSIVO = :P"), p(i))
            .toDouble();
    };
    const auto righe = [&](int i) {
        return scalar(QStringLiteral("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) FROM Venditad "
                                     "WHERE PROGRESSIVO = :P"),
            p(i))
            .toDouble();
    };
    // The single bill: each article once, the Chianti balancing the order's amount.
    EXPECT_NEAR(importo(0), unico, 0.005);
    EXPECT_NEAR(righe(0), unico, 0.005);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = :P AND "
                                    "ARTICOLO = 74"),
                  p(0))
                  .toInt(),
        1);
    // The personalised bill: the standard menu's four dishes for two covers at a whole price
    // a head, the discount bringing the bill back to the 30,00 agreed.
    EXPECT_NEAR(scalar(QStringLiteral("SELECT SUM(IMPORTONETTO) FROM Venditat WHERE "
                                      "PROGRESSIVO = :P"),
                    p(1))
                    .toDouble(),
        30, 0.005);
    EXPECT_NEAR(righe(1), importo(1), 0.005);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = :P AND "
                                    "QTAORDINATA = 2"),
                  p(1))
                  .toInt(),
        4);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(scalar(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = :T"),
                      {{QStringLiteral("T"), tavoli[i]}})
                      .toString(),
            "L");
    EXPECT_TRUE(m_prompter.errors.isEmpty()) << m_prompter.errors.join("; ").toStdString();
}

POS_INSTANTIATE_ON_ENGINES(CuvodeskSaleTest);

} // namespace

// A table of the demo venue split and paid part by part from the rooms screen's
// "Conti divisi" mode, every cent of its order billed once.
#include "DemoOrder.h"
#include "ModalDriver.h"
#include "OrderScreenKeys.h"
#include "ProgramOnDemo.h"
#include "TDmContiDivisi.h"
#include "TDmTouchTables.h"
#include "TWnChiusura.h"
#include "TWnConto.h"
#include "TWnMessageDlg.h"
#include "TWnSaleTouch.h"
#include "TWnTouchComanda.h"
#include "TestSupport.h"
#include "TfmContiDivisi.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first row of the rows still to pay into the selection, billed with a receipt.
void pagaPrimaRiga(TfmContiDivisi *f, bool tutto = false)
{
    f->GdRestante()->setCurrentCell(0, 0);
    ModalDriver::click(tutto ? f->BtnSpostaTutto() : f->BtnMuoviRiga());
    ModalDriver::whenShown<TWnConto>([](TWnConto *conto) {
        ModalDriver::whenShown<TWnChiusura>(
            [](TWnChiusura *c) { ModalDriver::click(c->BtnStampa()); });
        ModalDriver::click(conto->BtnRicevuta);
    });
    ModalDriver::click(f->BtnOk());
}

double somma(ProgramOnDemo &p, const QString &sql)
{
    return scalar(p.cuvo(), sql).toDouble();
}

// The sales billed so far from the table, one a part.
int venditeDelTavolo(ProgramOnDemo &p, int tavolo)
{
    return scalar(p.cuvo(),
        QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE FRAZIONAMENTO = 1 AND NTAVOLO = %1")
            .arg(tavolo))
        .toInt();
}

} // namespace

TEST(TouchSplitBill, ATableSplitInThreePartsIsPaidPartByPart)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;

    // The waiter's order: two covers, a Margherita and two waters, left open.
    takeDemoOrder(button, QStringLiteral("2"));
    ASSERT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("C"));
    const int operazione = scalar(p.cuvo(),
        QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = %1").arg(tavolo))
                               .toInt();
    const QString righeAperte = QStringLiteral(
        "SELECT SUM(QTAORDINATA * PREZZOUNITARIO) FROM TempVenditad WHERE PROGRESSIVO = %1")
                                    .arg(operazione);
    const double ordine = somma(p, righeAperte);
    ASSERT_GT(ordine, 0);
    const QString testata
        = QStringLiteral("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = %1").arg(operazione);
    const double testataPrima = somma(p, testata);
    const QString vendute = QStringLiteral(
        "SELECT COALESCE(SUM(IMPORTO), 0) FROM Venditat WHERE FRAZIONAMENTO = 1 AND NTAVOLO = %1")
                                .arg(tavolo);

    // "Conti divisi": two step bills, the rest left on the table.
    ASSERT_TRUE(w.BtnContiDivisi()->isVisible());
    EXPECT_EQ(w.BtnContiDivisi()->text(), QStringLiteral("Conti divisi"));
    ModalDriver::click(w.BtnContiDivisi());
    EXPECT_EQ(w.Modo(), 1);
    RispostaAvvisi avvisi;
    bool vista = false;
    ModalDriver::whenShown<TfmContiDivisi>([&](TfmContiDivisi *f) {
        vista = true;
        shot(f, QStringLiteral("program-split-bill.png"));
        pagaPrimaRiga(f);
        pagaPrimaRiga(f);
        EXPECT_TRUE(f->isVisible());
        ModalDriver::click(f->BtnAnnulla());
    });
    ModalDriver::click(w.BottoneTavolo(tavolo));
    ASSERT_TRUE(vista);
    EXPECT_EQ(venditeDelTavolo(p, tavolo), 2);
    const double pagato = somma(p, vendute);
    EXPECT_GT(pagato, 0);
    EXPECT_NEAR(pagato + somma(p, righeAperte), ordine, 1e-6);
    // The open order's amount lost what was paid.
    EXPECT_NEAR(somma(p, testata), testataPrima - pagato, 1e-6);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("C"));
    EXPECT_EQ(p.lockedTable(), -1);
    EXPECT_EQ(w.Modo(), 0);

    // The third part pays the rest and frees the table.
    ModalDriver::click(w.BtnContiDivisi());
    ModalDriver::whenShown<TfmContiDivisi>([&](TfmContiDivisi *f) { pagaPrimaRiga(f, true); });
    ModalDriver::click(w.BottoneTavolo(tavolo));
    EXPECT_EQ(venditeDelTavolo(p, tavolo), 3);
    EXPECT_NEAR(somma(p, vendute), ordine, 1e-6);
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = %1")
                      .arg(operazione))
                  .toInt(),
        0);
    EXPECT_EQ(w.BottoneTavolo(tavolo)->flStato, QStringLiteral("L"));
    EXPECT_EQ(p.lockedTable(), -1);
    w.hide();
}

TEST(TouchSplitBill, ATableWithoutAnOrderHasNothingToSplit)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    TTavoloColor95Button *button = p.freeTableOnScreen();
    ASSERT_NE(button, nullptr);
    ModalDriver::click(w.BtnContiDivisi());
    ModalDriver::click(button);
    ASSERT_EQ(p.messages.size(), 1);
    EXPECT_TRUE(p.messages.first().startsWith(QStringLiteral("2: Il Tav. ")));
    EXPECT_TRUE(
        p.messages.first().endsWith(QStringLiteral(" non contiene una comanda da conteggiare")));
    EXPECT_EQ(p.lockedTable(), -1);
    w.hide();
}

// While a split bill is settled the order screen's total is the part being billed, an
// equal share with the cents left over on the last one; otherwise its own rows.
TEST(TouchSplitBill, TheOrderScreenTotalInSplitModeIsThePartBeingBilled)
{
    ProgramOnDemo p;
    RigaDivisa pizza;
    pizza.elemento = QStringLiteral("50");
    pizza.qta = 1;
    pizza.prezzo = 100;
    const RigheDivise righe {pizza};
    TouchComandaEnv &env = p.modules->comandaEnv();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);
    EXPECT_DOUBLE_EQ(double(form.Totale()), 0.0);

    p.modules->tables().contiDivisi = true;
    EXPECT_DOUBLE_EQ(double(form.Totale()), 0.0); // no part yet
    p.modules->contiDivisi().SetDestinazione(&righe);
    EXPECT_DOUBLE_EQ(double(form.Totale()), 100.0);
    p.modules->contiDivisi().SetDestinazione(&righe, 3, 2);
    EXPECT_NEAR(double(form.Totale()), 33.33, 1e-9);
    p.modules->contiDivisi().SetDestinazione(&righe, 3, 3);
    EXPECT_NEAR(double(form.Totale()), 33.34, 1e-9);

    p.modules->tables().contiDivisi = false;
    EXPECT_DOUBLE_EQ(double(form.Totale()), 0.0);
    p.modules->contiDivisi().SetDestinazione(nullptr);
}

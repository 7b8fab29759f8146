// The split-bill form at a till's screen sizes: it fits with touch-sized buttons, and
// its buttons drive the split of a table's order.
#include "ModalDriver.h"
#include "SplitBillTest.h"
#include "TColor95Button.h"
#include "TfmContiDivisi.h"
#include "TouchGeometry.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a stored order and open modules from SetUp, then hands mostra the steps to run on
// the form for table 5. The order fills three rows: two pizzas, their variant and one beer. Its
// total of 18,00 is 2 x 7,00 for the pizzas with the variant plus 4,00 for the beer.
class TfmContiDivisiTest : public SplitBillTest {
protected:
    void SetUp() override
    {
        t.ordine();
        apriModuli();
        ui.qta = 1;
        ui.numero = 2;
    }
    // Runs `passi` on the form once it is shown, and returns the form's result.
    int mostra(const std::function<void(TfmContiDivisi &)> &passi)
    {
        TFieldsVenditat conto;
        InitFieldsVenditat(conto, false);
        bool eseguiti = false;
        // Registered before ShowContiDivisi, because that call comes back only once the form has
        // closed. The steps must therefore end by closing the form themselves.
        ModalDriver::whenShown<TfmContiDivisi>([&](TfmContiDivisi *f) {
            passi(*f);
            eseguiti = true;
        });
        const int r = ShowContiDivisi(*model, conto, 5);
        // If the form did not appear, the expectations inside passi would be skipped and the test
        // could pass without them.
        EXPECT_TRUE(eseguiti);
        totali = conto;
        return r;
    }
    static QString cella(QTableWidget *g, int r, int c)
    {
        // A cell may have no item at all; it reads as an empty text, so a comparison works without
        // a null pointer.
        return g->item(r, c) ? g->item(r, c)->text() : QString();
    }

    TFieldsVenditat totali;
};

TEST_F(TfmContiDivisiTest, FitsTheScreenWithTouchSizedButtons)
{
    const int r = mostra([](TfmContiDivisi &f) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isVisible(); }, 5000));
        const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(schermo.contains(f.geometry()));
        EXPECT_EQ(f.titleText(), QStringLiteral("Conti Divisi Tav. 5"));
        for (QAbstractButton *b : f.findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(&f))
                continue;
            // A button's own geometry is relative to its parent widget, so its corner is mapped to
            // the form before the two rectangles are compared.
            const QRect g(b->mapTo(&f, QPoint()), b->size());
            EXPECT_TRUE(f.rect().contains(g)) << b->objectName().toStdString();
            EXPECT_GE(b->height(), TouchGeometry::MinTouchHeight) << b->objectName().toStdString();
        }
        f.BtnAnnulla()->click();
    });
    EXPECT_EQ(r, ContiDivisiModel::Niente);
}

TEST_F(TfmContiDivisiTest, ButtonsMoveRowsAndBillAStep)
{
    const int r = mostra([](TfmContiDivisi &f) {
        QTableWidget *rest = f.GdRestante();
        QTableWidget *sel = f.GdSelezione();
        ASSERT_EQ(rest->rowCount(), 3);
        EXPECT_EQ(cella(rest, 0, 0), QStringLiteral("2"));
        EXPECT_EQ(cella(rest, 1, 0), QString()); // the variant shows no quantity
        EXPECT_EQ(f.LbTotaleRestante()->text(), QStringLiteral("Totale  18,00"));
        EXPECT_TRUE(f.BtnDividi()->isEnabled());
        EXPECT_FALSE(f.BtnMuoviRigaIndietro()->isEnabled());

        // A variant row moves nothing.
        rest->setCurrentCell(1, 0);
        EXPECT_FALSE(f.BtnMuoviRiga()->isEnabled());

        // One pizza of two, with its variant, into the selection.
        rest->setCurrentCell(0, 0);
        f.BtnMuoviRigaInParte()->click();
        EXPECT_EQ(sel->rowCount(), 2);
        // One pizza with its variant is 7,00; the 11,00 left is the other pizza at 7,00 and the
        // beer at 4,00.
        EXPECT_EQ(f.LbTotaleSelezione()->text(), QStringLiteral("Totale  7,00"));
        EXPECT_EQ(f.LbTotaleRestante()->text(), QStringLiteral("Totale  11,00"));
        EXPECT_FALSE(f.BtnDividi()->isEnabled());

        f.BtnOk()->click();
        // Billing a part leaves the form open while lines are unpaid. The second pizza keeps its
        // row and its variant, so the rest still has three rows.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(sel->rowCount(), 0);
        EXPECT_EQ(rest->rowCount(), 3);
        EXPECT_FALSE(f.BtnDividi()->isEnabled()); // a part is billed
        f.BtnAnnulla()->click();
    });
    // "Annulla" after a bill gives ContiChiusi; without one, as in the first test, it gives
    // Niente.
    EXPECT_EQ(r, ContiDivisiModel::ContiChiusi);
    EXPECT_DOUBLE_EQ(double(totali.IMPORTO), 7.0);
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM Venditat").toInt(), 1);
}

TEST_F(TfmContiDivisiTest, EqualPartsCloseTheFormWhenAllIsPaid)
{
    // No step closes the form here: paying every part has to do it, or mostra would not return.
    const int r = mostra([](TfmContiDivisi &f) { f.BtnDividi()->click(); });
    EXPECT_EQ(r, ContiDivisiModel::TuttoPagato);
    EXPECT_DOUBLE_EQ(t.one("SELECT SUM(IMPORTO) FROM Venditat").toDouble(), 18.0);
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("L"));
}

TEST_F(TfmContiDivisiTest, EscapeAfterABillKeepsTheSelectionInTheOrder)
{
    const int r = mostra([](TfmContiDivisi &f) {
        // Row 2 is the beer, below the pizzas and their variant.
        f.GdRestante()->setCurrentCell(2, 0);
        f.BtnMuoviRiga()->click(); // the beer
        f.BtnOk()->click();
        f.GdRestante()->setCurrentCell(0, 0);
        f.BtnMuoviRiga()->click(); // the pizzas, left unpaid in the selection
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(r, ContiDivisiModel::ContiChiusi);
    const int op = t.one("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5").toInt();
    // The 2 is the pizzas' quantity: the billed beer has left the order, while the unpaid
    // selection is still in it together with its variant.
    EXPECT_DOUBLE_EQ(
        t.one("SELECT SUM(QTAORDINATA) FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", op}})
            .toDouble(),
        2.0);
    EXPECT_EQ(
        t.one("SELECT COUNT(*) FROM W_Varianti WHERE PROGRESSIVO = :P", {{"P", op}}).toInt(), 1);
}

} // namespace

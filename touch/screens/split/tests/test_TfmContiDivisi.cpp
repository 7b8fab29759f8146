// The split-bill form at a till's screen sizes: it fits with touch-sized buttons, and
// its buttons drive the split of a table's order.
#include "ContoTestDb.h"
#include "ModalDriver.h"
#include "TColor95Button.h"
#include "TDmContiDivisi.h"
#include "TDmSaleTouch.h"
#include "TfmContiDivisi.h"
#include "TouchGeometry.h"
#include "TouchRoomsUi.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each part's bill window closes the part through the real bill module.
struct FormUi : ContiDivisiUi {
    explicit FormUi(ContoTestDb &t)
        : t(t)
    {
    }
    ModalResult Messaggio(TouchMessageKind kind, const QString &text) override
    {
        messaggi << QString::number(int(kind)) + QLatin1Char(':') + text;
        return mrOk;
    }
    void Beep() override { }
    ModalResult ShowDouble(double &valore, const QString &, const QString &) override
    {
        valore = 1;
        return mrOk;
    }
    ModalResult ShowNumero(int &valore, const QString &, const QString &) override
    {
        valore = 2;
        return mrOk;
    }
    ModalResult ApriConto(TFieldsVenditat &parte, const ContoApertura &a) override
    {
        t.conto = std::make_unique<TDmConto>(t.db.dm(), *t.reg, t.settings, t.ui);
        t.conto->ImpostaConto(parte, a);
        t.conto->BtnScontrinoClick();
        t.conto->RestituisciConto(parte);
        return t.conto->Esito();
    }
    void AttendiStampa() override { }
    ContoTestDb &t;
    QStringList messaggi;
};

class TfmContiDivisiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.ordine();
        rooms = std::make_unique<TDmSaleTouch>(t.db.cuvo(), *t.numeri, 1, noUi);
        dm = std::make_unique<TDmContiDivisi>(t.db.cuvo(), t.db.dm(), *rooms);
        model = std::make_unique<ContiDivisiModel>(*dm, t.db.dm(), *t.store, ui);
        t.db.dm().contiDivisi = true;
    }
    // Runs `passi` on the form once it is shown, and returns the form's result.
    int mostra(const std::function<void(TfmContiDivisi &)> &passi)
    {
        TFieldsVenditat conto;
        InitFieldsVenditat(conto);
        bool eseguiti = false;
        ModalDriver::whenShown<TfmContiDivisi>([&](TfmContiDivisi *f) {
            passi(*f);
            eseguiti = true;
        });
        const int r = ShowContiDivisi(*model, conto, 5);
        EXPECT_TRUE(eseguiti);
        totali = conto;
        return r;
    }
    static QString cella(QTableWidget *g, int r, int c)
    {
        return g->item(r, c) ? g->item(r, c)->text() : QString();
    }

    ContoTestDb t;
    FormUi ui {t};
    NoRoomsUi noUi;
    std::unique_ptr<TDmSaleTouch> rooms;
    std::unique_ptr<TDmContiDivisi> dm;
    std::unique_ptr<ContiDivisiModel> model;
    TFieldsVenditat totali;
};

TEST_F(TfmContiDivisiTest, FitsTheScreenWithTouchSizedButtons)
{
    const int r = mostra([](TfmContiDivisi &f) {
        QTRY_VERIFY(f.isVisible());
        const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(schermo.contains(f.geometry()));
        EXPECT_EQ(f.titleText(), QStringLiteral("Conti Divisi Tav. 5"));
        for (QAbstractButton *b : f.findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(&f))
                continue;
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
    const int r = mostra([this](TfmContiDivisi &f) {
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
        EXPECT_EQ(f.LbTotaleSelezione()->text(), QStringLiteral("Totale  7,00"));
        EXPECT_EQ(f.LbTotaleRestante()->text(), QStringLiteral("Totale  11,00"));
        EXPECT_FALSE(f.BtnDividi()->isEnabled());

        f.BtnOk()->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(sel->rowCount(), 0);
        EXPECT_EQ(rest->rowCount(), 3);
        EXPECT_FALSE(f.BtnDividi()->isEnabled()); // a part is billed
        f.BtnAnnulla()->click();
    });
    EXPECT_EQ(r, ContiDivisiModel::ContiChiusi);
    EXPECT_DOUBLE_EQ(double(totali.IMPORTO), 7.0);
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM Venditat").toInt(), 1);
}

TEST_F(TfmContiDivisiTest, EqualPartsCloseTheFormWhenAllIsPaid)
{
    const int r = mostra([](TfmContiDivisi &f) { f.BtnDividi()->click(); });
    EXPECT_EQ(r, ContiDivisiModel::TuttoPagato);
    EXPECT_DOUBLE_EQ(t.one("SELECT SUM(IMPORTO) FROM Venditat").toDouble(), 18.0);
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("L"));
}

TEST_F(TfmContiDivisiTest, EscapeAfterABillKeepsTheSelectionInTheOrder)
{
    const int r = mostra([](TfmContiDivisi &f) {
        f.GdRestante()->setCurrentCell(2, 0);
        f.BtnMuoviRiga()->click(); // the beer
        f.BtnOk()->click();
        f.GdRestante()->setCurrentCell(0, 0);
        f.BtnMuoviRiga()->click(); // the pizzas, left unpaid in the selection
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(r, ContiDivisiModel::ContiChiusi);
    const int op = t.one("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5").toInt();
    EXPECT_DOUBLE_EQ(
        t.one("SELECT SUM(QTAORDINATA) FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", op}})
            .toDouble(),
        2.0);
    EXPECT_EQ(
        t.one("SELECT COUNT(*) FROM W_Varianti WHERE PROGRESSIVO = :P", {{"P", op}}).toInt(), 1);
}

} // namespace

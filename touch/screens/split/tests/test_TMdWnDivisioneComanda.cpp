// The two-grid row mover: rows copied field by field, whole, in part and all together.
#include "FieldKind.h"
#include "MemTable.h"
#include "TColor95Button.h"
#include "TMdWnDivisioneComanda.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The mover with the quantity typed and the errors noted.
class Divisione : public TMdWnDivisioneComanda {
public:
    double qta = 0;
    QStringList errori;

protected:
    // Stands in for the keypad, which would wait for a touch; the value comes from qta and is
    // confirmed at once.
    ModalResult ChiediQuantita(double &quantita) override
    {
        quantita = qta;
        return mrOk;
    }
    void ErroreQuantita(const QString &testo) override { errori << testo; }
};

// Both tables get the same fields, so CopiaRiga finds a target for each one and leaves out just
// ID.
void campi(MemTable &t)
{
    t.addField(QStringLiteral("ID"), FieldKind::Long);
    t.addField(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), FieldKind::Alpha, 60);
    t.addField(QStringLiteral("QTA_ORDINATA"), FieldKind::Number);
    t.addField(QStringLiteral("QTAORDINATA"), FieldKind::Number);
    t.addField(QStringLiteral("IM_PREZZO_TOTALE"), FieldKind::Number);
    t.open();
}

class DivisioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        campi(sorgente);
        campi(destinazione);
        riga(1, "Pizza", 3, 18);
        riga(2, "Birra", 1, 4);
        w.SetSorgente(&sorgente);
        w.SetDestinazione(&destinazione);
        // Appending left the cursor on the last row; the tests expect Pizza to be the current one.
        sorgente.first();
    }
    void riga(int id, const char *descrizione, double qta, double prezzo)
    {
        sorgente.append();
        sorgente.setValue(QStringLiteral("ID"), id);
        sorgente.setValue(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), QLatin1String(descrizione));
        sorgente.setValue(QStringLiteral("QTA_ORDINATA"), qta);
        sorgente.setValue(QStringLiteral("QTAORDINATA"), qta);
        sorgente.setValue(QStringLiteral("IM_PREZZO_TOTALE"), prezzo);
        sorgente.post();
    }
    // "description:quantity:ID" of the rows.
    static QStringList righe(MemTable &t)
    {
        // Walks the table to its end and leaves the cursor there, so a test has to call first()
        // before the next move of a single row.
        QStringList r;
        t.first();
        while (!t.eof()) {
            r << QStringLiteral("%1:%2:%3")
                     .arg(t.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString())
                     .arg(t.value(QStringLiteral("QTAORDINATA")).toDouble())
                     .arg(t.value(QStringLiteral("ID")).toInt());
            t.next();
        }
        return r;
    }
    MemTable sorgente;
    MemTable destinazione;
    // Declared after the tables and so destroyed before them: the mover never holds a pointer to a
    // table that is gone.
    Divisione w;
};

TEST_F(DivisioneTest, MovesRowsBothWaysWithoutTheirIds)
{
    EXPECT_EQ(w.titleText(), QStringLiteral("Divisione Comanda"));
    w.BtnMuoviDestra()->click();
    EXPECT_EQ(righe(sorgente), (QStringList {"Birra:1:2"}));
    // The ID reads 0 because the copy never received one.
    EXPECT_EQ(righe(destinazione), (QStringList {"Pizza:3:0"}));
    EXPECT_EQ(w.LbTotaleDestinazione()->text(), QStringLiteral("18"));
    EXPECT_EQ(w.LbTotaleSorgente()->text(), QStringLiteral("4"));

    // Puts the cursor back on the row, after righe() ran past it.
    destinazione.first();
    w.BtnMuoviSinistra()->click();
    EXPECT_TRUE(righe(destinazione).isEmpty());
    EXPECT_EQ(righe(sorgente).size(), 2);

    // Needs no first() beforehand, as SpostaTutto goes to the first row itself.
    w.BtnSpostaTutto()->click();
    EXPECT_TRUE(sorgente.isEmpty());
    EXPECT_EQ(righe(destinazione).size(), 2);
    // 18 for Pizza and 4 for Birra make 22.
    EXPECT_EQ(w.LbTotaleDestinazione()->text(), QStringLiteral("22"));
}

TEST_F(DivisioneTest, PartialMovesKeepTheRestAndRefuseTooMuch)
{
    w.qta = 1;
    w.BtnMuoviInParte()->click();
    // 3 - 1 = 2 stay in the source row, which keeps its ID 1.
    EXPECT_EQ(righe(sorgente), (QStringList {"Pizza:2:1", "Birra:1:2"}));
    EXPECT_EQ(righe(destinazione), (QStringList {"Pizza:1:0"}));

    sorgente.first();
    // The row holds 2 by now, so 5 is too much: one error is noted and the target still has its
    // single row.
    w.qta = 5;
    w.BtnMuoviInParte()->click();
    EXPECT_EQ(w.errori,
        (QStringList {"Non e' possibile spostare una q.tà maggiore di quella in comanda"}));
    EXPECT_EQ(righe(destinazione).size(), 1);

    sorgente.first();
    // Exactly what is left: the source row is deleted instead of staying with 0. The target gets a
    // second Pizza row, since a copy is appended and not merged with the earlier one.
    w.qta = 2;
    w.BtnMuoviInParte()->click();
    EXPECT_EQ(righe(sorgente), (QStringList {"Birra:1:2"}));
    EXPECT_EQ(righe(destinazione), (QStringList {"Pizza:1:0", "Pizza:2:0"}));
}

TEST_F(DivisioneTest, FitsTheScreenAndClosesWithItsResults)
{
    w.show();
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(schermo.contains(w.geometry()));
    // Covers the navigator keys as well, which are lower than the move keys.
    for (TColor95Button *b : w.findChildren<TColor95Button *>())
        EXPECT_GE(b->height(), 48) << b->objectName().toStdString();
    w.BtnOk()->click();
    EXPECT_EQ(w.result(), mrOk);
    // The first click closed the dialog, so it is shown again for the second result.
    w.show();
    w.BtnAnnulla()->click();
    EXPECT_EQ(w.result(), mrCancel);
}

} // namespace

#include "Database.h"
#include "TDmConfigTouch.h"
#include "TWnConfigTouch.h"
#include "TWyndxDBGrid.h"
#include "Table.h"
#include "TouchKeysFixture.h"

#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
// Screenshots go to the folder named by CONFIG_TOUCH_SHOTS, when it is set.
void shot(QWidget *form, const QString &name)
{
    const QString folder = qEnvironmentVariable("CONFIG_TOUCH_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    form->grab().save(QDir(folder).filePath(name));
}

// The layout as the touch order screen reads it: groups in order with their colour and
// caption, and the element codes of each group in order.
QStringList layout(Database *touch)
{
    QStringList out;
    QSqlQuery g = touch->exec(QStringLiteral(
        "SELECT ID_CODICE, DD_DESCRIZIONE, CD_COLORE FROM A_GRUPPI ORDER BY CD_ORDINAMENTO"));
    while (g.next()) {
        QStringList codes;
        QSqlQuery e = touch->exec(QStringLiteral("SELECT ID_CODELEM FROM A_ELEMENTI WHERE "
                                                 "CA_GRUPPO = :G ORDER BY CD_ORDINAMENTO"),
            {{QStringLiteral("G"), g.value(0)}});
        while (e.next())
            codes << e.value(0).toString();
        out << QStringLiteral("%1 %2 %3: %4")
                   .arg(g.value(0).toString(), g.value(1).toString(),
                       QString::number(g.value(2).toInt(), 16), codes.join(QLatin1Char(',')));
    }
    return out;
}
} // namespace

class TWnConfigTouchTest : public TouchKeysTest { };

TEST_F(TWnConfigTouchTest, GroupAndKeysRearrangedRecolouredAndRenamed)
{
    groups(3);
    TWnConfigTouch form(touch(), cuvoro());
    form.show();
    Table &g = form.dm().TtGruppi();

    // Group 3 (row 2) dragged onto group 1 (row 0): it becomes second.
    g.setRecNo(3);
    form.IniziaTrascinamento(form.GdGruppi());
    form.Rilascia(form.GdGruppi(), 0);
    EXPECT_EQ(g.value(QStringLiteral("ID_CODICE")).toInt(), 30);

    // Its caption and colour (red from the palette: stored with red in the low byte).
    g.edit();
    g.setValue(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("PRIMI\nPIATTI"));
    form.dfsColorButtonGruppi()->choose(QColor(0xFF, 0, 0));
    g.post();
    EXPECT_EQ(form.BtnGroupTest()->text(), QStringLiteral("PRIMI\nPIATTI"));

    // On the elements tab: element 1 of the group dragged onto its last element, and a
    // variant added from the search grid; the element coloured blue.
    form.tabs()->setCurrentIndex(1);
    Table &e = form.dm().TtElementi();
    ASSERT_EQ(e.recordCount(), 3);
    e.first();
    form.IniziaTrascinamento(form.GdElementi());
    form.Rilascia(form.GdElementi(), 2);
    form.searchTabs()->setCurrentIndex(TWnConfigTouch::Varianti);
    Dataset *varianti = form.searchGrid(TWnConfigTouch::Varianti)->dataset();
    ASSERT_TRUE(varianti->locate(QStringLiteral("ID"), {7}));
    form.AggiungiDaRicerca(TWnConfigTouch::Varianti);
    form.dfsColorButtonElementi()->choose(QColor(0, 0, 0xFF));
    e.post();
    EXPECT_EQ(form.BtnElemTest()->text(), QStringLiteral("Con ghiaccio e limone"));
    shot(&form, QStringLiteral("elementi.png"));
    form.tabs()->setCurrentIndex(0);
    shot(&form, QStringLiteral("gruppi.png"));

    EXPECT_EQ(layout(touch()),
        (QStringList {"10 Gruppo 1 ffffff: 1,2,3", "30 PRIMI\r\nPIATTI ff: 2,3,1,7",
            "20 Gruppo 2 ffffff: 1,2,3"}));
    EXPECT_EQ(scalar(touch(),
                  QStringLiteral("SELECT CD_COLORE FROM A_ELEMENTI WHERE CA_GRUPPO "
                                 "= 30 AND ID_CODELEM = '7'"))
                  .toInt(),
        0xFF0000);
}

TEST_F(TWnConfigTouchTest, DropOnAnEmptyGridOrTheSameRowChangesNothing)
{
    groups(2);
    TWnConfigTouch form(touch(), cuvoro());
    Table &g = form.dm().TtGruppi();
    g.first();
    form.IniziaTrascinamento(form.GdGruppi());
    form.Rilascia(form.GdGruppi(), 0);
    form.Rilascia(form.GdGruppi(), 7); // not a row
    EXPECT_EQ(gruppi(), (QStringList {"10@1", "20@2"}));
}

TEST_F(TWnConfigTouchTest, FontsAndSizesReachThePreviews)
{
    groups(1);
    TWnConfigTouch form(touch(), cuvoro());
    // The demo layout: group keys 110 x 60, element keys 120 x 70.
    EXPECT_EQ(form.BtnGroup()->size(), QSize(110, 60));
    EXPECT_EQ(form.BtnGroupTest()->size(), QSize(110, 60));
    EXPECT_EQ(form.BtnElem()->size(), QSize(120, 70));
    QString offered;
    form.setFontChooser([&](QFont &font) {
        offered = font.family();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSize(15);
        return true;
    });
    form.ScegliFontBottoni(TDmConfigTouch::Elemento);
    EXPECT_EQ(offered, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(form.BtnElem()->font().pointSize(), 15);
    EXPECT_EQ(
        scalar(touch(), QStringLiteral("SELECT NR_SIZE_FONT_ELEM FROM Z_PARAMS")).toInt(), 15);
    // A chooser that gives up changes nothing.
    form.setFontChooser([](QFont &) { return false; });
    form.ScegliFontBottoni(TDmConfigTouch::Gruppo);
    EXPECT_EQ(
        scalar(touch(), QStringLiteral("SELECT NR_SIZE_FONT_GRUPPO FROM Z_PARAMS")).toInt(), 11);
}

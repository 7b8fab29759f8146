#include "Database.h"
#include "TDmConfigTouch.h"
#include "TWnConfigTouch.h"
#include "TWyndxDBGrid.h"
#include "Table.h"
#include "TouchKeysFixture.h"
#include "WindowShots.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Screenshots go to the folder named by CONFIG_TOUCH_SHOTS, when it is set.
void shot(QWidget *form, const QString &name)
{
    saveWindowShot(form, "CONFIG_TOUCH_SHOTS", name);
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
            {{QStringLiteral("G"), g.value(QStringLiteral("ID_CODICE"))}});
        while (e.next())
            codes << e.value(QStringLiteral("ID_CODELEM")).toString();
        out << QStringLiteral("%1 %2 %3: %4")
                   .arg(g.value(QStringLiteral("ID_CODICE")).toString(),
                       g.value(QStringLiteral("DD_DESCRIZIONE")).toString(),
                       QString::number(g.value(QStringLiteral("CD_COLORE")).toInt(), 16),
                       codes.join(QLatin1Char(',')));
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
    // No help files here: the help button stays off after the save.
    auto *help = form.findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isEnabled());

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

TEST_F(TWnConfigTouchTest, DropsReachTheGridsAndNewKeysTakeTheShownColour)
{
    groups(3);
    TWnConfigTouch form(touch(), cuvoro());
    form.resize(1000, 700);
    form.show();
    // Without a drag under way the application hands drop events to no one: they go
    // straight to the form's filter of the grid.
    QObject *filter = &form;
    const auto drop = [filter](QAbstractItemView *grid, int row, const QString &format,
                          const QByteArray &data) {
        // The view lays out its rows from the event loop.
        QApplication::processEvents();
        QMimeData mime;
        mime.setData(format, data);
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QDropEvent event(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        filter->eventFilter(grid->viewport(), &event);
        return event.isAccepted();
    };
    Table &g = form.dm().TtGruppi();
    g.first();
    form.IniziaTrascinamento(form.GdGruppi());
    // Another grid's rows are refused; the group's own drop moves it after group 3.
    EXPECT_FALSE(drop(form.GdGruppi(), 2, TWnConfigTouch::DragElemento, {}));
    EXPECT_EQ(gruppi(), (QStringList {"10@1", "20@2", "30@3"}));
    EXPECT_TRUE(drop(form.GdGruppi(), 2, TWnConfigTouch::DragGruppo, {}));
    EXPECT_EQ(gruppi(), (QStringList {"20@1", "30@2", "10@3"}));

    // A message dropped from its search grid onto the elements of the current group.
    form.tabs()->setCurrentIndex(1);
    Dataset *messaggi = form.searchGrid(TWnConfigTouch::Messaggi)->dataset();
    ASSERT_TRUE(messaggi->locate(QStringLiteral("ID"), {4}));
    EXPECT_TRUE(drop(form.GdElementi(), 0, TWnConfigTouch::DragRicerca,
        QByteArray::number(int(TWnConfigTouch::Messaggi))));
    Table &e = form.dm().TtElementi();
    EXPECT_EQ(e.value(QStringLiteral("CA_GRUPPO")).toInt(), 10);
    EXPECT_EQ(e.value(QStringLiteral("ID_CODELEM")).toString(), QStringLiteral("4"));
    EXPECT_EQ(e.value(QStringLiteral("CT_CATEGORIA")).toInt(), 3);
    EXPECT_EQ(e.value(QStringLiteral("CD_ORDINAMENTO")).toInt(), 4);
    // White as the last element shows: the new one is white too.
    EXPECT_EQ(e.value(QStringLiteral("CD_COLORE")).toInt(), 0xFFFFFF);

    // A new group takes the colour of the group shown when it was added.
    form.tabs()->setCurrentIndex(0);
    g.first();
    g.edit();
    form.dfsColorButtonGruppi()->choose(QColor(0, 0x7F, 0));
    g.post();
    g.append();
    g.post();
    EXPECT_EQ(scalar(touch(), QStringLiteral("SELECT CD_COLORE FROM A_GRUPPI WHERE ID_CODICE = 31"))
                  .toInt(),
        0x007F00);
}

// The palette's swatches stand five to a row in its menu, each choosing its own colour:
// shown on the button and announced.
TEST(TColourButtonTest, ASwatchOfThePaletteChoosesItsColour)
{
    TColourButton button;
    QList<QColor> chosen;
    QObject::connect(
        &button, &TColourButton::colourChosen, [&chosen](const QColor &c) { chosen << c; });
    ASSERT_NE(button.menu(), nullptr);
    const auto swatch = [&](int i) {
        return button.menu()->findChild<QToolButton *>(QStringLiteral("Palette%1").arg(i));
    };
    for (int i = 0; i < TColourButton::Palette.size(); ++i) {
        SCOPED_TRACE(i);
        QToolButton *b = swatch(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(22, 22));
        auto *grid = qobject_cast<QGridLayout *>(b->parentWidget()->layout());
        ASSERT_NE(grid, nullptr);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(b), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, i / 5);
        EXPECT_EQ(column, i % 5);
    }
    swatch(1)->click();
    swatch(8)->click();
    EXPECT_EQ(chosen, (QList<QColor> {QColor(0xFF, 0, 0), QColor(0, 0, 0x7F)}));
    EXPECT_EQ(button.colour(), QColor(0, 0, 0x7F));
}

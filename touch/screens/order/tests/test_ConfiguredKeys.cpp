#include "Database.h"
#include "OrderScreenKeys.h"
#include "OrderScreenVenue.h"
#include "TWnTouchComanda.h"
#include "TdxfColorButton.h"

#include <gtest/gtest.h>

namespace {

// The layout as the back office's configurator leaves it after a group was dragged up,
// recoloured and renamed, and its keys reordered: the group and element numbers no
// longer follow the positions, a position is free, the caption has two lines and the
// colours keep red in the low byte.
void configuredLayout(OrderScreenVenue &v)
{
    v.touch().exec(QStringLiteral("DELETE FROM A_ELEMENTI"));
    v.touch().exec(QStringLiteral("DELETE FROM A_GRUPPI"));
    const auto gruppo = [&](int id, const QString &text, int pos, int colour) {
        v.insert(v.touch(), QStringLiteral("A_GRUPPI"),
            {{"ID_CODICE", id}, {"DD_DESCRIZIONE", text}, {"CD_ORDINAMENTO", pos},
                {"CD_COLORE", colour}});
    };
    gruppo(10, QStringLiteral("Gruppo 1"), 1, 0xFFFFFF);
    gruppo(30, QStringLiteral("PRIMI\r\nPIATTI"), 2, 0x0000FF);
    gruppo(20, QStringLiteral("Dolci"), 4, 0x00FF00);
    const auto elemento
        = [&](int gruppo, int id, const QString &code, int pos, int kind, int colour) {
              v.insert(v.touch(), QStringLiteral("A_ELEMENTI"),
                  {{"CA_GRUPPO", gruppo}, {"ID_CODICE", id}, {"ID_CODELEM", code},
                      {"CD_ORDINAMENTO", pos}, {"CT_CATEGORIA", kind}, {"CD_COLORE", colour}});
          };
    elemento(10, 1, QStringLiteral("50"), 1, 1, 0xFFFFFF);
    elemento(30, 1, QStringLiteral("20"), 3, 1, 0xFFFFFF);
    elemento(30, 2, QStringLiteral("21"), 1, 1, 0xFFFFFF);
    elemento(30, 3, QStringLiteral("7"), 4, 2, 0xFF0000);
    elemento(30, 4, QStringLiteral("60"), 2, 1, 0xFFFFFF);
    elemento(20, 1, QStringLiteral("60"), 1, 1, 0xFFFFFF);
}

} // namespace

TEST(ConfiguredKeys, OrderScreenShowsTheConfiguratorsOrderColoursAndCaptions)
{
    OrderScreenVenue v(configuredLayout);
    TouchComandaEnv env = v.env();
    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services);

    // Groups top to bottom in position order.
    QList<TMrvdxfColorButton *> groups = form.groupButtons();
    std::sort(groups.begin(), groups.end(),
        [](auto *a, auto *b) { return a->geometry().top() < b->geometry().top(); });
    QList<int> keys;
    for (auto *g : groups)
        keys << TMdWnTouchComanda::groupKey(g);
    EXPECT_EQ(keys, (QList<int> {10, 30, 20}));
    TMrvdxfColorButton *primi = groupButton(form, 30);
    ASSERT_NE(primi, nullptr);
    EXPECT_EQ(primi->color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(primi->lines(), (QStringList {"PRIMI", "PIATTI"}));
    EXPECT_EQ(groupButton(form, 20)->color(), QColor(0, 0xFF, 0));

    // The group's keys left to right in position order, with their descriptions.
    form.PnItemButtons->resize(1000, 600);
    form.recomputePages();
    form.selectGroup(primi);
    QList<TMrvColor95Button *> items = form.elementButtons();
    std::sort(items.begin(), items.end(), [](auto *a, auto *b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y()
                                            : a->pos().x() < b->pos().x();
    });
    QStringList codes, captions;
    for (auto *b : items) {
        codes << b->codice;
        captions << b->text();
    }
    EXPECT_EQ(codes, (QStringList {"21", "60", "20", "7"}));
    // The order screen shows descriptions in lower case.
    EXPECT_EQ(captions,
        (QStringList {QString::fromUtf8("tagliatelle al ragù"),
            QString::fromUtf8("tiramisù della casa"), "spaghetti alla carbonara",
            "con ghiaccio e limone"}));
    EXPECT_EQ(items.last()->color(), QColor(0, 0, 0xFF));
    EXPECT_EQ(items.last()->tipo, 2);
}

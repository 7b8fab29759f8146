#include "Database.h"
#include "DatasetNavigator.h"
#include "LookupsFixture.h"
#include "TDmArtMess.h"
#include "TWnArtMess.h"
#include "Table.h"

#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace {

class ArtMessFormTest : public LookupsTest {
protected:
    QList<int> messages(TWnArtMess &form) { return form.dm().Messaggi(50); }
    static std::unique_ptr<QMimeData> mime(const char *format, int value)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(QLatin1String(format), QByteArray::number(value));
        return data;
    }
};

// Article 50 of the demo venue has messages 1 and 3.
TEST_F(ArtMessFormTest, MessagesAreAddedPlacedMovedAndDeletedInOrder)
{
    TWnArtMess form(&db(), nullptr, &prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.Articoli().locate(QStringLiteral("ID"), {50}));
    EXPECT_EQ(form.Legami().recordCount(), 2);

    form.AggiungiMessaggio(5);
    EXPECT_EQ(messages(form), QList<int>({1, 3, 5}));
    EXPECT_EQ(form.Legami().recordCount(), 3);

    // A message dropped on the second row's message code takes its place.
    EXPECT_FALSE(form.Drop(mime(TWnArtMess::MessageMime, 2).get(), 1, 0)); // not over "Cod. Mess."
    EXPECT_TRUE(form.Drop(mime(TWnArtMess::MessageMime, 2).get(), 1, 1));
    EXPECT_EQ(messages(form), QList<int>({1, 2, 3, 5}));
    // The first row dropped on the third row's position.
    EXPECT_FALSE(form.Drop(mime(TWnArtMess::PositionMime, 1).get(), 2, 1));
    EXPECT_TRUE(form.Drop(mime(TWnArtMess::PositionMime, 1).get(), 2, 0));
    EXPECT_EQ(messages(form), QList<int>({2, 3, 1, 5}));

    // Deleting the first row renumbers the rest.
    form.Legami().first();
    form.findChild<DatasetNavigator *>(QStringLiteral("DB_NAV5"))
        ->button(DatasetNavigator::Delete)
        ->click();
    // The rest are renumbered once the deletion is through.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return scalar(QStringLiteral(
                              "SELECT MIN(PROGRESSIVO) FROM ArtMess WHERE ID_ARTICOLO = 50"))
                       .toInt()
                == 1;
        },
        5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages(form) == QList<int>({3, 1, 5}); }, 5000));
    EXPECT_EQ(form.Legami().recordCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) FROM ArtMess WHERE ID_ARTICOLO = 50"))
                  .toInt(),
        3);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

} // namespace

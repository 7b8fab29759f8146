/*
 * Maps ordinary Qt widgets to fields of the in-memory articles and checks both directions: the
 * current record fills the widgets, and user input opens an edit and reaches the fields. Typed
 * text waits in its widget until focus leaves it or the dataset posts, so tests choose between the
 * two paths deliberately. The last test adds a navigator on the same dataset and watches its
 * buttons follow position and state.
 */
#include "ArticlesMemTable.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "DbError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The form owns these widgets as their parent. It is declared before the mapper, so the
        // mapper goes first and the widgets are still alive at that moment.
        descr = new QLineEdit(&form);
        price = new QLineEdit(&form);
        other = new QLineEdit(&form);
        active = new QCheckBox(&form);
        date = new QDateEdit(&form);
        group = new QComboBox(&form);
        // The second argument is the item data, which holds the values stored in GRUPPO; the text
        // is only what the user sees.
        group->addItem(QStringLiteral("Pizze"), 1);
        group->addItem(QStringLiteral("Bevande"), 2);
        groupName = new QLabel(&form);
        mapper.setErrorHandler([this](const QString &m) { errors << m; });
        mapper.setDataset(data.arti.get());
        mapper.addMapping(descr, QStringLiteral("DESCRIZIONE"));
        mapper.addMapping(price, QStringLiteral("PREZZO"));
        mapper.addMapping(active, QStringLiteral("ATTIVO"));
        mapper.addMapping(date, QStringLiteral("DATAINS"));
        mapper.addMapping(group, QStringLiteral("GRUPPO"));
        mapper.addMapping(groupName, QStringLiteral("DD_GRUPPO"));
        form.show();
        form.activateWindow();
        // Focus changes and typed keys depend on an active window, so no test starts before the
        // form is one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    MemTable &arti() { return *data.arti; }
    // Types into an edit as the user does, then leaves it.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // The other edit is not mapped to any field: it takes the focus, which hands over the
        // typing, and adds no input of its own.
        other->setFocus();
        QApplication::processEvents();
    }

    ArticlesMemTable data;
    QWidget form;
    QLineEdit *descr, *price, *other;
    QCheckBox *active;
    QDateEdit *date;
    QComboBox *group;
    QLabel *groupName;
    DatasetMapper mapper;
    QStringList errors;
};

TEST_F(MapperTest, ShowsTheCurrentRecordAndFollowsIt)
{
    EXPECT_EQ(descr->text(), "Margherita");
    // The decimal comma comes from the Italian default locale set in SetUp().
    EXPECT_EQ(price->text(), "6,5");
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    EXPECT_EQ(group->currentText(), "Pizze");
    EXPECT_EQ(groupName->text(), "Pizze");
    arti().setRecNo(3);
    EXPECT_EQ(descr->text(), "Acqua");
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(group->currentText(), "Bevande");
    EXPECT_EQ(groupName->text(), "Bevande");
    // Filling the widgets must not count as user input, or merely moving through records would
    // start edits.
    EXPECT_EQ(arti().state(), DatasetState::Browse);
}

TEST_F(MapperTest, TypingStartsTheEditAndThePostWritesIt)
{
    descr->setFocus();
    descr->selectAll();
    QTest::keyClicks(descr, QStringLiteral("Marinara"));
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    EXPECT_EQ(descr->text(), "Marinara");
    // Still typing: the field has not taken it yet, the post writes it first.
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Margherita");
    // Taking the focus here makes the description leave its edit, while the price stays focused
    // and is left for a later step to hand over.
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("5,75"));
    // The box was checked for "S", so one click unchecks it and "N" is expected below.
    active->click();
    // Index 1 is the item with data 2, the value that GRUPPO must take.
    group->setCurrentIndex(1);
    EXPECT_EQ(groupName->text(), "Bevande"); // the look-up follows at once
    arti().post();
    EXPECT_EQ(arti().state(), DatasetState::Browse);
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Marinara");
    EXPECT_DOUBLE_EQ(arti().value(QStringLiteral("PREZZO")).toDouble(), 5.75);
    EXPECT_EQ(arti().value(QStringLiteral("ATTIVO")).toString(), "N");
    EXPECT_EQ(arti().value(QStringLiteral("GRUPPO")).toInt(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MapperTest, CancelShowsTheRecordAgain)
{
    type(descr, QStringLiteral("Capricciosa"));
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Capricciosa");
    // Changed after the description has already reached its field, so the cancel has two different
    // fields to undo.
    date->setDate(QDate(2024, 5, 5));
    arti().cancel();
    EXPECT_EQ(descr->text(), "Margherita");
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Margherita");
}

TEST_F(MapperTest, ARefusedPostKeepsTheEditAndWhatWasTyped)
{
    // The stored price is 6.5, so this can only throw if the typed 0 is written to the field
    // before the handler runs.
    arti().events().beforePost = [](Dataset &ds) {
        if (ds.value(QStringLiteral("PREZZO")).toDouble() <= 0)
            throw DbError(QStringLiteral("Prezzo mancante"));
    };
    type(descr, QStringLiteral("Omaggio"));
    price->setFocus();
    price->selectAll();
    // The focus stays in the price, so the post itself has to collect the text.
    QTest::keyClicks(price, QStringLiteral("0"));
    EXPECT_THROW(arti().post(), DbError);
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    EXPECT_EQ(descr->text(), "Omaggio");
    EXPECT_EQ(price->text(), "0");
    // Text that is not a number stops the post at the field, the typing kept.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("tre"));
    // RefusedError is what parse() throws for unreadable text. The field still holds 0, so the
    // price check above would have raised the other message had the post got that far.
    EXPECT_THROW(arti().post(), RefusedError);
    EXPECT_EQ(price->text(), "tre");
    EXPECT_EQ(arti().state(), DatasetState::Edit);
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("3"));
    // The handler is still installed; 3 passes it, and the earlier description is posted along
    // with the price.
    arti().post();
    EXPECT_DOUBLE_EQ(arti().value(QStringLiteral("PREZZO")).toDouble(), 3.0);
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Omaggio");
}

TEST_F(MapperTest, MovingToAnotherRecordPostsTheTyping)
{
    descr->setFocus();
    descr->selectAll();
    QTest::keyClicks(descr, QStringLiteral("Bufala"));
    // No explicit post: leaving the record must collect the text still in the focused edit and
    // write it before the next one is shown.
    arti().next();
    EXPECT_EQ(descr->text(), "Diavola");
    arti().first();
    EXPECT_EQ(descr->text(), "Bufala");
}

TEST_F(MapperTest, ReadOnlyWidgetsDoNotEdit)
{
    mapper.setReadOnly(true);
    active->click();
    EXPECT_EQ(arti().state(), DatasetState::Browse);
    // The record holds "S", so the click must leave the check mark as it was, besides opening no
    // edit.
    EXPECT_TRUE(active->isChecked());
    EXPECT_TRUE(descr->isReadOnly());
}

TEST_F(MapperTest, TheNavigatorEnablesWhatAppliesAndRunsTheCommands)
{
    DatasetNavigator nav(&form);
    nav.setDataset(&arti());
    nav.setErrorHandler([this](const QString &m) { errors << m; });
    // On the first record there is nothing before it to go to, and without an edit there is
    // nothing to post.
    EXPECT_FALSE(nav.button(DatasetNavigator::First)->isEnabled());
    EXPECT_TRUE(nav.button(DatasetNavigator::Next)->isEnabled());
    EXPECT_FALSE(nav.button(DatasetNavigator::Post)->isEnabled());
    EXPECT_TRUE(nav.btnClick(DatasetNavigator::Last));
    EXPECT_EQ(descr->text(), "Birra");
    EXPECT_FALSE(nav.button(DatasetNavigator::Next)->isEnabled());
    type(descr, QStringLiteral("Birra rossa"));
    EXPECT_TRUE(nav.button(DatasetNavigator::Post)->isEnabled());
    // The dataset is on the fourth record, so it is the open edit and not the position that
    // disables First.
    EXPECT_FALSE(nav.button(DatasetNavigator::First)->isEnabled());
    nav.button(DatasetNavigator::Post)->click();
    EXPECT_EQ(arti().value(QStringLiteral("DESCRIZIONE")).toString(), "Birra rossa");
    // A delete that is not confirmed keeps the record.
    nav.setConfirmDelete([] { return false; });
    // A declined delete returns false like a failure but reports no error, as the single error
    // counted at the end shows.
    EXPECT_FALSE(nav.btnClick(DatasetNavigator::Delete));
    EXPECT_EQ(arti().recordCount(), 4);
    nav.setConfirmDelete([] { return true; });
    EXPECT_TRUE(nav.btnClick(DatasetNavigator::Delete));
    EXPECT_EQ(arti().recordCount(), 3);
    // An insert that breaks the unique key is refused; the error goes to the handler.
    nav.btnClick(DatasetNavigator::Insert);
    // ID 1 still belongs to Margherita; the record deleted above was Birra, with ID 4.
    arti().setValue(QStringLiteral("ID"), 1);
    EXPECT_FALSE(nav.btnClick(DatasetNavigator::Post));
    EXPECT_EQ(errors.size(), 1);
    // The refused record stays open as an insert, so the user can correct the key or cancel.
    EXPECT_EQ(arti().state(), DatasetState::Insert);
}

} // namespace

// The form base's fields side by side, boxes of fields, spin boxes and body buttons, over
// a small table in memory.
#include "DatasetMapper.h"
#include "FormBase.h"
#include "MemTable.h"
#include "TDataForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using FormBase::FormField;
using FormBase::RowKind;

// A key with a price list (a customer's code), a cash amount and a height.
class MasterRowsTest : public ::testing::Test {
protected:
    // Leaves the first record current, with ID 1, price list 7, cash 12.5 and height 40; the
    // second holds 2, 9, 25 and 80. The values the tests expect come from these two records.
    void SetUp() override
    {
        table.addField(QStringLiteral("ID"), FieldKind::Long);
        table.addField(QStringLiteral("CT_LISTINO"), FieldKind::Long);
        table.addField(QStringLiteral("CONTANTI"), FieldKind::Money);
        table.addField(QStringLiteral("ALTEZZA"), FieldKind::Long);
        table.addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
        table.open();
        for (int i = 1; i <= 2; ++i) {
            table.append();
            table.setValue(QStringLiteral("ID"), i);
            table.setValue(QStringLiteral("CT_LISTINO"), i == 1 ? 7 : 9);
            table.setValue(QStringLiteral("CONTANTI"), 12.5 * i);
            table.setValue(QStringLiteral("ALTEZZA"), 40 * i);
            table.post();
        }
        // The tests read the first record as soon as their rows are laid out, so the table must
        // stand on it before the mapper is given the table.
        table.first();
        mapper.setDataset(&table);
    }
    // The price lists offered: none, 7 and 9.
    static void fillListini(QComboBox *combo)
    {
        // Each entry carries its code as item data, which is what the tests compare with the
        // field. The empty entry comes first, so index 1 is code 7 and index 2 is code 9.
        combo->addItem(QString(), QVariant());
        combo->addItem(QStringLiteral("7 - BAR"), 7);
        combo->addItem(QStringLiteral("9 - MENSA"), 9);
    }
    // Members are destroyed in reverse order: the form and its controls go first, then the mapper,
    // and last the table the mapper was pointed at.
    MemTable table;
    DatasetMapper mapper;
    TDataForm form;
};

// Two controls share the field CT_LISTINO, so the test finds them by object name. Only CONTANTI,
// which has a single control, is looked up by its field.
TEST_F(MasterRowsTest, ALineNamesItsControlsAndBindsAComboFilledWithCodesBeforeItIsBound)
{
    auto *row = new QHBoxLayout(&form);
    const FormBase::FormFields made = FormBase::LayOutLine(&form, row, &mapper,
        {{.label = QStringLiteral("Listino"),
             .field = QStringLiteral("CT_LISTINO"),
             .width = 60,
             .name = QStringLiteral("EdListino")},
            {.field = QStringLiteral("CT_LISTINO"),
                .kind = RowKind::Choice,
                .name = QStringLiteral("CbListino")},
            {.label = QStringLiteral("Contanti"),
                .field = QStringLiteral("CONTANTI"),
                .kind = RowKind::SignedMoney,
                .hint = QStringLiteral("Contanti versati")}},
        {}, [](QWidget *control, const FormField &) {
            // The callback meets line edits as well as the combo, so the cast picks out the one to
            // fill. Filling has to come before binding: with no entries there would be no item to
            // select for the record's code 7.
            if (auto *combo = qobject_cast<QComboBox *>(control))
                fillListini(combo);
        });
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("EdListino"));
    auto *combo = form.findChild<QComboBox *>(QStringLiteral("CbListino"));
    QLineEdit *cash = made.edit(QStringLiteral("CONTANTI"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(cash, nullptr);
    // The cash row gives no name, so its edit is named Ed followed by the field.
    EXPECT_EQ(cash->objectName(), QStringLiteral("EdCONTANTI"));
    EXPECT_EQ(edit->maximumWidth(), 60);
    // Captions before their controls, naming them; a tooltip only where the row has a hint.
    ASSERT_NE(made.label(QStringLiteral("CONTANTI")), nullptr);
    EXPECT_EQ(made.label(QStringLiteral("CONTANTI"))->buddy(), cash);
    EXPECT_EQ(row->indexOf(made.label(QStringLiteral("CONTANTI"))) + 1, row->indexOf(cash));
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_EQ(cash->toolTip(), QStringLiteral("Contanti versati"));

    // Laid out over the record, nothing is written: the combo shows the record's code.
    EXPECT_EQ(table.state(), DatasetState::Browse);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(combo->currentData().toInt(), 7);
    EXPECT_EQ(cash->text(), FormBase::MoneyText(12.5));
    // Moving to another record must refresh the controls by itself: the second one has code 9 and
    // cash 12.5 * 2 = 25.
    table.next();
    EXPECT_EQ(combo->currentData().toInt(), 9);
    EXPECT_EQ(cash->text(), FormBase::MoneyText(25.0));

    // Choosing a price list writes its code, and the edit shows it.
    combo->setCurrentIndex(1);
    // The second record stood at code 9, index 2 in the combo. Index 1 carries 7, and the field
    // takes it at once, with no submit() in between.
    EXPECT_EQ(table.value(QStringLiteral("CT_LISTINO")).toInt(), 7);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

// Three builders each return a group box together with its layout and its fields, so one table of
// cases can check them all. The column box is given no mapper, which is why its edit is expected
// to stay empty.
TEST_F(MasterRowsTest, BoxesHoldTheirFieldsInAGridALineOrAColumn)
{
    const FormBase::FieldBox grid = FormBase::AddFieldBox(&form, QStringLiteral(" Dati "), &mapper,
        {FormBase::TextRow(0, 0, QStringLiteral("Codice"), QStringLiteral("ID"))});
    const FormBase::FieldBox line = FormBase::AddLineBox(&form, QStringLiteral(" Versamento "),
        &mapper, {{.field = QStringLiteral("CONTANTI"), .kind = RowKind::ReadOnly}});
    // The prefix takes the place of the usual Ed: ALTEZZA gives DB_ALTEZZA here, while the other
    // two boxes give EdID and EdCONTANTI.
    FormBase::ColumnOptions prefix;
    prefix.namePrefix = QStringLiteral("DB_");
    const FormBase::FieldBox column
        = FormBase::AddColumnBox(&form, QStringLiteral(" Chiave "), nullptr,
            {FormBase::ColumnRow(QStringLiteral("Altezza"), QStringLiteral("ALTEZZA"))}, prefix);
    const struct {
        const FormBase::FieldBox &box;
        const char *title;
        const char *field;
        const char *name;
        // Held as the base class, so that a grid, a line and a form layout fit the same table.
        QLayout *layout;
    } cases[] = {{grid, " Dati ", "ID", "EdID", grid.grid},
        {line, " Versamento ", "CONTANTI", "EdCONTANTI", line.line},
        {column, " Chiave ", "ALTEZZA", "DB_ALTEZZA", column.column}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(c.box.box, nullptr);
        ASSERT_NE(c.layout, nullptr);
        EXPECT_EQ(c.box.box->title(), QLatin1String(c.title));
        // The layout handed back has to be the one installed on the group box, and the edits have
        // to be children of that box and not of the form around it.
        EXPECT_EQ(c.box.box->layout(), c.layout);
        QLineEdit *edit = c.box.fields.edit(QLatin1String(c.field));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), QLatin1String(c.name));
        EXPECT_EQ(edit->parentWidget(), c.box.box);
    }
    EXPECT_EQ(grid.fields.edit(QStringLiteral("ID"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(line.fields.edit(QStringLiteral("CONTANTI"))->isReadOnly());
    // Unbound: the column's edit shows nothing of the record.
    EXPECT_TRUE(column.fields.edit(QStringLiteral("ALTEZZA"))->text().isEmpty());
}

// A row only shown stays so once bound, whichever layout made it: the record in edit, what
// the operator types there reaches neither the edit nor the field.
TEST_F(MasterRowsTest, ABoundReadOnlyRowTakesNoTyping)
{
    const FormField shown {.label = QStringLiteral("Codice"),
        .field = QStringLiteral("ALTEZZA"),
        .kind = RowKind::ReadOnly,
        .name = QStringLiteral("EdShown")};
    // Each case builds its own layout on the window it is given. The amounts row is described by
    // AmountFieldRow, where the closing false gives the same read-only edit that the other two get
    // from their kind.
    const struct {
        const char *layout;
        std::function<FormBase::FormFields(QWidget *)> make;
    } cases[] = {
        {"column",
            [&](QWidget *w) {
                return FormBase::LayOutColumn(w, new QFormLayout(w), &mapper, {shown});
            }},
        {"line",
            [&](QWidget *w) {
                return FormBase::LayOutLine(w, new QHBoxLayout(w), &mapper, {shown});
            }},
        {"amounts",
            [&](QWidget *w) {
                return FormBase::LayOutAmounts(w, new QGridLayout(w), &mapper,
                    {FormBase::AmountFieldRow(0, QStringLiteral("Codice"),
                        QStringLiteral("ALTEZZA"), QStringLiteral("EdShown"), false)});
            }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        // A new window for each case, since a widget holds only one layout; the controls of the
        // case go with it at the end of the pass.
        QWidget window;
        const FormBase::FormFields made = c.make(&window);
        QLineEdit *edit = made.edit(QStringLiteral("ALTEZZA"));
        ASSERT_NE(edit, nullptr);
        // The window is shown before the typing because setFocus() on a hidden widget takes effect
        // only once it becomes visible.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The record is put in edit first. In browse, the field could stay unchanged merely
        // because the record was not being edited, and the test would prove nothing about the row.
        table.edit();
        const QString before = edit->text();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("99"));
        // Submitting gives a typed 99 its chance to reach the field, so the 40 read below shows
        // that nothing got through.
        mapper.submit();
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(table.value(QStringLiteral("ALTEZZA")).toInt(), 40);
        // Ends the edit, so that the next case starts again from the same record, with 40 in the
        // field.
        table.cancel();
    }
}

// The row's minimum and maximum become the spin box's range, and binding must neither lose the
// range nor count as a change.
TEST_F(MasterRowsTest, SpinBoxesKeepTheirRangeAndWriteTheirField)
{
    auto *column = new QFormLayout(&form);
    const FormBase::FormFields made = FormBase::LayOutColumn(&form, column, &mapper,
        {{.label = QStringLiteral("Altezza"),
            .field = QStringLiteral("ALTEZZA"),
            .kind = FormBase::RowKind::Spin,
            .name = QStringLiteral("EdAltezzaGruppo"),
            .minimum = 0,
            .maximum = 999}});
    auto *spin = form.findChild<QSpinBox *>(QStringLiteral("EdAltezzaGruppo"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 999);
    ASSERT_NE(made.label(QStringLiteral("ALTEZZA")), nullptr);
    EXPECT_EQ(made.label(QStringLiteral("ALTEZZA"))->text(), QStringLiteral("Altezza"));
    EXPECT_EQ(spin->value(), 40);
    // Loading 40 moves the spin box from its starting value, and that must not be taken for the
    // operator's change, or merely opening a form would put the record in edit.
    EXPECT_EQ(table.state(), DatasetState::Browse);
    spin->setValue(1200); // beyond the range: the largest
    // QSpinBox brings 1200 down to 999 before it reports the change, so the field never sees the
    // larger number. As with the combo, no submit() is needed.
    EXPECT_EQ(table.value(QStringLiteral("ALTEZZA")).toInt(), 999);
}

// In each row the third value says whether the button takes the focus and the fourth is its width,
// checked here as a maximum of 30; the last one, which may be left out, is the tooltip.
TEST_F(MasterRowsTest, BodyButtonsHaveNoTagAndOnlyTakeTheFocusWhenAsked)
{
    auto *row = new QHBoxLayout(&form);
    const QList<QPushButton *> made = FormBase::AddButtons(&form, row,
        {{QStringLiteral("BtnAnnoGiu"), QStringLiteral("-"), false, 30},
            {QStringLiteral("BtnRicerca"), QStringLiteral("Ricerca"), true, 0,
                QStringLiteral("Ricerca articolo")}});
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(row->indexOf(made.at(0)), 0);
    EXPECT_EQ(row->indexOf(made.at(1)), 1);
    EXPECT_EQ(made.at(0)->objectName(), QStringLiteral("BtnAnnoGiu"));
    EXPECT_EQ(made.at(0)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(made.at(0)->maximumWidth(), 30);
    EXPECT_NE(made.at(1)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(made.at(1)->toolTip(), QStringLiteral("Ricerca articolo"));
    // An invalid property is one that does not exist, so even a Tag of 0 would fail here. The
    // object name in the message tells which button had it.
    for (QPushButton *b : made)
        EXPECT_FALSE(b->property("Tag").isValid()) << b->objectName().toStdString();
}

} // namespace

// The form base's boxes of amounts, as the sale's totals and payments are laid out.
#include "DatasetMapper.h"
#include "FormBase.h"
#include "MemTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A box of amounts: each row's caption (a label, or the button it names) beside its control;
// the amounts bound to their fields shown through the format, aligned right and capped; one
// typed into selects its text at a click and writes what is typed, one only shown does
// neither; a row without a field is found by its name and shows nothing.
TEST(FormBaseAmounts, ABoxOfAmountsShowsItsFieldsAndTakesOnlyThoseTypedInto)
{
    MemTable table;
    table.addField(QStringLiteral("IMPORTO"), FieldKind::Money);
    table.addField(QStringLiteral("CONTANTI"), FieldKind::Money);
    table.open();
    table.append();
    table.setValue(QStringLiteral("IMPORTO"), 12.5);
    table.setValue(QStringLiteral("CONTANTI"), 0);
    table.post();
    DatasetMapper mapper;
    mapper.setDataset(&table);
    QWidget box;
    auto *grid = new QGridLayout(&box);
    using FormBase::AmountButtonRow, FormBase::AmountFieldRow;
    const FormBase::FormFields made = FormBase::LayOutAmounts(&box, grid, &mapper,
        {AmountFieldRow(0, QStringLiteral("Totale:"), QStringLiteral("IMPORTO"),
             QStringLiteral("EdTotale"), false),
            AmountButtonRow(1, QStringLiteral("BbContanti"), QStringLiteral("Contanti"),
                QStringLiteral("CONTANTI"), QStringLiteral("EdContanti"), true),
            AmountFieldRow(2, QStringLiteral("Residuo:"), {}, QStringLiteral("EdResiduo"), false),
            FormBase::AmountChoiceRow(3, QStringLiteral("Doc.:"), QStringLiteral("CbDoc"),
                {QStringLiteral("Ricevuta"), QStringLiteral("Fattura")})},
        [](const QVariant &v) { return QStringLiteral("<%1>").arg(v.toDouble(), 0, 'f', 2); });

    QLineEdit *totale = made.edit(QStringLiteral("IMPORTO"));
    QLineEdit *contanti = made.edit(QStringLiteral("CONTANTI"));
    QLineEdit *residuo = made.edit(QStringLiteral("EdResiduo"));
    ASSERT_TRUE(totale && contanti && residuo);
    EXPECT_EQ(totale->objectName(), QStringLiteral("EdTotale"));
    EXPECT_EQ(totale->text(), QStringLiteral("<12.50>"));
    EXPECT_TRUE(totale->isReadOnly());
    EXPECT_FALSE(contanti->isReadOnly());
    EXPECT_TRUE(residuo->text().isEmpty());
    for (QLineEdit *e : {totale, contanti, residuo}) {
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
            << e->objectName().toStdString();
        EXPECT_EQ(e->maximumWidth(), 120);
        EXPECT_TRUE(e->toolTip().isEmpty());
    }
    EXPECT_EQ(made.label(QStringLiteral("IMPORTO"))->text(), QStringLiteral("Totale:"));
    auto *button = qobject_cast<QPushButton *>(grid->itemAtPosition(1, 0)->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("BbContanti"));
    EXPECT_EQ(button->text(), QStringLiteral("Contanti"));
    EXPECT_EQ(made.label(QStringLiteral("CONTANTI")), nullptr);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), contanti);
    auto *doc = qobject_cast<QComboBox *>(grid->itemAtPosition(3, 1)->widget());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->objectName(), QStringLiteral("CbDoc"));
    EXPECT_EQ(doc->count(), 2);
    EXPECT_EQ(made.label(QStringLiteral("CbDoc"))->text(), QStringLiteral("Doc.:"));

    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::mouseClick(contanti, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contanti->hasFocus(); }, 5000));
    EXPECT_EQ(contanti->selectedText(), contanti->text());
    QTest::keyClicks(contanti, QStringLiteral("8"));
    mapper.submit();
    EXPECT_DOUBLE_EQ(table.value(QStringLiteral("CONTANTI")).toDouble(), 8.0);
    QTest::mouseClick(totale, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return totale->hasFocus(); }, 5000));
    EXPECT_TRUE(totale->selectedText().isEmpty());
}

} // namespace

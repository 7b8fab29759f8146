// The form base's tool buttons of a window's body (plain, or with an icon beside their
// caption) and its framed panels of fields.
#include "FormBase.h"
#include "TDataForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Covers a button with a caption only, one with icon and caption, and one with an icon only, which
// is also made without a parent or a layout.
TEST(FormBaseSaleToolsTest, ToolButtonsAreNamedCaptionedAndHintedAsTheirRowsSay)
{
    TDataForm form;
    auto *row = new QHBoxLayout(&form);
    int clicks = 0;
    QToolButton *plain
        = FormBase::AddToolButton(&form, row, {.name = {}, .text = QStringLiteral("&Liberi")});
    QToolButton *print = FormBase::AddToolButton(&form, row,
        {.name = QStringLiteral("SbStampa"),
            .text = QStringLiteral("Stampa"),
            .hint = QStringLiteral("Stampa il documento"),
            .onClick = [&] { ++clicks; }},
        form.style()->standardIcon(QStyle::SP_DialogSaveButton));
    // With neither parent nor layout, the button belongs to whoever asked for it and has to be
    // placed and deleted there.
    QToolButton *exit = FormBase::AddToolButton(nullptr, nullptr,
        {.name = QStringLiteral("BTN_ESC"), .text = {}, .takesFocus = false, .width = 40},
        form.style()->standardIcon(QStyle::SP_DialogCloseButton));
    // No parent will delete this button, so the pointer does it when the test ends.
    std::unique_ptr<QToolButton> own(exit);

    // Two items for three buttons, as the last one was given no layout.
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), plain);
    EXPECT_EQ(row->itemAt(1)->widget(), print);
    EXPECT_EQ(plain->parentWidget(), &form);
    EXPECT_TRUE(plain->objectName().isEmpty());
    EXPECT_EQ(plain->text(), "&Liberi");
    EXPECT_TRUE(plain->toolTip().isEmpty());
    EXPECT_TRUE(plain->icon().isNull());
    // The row leaves takesFocus out, and the default lets the button take the focus; the exit
    // button turns it off.
    EXPECT_NE(plain->focusPolicy(), Qt::NoFocus);

    // With an icon: beside the caption, alone without one.
    EXPECT_EQ(print->objectName(), "SbStampa");
    EXPECT_EQ(print->toolTip(), "Stampa il documento");
    EXPECT_FALSE(print->icon().isNull());
    EXPECT_EQ(print->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    print->click();
    EXPECT_EQ(clicks, 1);
    // With no caption, the same icon argument gives the icon-only style instead of text beside it.
    EXPECT_EQ(exit->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(exit->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(exit->maximumWidth(), 40);
}

// The panel comes back with its form layout and its fields, much like the boxes with a title, but
// as a plain frame.
TEST(FormBaseSaleToolsTest, AColumnPanelIsAFramedPanelOfItsFields)
{
    TDataForm form;
    auto *column = new QVBoxLayout(&form);
    const FormBase::FieldPanel panel = FormBase::AddColumnPanel(&form, nullptr,
        {FormBase::OptionRow(
             QStringLiteral("Per data"), QStringLiteral("Date"), QStringLiteral("cbxData")),
            FormBase::ColumnRow(QStringLiteral("NZ inizio:"), QStringLiteral("NzInizio"))});
    // The panel is already a child of the form but stands in no layout yet; placing it is left to
    // the caller.
    column->addWidget(panel.panel);

    ASSERT_NE(panel.panel, nullptr);
    EXPECT_EQ(panel.panel->parentWidget(), &form);
    EXPECT_EQ(panel.panel->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(panel.panel->layout(), panel.column);
    ASSERT_EQ(panel.column->rowCount(), 2);
    QCheckBox *byDate = panel.fields.check(QStringLiteral("Date"));
    ASSERT_NE(byDate, nullptr);
    EXPECT_EQ(byDate->objectName(), "cbxData");
    EXPECT_EQ(byDate->parentWidget(), panel.panel);
    QLineEdit *from = panel.fields.edit(QStringLiteral("NzInizio"));
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->parentWidget(), panel.panel);
    EXPECT_EQ(panel.column->itemAt(1, QFormLayout::FieldRole)->widget(), from);
}

} // namespace

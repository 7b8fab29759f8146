// The form base's bars: a head of captions, a choice, a decode field and tool buttons side
// by side, a framed box of the same rows, and a section's band.
#include "FormBase.h"
#include "TDataForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using FormBase::BarToolRow;
using FormBase::CaptionRow;
using FormBase::RowKind;

// The item and its widget are used unchecked: itemAt gives null past the end, so callers must know
// the count first, and widget() gives null for an item that is a nested layout or a spacer.
QWidget *at(QBoxLayout *row, int i)
{
    return row->itemAt(i)->widget();
}

TEST(FormBaseBarsTest, ABarMakesItsRowsInTheirOrderNamedAsTheRowsSay)
{
    TDataForm form;
    auto *row = new QHBoxLayout(&form);
    int lookedUp = 0;
    int clicks = 0;
    FormBase::ColumnOptions options;
    // The 60 comes back below as the greatest width of the code's edit.
    options.decode = FormBase::OwnDecode(60);
    // The callback gets the number of the decode field whose button was clicked, so one function
    // can serve a whole bar.
    options.decodeLookup = [&](int n) { lookedUp = n; };
    FormBase::BarRow help = BarToolRow(QStringLiteral("SbHelp"), QStringLiteral("?"));
    help.tool.takesFocus = false;
    help.tool.width = 30;
    const FormBase::FormFields made = FormBase::LayOutBar(&form, row,
        {{{.label = QStringLiteral("Op. :"),
             .field = QStringLiteral("OP"),
             .kind = RowKind::Choice,
             .name = QStringLiteral("CBOp"),
             .choices = {QStringLiteral("I"), QStringLiteral("R")}}},
            BarToolRow(QStringLiteral("SbAbort"), QStringLiteral("Elimina"),
                QStringLiteral("Annulla l'operazione"), [&] { ++clicks; }),
            {FormBase::DecodeRow(0, QStringLiteral("Menù"), QStringLiteral("MENU"), 1, 29)},
            {CaptionRow(0, 0, QStringLiteral("N. :"), QStringLiteral("LbNum"))},
            {CaptionRow(0, 0, {}, QStringLiteral("DBTNum"), 1, QStringLiteral("DBTNum"))}, help},
        options);

    // Ten widgets from six rows: caption and combo make 2, the abort button 1, the decode field 4
    // (caption, edit, button, name label), the two captions 1 each and the help button 1. It must
    // stop the test on a mismatch, since the loop below reads items 0 to 9 through at().
    ASSERT_EQ(row->count(), 10);
    // The empty names at 0, 3 and 7 are captions. Item 7 is the "N. :" label: its row gives LbNum
    // only as the key to find it by, while the DBTNum row passes its name a second time and so
    // names the widget too.
    const QStringList names = {{}, QStringLiteral("CBOp"), QStringLiteral("SbAbort"), {},
        QStringLiteral("FIELD_DECOD1"), QStringLiteral("BTN_DECOD1"), QStringLiteral("LBL_DECOD1"),
        {}, QStringLiteral("DBTNum"), QStringLiteral("SbHelp")};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(at(row, i)->objectName(), names[i]) << i;
    EXPECT_EQ(static_cast<QLabel *>(at(row, 0))->text(), "Op. :");
    // Both parts of the choice are found under the row's field, OP, and not under the combo's
    // object name, CBOp.
    EXPECT_EQ(made.label(QStringLiteral("OP")), at(row, 0));
    EXPECT_EQ(static_cast<QComboBox *>(made.control(QStringLiteral("OP")))->count(), 2);
    EXPECT_EQ(static_cast<QLabel *>(made.control(QStringLiteral("LbNum")))->text(), "N. :");

    // The decode field's parts, its button calling the bar's lookup with its number.
    QLineEdit *code = made.edit(QStringLiteral("MENU"));
    EXPECT_EQ(made.label(QStringLiteral("MENU"))->text(), "Menù");
    EXPECT_EQ(code->maximumWidth(), 60);
    // An invalid property means that the Tag was never set, which a comparison with 0 could not
    // tell from a Tag of 0.
    EXPECT_FALSE(code->property("Tag").isValid()) << "the window names its codes itself";
    EXPECT_EQ(made.control(QStringLiteral("LBL_DECOD1"))->property("Tag").toInt(), 29);
    auto *lookup = qobject_cast<QToolButton *>(made.control(QStringLiteral("BTN_DECOD1")));
    ASSERT_NE(lookup, nullptr);
    lookup->click();
    // The field's own number, 1, arrives here, not the 29 that its name label carries as Tag.
    EXPECT_EQ(lookedUp, 1);

    // The tool buttons: captioned, hinted, a click calling the row's action; one kept out of
    // Tab and capped.
    auto *abort = qobject_cast<QToolButton *>(made.control(QStringLiteral("SbAbort")));
    ASSERT_NE(abort, nullptr);
    EXPECT_EQ(abort->text(), "Elimina");
    EXPECT_EQ(abort->toolTip(), "Annulla l'operazione");
    EXPECT_NE(abort->focusPolicy(), Qt::NoFocus);
    abort->click();
    EXPECT_EQ(clicks, 1);
    QWidget *helpButton = made.control(QStringLiteral("SbHelp"));
    EXPECT_TRUE(helpButton->toolTip().isEmpty());
    EXPECT_EQ(helpButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(helpButton->maximumWidth(), 30);
}

TEST(FormBaseBarsTest, ABarsBoxHoldsItsRowsAndABandTitlesASection)
{
    TDataForm form;
    auto *column = new QVBoxLayout(&form);
    auto *row = new QHBoxLayout;
    // Adding the row first makes it item 0 of the column, so the band added later is item 1.
    column->addLayout(row);
    const FormBase::FieldBox box
        = FormBase::AddBarBox(&form, row, QStringLiteral("Tavolo"), QStringLiteral("PnTavolo"),
            {{CaptionRow(0, 0, {}, QStringLiteral("DBNum"), 1, QStringLiteral("DBNum"))},
                BarToolRow(QStringLiteral("SbEuro"), QStringLiteral("€"))});
    ASSERT_NE(box.box, nullptr);
    EXPECT_EQ(box.box->objectName(), "PnTavolo");
    EXPECT_EQ(box.box->title(), "Tavolo");
    EXPECT_EQ(at(row, 0), box.box);
    EXPECT_EQ(box.line->count(), 2);
    // The controls are children of the group box and not of the form, so hiding or disabling the
    // box takes them along.
    for (const char *name : {"DBNum", "SbEuro"})
        EXPECT_EQ(box.fields.control(QLatin1String(name))->parentWidget(), box.box) << name;

    QLabel *band = FormBase::AddBand(&form, column, QStringLiteral("Funzioni"));
    EXPECT_EQ(band->text(), "Funzioni");
    EXPECT_EQ(band->alignment(), Qt::AlignCenter);
    EXPECT_EQ(at(column, 1), band);
}

} // namespace

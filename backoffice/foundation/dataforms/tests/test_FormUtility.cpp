/*
 * Checks the focus colours and hints, the key filters, the status text and the colour blends by
 * calling them on small widgets built in each test. The filters are tried twice: as plain
 * functions that null a refused character, and installed on a live edit, where typed keys, pastes,
 * Tab, Enter and Escape go through Qt's own event handling. The dialog tests wait for an active
 * window before they set the focus, since the key's effect on the dialog and on the focus is what
 * they compare.
 */
#include "FormBase.h"
#include "FormUtility.h"
#include "ScreenColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(FormUtility, TheFocusedEditTurnsAquaWithItsHintInThePanel)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    edit->setToolTip(QStringLiteral("Codice dell'articolo"));
    auto *memo = new QPlainTextEdit(&form);
    auto *check = new QCheckBox(&form);
    check->setToolTip(QStringLiteral("Articolo attivo"));
    auto *panel = new QLabel(&form);
    // Read before the first focus call, this colour is what both edits must return to; the memo is
    // compared with it as well.
    const QColor window = edit->palette().color(QPalette::Base);
    FieldFocus(edit, panel);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(panel->text(), "Codice dell'articolo");
    FieldNoFocus(edit, panel);
    EXPECT_EQ(edit->palette().color(QPalette::Base), window);
    EXPECT_EQ(panel->text(), "");
    // A check box shows its hint but keeps its colour.
    const QPalette checkPalette = check->palette();
    // The label still has to follow the check box, so the hint is set even where the palette is
    // left alone.
    FieldFocus(check, panel);
    EXPECT_EQ(panel->text(), "Articolo attivo");
    EXPECT_EQ(check->palette(), checkPalette);
    FieldNoFocus(check, panel);
    // Multi-line edits count as edit boxes; no panel is fine.
    FieldFocus(memo, nullptr);
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0, 255, 255));
    FieldNoFocus(memo, nullptr);
    EXPECT_EQ(memo->palette().color(QPalette::Base), window);
}

TEST(FormUtility, KeyFiltersOfNumericAndDateEdits)
{
    // A filter refuses a character by setting it to null, so each flag says whether the character
    // survives that filter.
    struct Case {
        char16_t key;
        bool digits, date;
    };
    // The two filters differ on control characters: the digit filter lets Enter and Escape
    // through, the date filter keeps only Backspace. Separators such as the comma and the
    // semicolon pass the date filter, but the minus sign passes neither.
    const Case cases[] = {{u'7', true, true}, {u'\b', true, true}, {u'\r', true, false},
        {0x1B, true, false}, {u'/', false, true}, {u':', false, true}, {u',', false, true},
        {u'.', false, true}, {u';', false, true}, {u'a', false, false}, {u'-', false, false}};
    for (const Case &c : cases) {
        QChar k(c.key);
        DigitKeyFilter(k);
        EXPECT_EQ(k.isNull(), !c.digits) << int(c.key);
        k = QChar(c.key);
        DateKeyFilter(k);
        EXPECT_EQ(k.isNull(), !c.date) << int(c.key);
    }
    QLineEdit date;
    KeyFilter::install(&date, KeyFilter::Date);
    // The x is dropped on its own and the typing goes on: 01/0x2/2024 becomes 01/02/2024.
    QTest::keyClicks(&date, QStringLiteral("01/0x2/2024"));
    EXPECT_EQ(date.text(), "01/02/2024");
    // Left puts the cursor before the final 4 and Delete removes it, which leaves 01/02/202.
    QTest::keyClick(&date, Qt::Key_Left); // keys without a character pass
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_EQ(date.text(), "01/02/202");
}

// A digits-only edit takes the digits typed and refuses a paste with anything else whole.
TEST(FormUtility, ADigitsOnlyEditTakesDigitsTypedOrPasted)
{
    QLineEdit edit;
    FormBase::TypeDigitsOnly(&edit);
    QTest::keyClicks(&edit, QStringLiteral("1a2-3"));
    EXPECT_EQ(edit.text(), "123");
    QTest::keyClick(&edit, Qt::Key_Left); // keys without a character pass
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "12");
    QGuiApplication::clipboard()->setText(QStringLiteral("4x5"));
    edit.paste();
    EXPECT_EQ(edit.text(), "12");
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    // The cursor stands at the end after the refused paste, so 45 is appended to 12.
    edit.paste();
    EXPECT_EQ(edit.text(), "1245");
    // With a largest number of digits, a paste cut down to them is still refused whole.
    QLineEdit three;
    FormBase::TypeDigitsOnly(&three, 3);
    QTest::keyClicks(&three, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
    // Pasting 3x after 12 would give 123x, and cutting that to three characters would leave the
    // valid 123. The text must stay 12, so the check has to see the pasted text before it is
    // shortened.
    three.paste();
    EXPECT_EQ(three.text(), "12");
    // The 3 fills the last free place and the 4 is one digit too many.
    QTest::keyClicks(&three, QStringLiteral("34"));
    EXPECT_EQ(three.text(), "123");
}

// Escape in a filtered edit still closes its dialog; Enter reaches the default button from
// a number edit, and a date edit drops it as a character it does not take.
TEST(FormUtility, EscapeInAFilteredEditClosesItsDialog)
{
    // A dialog's result is Rejected before anything is pressed, so in the last row only the closes
    // flag tells a dropped Enter from an Escape.
    const struct {
        bool digits; // a digits-only edit, else a date edit
        Qt::Key key;
        bool closes;
        QDialog::DialogCode result;
    } cases[] = {
        {false, Qt::Key_Escape, true, QDialog::Rejected},
        {true, Qt::Key_Escape, true, QDialog::Rejected},
        {true, Qt::Key_Return, true, QDialog::Accepted},
        {false, Qt::Key_Return, false, QDialog::Rejected},
    };
    for (const auto &c : cases) {
        QDialog dialog;
        const QString text = c.digits ? QStringLiteral("12") : QStringLiteral("01/02/2024");
        auto *edit = new QLineEdit(text, &dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        // Enter can accept the dialog only through a default button, so both edit kinds get one
        // and the outcome depends on the filter alone.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        if (c.digits)
            FormBase::TypeDigitsOnly(edit);
        else
            KeyFilter::install(edit, KeyFilter::Date);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(!dialog.isVisible(), c.closes) << c.digits << " " << int(c.key);
        EXPECT_EQ(dialog.result(), c.result) << c.digits << " " << int(c.key);
        // The key must act on the dialog without leaving a character in the edit.
        EXPECT_EQ(edit->text(), text);
    }
}

// Tab and Shift+Tab leave a filtered edit for the next or the previous field, as from any
// other edit.
TEST(FormUtility, TabLeavesAFilteredEdit)
{
    // Both filters are tried in both directions. The Tab order follows the order in which the
    // three edits are created, so the filtered one has a neighbour on each side.
    for (const bool digits : {true, false}) {
        for (const bool back : {false, true}) {
            QDialog dialog;
            auto *before = new QLineEdit(&dialog);
            auto *edit = new QLineEdit(QStringLiteral("12"), &dialog);
            auto *after = new QLineEdit(&dialog);
            if (digits)
                FormBase::TypeDigitsOnly(edit);
            else
                KeyFilter::install(edit, KeyFilter::Date);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            edit->setFocus();
            if (back)
                QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), back ? before : after)
                << digits << (back ? " Shift+Tab" : " Tab");
            // Tab must move the focus and not be taken as text.
            EXPECT_EQ(edit->text(), "12");
        }
    }
}

TEST(FormUtility, StatusTextShowsAtOnce)
{
    QLabel label;
    ShowStatusText(&label, QStringLiteral("Archiviazione in corso..."));
    EXPECT_EQ(label.text(), "Archiviazione in corso...");
    // A null label is accepted and nothing is shown.
    ShowStatusText(nullptr, QStringLiteral("niente"));
}

// Blends take each channel as start + (end - start) * step / steps and drop the fraction. One step
// of two from 0 to 255 is 127.5, hence 127; two steps of three from 200 to 100 is 133.3, hence
// 133, and from 0 to 30 exactly 20. Step 0 gives the first colour and the last step the second.
TEST(ScreenColors, FixedColoursAndTruncatedBlends)
{
    EXPECT_EQ(SectionColor(), QColor(255, 245, 179));
    EXPECT_EQ(ActiveSectionColor(), QColor(52, 224, 254));
    EXPECT_EQ(FocusedButtonColor(), QColor(0, 255, 0));
    EXPECT_EQ(InterpolateColor(Qt::black, Qt::white, 1, 2), QColor(127, 127, 127));
    EXPECT_EQ(InterpolateColor(Qt::black, Qt::white, 0, 2), QColor(Qt::black));
    EXPECT_EQ(InterpolateColor(Qt::black, Qt::white, 2, 2), QColor(Qt::white));
    EXPECT_EQ(
        InterpolateColor(QColor(200, 100, 0), QColor(100, 100, 30), 2, 3), QColor(133, 100, 20));
}

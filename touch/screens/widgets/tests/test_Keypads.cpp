/*
 * Drives the touch keypads and the keyboard dialog as a user would and checks what their Show
 * functions hand back. Those functions block until the dialog closes, so a modal test first
 * registers a handler with whenShown, which touches keys and closes the dialog while the call
 * runs; the results are checked after it returns. Two tests work on a pad directly, without a
 * modal call. Booking mode reads from a fake source that records its calls.
 */
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TKeyboard.h"
#include "TWnDouble.h"
#include "TWnNumero.h"
#include "TWnTastiera.h"
#include "TouchFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using ModalDriver::click;
using ModalDriver::whenShown;

namespace {
// Touches the pad keys in order; "type:TEXT" types on the physical keyboard instead.
void touchKeys(TMdWnTastNum *pad, const QStringList &keys)
{
    // mid(5) cuts off the five characters of "type:", so "type:12,5" sends 12,5 straight to the
    // edit.
    for (const QString &k : keys) {
        if (k.startsWith(QLatin1String("type:")))
            QTest::keyClicks(pad->EtValue(), k.mid(5));
        else
            click(pad->Key(k));
    }
}
} // namespace

class Keypads : public ::testing::Test {
protected:
    TouchFolder folder;
};

TEST_F(Keypads, ShowNumeroReadsTheTypedWholeNumber)
{
    struct Case {
        QStringList keys;
        int expected;
    };
    // Each case is a key sequence and the value expected after OK. The nine zeros after 9 make
    // 9000000000, above the 32-bit limit of 2147483647, and a text that does not read gives 0 with
    // mrOk, not a cancel.
    const Case cases[] = {
        {{"1", "2"}, 12}, {{"5", "00"}, 500}, {{"3", "000"}, 3000}, {{"9", "9", "Back", "7"}, 97},
        {{"4", "2", "C", "8"}, 8}, {{"type:12,5"}, 0}, // not a whole number
        {{"type:-15"}, -15},
        {{"9", "000", "000", "000"}, 0}, // beyond the integer range: does not read
        {{}, 0}, // empty edit
    };
    for (const Case &c : cases) {
        // Not an expected value in any case, so a pad that stored nothing cannot pass for one that
        // stored 0.
        int value = -99;
        whenShown<TWnNumero>([&](TWnNumero *pad) {
            touchKeys(pad, c.keys);
            click(pad->Key("OK"));
        });
        EXPECT_EQ(ShowNumero(value, "Inserimento Coperti", "Nr. Coperti", true), mrOk);
        EXPECT_EQ(value, c.expected) << c.keys.join(' ').toStdString();
    }
}

// The covers typed on the physical keyboard and confirmed with its Enter (either key).
TEST_F(Keypads, ShowNumeroTakesThePhysicalEnterAsOk)
{
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        int value = -99;
        bool closed = false;
        whenShown<TWnNumero>([&](TWnNumero *pad) {
            pad->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
            ASSERT_NE(pad->focusWidget(), nullptr);
            // The key goes to whichever widget has the focus, not to EtValue by name, so the test
            // also shows that the opened pad is ready for typing.
            QTest::keyClicks(pad->focusWidget(), "4");
            QTest::keyClick(pad->focusWidget(), enter);
            closed = !pad->isVisible();
            // A pad that ignored Enter would keep ShowNumero blocked; closing it with mrCancel
            // makes the test fail instead of hang.
            if (!closed)
                pad->done(mrCancel);
        });
        EXPECT_EQ(ShowNumero(value, "Inserimento Coperti", "Nr. Coperti", true), mrOk);
        EXPECT_TRUE(closed);
        EXPECT_EQ(value, 4);
    }
}

TEST_F(Keypads, ShowNumeroSetsUpItsPadAndAnnullaKeepsTheValue)
{
    int value = 4;
    whenShown<TWnNumero>([&](TWnNumero *pad) {
        EXPECT_EQ(pad->titleText(), "Inserimento Coperti");
        EXPECT_EQ(pad->LbNomePagamento()->text(), "Nr. Coperti");
        EXPECT_TRUE(pad->EtValue()->text().isEmpty()); // the value is not shown
        EXPECT_FALSE(pad->Key(",")->isVisible());
        EXPECT_FALSE(pad->PnTotale()->isVisible());
        touchKeys(pad, {"7"});
        click(pad->Key("Annulla"));
    });
    EXPECT_EQ(ShowNumero(value, "Inserimento Coperti", "Nr. Coperti", true), mrCancel);
    EXPECT_EQ(value, 4);

    whenShown<TWnNumero>([&](TWnNumero *pad) {
        EXPECT_EQ(pad->titleText(), "Numero...");
        EXPECT_FALSE(pad->Key("Annulla")->isVisible());
        // Without the Annulla key the pad can still be left with Esc, and the result is mrCancel
        // as well.
        QTest::keyClick(pad, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowNumero(value, QString(), QString(), false), mrCancel);
    EXPECT_EQ(value, 4);
}

TEST_F(Keypads, BackDeletesBeforeTheCaretOrTheSelection)
{
    TWnDouble pad;
    pad.show();
    TCurrencyEdit *edit = pad.EtValue();
    edit->setText("1234");

    edit->setCursorPosition(0);
    click(pad.Key("Back"));
    EXPECT_EQ(edit->text(), "1234"); // nothing before the caret
    EXPECT_EQ(edit->cursorPosition(), 0);

    // The caret stands between 2 and 3, so Back removes the 2 and the caret moves to 1.
    edit->setCursorPosition(2);
    click(pad.Key("Back"));
    EXPECT_EQ(edit->text(), "134");
    EXPECT_EQ(edit->cursorPosition(), 1);

    // Selects two characters from position 1, the 34 of 134; Back removes just the selection and
    // not the 1 before it.
    edit->setSelection(1, 2);
    click(pad.Key("Back"));
    EXPECT_EQ(edit->text(), "1");
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(Keypads, ShowDoubleReadsTheDecimalComma)
{
    struct Case {
        QStringList keys;
        double expected;
    };
    // The comma is the decimal sign: 3, 00, comma, 0 and 5 read as 300.05. Typed letters give 0,
    // still with mrOk.
    const Case cases[] = {
        {{"1", "2", ",", "5"}, 12.5},
        {{"1", ",", ",", "5"}, 1.5}, // the edit takes one comma only
        {{",", "5"}, 0.5},
        {{"3", "00", ",", "0", "5"}, 300.05},
        {{"type:abc"}, 0},
    };
    for (const Case &c : cases) {
        double value = -1;
        whenShown<TWnDouble>([&](TWnDouble *pad) {
            EXPECT_EQ(pad->titleText(), "Numero reale...");
            EXPECT_TRUE(pad->Key(",")->isVisible());
            touchKeys(pad, c.keys);
            click(pad->Key("OK"));
        });
        EXPECT_EQ(ShowDouble(value, QString(), QString()), mrOk);
        EXPECT_DOUBLE_EQ(value, c.expected) << c.keys.join(' ').toStdString();
    }
    double value = 3;
    whenShown<TWnDouble>([&](TWnDouble *pad) {
        touchKeys(pad, {"9"});
        click(pad->Key("Annulla"));
    });
    EXPECT_EQ(ShowDouble(value, "Sconto", "Importo:"), mrCancel);
    EXPECT_EQ(value, 3);
}

// The total is written with a thousands dot and two decimals, 1.234,50, while the value to edit
// has no grouping and no padding zeros: 12,5 and 1500.
TEST_F(Keypads, PadSettersFormatInTheLocale)
{
    TMdWnTastNum pad;
    pad.SetTotaleEuro(1234.5);
    pad.SetValore(12.5);
    pad.SetNomePagamento("Contanti:");
    pad.SetTipoPagamento("Pagamento");
    EXPECT_EQ(pad.EtTotaleEuro()->text(), "1.234,50");
    EXPECT_EQ(pad.EtValue()->text(), "12,5");
    EXPECT_EQ(pad.LbNomePagamento()->text(), "Contanti:");
    EXPECT_EQ(pad.titleText(), "Pagamento");
    pad.SetValore(1500);
    EXPECT_EQ(pad.EtValue()->text(), "1500");
}

TEST_F(Keypads, ShowTastieraTypesUpperCaseThroughTheKeyboard)
{
    // This text is neither shown in the edit nor kept after OK.
    QString text = "old";
    whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
        EXPECT_EQ(dlg->titleText(), "Ricerca Tavolo");
        EXPECT_TRUE(dlg->EtValore()->text().isEmpty());
        EXPECT_FALSE(dlg->GrPrenotazioni()->isVisible());
        TKeyboard *kb = dlg->Keyboard1();
        click(kb->key("Maiusc")); // small letters: the edit still makes them capitals
        EXPECT_FALSE(kb->upperCase());
        // t, 1, space and b make T1 B; Back then removes the B and the last key adds an A, which
        // gives T1 A.
        for (const char *k : {"t", "1", "Spazio", "b"})
            click(kb->key(k));
        click(kb->key("Back"));
        click(kb->key("a"));
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowTastiera(text, QString(), "Ricerca Tavolo", "Nr.Tavolo", nullptr), mrOk);
    EXPECT_EQ(text, "T1 A");

    whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
        EXPECT_EQ(dlg->titleText(), "Tastiera...");
        QTest::keyClicks(dlg->EtValore(), "mario");
        EXPECT_EQ(dlg->EtValore()->text(), "MARIO");
        click(dlg->BtnAnnulla());
    });
    EXPECT_EQ(ShowTastiera(text, QString(), QString(), QString(), nullptr), mrCancel);
    // The text still holds the first dialog's result, so an unchanged T1 A shows that Annulla
    // wrote nothing.
    EXPECT_EQ(text, "T1 A");
}

// The keyboard dialogs ("Spostamento Tavoli", "Inserimento Tavolo", "Inserisci Nome") as a
// cashier confirms them: the physical Enter (either key) or the on-screen "Invio".
TEST_F(Keypads, ShowTastieraTakesEnterAndInvioAsOk)
{
    enum Way { Return, Enter, Invio };
    // Each way must close the dialog and return the same text, so Invio must confirm without
    // adding anything to the 12.
    for (const Way way : {Return, Enter, Invio}) {
        SCOPED_TRACE(int(way));
        QString text;
        bool closed = false;
        whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            QTest::keyClicks(dlg->EtValore(), "12");
            if (way == Invio)
                click(dlg->Keyboard1()->key("Invio"));
            else
                QTest::keyClick(dlg->EtValore(), way == Return ? Qt::Key_Return : Qt::Key_Enter);
            closed = !dlg->isVisible();
            if (!closed)
                dlg->done(mrCancel);
        });
        EXPECT_EQ(
            ShowTastiera(text, QString(), "Spostamento Tavoli", "Tavolo destinazione", nullptr),
            mrOk);
        EXPECT_TRUE(closed);
        EXPECT_EQ(text, "12");
    }
}

namespace {
// Filters rows by name prefix, ignoring case, and notes the day and prefix of every call, failed
// ones included. With fail set it returns no list at all, which the dialog treats differently from
// an empty list.
class FakeBookings : public BookingListSource {
public:
    std::optional<QList<BookingListRow>> BookingsOfDay(
        const QDate &day, const QString &namePrefix) override
    {
        calls.append({day, namePrefix});
        if (fail)
            return std::nullopt;
        QList<BookingListRow> result;
        for (const BookingListRow &r : rows)
            if (r.nome.startsWith(namePrefix, Qt::CaseInsensitive))
                result.append(r);
        return result;
    }
    bool fail = false;
    QList<BookingListRow> rows;
    QList<QPair<QDate, QString>> calls;
};
} // namespace

TEST_F(Keypads, BookingModeListsAndReturnsTheChosenBooking)
{
    FakeBookings source;
    const QDate day(2024, 5, 17);
    // Only the second row has a text for the table besides its number, so its cell must read T8
    // and not 8.
    source.rows = {{11, "ROSSI", "0301", 4, 7, "", QDateTime(day, QTime(20, 30))},
        {12, "ROSSINI", "0302", 2, 8, "T8", QDateTime(day, QTime(21, 5))},
        {13, "VERDI", "0303", 6, 9, "", QDateTime(day, QTime(19, 0))}};

    QString text = "ROSS";
    whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
        EXPECT_EQ(dlg->height(), 522);
        QTableWidget *grid = dlg->GrPrenotazioni();
        EXPECT_TRUE(grid->isVisible());
        EXPECT_TRUE(dlg->EtValore()->text().isEmpty());
        ASSERT_EQ(grid->rowCount(), 2); // opened with the caller's text
        EXPECT_EQ(grid->item(0, 3)->text(), "7");
        EXPECT_EQ(grid->item(1, 3)->text(), "T8");
        EXPECT_EQ(grid->item(1, 4)->text(), "21.05");
        // Opening selects row 0, ROSSI; one step down reaches ROSSINI, whose ID 12 is the result.
        click(dlg->BtnSuccessivo());
        EXPECT_EQ(grid->currentRow(), 1);
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowTastiera(text, "17/05/2024", "Ricerca Prenotazione", "Nome", &source), mrOk);
    EXPECT_EQ(text, "12");
    ASSERT_FALSE(source.calls.isEmpty());
    EXPECT_EQ(source.calls.first(), qMakePair(day, QStringLiteral("ROSS")));

    // Typing reopens the list on the typed text; a double click confirms.
    text = "";
    whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
        // An empty prefix fits every name, so all three rows are listed.
        EXPECT_EQ(dlg->GrPrenotazioni()->rowCount(), 3);
        click(dlg->Keyboard1()->key("V"));
        EXPECT_EQ(source.calls.last().second, "V");
        ASSERT_EQ(dlg->GrPrenotazioni()->rowCount(), 1);
        QTableWidget *grid = dlg->GrPrenotazioni();
        const QRect cell = grid->visualItemRect(grid->item(0, 0));
        // Qt's item views report a double click only on the cell pressed before it, so a single
        // click goes first.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(ShowTastiera(text, "17/05/2024", "Ricerca Prenotazione", "Nome", &source), mrOk);
    EXPECT_EQ(text, "13");

    // A list that cannot be opened stays closed: OK returns no booking.
    source.fail = true;
    text = "ROSSI";
    whenShown<TWnTastiera>([&](TWnTastiera *dlg) {
        EXPECT_FALSE(dlg->bookingListOpen());
        // This key changes the edit's text, but with the list closed it must not lead to another
        // call to the source.
        click(dlg->Keyboard1()->key("R"));
        click(dlg->BtnOk());
    });
    // Taken after the handler is registered but before it runs, so the count covers just the
    // dialog below.
    const qsizetype callsBefore = source.calls.size();
    EXPECT_EQ(ShowTastiera(text, "17/05/2024", "Ricerca Prenotazione", "Nome", &source), mrOk);
    EXPECT_EQ(text, "");
    EXPECT_EQ(source.calls.size(), callsBefore + 1); // the first open only: none while closed
}

TEST(BookingListSource, ComputedColumns)
{
    BookingListRow row;
    row.tavolo = 14;
    // The 40 seconds are dropped and hour and minute are padded to two digits, giving 09.05.
    row.dataPrenotazione = QDateTime(QDate(2024, 1, 2), QTime(9, 5, 40));
    EXPECT_EQ(BookingClockText(row), "09.05");
    EXPECT_EQ(BookingTableText(row), "14");
    row.idAlternativo = "B2";
    EXPECT_EQ(BookingTableText(row), "B2");
}

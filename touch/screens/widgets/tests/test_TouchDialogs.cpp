/*
 * Runs the touch dialogs for time, date and table data by pressing their buttons and keys. A Show
 * function blocks until its dialog closes, so whenShown is set beforehand and the outcome is
 * checked afterwards: for time and date, OK writes the caller's variable and Annulla leaves it.
 * The table dialog works against a fake source that holds one table and records what is asked and
 * saved. Where only contents or window state matter, a test builds the dialog directly. Settings
 * come from INI files written into the fixture's folder before the dialog that depends on them.
 */
#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TWnDatiTavolo.h"
#include "TWnOra.h"
#include "TWnSearchData.h"
#include "TWnTastiera.h"
#include "TouchDialogSettings.h"
#include "TouchFolder.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using ModalDriver::click;
using ModalDriver::whenShown;

class TouchDialogs : public ::testing::Test {
protected:
    TouchFolder folder;
};

TEST_F(TouchDialogs, ShowOraStartsFromTheGivenTime)
{
    struct Case {
        QTime given;
        const char *display;
        bool pm;
        const char *hourDown; // caption of the hour button shown down
        int minuteDown; // index of the minute button down, -1 none
        QTime result; // confirmed as is
    };
    // Midnight exactly opens as 12:00 in the afternoon half, while 00:30 stays in the morning half
    // with hour 00. The minute buttons 0 to 3 stand for 00, 15, 30 and 45; 20 matches none, so
    // none is down, yet OK still returns 18:20.
    const Case cases[] = {
        {QTime(0, 0), "12:00", true, "12", 0, QTime(12, 0)},
        {QTime(18, 20), "18:20", true, "18", -1, QTime(18, 20)},
        {QTime(9, 45), "09:45", false, "09", 3, QTime(9, 45)},
        {QTime(0, 30), "00:30", false, "00", 2, QTime(0, 30)},
    };
    const QDate day(2024, 3, 9);
    for (const Case &c : cases) {
        QDateTime value(day, c.given);
        whenShown<TWnOra>([&](TWnOra *dlg) {
            EXPECT_EQ(dlg->titleText(), "Orario");
            EXPECT_EQ(dlg->displayText(), c.display);
            EXPECT_EQ(dlg->BtnPm()->isDown(), c.pm);
            EXPECT_EQ(dlg->BtnAm()->isDown(), !c.pm);
            // Counts as well as compares, so that a second hour button left down, or none at all,
            // is caught.
            int downHours = 0;
            for (int i = 1; i <= 12; ++i) {
                if (dlg->HourButton(i)->isDown()) {
                    ++downHours;
                    EXPECT_EQ(dlg->HourButton(i)->text(), c.hourDown);
                }
            }
            EXPECT_EQ(downHours, 1);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dlg->MinuteButton(i)->isDown(), i == c.minuteDown) << i;
            click(dlg->BtnOk());
        });
        EXPECT_EQ(ShowOra(value), mrOk);
        EXPECT_EQ(value, QDateTime(day, c.result)) << c.display;
    }
}

TEST_F(TouchDialogs, ShowOraTakesTheTouchedHourAndMinute)
{
    const QDate day(2024, 3, 9);
    QDateTime value(day, QTime(13, 0));
    whenShown<TWnOra>([&](TWnOra *dlg) {
        // Hour button i reads i - 1 in the morning half and i + 11 in the afternoon half: button 8
        // gives 07, button 9 gives 20.
        click(dlg->BtnAm());
        EXPECT_EQ(dlg->HourButton(1)->text(), "00");
        EXPECT_EQ(dlg->HourButton(12)->text(), "11");
        EXPECT_EQ(dlg->displayText(), "13:00"); // relabelling alone changes nothing
        click(dlg->HourButton(8));
        click(dlg->MinuteButton(2));
        EXPECT_EQ(dlg->displayText(), "07:30");
        // The 30 minutes chosen in the morning half survive the change of half and of hour.
        click(dlg->BtnPm());
        click(dlg->HourButton(9));
        EXPECT_EQ(dlg->displayText(), "20:30");
        EXPECT_EQ(dlg->HourButton(9)->isDown(), true);
        EXPECT_EQ(dlg->HourButton(8)->isDown(), false);
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowOra(value), mrOk);
    EXPECT_EQ(value, QDateTime(day, QTime(20, 30)));

    whenShown<TWnOra>([&](TWnOra *dlg) {
        click(dlg->HourButton(3));
        click(dlg->BtnAnnulla());
    });
    EXPECT_EQ(ShowOra(value), mrCancel);
    EXPECT_EQ(value, QDateTime(day, QTime(20, 30)));
}

TEST_F(TouchDialogs, ShowSearchDataReturnsTheCalendarDate)
{
    QDate date(2023, 12, 24);
    whenShown<TWnSearchData>([&](TWnSearchData *dlg) {
        EXPECT_EQ(dlg->titleText(), "Calendario");
        EXPECT_EQ(dlg->Titolo(), "Data menu");
        EXPECT_EQ(dlg->Calendario()->selectedDate(), QDate(2023, 12, 24));
        dlg->Calendario()->setSelectedDate(QDate(2023, 12, 31));
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowSearchData(date, "Data menu"), mrOk);
    EXPECT_EQ(date, QDate(2023, 12, 31));

    // No date: the calendar stays on its own date (today); Enter on a day confirms.
    QDate none;
    whenShown<TWnSearchData>([&](TWnSearchData *dlg) {
        EXPECT_EQ(dlg->Calendario()->selectedDate(), SystemClock::today());
        // The days sit in the calendar's inner table view, so the key is sent there and not to the
        // dialog.
        auto *view = dlg->Calendario()->findChild<QTableView *>();
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, Qt::Key_Return);
    });
    EXPECT_EQ(ShowSearchData(none, QString()), mrOk);
    EXPECT_EQ(none, SystemClock::today());

    whenShown<TWnSearchData>([&](TWnSearchData *dlg) { click(dlg->BtnAnnulla()); });
    EXPECT_EQ(ShowSearchData(date, QString()), mrCancel);
    EXPECT_EQ(date, QDate(2023, 12, 31));
}

TEST_F(TouchDialogs, SearchDataIsMaximisedAt800x600)
{
    folder.writeSaleIni("[Generale]\r\nRisoluzione800x600=1\r\n");
    // The setting is read here and handed to the constructor, so each value needs its own dialog;
    // the window state is already set before showing.
    TWnSearchData maximised(nullptr, TouchDialogSettings::GetRisoluzione800x600(folder.ini()));
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
    folder.writeSaleIni("[Generale]\r\nRisoluzione800x600=0\r\n");
    TWnSearchData normal(nullptr, TouchDialogSettings::GetRisoluzione800x600(folder.ini()));
    EXPECT_FALSE(normal.windowState() & Qt::WindowMaximized);
}

namespace {
// Answers TWnDatiTavolo from public fields that a test changes before loading, and keeps the
// operation asked for and each booking saved.
class FakeTables : public DatiTavoloSource {
public:
    std::optional<DatiTavolo> Tavolo(int id) override
    {
        // Another ID gives no table, which is how the check with 99 reaches the dialog's not-found
        // state.
        if (id != table.id)
            return std::nullopt;
        return table;
    }
    QList<PrenotazioneTavolo> PrenotazioniOperazione(int nrOperazione) override
    {
        askedOperation = nrOperazione;
        return bookings;
    }
    void SalvaPrenotazioneTavolo(
        int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra) override
    {
        saves.append({bookingId, nome, tavolo, dataOra});
    }
    // Without an INI, take-away counts as off.
    bool GestioneAsporto() override { return ini && TouchDialogSettings::GetGestioneAsporto(*ini); }
    // The run whose sale INI says whether take-away is managed.
    ProgramIni *ini = nullptr;
    struct Save {
        int bookingId;
        QString nome;
        int tavolo;
        QDateTime dataOra;
    };
    // Table 5 with 4 seats, 3 covers, operation 120 and the description Vetrata. The values go in
    // by position, so a change in the field order of DatiTavolo must be followed here.
    DatiTavolo table {5, "", "4", "3", "0", "120", "", "Vetrata"};
    QList<PrenotazioneTavolo> bookings;
    int askedOperation = 0;
    QList<Save> saves;
};
} // namespace

class DatiTavoloTest : public TouchDialogs {
protected:
    void SetUp() override
    {
        TouchDialogs::SetUp();
        // The source only borrows the INI; the folder is a base class member and so outlives it.
        source.ini = &folder.ini();
    }
    FakeTables source;
};

TEST_F(DatiTavoloTest, ShowsTheTableAndItsSingleBooking)
{
    const QDateTime when(QDate(2024, 6, 1), QTime(20, 15));
    source.table.idAlternativo = "T5";
    source.bookings = {{"BIANCHI", when, "Menu pesce"}};
    TWnDatiTavolo dlg(&source);
    dlg.Carica(5, "C");
    EXPECT_TRUE(dlg.tableFound());
    EXPECT_TRUE(dlg.hasPicture());
    EXPECT_EQ(dlg.titleText(), "Dati Tavolo T5");
    EXPECT_EQ(dlg.Campo("Nr. Posti:")->text(), "4");
    EXPECT_EQ(dlg.Campo("Nr. Coperti:")->text(), "3");
    EXPECT_EQ(dlg.Campo("Nr. Operazione:")->text(), "120");
    EXPECT_EQ(dlg.Campo("Descrizione:")->text(), "Vetrata");
    // The dialog shows the operation as text, but the source is asked with the number 120.
    EXPECT_EQ(source.askedOperation, 120);
    EXPECT_EQ(dlg.Campo("Nome Prenotazione:")->text(), "BIANCHI");
    EXPECT_EQ(dlg.Campo("Data ora prenotazione:")->text(), "01/06/2024 20.15.00");
    EXPECT_EQ(dlg.Campo("Servizio:")->text(), "Menu pesce");

    // Two bookings of the operation show none; without an alternative ID the title has
    // the ID; a state without picture shows none.
    source.table.idAlternativo.clear();
    // A second, equal booking for the same operation leaves no single one to show, so the name
    // stays empty.
    source.bookings.append(source.bookings.first());
    TWnDatiTavolo two(&source);
    two.Carica(5, "U");
    EXPECT_EQ(two.titleText(), "Dati Tavolo 5");
    EXPECT_TRUE(two.Campo("Nome Prenotazione:")->text().isEmpty());
    EXPECT_FALSE(two.hasPicture());
    // C above and these three states have a picture, U has none.
    for (const char *stato : {"L", "R", "T"}) {
        TWnDatiTavolo d(&source);
        d.Carica(5, stato);
        EXPECT_TRUE(d.hasPicture()) << stato;
    }
    TWnDatiTavolo missing(&source);
    missing.Carica(99, "L");
    EXPECT_FALSE(missing.tableFound());
}

TEST_F(DatiTavoloTest, WithoutTakeAwayOnlyOkShowsAndNothingIsSaved)
{
    whenShown<TWnDatiTavolo>([&](TWnDatiTavolo *dlg) {
        EXPECT_FALSE(dlg->BtnNome()->isVisible());
        EXPECT_FALSE(dlg->BtnDataOra()->isVisible());
        EXPECT_FALSE(dlg->BtnAnnulla()->isVisible());
        click(dlg->BtnOk());
    });
    // No INI is written, so take-away is off. The call returns mrCancel even though OK was
    // pressed; the result does not tell whether anything was saved.
    EXPECT_EQ(ShowDatiTavolo(&source, 5, "L"), mrCancel);
    EXPECT_TRUE(source.saves.isEmpty());
}

TEST_F(DatiTavoloTest, TakeAwayBookingIsTypedTimedAndSaved)
{
    folder.writeSaleIni("[Prenotazioni]\r\nGestioneAsporto=1\r\n");
    whenShown<TWnDatiTavolo>([&](TWnDatiTavolo *dlg) {
        EXPECT_TRUE(dlg->BtnAnnulla()->isVisible());
        // The inner callback must be set before the click that opens the keyboard, because that
        // click returns only when the keyboard is closed.
        whenShown<TWnTastiera>([](TWnTastiera *kb) {
            EXPECT_EQ(kb->titleText(), "Inserisci Nome");
            QTest::keyClicks(kb->EtValore(), "neri");
            click(kb->BtnOk());
        });
        click(dlg->BtnNome());
        EXPECT_EQ(dlg->Campo("Nome Prenotazione:")->text(), "NERI");
        whenShown<TWnOra>([](TWnOra *ora) {
            // Afternoon button 9 is 20 and minute button 1 is 15, the 20:15 expected below.
            click(ora->BtnPm());
            click(ora->HourButton(9));
            click(ora->MinuteButton(1));
            click(ora->BtnOk());
        });
        click(dlg->BtnDataOra());
        // Return closes the dialog and saves the booking; the result is mrCancel all the same, so
        // the saves list is what tells.
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(ShowDatiTavolo(&source, 5, "L"), mrCancel);
    ASSERT_EQ(source.saves.size(), 1);
    EXPECT_EQ(source.saves.first().bookingId, -1); // "Nr. Prenotazione:" empty
    EXPECT_EQ(source.saves.first().nome, "NERI");
    EXPECT_EQ(source.saves.first().tavolo, 5);
    // Without an earlier booking the day is today.
    EXPECT_EQ(source.saves.first().dataOra, QDateTime(SystemClock::today(), QTime(20, 15)));

    // Esc saves as well, with the table's booking number; "Annulla" never saves.
    source.table.nrPrenotazione = "31";
    source.bookings = {{"GIALLI", QDateTime(QDate(2024, 6, 1), QTime(19, 0)), ""}};
    whenShown<TWnDatiTavolo>([&](TWnDatiTavolo *dlg) {
        // Cancelling the keyboard keeps the loaded name GIALLI, which Esc then saves under booking
        // 31.
        whenShown<TWnTastiera>([](TWnTastiera *kb) { click(kb->BtnAnnulla()); });
        click(dlg->BtnNome());
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowDatiTavolo(&source, 5, "R"), mrCancel);
    ASSERT_EQ(source.saves.size(), 2);
    EXPECT_EQ(source.saves.last().bookingId, 31);
    EXPECT_EQ(source.saves.last().nome, "GIALLI");

    whenShown<TWnDatiTavolo>([&](TWnDatiTavolo *dlg) {
        whenShown<TWnTastiera>([](TWnTastiera *kb) { click(kb->BtnOk()); });
        click(dlg->BtnNome());
        click(dlg->BtnAnnulla());
    });
    EXPECT_EQ(ShowDatiTavolo(&source, 5, "R"), mrCancel);
    // Still 2: Annulla drops the name confirmed on the keyboard and saves nothing.
    EXPECT_EQ(source.saves.size(), 2);
}

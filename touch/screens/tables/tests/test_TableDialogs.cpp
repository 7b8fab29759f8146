// The small dialogs of the table actions and the menu-of-the-day date, driven as the
// operator drives them.
#include "ModalDriver.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TWnBtUnione.h"
#include "TWnRicercaTavolo.h"
#include "TWnSearchDataMenu.h"
#include "TWnUnioneTavoli.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// GoogleTest finds this overload by the argument's namespace, so it must stay in the global one,
// where QString lives. A failed comparison then shows the text in quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

TEST(TableDialogs, TableNumberComesBackWhicheverButtonCloses)
{
    struct Caso {
        const char *tasto; // "Ok", "Annulla" or "Enter"
        ModalResult risultato;
    };
    for (const Caso c : {Caso {"Ok", mrOk}, Caso {"Annulla", mrCancel}, Caso {"Enter", mrOk}}) {
        SCOPED_TRACE(c.tasto);
        // The handler has to be registered before ShowRicercaTavolo, which does not return until
        // the dialog closes.
        ModalDriver::whenShown<TWnRicercaTavolo>([c](TWnRicercaTavolo *dlg) {
            EXPECT_EQ(dlg->EtTavolo()->cursorPosition(), 1)
                << "the caret after the digit typed first";
            // The edit opens with "1" and the caret behind it, so typing "2B" gives "12B"; a caret
            // at 0 would give "2B1", and a selected text would be replaced.
            QTest::keyClicks(dlg->EtTavolo(), "2B");
            if (QLatin1String(c.tasto) == QLatin1String("Enter"))
                QTest::keyClick(dlg->EtTavolo(), Qt::Key_Return);
            else
                ModalDriver::click(QLatin1String(c.tasto) == QLatin1String("Ok")
                        ? dlg->BtnOk()
                        : dlg->BtnAnnulla());
        });
        QString testo = QStringLiteral("1");
        EXPECT_EQ(ShowRicercaTavolo(testo), c.risultato);
        // The text is expected back after "Annulla" too; only the modal result tells the cases
        // apart.
        EXPECT_EQ(testo, "12B");
    }
}

TEST(TableDialogs, JoinPadShowsTheSourceAndReadsTheDestination)
{
    ModalDriver::whenShown<TWnUnioneTavoli>([](TWnUnioneTavoli *pad) {
        EXPECT_EQ(pad->titleText(), "Unione Tavoli");
        EXPECT_EQ(pad->EtTotaleEuro()->text(), "4");
        EXPECT_EQ(pad->LbNomePagamento()->text(), "Al tavolo nr.: ");
        EXPECT_FALSE(pad->Key(",")->isVisible());
        // The digits are appended in the order of the clicks: 1, then 2, read back as 12.
        ModalDriver::click(pad->Key("1"));
        ModalDriver::click(pad->Key("2"));
        ModalDriver::click(pad->Key("OK"));
    });
    int destinazione = 0;
    EXPECT_EQ(ShowUnioneTavoli(destinazione, 4, QStringLiteral("Unione Tavoli")), mrOk);
    EXPECT_EQ(destinazione, 12);

    ModalDriver::whenShown<TWnUnioneTavoli>(
        [](TWnUnioneTavoli *pad) { ModalDriver::click(pad->Key("Annulla")); });
    // Starting from 5 rather than 0 shows that a cancelled pad leaves the caller's variable alone
    // instead of writing an empty field's 0 into it.
    destinazione = 5;
    EXPECT_EQ(ShowUnioneTavoli(destinazione, 4, QString()), mrCancel);
    EXPECT_EQ(destinazione, 5);
}

// "Unione Tavoli" confirmed with the physical Enter, either key, as the covers pad is.
TEST(TableDialogs, JoinPadTakesEnterAsOk)
{
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        bool closed = false;
        ModalDriver::whenShown<TWnUnioneTavoli>([&](TWnUnioneTavoli *pad) {
            // Key events go to the focus widget, so the pad must be the active window before
            // focusWidget() is asked for and typed into.
            pad->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
            ASSERT_NE(pad->focusWidget(), nullptr);
            QTest::keyClicks(pad->focusWidget(), "7");
            QTest::keyClick(pad->focusWidget(), enter);
            // Visibility is noted inside the handler, while the pad still exists. If Enter did not
            // close it, done() ends the modal loop, so the test fails instead of hanging.
            closed = !pad->isVisible();
            if (!closed)
                pad->done(mrCancel);
        });
        int destinazione = 0;
        EXPECT_EQ(ShowUnioneTavoli(destinazione, 4, QStringLiteral("Unione Tavoli")), mrOk);
        EXPECT_TRUE(closed);
        EXPECT_EQ(destinazione, 7);
    }
}

TEST(TableDialogs, JoinMenuGivesTheModeOrKeepsTheCurrentOne)
{
    // The menu is opened with mode 6 below, so "Annulla" giving 6 means the current mode came
    // back, while the other entries replace it with their own.
    const QList<QPair<QString, int>> casi {
        {"Unione", 3}, {"Divisione", 4}, {"Tav. uniti", 5}, {"Ripristina", 7}, {"Annulla", 6}};
    for (const auto &[voce, modo] : casi) {
        SCOPED_TRACE(voce.toStdString());
        QPoint dove;
        // The init capture v = voce copies the structured binding, which a lambda cannot capture
        // by name before C++20.
        ModalDriver::whenShown<TWnBtUnione>([&dove, v = voce](TWnBtUnione *menu) {
            dove = menu->pos();
            ModalDriver::click(menu->Bottone(v));
        });
        EXPECT_EQ(ShowBtUnione(100, 40, 6), modo);
        // The arguments are top, then left, while QPoint takes x first: top 100 and left 40 put
        // the menu at x 40, y 98, two pixels above the given top.
        EXPECT_EQ(dove, QPoint(40, 98));
    }
}

TEST(TableDialogs, MenuOfTheDayDateAsksWhenThereIsNoMenu)
{
    const QDate conMenu(2026, 12, 17);
    QStringList domande;
    QList<ModalResult> risposte;
    // Stands in for the message box: it records "kind: text" and gives the next scripted answer,
    // or mrOk when none is left, so an unexpected question shows up in domande rather than
    // blocking the test.
    auto messaggio = [&](TouchMessageKind kind, const QString &text) {
        domande << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
        return risposte.isEmpty() ? mrOk : risposte.takeFirst();
    };
    auto esiste = [conMenu](const QDate &d) { return d == conMenu; };

    // A date with its menu: taken at once.
    ModalDriver::whenShown<TWnSearchDataMenu>(
        [](TWnSearchDataMenu *dlg) { ModalDriver::click(dlg->BtnOk()); });
    QDate data = conMenu;
    EXPECT_EQ(ShowSearchDataMenu(data, {}, esiste, messaggio), mrOk);
    EXPECT_EQ(data, conMenu);
    EXPECT_TRUE(domande.isEmpty());

    // No menu that day: refused once (the dialog stays), then confirmed without a date.
    risposte = {mrNo, mrOk};
    ModalDriver::whenShown<TWnSearchDataMenu>([](TWnSearchDataMenu *dlg) {
        EXPECT_EQ(dlg->titleText(), "Selezione data \"Menu' del giorno\"");
        ModalDriver::click(dlg->BtnOk());
        EXPECT_TRUE(dlg->isVisible());
        ModalDriver::click(dlg->BtnOk());
    });
    // The day after conMenu, so esiste says no. The call still returns mrOk, and the invalid date
    // is how the caller learns that none was chosen.
    data = QDate(2026, 12, 18);
    EXPECT_EQ(ShowSearchDataMenu(data, {}, esiste, messaggio), mrOk);
    EXPECT_FALSE(data.isValid());
    // value(0) gives an empty string on an empty list, so a missing question fails the comparison
    // instead of stopping on an index out of range.
    EXPECT_EQ(domande.value(0),
        "3: ATTENZIONE!!! Non esiste un menu' del giorno con data: 18/12/2026\n\rProseguire?");
    EXPECT_EQ(domande.size(), 2);

    // "Annulla": going on gives mrCancel, refusing gives mrAbort (the program ends).
    for (const auto &[risposta, risultato] :
        {std::pair {mrOk, mrCancel}, std::pair {mrNo, mrAbort}}) {
        // The list is compared whole below, so the questions of the previous round must go first.
        domande.clear();
        risposte = {risposta};
        ModalDriver::whenShown<TWnSearchDataMenu>(
            [](TWnSearchDataMenu *dlg) { ModalDriver::click(dlg->BtnAnnulla()); });
        EXPECT_EQ(ShowSearchDataMenu(data, {}, esiste, messaggio), risultato);
        EXPECT_EQ(domande,
            QStringList({"3: ATTENZIONE!!! Non e' stata selezionata nessuna data. Proseguire?"}));
    }
}

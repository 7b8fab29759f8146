/*
 * Drives the on-screen keyboard with simulated mouse clicks and, on request, saves the touch
 * dialogs as PNG pictures. The keyboard tests look keys up by caption and check the text that
 * reaches the line edits, so a renamed caption breaks them. The picture test compares nothing: it
 * only checks that each dialog settles and its file is written, leaving the look to a person.
 */
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TKeyboard.h"
#include "TWnDatiTavolo.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnOra.h"
#include "TWnSearchData.h"
#include "TWnTastiera.h"
#include "TestSupport.h"
#include "TouchFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(TKeyboard, TypesIntoTheLinkedControlUnderItsRules)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *short3 = new QLineEdit(&form);
    short3->setMaxLength(3);
    auto *other = new QLineEdit(&form);
    auto *kb = new TKeyboard(TKeyboard::Alphanumeric, &form);
    layout->addWidget(short3);
    layout->addWidget(other);
    layout->addWidget(kb);
    form.show();
    other->setFocus();

    // Focus is on the other edit at this point, so text arriving in short3 shows that the link
    // decides the target, and the click also moves the focus there.
    kb->setLinkedControl(short3);
    for (const char *k : {"A", "B", "C", "D"})
        QTest::mouseClick(kb->key(k), Qt::LeftButton);
    EXPECT_EQ(short3->text(), "ABC"); // the edit's maximum length holds
    EXPECT_EQ(form.focusWidget(), short3);
    EXPECT_TRUE(other->text().isEmpty());

    // Without a linked control the focused widget receives the keys.
    kb->setLinkedControl(nullptr);
    other->setFocus();
    // The spy must exist before the clicks, and since it covers the whole sequence, a count of 1
    // also shows that only Invio emits the signal.
    QSignalSpy enter(kb, &TKeyboard::enterPressed);
    // Letters come out in capitals until this click; the lower-case key is looked up only
    // afterwards.
    QTest::mouseClick(kb->key("Maiusc"), Qt::LeftButton);
    // Back removes the comma just typed: "x 7," becomes "x 7", then the apostrophe gives "x 7'".
    for (const char *k : {"x", "Spazio", "7", ",", "Back", "'"})
        QTest::mouseClick(kb->key(k), Qt::LeftButton);
    QTest::mouseClick(kb->key("Invio"), Qt::LeftButton);
    EXPECT_EQ(other->text(), "x 7'");
    EXPECT_EQ(enter.count(), 1);
}

TEST(TKeyboard, NumericModeHasThePadKeysOnly)
{
    TKeyboard kb(TKeyboard::Numeric);
    for (const char *k : {"0", "1", "9", ",", "Back", "Invio"})
        EXPECT_NE(kb.key(k), nullptr) << k;
    EXPECT_EQ(kb.key("A"), nullptr);
    EXPECT_EQ(kb.key("Spazio"), nullptr);
    // Switching the mode on the same object must make the letter keys available, not just
    // constructing it that way.
    kb.setMode(TKeyboard::Alphanumeric);
    EXPECT_NE(kb.key("Q"), nullptr);
}

// With TOUCH_CORE_GRAB_DIR set, saves pictures of the dialogs there to look at.
TEST(TouchScreens, GrabPictures)
{
    const QString dir = qEnvironmentVariable("TOUCH_CORE_GRAB_DIR");
    // Unset and empty count alike, and the skip macro returns from the test, so nothing below
    // runs.
    if (dir.isEmpty())
        GTEST_SKIP() << "TOUCH_CORE_GRAB_DIR not set";
    TouchFolder folder;
    folder.writeSaleIni("[Prenotazioni]\r\nGestioneAsporto=1\r\n");
    QDir().mkpath(dir);
    // Failed checks here do not stop the test, so the remaining dialogs are still tried. Names
    // must differ, or a later picture replaces an earlier one.
    auto save = [&](QWidget &w, const char *name) {
        w.show();
        EXPECT_TRUE(TestSupport::settle(&w));
        EXPECT_TRUE(w.grab().save(dir + "/" + name + ".png"));
    };
    {
        // Each dialog lives in its own block and is destroyed before the next is built.
        TWnNumero pad;
        pad.SetTipoPagamento("Inserimento Coperti");
        pad.SetNomePagamento("Nr. Coperti");
        pad.EtValue()->setText("12");
        save(pad, "numero");
    }
    {
        TMdWnTastNum pad;
        pad.SetTotaleEuro(1234.5);
        pad.SetValore(50);
        pad.SetNomePagamento("Contanti:");
        save(pad, "tastnum");
    }
    {
        TWnTastiera kb;
        kb.setTitleText("Ricerca Tavolo");
        kb.SetLabel("Nr.Tavolo");
        kb.EtValore()->setText("T12");
        save(kb, "tastiera");
    }
    {
        TWnMessageDlg box;
        box.SetKind(TouchMessageKind::Conferma);
        box.SetMessage("Confermi la chiusura del conto\n\rdel tavolo 12 ?");
        save(box, "messaggio");
    }
    {
        TWnMessageDlg box;
        box.SetKind(TouchMessageKind::Errore);
        box.SetMessage("Nome utente o password errati\n\rAncora 2 tentativi");
        save(box, "errore");
    }
    {
        TWnOra ora;
        // A fixed date and time keeps the displayed value the same from run to run.
        ora.SetOrario(QDateTime(QDate(2024, 1, 1), QTime(20, 30)));
        save(ora, "ora");
    }
    {
        TWnSearchData cal;
        save(cal, "calendario");
    }
    {
        TWnDatiTavolo dati(nullptr);
        dati.Carica(5, "C");
        save(dati, "datitavolo");
    }
}

/*
 * Exercises the touch message box both as a modal call and as a plain object. The modal tests
 * first register a callback with whenShown, then call ShowTouchMessage, which runs the dialog
 * until that callback closes it and returns the answer; the recording sink shows what was logged
 * on the way. The other tests build TWnMessageDlg themselves, set its kind and text and read back
 * layout, font, blinking and sound. The fixture gives each test its own settings folder and an
 * empty sink.
 */
#include "MessageLogSink.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TWnMessageDlg.h"
#include "TessarinoBuild.h"
#include "TestSupport.h"
#include "TouchFolder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using ModalDriver::click;
using ModalDriver::whenShown;

namespace {
// One call of RegistraLog. The fields stand in the order of that method's parameters, because the
// sink fills the row by position.
struct LogRow {
    QString text;
    bool isError;
    int result;
};

class RecordingSink : public MessageLogSink {
public:
    void RegistraLog(const QString &text, bool isError, int modalResult) override
    {
        rows.append({text, isError, modalResult});
    }
    QList<LogRow> rows;
};
} // namespace

class MessageBox : public ::testing::Test {
protected:
    TouchFolder folder;
    RecordingSink sink;
};

TEST_F(MessageBox, KindsGiveTheirResultsAndLogRows)
{
    struct Case {
        TouchMessageKind kind;
        bool pressOk;
        const char *caption;
        ModalResult result;
        // Plain warnings, errors and questions leave one row, questions with either answer;
        // information and the blinking warning leave none.
        bool logged;
        bool isError;
    };
    const Case cases[] = {
        {TouchMessageKind::Avvertimento, true, "Avvertimento", mrOk, true, false},
        {TouchMessageKind::Errore, true, "Errore", mrOk, true, true},
        {TouchMessageKind::Informazione, true, "Informazione", mrOk, false, false},
        {TouchMessageKind::Conferma, true, "Conferma", mrOk, true, false},
        {TouchMessageKind::Conferma, false, "Conferma", mrNo, true, false},
        {TouchMessageKind::AvvertimentoLampeggiante, true, "Avvertimento", mrOk, false, false},
    };
    for (const Case &c : cases) {
        // The sink outlives the single case, so without clearing, the second logged case would
        // find two rows instead of one.
        sink.rows.clear();
        // The break is two characters, \n\r: the box has to show a single \n, while the log has to
        // receive both untouched.
        const QString text = QStringLiteral("Messaggio %1\n\rSeconda riga").arg(int(c.kind));
        whenShown<TWnMessageDlg>([&](TWnMessageDlg *dlg) {
            EXPECT_EQ(dlg->caption(), c.caption);
            EXPECT_EQ(dlg->noButton()->isVisible(), c.kind == TouchMessageKind::Conferma);
            EXPECT_EQ(
                dlg->messageText(), QStringLiteral("Messaggio %1\nSeconda riga").arg(int(c.kind)));
            EXPECT_EQ(dlg->size(), QSize(460, 282));
            click(c.pressOk ? dlg->okButton() : dlg->noButton());
        });
        EXPECT_EQ(ShowTouchMessage(&sink, c.kind, text), c.result) << int(c.kind);
        if (c.logged) {
            ASSERT_EQ(sink.rows.size(), 1) << int(c.kind);
            EXPECT_EQ(sink.rows.first().text, text); // as given, line breaks included
            EXPECT_EQ(sink.rows.first().isError, c.isError);
            EXPECT_EQ(sink.rows.first().result, c.result);
        } else {
            EXPECT_TRUE(sink.rows.isEmpty()) << int(c.kind);
        }
    }
}

// Esc counts as the refusing answer, mrNo, on a question; on an information box, which has only OK
// to press, it gives mrOk.
TEST_F(MessageBox, EscAnswersAnnullaOnAQuestionAndOkElsewhere)
{
    whenShown<TWnMessageDlg>([](TWnMessageDlg *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    EXPECT_EQ(ShowTouchMessage(&sink, TouchMessageKind::Conferma, "Confermi ?"), mrNo);
    whenShown<TWnMessageDlg>([](TWnMessageDlg *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    EXPECT_EQ(ShowTouchMessage(&sink, TouchMessageKind::Informazione, "Fatto"), mrOk);
}

TEST_F(MessageBox, ReturnAndEnterPressOk)
{
    struct Case {
        TouchMessageKind kind;
        Qt::Key key;
    };
    const Case cases[] = {
        {TouchMessageKind::Errore, Qt::Key_Return},
        {TouchMessageKind::Avvertimento, Qt::Key_Return},
        {TouchMessageKind::Informazione, Qt::Key_Enter},
        {TouchMessageKind::AvvertimentoLampeggiante, Qt::Key_Return},
        {TouchMessageKind::Conferma, Qt::Key_Return},
        {TouchMessageKind::Conferma, Qt::Key_Enter},
    };
    for (const Case &c : cases) {
        // The key goes where the keyboard sends it: to the widget with the focus.
        whenShown<TWnMessageDlg>([&](TWnMessageDlg *dlg) {
            dlg->activateWindow();
            // focusWidget is null when no child has taken the focus; the key then goes to the
            // dialog itself.
            QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, c.key);
        });
        EXPECT_EQ(ShowTouchMessage(&sink, c.kind, QStringLiteral("Disco pieno")), mrOk)
            << int(c.kind);
    }
}

TEST_F(MessageBox, LayoutFontAndBand)
{
    TWnMessageDlg info;
    info.SetKind(TouchMessageKind::Informazione);
    // OK is centred in the 460 pixel width when it stands alone: a button 120 wide would start at
    // 230 - 60 = 170.
    EXPECT_EQ(info.okButton()->x(), 460 / 2 - info.okButton()->width() / 2);
    // 14 points up to 251 characters, 12 above; smaller only where the text would not
    // fit the label otherwise.
    const QString word = QStringLiteral("Tavolo ");
    // Five repeats of the seven-character word make 35 characters, well under the limit; the 43
    // below make 301, over it.
    info.SetMessage(word.repeated(5));
    EXPECT_EQ(info.messagePointSize(), 14);
    info.SetMessage(word.repeated(43));
    // At most 12 and not exactly 12, because the fit to the label may shrink the font further.
    EXPECT_LE(info.messagePointSize(), 12);
    // An error of the printer with a long path: shown whole inside the label, without the
    // name of the operation that raised it.
    const QString error = QStringLiteral(
        "Errore nella stampa del documento della vendita nr. 13\n\r"
        "SaleDocumentPrinter.PrintSaleDocument: porta della stampante non aperta, porta "
        "\"cassa/locale/demo/stampe/documenti-della-cassa-principale.txt\": "
        "File o cartella non trovati\n\rLa vendita è registrata.");
    info.SetMessage(error);
    EXPECT_FALSE(info.messageText().contains(QStringLiteral("PrintSaleDocument")));
    EXPECT_TRUE(info.messageText().contains(QStringLiteral("porta della stampante non aperta")));
    // A line broken by a carriage return alone (the fiscal printer's errors) stays a line.
    info.SetMessage(QStringLiteral("Fiskora: errore.\rI servizi di Fiskora sono disabilitati."));
    EXPECT_EQ(info.messageText(),
        QStringLiteral("Fiskora: errore.\nI servizi di Fiskora sono disabilitati."));
    // Set again because the Fiskora text replaced it; the measurements below need the long
    // message.
    info.SetMessage(error);
    QLabel *label = nullptr;
    for (QLabel *l : info.findChildren<QLabel *>())
        if (l->wordWrap())
            label = l;
    ASSERT_NE(label, nullptr);
    // Lays the text out again in the label's width and font. The height of 10000 is only room to
    // grow, so the result is the height the wrapped text really needs.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                 Qt::AlignCenter | Qt::TextWordWrap, label->text());
    // Wrapping breaks only at allowed points, so a long unbroken stretch could still be wider than
    // the label.
    EXPECT_LE(needed.width(), label->contentsRect().width());
    EXPECT_LE(needed.height(), label->contentsRect().height());

    TWnMessageDlg question;
    question.SetKind(TouchMessageKind::Conferma);
    EXPECT_LT(question.okButton()->geometry().right(), question.noButton()->x());
}

// The fiscal printer's error at a close names the printer's port, the exchange folder
// and the engine's detail: longer than the box holds even at its smallest font. The box
// grows within the screen, every line of the text inside the label and the button below
// it; the next short message has the box of its design again.
TEST_F(MessageBox, AMessageLongerThanTheBoxMakesItTallerAndCutsNothing)
{
    TWnMessageDlg box;
    box.SetKind(TouchMessageKind::Errore);
    const QString fiscale = QStringLiteral(
        "Lo scontrino fiscale della vendita nr. 11 non è stato stampato.\n\r"
        "Verificare che la stampante fiscale sia accesa e collegata alla porta COM1 "
        "([Scontrino] Com) e che il suo servizio legga la cartella "
        "/tmp/locale-della-trattoria/ElaManager. Sul locale dimostrativo il servizio è il "
        "simulatore fiscalsim, che scripts/run avvia accanto al programma.\n\r"
        "La vendita è registrata: lo scontrino sarà stampato appena la stampante fiscale "
        "risponde.\n\rDettaglio: Execute(). Dettaglio errore di Olivetti ELA-Manager: -9001: "
        "Nessuna risposta dalla stampante fiscale entro il tempo previsto.");
    box.SetMessage(fiscale);
    QLabel *label = nullptr;
    for (QLabel *l : box.findChildren<QLabel *>())
        if (l->wordWrap())
            label = l;
    ASSERT_NE(label, nullptr);
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                 Qt::AlignCenter | Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), label->contentsRect().height()) << label->font().pointSize();
    // 282 is the design height; more than that proves that the box itself grew and did not rely on
    // a smaller font alone.
    EXPECT_GT(box.height(), 282);
    EXPECT_LE(box.height(), box.screen()->availableGeometry().height());
    EXPECT_GE(box.okButton()->y(), label->geometry().bottom());
    EXPECT_LE(box.okButton()->geometry().bottom(), box.height());

    box.SetMessage(QStringLiteral("Tavolo occupato"));
    // The same object is reused, so the growth must be undone: the size and the button's y of 206
    // return to the design values.
    EXPECT_EQ(box.size(), QSize(460, 282));
    EXPECT_EQ(box.okButton()->y(), 206);
}

TEST_F(MessageBox, BlinkingWarningAndItsSound)
{
    {
        // Not shown on screen: setting the kind is enough to start the blinking.
        TWnMessageDlg dlg(nullptr, &folder.ini());
        dlg.SetKind(TouchMessageKind::AvvertimentoLampeggiante);
        EXPECT_TRUE(dlg.isBlinking());
        EXPECT_EQ(dlg.pictureIndex(), 2);
        EXPECT_FALSE(dlg.isSoundArmed()); // no PathSuonoErrori
        // qWaitFor keeps the event loop running until the picture changes or 3 seconds pass; a
        // plain sleep would keep timers from firing. Waiting for 4 and then for 2 again proves an
        // alternation, not a single change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.pictureIndex() == 4; }, 3000))
            << dlg.pictureIndex();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.pictureIndex() == 2; }, 3000))
            << dlg.pictureIndex();
    }
    // The file has to exist for the sound to be armed, as the case with manca.wav shows; its four
    // bytes are no complete WAV, so arming does not depend on playable content.
    const QString sound = TestSupport::writeFile(folder.path() + "/Suoni/avviso.wav", "RIFF");
    struct Case {
        QByteArray ini;
        bool armed;
    };
    // The path may be relative to the folder, with backslashes, or absolute. An interval of 0 or a
    // file that is not there leaves the sound off, yet the box still blinks.
    const Case cases[] = {
        {"[Personalizzazioni]\r\nPathSuonoErrori=Suoni\\avviso.wav\r\nIntervalloSecondiSuonoErrori="
         "3\r\n",
            true},
        {"[Personalizzazioni]\r\nPathSuonoErrori=" + sound.toUtf8()
                + "\r\nIntervalloSecondiSuonoErrori=2\r\n",
            true},
        {"[Personalizzazioni]\r\nPathSuonoErrori=Suoni\\avviso.wav\r\nIntervalloSecondiSuonoErrori="
         "0\r\n",
            false},
        {"[Personalizzazioni]\r\nPathSuonoErrori=Suoni\\manca.wav\r\nIntervalloSecondiSuonoErrori="
         "3\r\n",
            false},
    };
    for (const Case &c : cases) {
        // Written before the dialog is built, so that it finds this case's settings and not the
        // previous ones.
        folder.writeBackOfficeIni(c.ini);
        TWnMessageDlg dlg(nullptr, &folder.ini());
        dlg.SetKind(TouchMessageKind::AvvertimentoLampeggiante);
        EXPECT_EQ(dlg.isSoundArmed(), c.armed) << c.ini.constData();
        EXPECT_TRUE(dlg.isBlinking());
        if (c.armed) {
            // The INI holds seconds and the dialog milliseconds: 3 becomes 3000, 2 becomes 2000.
            EXPECT_EQ(dlg.soundIntervalMs(), c.ini.contains("=3") ? 3000 : 2000);
        }
        // Closing ends both blinking and sound, even for a dialog that was not shown.
        dlg.done(mrOk);
        EXPECT_FALSE(dlg.isSoundArmed());
        EXPECT_FALSE(dlg.isBlinking());
    }
    // Other kinds never blink or sound.
    TWnMessageDlg plain;
    plain.SetKind(TouchMessageKind::Avvertimento);
    EXPECT_FALSE(plain.isBlinking());
    EXPECT_FALSE(plain.isSoundArmed());
}

TEST_F(MessageBox, BandShowsTheBuildText)
{
    TWnMessageDlg dlg;
    dlg.SetKind(TouchMessageKind::Errore);
    EXPECT_EQ(dlg.bandText(), BuildNumberText(TessarinoBuild));
    // The literal ties the test to the current build values: a new build number or date in
    // TessarinoBuild needs a new text here, while the line above follows by itself.
    EXPECT_EQ(dlg.bandText(), "Numero build 98, data 25/03/2013");
}

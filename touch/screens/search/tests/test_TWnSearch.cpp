/*
 * Drives the search dialogs as a user would, by clicking their keys and buttons, and checks the
 * list, the chosen value and the modal result. A ShowSearch call blocks until its dialog closes,
 * so a test first registers a callback with ModalDriver::whenShown, then makes the call; the
 * callback works the open dialog and ends with a click that closes it. After the call returns, the
 * test compares the selected value with a key from SearchTestDb. The last tests build the dialogs
 * directly, to check failed openings and the layout.
 */
#include "Dataset.h"
#include "MessageLogSink.h"
#include "ModalResult.h"
#include "SearchTestDb.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TWnMessageDlg.h"
#include "TWnSearch.h"
#include "TWnSearchArticolo.h"
#include "TWnSearchBadge.h"
#include "TouchFolder.h"
#include "TouchIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using ModalDriver::click;

namespace {

// The texts of the event-log rows written.
struct RecordingLog : MessageLogSink {
    // Keeps the text and ignores the other two arguments, so tests can compare the logged messages
    // alone.
    void RegistraLog(const QString &text, bool, int) override { rows << text; }
    QStringList rows;
};

// Filled by position like the record of the source tests, with the database to search as the last
// field.
TSetWnSearchComponents articoli(Database &cuvo)
{
    return {QStringLiteral("Tab_arti"), QStringLiteral("Ricerca Articolo"), QStringLiteral("ID"),
        QStringLiteral("Codice"), QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"),
        QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("ID"), 30, 140, -1,
        &cuvo};
}

TSetWnSearchComponents varianti(Database &cuvo)
{
    return {QStringLiteral("T_varianti"), QStringLiteral("Ricerca Variante"), QStringLiteral("ID"),
        QStringLiteral("Codice"), QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione"),
        QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("ID"), 30, 50, -1,
        &cuvo};
}

// Clicks one on-screen key per character, so the text must consist of characters the keyboard has
// keys for, hence the capitals.
void type(TKeyboard *keyboard, const QString &keys)
{
    for (QChar c : keys)
        click(keyboard->key(QString(c)));
}

// Counts the rows the grid's model shows, after whatever range or filter is in force.
int rows(TWnSearch *dlg)
{
    return dlg->dxGdTop()->model()->rowCount();
}

// GoogleTest builds a new fixture for each test, so settings written to the folder or a table
// dropped from the database do not reach the next test.
class SearchDialogTest : public ::testing::Test {
protected:
    TouchFolder folder;
    SearchTestDb db;
};

TEST_F(SearchDialogTest, TypedTextNarrowsTheListAndOkReturnsTheChosenKey)
{
    // A value that is no article's ID, so the final 4 must come from the dialog.
    QVariant selected = 99;
    ModalDriver::whenShown<TWnSearch>([](TWnSearch *dlg) {
        EXPECT_EQ(dlg->titleText(), QStringLiteral("Ricerca Articolo"));
        EXPECT_FALSE(dlg->BtnTrova()->isVisible());
        // The dialog opens on the description criterion, which is why letters narrow the list at
        // once.
        EXPECT_TRUE(dlg->BtnCriterio2()->isDown());
        type(dlg->Keyboard1(), QStringLiteral("PA"));
        EXPECT_EQ(dlg->EtSearch()->text(), QStringLiteral("PA"));
        EXPECT_EQ(rows(dlg), 3); // PANINO, PASTA AL POMODORO, PATATINE
        // Narrowing selects the first row, Panino 2; one step forward then gives Pasta 4, the key
        // OK returns.
        EXPECT_EQ(dlg->EtIdSelected()->text(), QStringLiteral("2"));
        click(dlg->BtnSuccessivo());
        EXPECT_EQ(dlg->EtIdSelected()->text(), QStringLiteral("4"));
        EXPECT_EQ(dlg->EtDescriSelected()->text(), QStringLiteral("PASTA AL POMODORO"));
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowSearch(selected, articoli(db.cuvo()), 1380, nullptr), mrOk);
    EXPECT_EQ(selected, QVariant(4));
}

TEST_F(SearchDialogTest, CancelAndClearSelection)
{
    struct Case {
        const char *button;
        ModalResult result;
        QVariant selected;
    };
    // Cancel leaves the caller's 99 untouched, while clearing the selection counts as a confirmed
    // choice and returns 0. A caller must therefore expect 0 together with mrOk.
    for (const Case &c : QList<Case> {{"Annulla", mrCancel, 99}, {"Annulla selezione", mrOk, 0}}) {
        SCOPED_TRACE(c.button);
        QVariant selected = 99;
        const QString button = QString::fromUtf8(c.button);
        ModalDriver::whenShown<TWnSearch>([button](TWnSearch *dlg) {
            click(button == QLatin1String("Annulla") ? dlg->BtnAnnulla()
                                                     : dlg->BtnAnnullaSelezione());
        });
        EXPECT_EQ(ShowSearch800(selected, articoli(db.cuvo()), 0, nullptr), c.result);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(SearchDialogTest, DigitSwitchesToCodeCriterionWhichTakesOnlyDigits)
{
    QVariant selected;
    ModalDriver::whenShown<TWnSearch>([](TWnSearch *dlg) {
        // A digit typed under the description criterion changes to the code criterion by itself.
        type(dlg->Keyboard1(), QStringLiteral("6"));
        EXPECT_TRUE(dlg->BtnCriterio1()->isDown());
        type(dlg->Keyboard1(), QStringLiteral("A"));
        // The "A" is dropped, so the text remains "6".
        EXPECT_EQ(dlg->EtSearch()->text(), QStringLiteral("6"));
        // The code criterion moves to the row and does not narrow the list, so eight rows remain
        // with article 6 current.
        EXPECT_EQ(rows(dlg), 8);
        EXPECT_EQ(dlg->EtIdSelected()->text(), QStringLiteral("6"));
        // The criterion button empties the text; a letter then searches descriptions.
        click(dlg->BtnCriterio2());
        EXPECT_TRUE(dlg->EtSearch()->text().isEmpty());
        type(dlg->Keyboard1(), QStringLiteral("S"));
        EXPECT_TRUE(dlg->BtnCriterio2()->isDown());
        EXPECT_EQ(rows(dlg), 2); // SCONTO 50%, SPAGHETTI
        // The Invio key confirms like OK and takes the first of the two rows, "Sconto 50%",
        // article 8.
        click(dlg->Keyboard1()->key(QStringLiteral("Invio")));
    });
    EXPECT_EQ(ShowSearch(selected, articoli(db.cuvo()), 0, nullptr), mrOk);
    EXPECT_EQ(selected, QVariant(8));
}

TEST_F(SearchDialogTest, OkOnAnEmptyListWarnsAndStaysOpen)
{
    QVariant selected = 5;
    ModalDriver::whenShown<TWnSearch>([](TWnSearch *dlg) {
        type(dlg->Keyboard1(), QStringLiteral("ZZ"));
        EXPECT_EQ(rows(dlg), 0);
        QString warning;
        // Registered before OK is clicked, because that click does not return until the warning
        // box is closed. For the same reason the local variable can be captured by reference and
        // read right after the click.
        ModalDriver::whenShown<TWnMessageDlg>([&warning](TWnMessageDlg *box) {
            warning = box->messageText();
            click(box->okButton());
        });
        click(dlg->BtnOk());
        EXPECT_EQ(warning, QStringLiteral("ATTENZIONE!!! Occorre selezionare un articolo"));
        EXPECT_TRUE(dlg->isVisible());
        // The refused OK left the search open, so the callback still has to close it; cancelling
        // keeps the caller's 5.
        click(dlg->BtnAnnulla());
    });
    RecordingLog log;
    EXPECT_EQ(ShowSearch(selected, articoli(db.cuvo()), 0, &log), mrCancel);
    EXPECT_EQ(selected, QVariant(5));
    // The warning is written to the log the search was opened with.
    EXPECT_EQ(log.rows, QStringList({"ATTENZIONE!!! Occorre selezionare un articolo"}));
}

TEST_F(SearchDialogTest, ContainsModeSearchesOnTrova)
{
    // Must be written before GetRicercaPerContenuto reads the setting further down; the dialog
    // itself gets the mode through the record.
    folder.writeSaleIni("[Generale]\r\nRicercaPerContenuto=1\r\n");
    QVariant selected;
    ModalDriver::whenShown<TWnSearch>([](TWnSearch *dlg) {
        EXPECT_TRUE(dlg->BtnTrova()->isVisible());
        // The count of eight includes article 7, whose description is null; an empty contains
        // search keeps it.
        EXPECT_EQ(rows(dlg), 8); // the query runs at set-up, with an empty text
        type(dlg->Keyboard1(), QStringLiteral("PA"));
        EXPECT_EQ(rows(dlg), 8); // typing alone does not search
        click(dlg->BtnTrova());
        EXPECT_EQ(rows(dlg), 4); // PANINO, SPAGHETTI, PASTA AL POMODORO, PATATINE
        // The result is in ID order, 2, 3, 4, 6, so one step forward reaches Spaghetti, article 3.
        click(dlg->BtnSuccessivo());
        click(dlg->BtnOk());
    });
    TSetWnSearchComponents r = articoli(db.cuvo());
    r.RicercaPerContenuto = TouchIni::GetRicercaPerContenuto(folder.ini());
    EXPECT_EQ(ShowSearch(selected, r, 0, nullptr), mrOk);
    EXPECT_EQ(selected, QVariant(3));
}

TEST_F(SearchDialogTest, VariantOkAddsTheChosenOperator)
{
    struct Case {
        const char *name;
        int operatorButton; // -1: plain OK
        int selected;
    };
    // Button index 1 is the second operator, "Meno" with ID 200, so variant 5 comes back as 5 +
    // 200 = 205. Plain OK adds nothing and returns 5.
    for (const Case &c : QList<Case> {{"operatore 200", 1, 205}, {"senza operatore", -1, 5}}) {
        SCOPED_TRACE(c.name);
        QVariant selected;
        // Passed by reference: on entry it picks the list shown first, and on mrOk it names the
        // list the value came from.
        QString kind = QStringLiteral("2");
        const int button = c.operatorButton;
        ModalDriver::whenShown<TWnSearchArticolo>([button](TWnSearchArticolo *dlg) {
            EXPECT_TRUE(dlg->GroupCategoria()->isVisible());
            EXPECT_TRUE(dlg->PanelOperatori()->isVisible());
            EXPECT_TRUE(dlg->BtnVariante()->isDown());
            EXPECT_EQ(dlg->BtnOperatore(1)->text(), QStringLiteral("MENO"));
            EXPECT_EQ(rows(dlg), 2); // DOPPIA 50, SENZA SALE 5: IDs up to the first operator
            // In description order Doppia 50 comes before Senza sale 5, so one step is needed to
            // reach 5.
            click(dlg->BtnSuccessivo());
            EXPECT_EQ(dlg->EtIdSelected()->text(), QStringLiteral("5"));
            // An operator button confirms the dialog as well as choosing the operator, so no OK
            // follows it.
            if (button >= 0)
                click(dlg->BtnOperatore(button));
            else
                click(dlg->BtnOk());
        });
        EXPECT_EQ(ShowSearchArticolo(selected, articoli(db.cuvo()), varianti(db.cuvo()), QString(),
                      0, kind, true, nullptr),
            mrOk);
        EXPECT_EQ(selected, QVariant(c.selected));
        EXPECT_EQ(kind, QStringLiteral("2"));
    }
}

TEST_F(SearchDialogTest, ArticleDialogSwitchesCategoryAndRanges)
{
    QVariant selected;
    QString kind = QStringLiteral("1");
    ModalDriver::whenShown<TWnSearchArticolo>([](TWnSearchArticolo *dlg) {
        EXPECT_TRUE(dlg->BtnArticolo()->isDown());
        // Unlike the plain search, the article dialog does not offer to clear the selection.
        EXPECT_FALSE(dlg->BtnAnnullaSelezione()->isVisible());
        EXPECT_FALSE(dlg->PanelOperatori()->isVisible());
        // The start text ranges the article list.
        EXPECT_EQ(dlg->EtSearch()->text(), QStringLiteral("P"));
        // The four articles beginning with "P": 1, 2, 4 and 6.
        EXPECT_EQ(rows(dlg), 4);
        // "Generiche": IDs above the operators' span.
        click(dlg->BtnVariante());
        // Changing category shows the operator panel and empties the search text, so "P" does not
        // range the variants.
        EXPECT_TRUE(dlg->PanelOperatori()->isVisible());
        EXPECT_TRUE(dlg->EtSearch()->text().isEmpty());
        click(dlg->BtnGeneriche());
        // Variants 501 and 600, above 100 + 400. Operators do not apply to them, so the buttons
        // are hidden.
        EXPECT_EQ(rows(dlg), 2);
        EXPECT_FALSE(dlg->BtnOperatore(0)->isVisible());
        click(dlg->BtnVarianti());
        // Also two rows, but different ones: variants 5 and 50, below the first operator.
        EXPECT_EQ(rows(dlg), 2);
        // Back to the articles, unfiltered.
        click(dlg->BtnArticolo());
        // Seven and not four, so the start text is not applied again; seven and not eight, because
        // the description list leaves out article 7, which has none.
        EXPECT_EQ(rows(dlg), 7);
        // "AC" leaves Acqua, so OK returns 5, and kind is "1" again since the value was taken from
        // the article list.
        type(dlg->Keyboard1(), QStringLiteral("AC"));
        click(dlg->BtnOk());
    });
    EXPECT_EQ(ShowSearchArticolo(selected, articoli(db.cuvo()), varianti(db.cuvo()),
                  QStringLiteral("P"), 0, kind, true, nullptr),
        mrOk);
    EXPECT_EQ(selected, QVariant(5));
    EXPECT_EQ(kind, QStringLiteral("1"));
}

TEST_F(SearchDialogTest, BadgeSearchShowsTheCompany)
{
    const TSetWnSearchComponents badge {QStringLiteral("BADGE"), QStringLiteral("Ricerca Badge"),
        QStringLiteral("BADGE"), QStringLiteral("Badge"), QStringLiteral("NOME"),
        QStringLiteral("Nome"), QStringLiteral("Badge"), QStringLiteral("Nome"),
        QStringLiteral("BADGE"), 40, 120, 0, &db.cuvo()};
    QVariant selected;
    ModalDriver::whenShown<TWnSearchBadge>([](TWnSearchBadge *dlg) {
        auto *model = dlg->dxGdTop()->model();
        // The model indexes below are valid only with a third column, so this check comes first.
        ASSERT_EQ(model->columnCount(), 3);
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ditta"));
        EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Rossi srl"));
        click(dlg->BtnOk());
    });
    // The company is for display; the value returned is still the badge number, 10.
    EXPECT_EQ(ShowSearchBadge(selected, badge, 4770, nullptr), mrOk);
    EXPECT_EQ(selected, QVariant(10));
}

TEST_F(SearchDialogTest, TableOffTheListIsRefusedWithAnEmptyList)
{
    TSetWnSearchComponents r = articoli(db.cuvo());
    r.Tabella = QStringLiteral("Venditat");
    TWnSearch dlg;
    QString error;
    // ImpostaRicerca shows the error box itself, although the dialog has not been shown, so the
    // callback must be waiting before the set-up call.
    ModalDriver::whenShown<TWnMessageDlg>([&error](TWnMessageDlg *box) {
        error = box->messageText();
        click(box->okButton());
    });
    dlg.ImpostaRicerca(0, r, 0);
    EXPECT_TRUE(error.contains(QStringLiteral("\"Venditat\" non è tra quelle di ricerca")))
        << error.toStdString();
    EXPECT_EQ(rows(&dlg), 0);
}

// A searchable table the database cannot give (here it is gone): the list is empty and the
// waiter is told why, on the code and the description openings alike.
TEST_F(SearchDialogTest, ATableThatCannotBeOpenedIsToldWithAnEmptyList)
{
    // Dropped before a dialog is opened: the name still passes the check of searchable tables, and
    // the failure comes from the database.
    db.cuvo().exec(QStringLiteral("DROP TABLE Tab_arti"));
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TWnSearch>()> open;
    };
    // The plain search opens on the code, while the start text "P" makes the article dialog open
    // on the description; a failure must be reported on either path.
    const QList<Case> cases = {
        {"code",
            [this] {
                auto dlg = std::make_unique<TWnSearch>();
                dlg->ImpostaRicerca(0, articoli(db.cuvo()), 0);
                return dlg;
            }},
        {"description",
            [this] {
                auto art = std::make_unique<TWnSearchArticolo>();
                art->SetRecords(articoli(db.cuvo()), varianti(db.cuvo()));
                art->ImpostaRicercaArticolo(
                    0, articoli(db.cuvo()), 0, QStringLiteral("1"), QStringLiteral("P"));
                return std::unique_ptr<TWnSearch>(std::move(art));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        ModalDriver::whenShown<TWnMessageDlg>([&errors](TWnMessageDlg *box) {
            errors << box->messageText();
            click(box->okButton());
        });
        const std::unique_ptr<TWnSearch> dlg = c.open();
        // One failed opening must give one message, not one per step. ASSERT stops here because
        // errors.at(0) below needs an entry.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.at(0).contains(QStringLiteral("Tab_arti"), Qt::CaseInsensitive))
            << errors.at(0).toStdString();
        EXPECT_EQ(rows(dlg.get()), 0);
    }
}

// Each form fits its screen size with every control inside it. With POS_SHOTS_DIR set
// the forms are also saved there as PNG.
TEST_F(SearchDialogTest, FormsFitTheirScreen)
{
    struct Case {
        const char *name;
        std::function<TWnSearch *()> make;
        QSize screen;
    };
    // The factories return bare pointers, which the unique_ptr in the loop takes over.
    const QList<Case> cases = {
        {"search-1024", [] { return new TWnSearch; }, {1024, 768}},
        {"search-800", [] { return new TWnSearch800; }, {800, 600}},
        {"articolo-1024", [] { return new TWnSearchArticolo; }, {1024, 768}},
        {"articolo-800", [] { return new TWnSearchArticolo800; }, {800, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TWnSearch> dlg(c.make());
        if (auto *art = qobject_cast<TWnSearchArticolo *>(dlg.get())) {
            art->SetRecords(articoli(db.cuvo()), varianti(db.cuvo()));
            // Category group shown and variants chosen, so that the operator panel is visible too
            // and the form is measured with these extra controls.
            art->SetMostraCategoria(true);
            art->ImpostaRicercaArticolo(0, varianti(db.cuvo()), 0, QStringLiteral("2"), QString());
        } else {
            dlg->ImpostaRicerca(0, articoli(db.cuvo()), 0);
        }
        dlg->show();
        // Lets Qt handle the pending show and layout events, so the sizes read below are the final
        // ones.
        QCoreApplication::processEvents();
        EXPECT_LE(dlg->width(), c.screen.width());
        EXPECT_LE(dlg->height(), c.screen.height());
        for (QWidget *w : dlg->findChildren<QWidget *>()) {
            // findChildren also returns nested widgets, whose geometry is relative to their own
            // parent; comparing them with the dialog's rectangle would mean nothing, so only
            // direct, visible children are checked.
            if (!w->isVisible() || w->parentWidget() != dlg.get())
                continue;
            EXPECT_TRUE(dlg->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
        // Buttons are checked at any depth, because a height does not depend on the parent's
        // position; 30 pixels is the least allowed.
        for (QWidget *w : dlg->findChildren<TColor95Button *>()) {
            if (w->isVisible()) {
                EXPECT_GE(w->height(), 30) << w->objectName().toStdString();
            }
        }
        const QString shots = qEnvironmentVariable("POS_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            dlg->grab().save(
                QDir(shots).filePath(QString::fromUtf8(c.name) + QStringLiteral(".png")));
        }
        dlg->hide();
    }
}

} // namespace

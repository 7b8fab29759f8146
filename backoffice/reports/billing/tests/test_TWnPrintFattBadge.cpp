#include "DatiFattureFixture.h"
#include "ReportDocument.h"
#include "ScriptedPrompter.h"
#include "TLookupCatalogue.h"
#include "TWnPrintFattBadge.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

class DatiFattureForm : public DatiFatture {
protected:
    std::unique_ptr<TWnPrintFattBadge> makeForm()
    {
        auto w = std::make_unique<TWnPrintFattBadge>(db.get());
        w->setPrompter(&prompter);
        // Each document becomes one string, its mode followed by its texts. The callback holds the
        // fixture, so the form must not outlive it.
        w->setSender([this](const ReportDocument &doc, bool preview, bool) {
            sent << (preview ? QStringLiteral("anteprima:") : QStringLiteral("stampa:"))
                    + doc.allTexts().join(QLatin1Char(' '));
        });
        return w;
    }
    ScriptedPrompter prompter;
    QStringList sent;
};

TEST_P(DatiFattureForm, PrintsTheChosenKind)
{
    auto w = makeForm();
    EXPECT_TRUE(w->RBBadge()->isChecked());
    EXPECT_TRUE(w->DEInizio()->text().isEmpty());
    // The failure after Execute is needed: a call that simply returned would otherwise pass
    // unnoticed.
    try {
        w->Execute(0);
        ADD_FAILURE() << "no date, and the report ran";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ATTENZIONE !!!\n\rData errata o mancante");
    }
    w->DEInizio()->setText(QStringLiteral("01/05/2026"));
    w->DEFine()->setText(QStringLiteral("31/05/2026"));
    w->FIELD_DECOD3()->setText(QStringLiteral("6"));
    // Tag 0 asks for a preview, tag 1 further down for a print.
    w->Execute(0);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("anteprima:Dati fatturazione badge")));
    EXPECT_TRUE(sent[0].contains(QStringLiteral("Luca Neri")));
    EXPECT_FALSE(sent[0].contains(QStringLiteral("Anna Bianchi")));
    // No voucher of customer 6: nothing is sent.
    w->RBBuoni()->setChecked(true);
    w->Execute(1);
    EXPECT_EQ(sent.size(), 1);
    // An empty customer field selects every customer, which brings in the vouchers of customer 7.
    w->FIELD_DECOD3()->clear();
    w->Execute(1);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("stampa:Dati fatturazione buoni")));
}

TEST_P(DatiFattureForm, ExportAfterConfirmation)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("dati"));
    auto w = makeForm();
    int asked = 0;
    w->setSaveDialog([&] {
        ++asked;
        return name;
    });
    w->DEInizio()->setText(QStringLiteral("01/05/2026"));
    w->DEFine()->setText(QStringLiteral("31/05/2026"));
    // The first click is refused and the second accepted, so the save dialog may be asked for a
    // name only after a yes.
    prompter.answers = {false, true};
    w->SpeedButton3()->click();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(name + QStringLiteral(".csv")));
    w->SpeedButton3()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(prompter.questions,
        (QStringList {
            TWnPrintFattBadge::ConfermaEsportazione, TWnPrintFattBadge::ConfermaEsportazione}));
    // A single message for two clicks: the refused export ends without one.
    EXPECT_EQ(prompter.informations, QStringList {TDmRpDatiFatture::EsportazioneTerminata});
    QFile f(name + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 4); // titles and three badge sales
}

TEST_P(DatiFattureForm, CustomerButtonTakesTheSearchChoice)
{
    auto w = makeForm();
    TLookupCatalogue catalogue(db.get(), db.get());
    catalogue.open(20);
    w->setCatalogue(&catalogue);
    w->show();
    // One entry for each of the two clicks; a third search would find the list empty.
    QList<int> choices {6, 0};
    int asked = 0;
    w->setCustomerSearch([&] {
        ++asked;
        return choices.takeFirst();
    });
    // Found by its object name, so renaming the button in the form makes the next check fail.
    auto *button = w->findChild<QPushButton *>(QStringLiteral("BTN_DECOD3"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->FIELD_DECOD3()->text(), QStringLiteral("6"));
    EXPECT_EQ(w->LBL_DECOD3()->text(), QStringLiteral("ditta sei"));
    // Left without a choice: the field keeps its customer.
    button->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(w->FIELD_DECOD3()->text(), QStringLiteral("6"));
    EXPECT_EQ(w->LBL_DECOD3()->text(), QStringLiteral("ditta sei"));
}

DESK_DB_INSTANTIATE(DatiFattureForm);

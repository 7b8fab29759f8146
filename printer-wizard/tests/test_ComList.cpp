/*
 * Checks the bookkeeping of which printer uses which serial port, and the codec for printer
 * control codes. SetComUsata flags a printer kind on a port and then judges the kinds sharing it:
 * a clash with the fiscal printer is thrown, receipts beside bills only warn through the prompter.
 * CheckConflitti and the cdsCOM fields speak of the current row, so a Locate call comes first. The
 * codec tests take codes off a digit string and put them back.
 */
#include "StampantiCodes.h"
#include "TComList.h"
#include "WizardFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ComListTest, ConflictsByThePrintersSharingAPort)
{
    struct Case {
        QList<int> kinds;
        int code;
        QString text;
    };
    // Code 1 applies when the fiscal printer shares the port with another, code 2 to receipts with
    // bills alone. The three-printer case registers the bills first, yet the text keeps the order
    // fiscal, receipts, bills.
    const QList<Case> cases {
        {{}, 0, "Nessuno"},
        {{PkFiscale}, 0, "Nessuno"},
        {{PkFiscale, PkRicevuta}, 1,
            "Conflitto tra le seguenti stampanti: Fiscale (CRF), Ricevuta/fattura"},
        {{PkFiscale, PkContoProva}, 1,
            "Conflitto tra le seguenti stampanti: Fiscale (CRF), Conto Prova"},
        {{PkContoProva, PkRicevuta, PkFiscale}, 1,
            "Conflitto tra le seguenti stampanti: Fiscale (CRF), Ricevuta/fattura, Conto Prova"},
        {{PkRicevuta, PkContoProva}, 2,
            "Nessun conflitto se stampante ric/fatt a doppio rotolo o slip utilizzata anche per "
            "i Conti Prova"},
    };
    for (const Case &c : cases) {
        TComList com({QStringLiteral("COM1"), QStringLiteral("COM2")});
        ScriptedPrompter prompter;
        com.setPrompter(&prompter);
        for (int kind : c.kinds) {
            // SetComUsata throws on a clash but leaves the flag set, so swallowing the exception
            // lets CheckConflitti see the whole set of kinds.
            try {
                com.SetComUsata(kind, 2);
            } catch (const std::exception &) {
            }
        }
        ASSERT_TRUE(com.LocateCom(2));
        const ComConflict conflict = com.CheckConflitti();
        EXPECT_EQ(conflict.code, c.code) << c.text.toStdString();
        EXPECT_EQ(conflict.text, c.text);
        EXPECT_EQ(com.cdsCOM().value(QStringLiteral("clk_conflitti")).toString(), c.text);
        ASSERT_TRUE(com.LocateCom(1));
        EXPECT_EQ(com.CheckConflitti().code, 0);
    }
}

TEST(ComListTest, RefusesAPortTakenOrMissingAndWarnsForABillPrinterBesideTheReceipts)
{
    TComList com({QStringLiteral("COM1"), QStringLiteral("COM12")});
    ScriptedPrompter prompter;
    com.setPrompter(&prompter);
    com.SetComUsata(PkFiscale, 12);
    EXPECT_EQ(raised([&] { com.SetComUsata(PkRicevuta, 12); }),
        "Stampante Ricevuta/fattura: la porta COM12 è già utilizzata. Conflitto tra le seguenti "
        "stampanti: Fiscale (CRF), Ricevuta/fattura");
    // The flag stays until the kind is cleared.
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_ricevuta")).toBool());
    com.ClearComUsata(PkRicevuta);
    com.ClearComUsata(PkFiscale);
    ASSERT_TRUE(com.LocateCom(12));
    EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_ricevuta")).toBool());
    EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_crf")).toBool());

    com.SetComUsata(PkRicevuta, 1);
    com.SetComUsata(PkContoProva, 1);
    // The refusal above came as an exception and left no message: the one warning is from the
    // second kind put on COM1.
    EXPECT_EQ(prompter.messages,
        QStringList {QStringLiteral("w: Stampante Conto Prova: attenzione per la porta COM1: "
                                    "Nessun conflitto se stampante ric/fatt a doppio rotolo o "
                                    "slip utilizzata anche per i Conti Prova")});
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_ricevuta")).toBool());
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_cp")).toBool());

    EXPECT_EQ(raised([&] { com.SetComUsata(PkFiscale, 3); }),
        "La porta COM3 non esiste nel sistema oppure è utilizzata da una stampante di Windows. "
        "Errore in TFmCom.SetComUsata().");

    EXPECT_TRUE(com.LocateComByName(QStringLiteral("COM12")));
    EXPECT_EQ(com.GetSelectedComNumber(), 12);
    EXPECT_EQ(com.GetSelectedComName(), "COM12");
    // LPT1 selects the COM1 row, while a name without a number selects none.
    EXPECT_TRUE(com.LocateComByName(QStringLiteral("LPT1")));
    EXPECT_EQ(com.GetSelectedComName(), "COM1");
    EXPECT_FALSE(com.LocateComByName(QStringLiteral("nessuna")));
    EXPECT_EQ(PrinterKindName(4), "<sconosciuta>");
}

TEST(ComListTest, APortHeldByAnotherProgramIsNotListed)
{
    // The COM number is the ttyS number plus one, in numeric order: ttyS0, ttyS2 and ttyS10 give
    // COM1, COM3 and COM11. The predicate turns ttyS1 away, and ttyUSB0 gets no COM name.
    const QStringList found = TComList::ComNames({"ttyS2", "ttyUSB0", "ttyS10", "ttyS0", "ttyS1"},
        [](const QString &name) { return name != QLatin1String("ttyS1"); });
    EXPECT_EQ(found, (QStringList {"COM1", "COM3", "COM11"}));
    TComList com(found);
    EXPECT_FALSE(com.LocateCom(2));
    EXPECT_EQ(com.cdsCOM().recordCount(), 3);
    com.cdsCOM().last();
    // The id counts rows, so COM11 has 3 and not 11.
    EXPECT_EQ(com.cdsCOM().value(QStringLiteral("id")).toInt(), 3);
}

TEST(StampantiCodesTest, DecodesAndEncodesTheControlCodes)
{
    using namespace StampantiCodes;
    QString taglio = QStringLiteral("027100005") + QStringLiteral("027105");
    // Both codes begin with 02710, so the feed is taken off first; the cut is then the single
    // digit left after that prefix, 5.
    EXPECT_EQ(ExtractCode(taglio, Avanza, 3), 5);
    EXPECT_EQ(ExtractCode(taglio, Taglio, 1), 5);
    EXPECT_EQ(taglio, "");
    // Cut kind 0 drops the feed as well.
    EXPECT_EQ(FormatCode(0, Avanza, 3) + FormatCode(0, Taglio, 1), "");

    QString primaRiga = QStringLiteral("027100003027061002027064");
    // Each call removes its own code, and the rest, 027064, stays to be appended unchanged on
    // writing.
    EXPECT_EQ(ExtractCode(primaRiga, Avanza, 3), 3);
    EXPECT_EQ(ExtractCode(primaRiga, Rotolo, 3), 2);
    EXPECT_EQ(primaRiga, "027064");
    EXPECT_EQ(FormatCode(3, Avanza, 3) + FormatCode(2, Rotolo, 3) + primaRiga,
        "027100003027061002027064");

    QString none = QStringLiteral("027064");
    EXPECT_EQ(ExtractCode(none, Avanza, 3), 0);
    EXPECT_EQ(none, "027064");
    QString bad = QStringLiteral("027100x1");
    EXPECT_EQ(ExtractCode(bad, Avanza, 3), 0);

    // 49 is 1 + 16 + 32: type 1, style 16, and the 32 reported as size 2. In 136 the 128 gives
    // size 4 and the 8 is the style.
    const FontMode mode = DecodeFontMode(49);
    EXPECT_EQ(mode.tipo, 1);
    EXPECT_EQ(mode.dimensione, 2);
    EXPECT_EQ(mode.stile, 16);
    EXPECT_EQ(EncodeFontMode(mode), 49);
    const FontMode big = DecodeFontMode(128 + 8);
    EXPECT_EQ(big.dimensione, 4);
    EXPECT_EQ(big.stile, 8);
    EXPECT_EQ(FormatCode(EncodeFontMode(big), ModoStampa, 3), "027033136");
}

} // namespace

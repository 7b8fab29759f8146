/*
 * Checks the browser's free helper functions one by one, with literal inputs and expected results
 * and no database. They cover the settings file name, folder text, index flags, running a command,
 * cell search and replacement, the status line, the visited folders and the display of ciphered
 * values. The tests share no fixture; the one setting made outside a test's own variables is the
 * program name.
 */
#include "Crypt.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "QuorloUtils.h"

#include <gtest/gtest.h>

using namespace quorlo;

TEST(QuorloUtils, SettingsFileIsTheProgramNameUpperCasedWithIni)
{
    // Set first, because the expected file name is derived from it.
    ProgramFolder::setProgramName(QStringLiteral("Quorlo"));
    EXPECT_EQ(NomeFileIni(), QStringLiteral("QUORLO.INI"));
}

TEST(QuorloUtils, FolderTextGetsOneSeparator)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {"", ""},
        {"/dati/", "/dati/"},
        {"C:\\DATI\\", "C:\\DATI\\"},
        {"/dati", "/dati/"},
    };
    for (Case c : cases) {
        // Changes its argument in place, which is why the loop takes each case by copy.
        VerificaCartella(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(QuorloUtils, IndexOptionsInReportOrder)
{
    EXPECT_EQ(OpzioniIndiceTesto(IdxUnique | IdxCaseIns), QStringLiteral("No\tSi\tNo\tNo\tSi"));
    // The complement of the mask above, so between them all five columns are seen both on and off.
    EXPECT_EQ(OpzioniIndiceTesto(IdxPrimary | IdxExpression | IdxDescending),
        QStringLiteral("Si\tNo\tSi\tSi\tNo"));
    EXPECT_EQ(OpzioniIndiceTesto(0), QStringLiteral("No\tNo\tNo\tNo\tNo"));
}

TEST(QuorloUtils, RunAndWaitGivesTheExitCodeOrMinusOne)
{
    // The quotes must keep "exit 7" as one argument, or sh would not return 7.
    EXPECT_EQ(EseguiEAttendi(QStringLiteral("sh -c \"exit 7\""), 10), 7);
    EXPECT_EQ(EseguiEAttendi(QStringLiteral("true"), 10), 0);
    // A program that cannot be started and an empty command both give -1, not an exit code.
    EXPECT_EQ(EseguiEAttendi(QStringLiteral("/nonesiste/programma arg"), 10), -1);
    EXPECT_EQ(EseguiEAttendi(QString(), 10), -1);
}

TEST(QuorloUtils, MatchingFollowsCaseAndWholeWord)
{
    // cell, search, text column, match case, whole word, expected
    struct Case {
        const char *cell, *search;
        bool text, matchCase, whole, match;
    } cases[] = {
        {"ROSSI", "rossi", true, false, false, true},
        {"ROSSI", "rossi", true, true, false, false},
        {"ROSSI MARIO", "ROSSI", true, false, true, false},
        {"ROSSI MARIO", "rossi", true, false, false, true},
        {"rossi", "ROSSI", true, false, true, true},
        {"120", "2", false, false, false, true},
        {"120", "12", false, false, true, false},
    };
    // Whole word means the whole cell: ROSSI does not match "ROSSI MARIO", nor 12 the number 120.
    for (const Case &c : cases)
        EXPECT_EQ(ConfrontaValori(c.cell, c.search, c.text, c.matchCase, c.whole), c.match)
            << c.cell << " / " << c.search;
}

TEST(QuorloUtils, ReplacementOfTheFirstOccurrence)
{
    EXPECT_EQ(SostituisciParola("Mario Rossi e rossi", "ROSSI", "Bianchi", true, false, false),
        QStringLiteral("Mario Bianchi e rossi"));
    EXPECT_EQ(SostituisciParola("Mario Rossi", "ROSSI", "Bianchi", true, true, false),
        QStringLiteral("Mario Rossi"));
    EXPECT_EQ(SostituisciParola("Rossi", "rossi", "Bianchi", true, false, true),
        QStringLiteral("Bianchi"));
    // A non-text value is replaced entirely: 120 becomes 9, not 190.
    EXPECT_EQ(SostituisciParola("120", "2", "9", false, false, false), QStringLiteral("9"));
}

TEST(QuorloUtils, StatusLineAndVisitedFolders)
{
    EXPECT_EQ(RigaStato({"ID", "DESCRIZIONE"}, {"1", "Bar"}),
        QStringLiteral("<ID - DESCRIZIONE> 1 - Bar"));
    QStringList folders;
    // Goes from /d0 to /d21, newest in front; only /d0 drops out, so the limit is 21.
    for (int i = 0; i < 22; ++i)
        AggiungiCartellaVisitata(folders, QStringLiteral("/d%1").arg(i));
    ASSERT_EQ(folders.size(), MaxCartelleVisitate);
    EXPECT_EQ(folders.first(), QStringLiteral("/d21"));
    EXPECT_EQ(folders.last(), QStringLiteral("/d1"));
    // Already listed, so it must not appear twice: /d20 stays second.
    AggiungiCartellaVisitata(folders, QStringLiteral("/d21"));
    EXPECT_EQ(folders.size(), MaxCartelleVisitate);
    EXPECT_EQ(folders.at(1), QStringLiteral("/d20"));
}

TEST(QuorloUtils, DecipheredViewTellsHashesApart)
{
    const QString old = CryptEncipher(QStringLiteral("SEGRETO"), QStringLiteral("chiave"), 0x41);
    // Text and key are enough here; the number given to CryptEncipher is not passed again.
    EXPECT_EQ(MostraDecriptato(old, QStringLiteral("chiave")), QStringLiteral("SEGRETO"));
    const QString hashed = PasswordHash::make(QStringLiteral("SEGRETO"), 1);
    EXPECT_EQ(MostraDecriptato(hashed, QStringLiteral("chiave")), testoHashNonDecifrabile());
    // Not a cipher text at all: shown as stored.
    EXPECT_EQ(
        MostraDecriptato(QStringLiteral("xyz"), QStringLiteral("chiave")), QStringLiteral("xyz"));
}

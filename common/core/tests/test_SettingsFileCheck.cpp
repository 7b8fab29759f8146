/*
 * Checks three verdicts on settings files: whether a file is refused outright, which of its values
 * earn a warning, and whether it counts as damaged for a given list of keys. Each case writes real
 * bytes to disk, opens them as an IniFile and hands that object to the check. For the warning and
 * the damage verdict the settings are first read through readBool or readInteger, so the check is
 * asked after those reads have met the bad values. Messages are matched by fragments, which leaves
 * the wording around them free to change.
 */
#include "IniFile.h"
#include "IniFixture.h"
#include "SettingsFileCheck.h"

#include <QDir>
#include <gtest/gtest.h>

using SettingsFileCheckTest = IniFixture;

// Refusal returns an empty string for a file it accepts, so its text is both verdict and message.
// Letters in place of a number and a cut last line are no ground for refusal; they are left to
// Warning and Damaged, tested below.
TEST_F(SettingsFileCheckTest, AFileThatCannotBeReadIsRefusedNamingItAndWhatToDo)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *why; // empty: not refused
    } cases[] = {
        {"sound", "[Generale]\r\nGestione Sale=1\r\n", ""},
        {"letters for numbers", "[Generale]\r\nGestione Sale=abc\r\n", ""},
        {"cut short", "[Generale]\r\nGestione Sa", ""},
        {"binary", QByteArray("\x01\x9f\x02\x03[Gen\x04\x05\x06\x07\x08=\x0e\x0f", 16),
            "non è un file di testo"},
        {"no section", "Gestione Sale=1\r\n", "non contiene alcuna sezione"},
    };
    for (const Case &c : cases) {
        // The same file name is rewritten for each case and opened by a new IniFile, so nothing
        // read in one case carries over to the next.
        IniFile ini(write(QStringLiteral("Tessarino.ini"), c.bytes));
        const QString refusal = SettingsFileCheck::Refusal(ini, true);
        if (!*c.why) {
            EXPECT_TRUE(refusal.isEmpty()) << c.name << ": " << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(ini.fileName()))) << c.name;
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.why))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(folder() + QStringLiteral("/Backup/Ini")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("impostazioni predefinite")));
        // A file the program cannot start without is only to be restored.
        EXPECT_FALSE(SettingsFileCheck::Refusal(ini, false)
                         .contains(QStringLiteral("impostazioni predefinite")));
    }
    // A file that does not exist is not refused, unlike one that is there and cannot be
    // understood.
    EXPECT_TRUE(
        SettingsFileCheck::Refusal(IniFile(file(QStringLiteral("Manca.ini"))), true).isEmpty());
}

TEST_F(SettingsFileCheckTest, OneWarningNamesEachFileSectionKeyAndValue)
{
    IniFile sale(write(QStringLiteral("Tessarino.ini"),
        "[Generale]\r\nGestione Sale=si\r\nGestioneUtente=uno\r\nTipoDocumento=1\r\n"
        "[Scontrino]\r\nDriverCassa=otto\r\nBitPerSecondo=\r\nTimeOut=5s\r\nCOM=1\r\n"
        "[Prenotazioni]\r\nMinAnticipo=trenta\r\n"));
    // The text stops after Listi, with neither an equals sign nor a line end, and this is what
    // gets the file reported as cut. Cassa stands before the cut and still reads as 1.
    IniFile backOffice(write(QStringLiteral("Cuvodesk.ini"), "[Vendita]\r\nCassa=1\r\nListi"));
    // Of these three values, si and uno do not pass as booleans and must be reported, while 1 does
    // pass and must stay out of the warning.
    for (const char *key : {"Gestione Sale", "GestioneUtente", "TipoDocumento"})
        sale.readBool(QStringLiteral("Generale"), QLatin1String(key), false);
    // The leading digit does not make 5s pass as a number: it is reported with its full text.
    for (const char *key : {"DriverCassa", "BitPerSecondo", "TimeOut"})
        sale.readInteger(QStringLiteral("Scontrino"), QLatin1String(key), 0);
    sale.readInteger(QStringLiteral("Prenotazioni"), QStringLiteral("MinAnticipo"), 30);
    EXPECT_EQ(backOffice.readInteger(QStringLiteral("Vendita"), QStringLiteral("Cassa"), 0), 1);

    const QString warning = SettingsFileCheck::Warning({&sale, &backOffice});
    for (const QString &part : {QDir::toNativeSeparators(sale.fileName()),
             QStringLiteral("[Generale] Gestione Sale = \"si\""),
             QStringLiteral("[Generale] GestioneUtente = \"uno\""),
             QStringLiteral("[Scontrino] DriverCassa = \"otto\""),
             QStringLiteral("[Scontrino] TimeOut = \"5s\""),
             // Five values, four shown on the touch box.
             QStringLiteral("e altri 1"), QDir::toNativeSeparators(backOffice.fileName()),
             QStringLiteral("troncato"), QStringLiteral("\"Listi\""),
             folder() + QStringLiteral("/Backup/Ini")})
        EXPECT_TRUE(warning.contains(part)) << part.toStdString() << "\n" << warning.toStdString();
    EXPECT_FALSE(warning.contains(QStringLiteral("BitPerSecondo"))); // empty: unset
    EXPECT_FALSE(warning.contains(QStringLiteral("TipoDocumento")));

    IniFile sound(write(QStringLiteral("Gorvik.ini"), "[Palmare]\r\nPortaTcp=4096\r\n"));
    sound.readInteger(QStringLiteral("Palmare"), QStringLiteral("PortaTcp"), 0);
    // A null entry in the list is accepted and adds nothing to the warning.
    EXPECT_TRUE(SettingsFileCheck::Warning({&sound, nullptr}).isEmpty());
}

TEST_F(SettingsFileCheckTest, DamagedWhenCutOrWhenAKeyThatDecidesDoesNotRead)
{
    // Bad values count as damage for these pairs alone: AltezzaRigaCliente=x leaves the file
    // sound, while a cut end damages it even when both keys read as 1.
    const QList<std::pair<QString, QString>> login {
        {QStringLiteral("Generale"), QStringLiteral("Gestione Sale")},
        {QStringLiteral("Generale"), QStringLiteral("GestioneUtente")}};
    struct Case {
        const char *name;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"sound", "[Generale]\r\nGestione Sale=1\r\nGestioneUtente=1\r\nAltezzaRigaCliente=x\r\n",
            false},
        {"letters in the key", "[Generale]\r\ngestione sale=abc\r\nGestioneUtente=1\r\n", true},
        {"letters in the other key", "[Generale]\r\nGestione Sale=1\r\nGestioneUtente=?\r\n", true},
        {"cut short", "[Generale]\r\nGestione Sale=1\r\nGestioneUtente=1\r\nPriv", true},
    };
    for (const Case &c : cases) {
        IniFile ini(write(QStringLiteral("Tessarino.ini"), c.bytes));
        // Reading AltezzaRigaCliente too makes the sound case meaningful, because a read has then
        // failed on a key outside the list. The lower-case spelling of the first key in the second
        // case must still match the pair in login.
        for (const char *key : {"Gestione Sale", "GestioneUtente", "AltezzaRigaCliente"})
            ini.readInteger(QStringLiteral("Generale"), QLatin1String(key), 0);
        EXPECT_EQ(SettingsFileCheck::Damaged(ini, login), c.damaged) << c.name;
    }
}

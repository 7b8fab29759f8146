/*
 * Checks how fonts, pens and colours are turned into ini text and back, and how TGlobalSettings
 * loads and saves the program ini. The conversion tests work on values in memory. The settings
 * tests write or omit a file in a temporary directory, load it, save it and load it into a second
 * object, so a value lost or stored under a wrong key shows up as a difference. Bad input ends in
 * one of three ways: an error, a message with a default value, or an exception that stops the
 * load.
 */
#include "DeskTestSupport.h"
#include "FontPenText.h"
#include "IniFile.h"
#include "ItalianLocale.h"
#include "TGlobalSettings.h"
#include "TestSupport.h"
#include "VclColor.h"

#include <QTemporaryDir>

namespace {

TEST(FontPenText, FontRoundTripAndStyleField)
{
    StyleFont f;
    // An empty text sets the default font, which gives the known Arial and clBlack start checked
    // below.
    TextToFont(f, {});
    f.bold = true;
    f.underline = true;
    const QString text = FontToText(&f);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Arial,clBlack,")));
    // The last field has one digit each for bold, italic, underline and strike-out, so bold with
    // underline gives 1010.
    EXPECT_TRUE(text.endsWith(QStringLiteral(",1010")));
    StyleFont back;
    TextToFont(back, text);
    EXPECT_EQ(back, f);

    // The style field has two digits instead of four. It is then ignored as a whole, so bold stays
    // off although the first digit is 1.
    TextToFont(back, QStringLiteral("Courier,$00E8FFFF,-20,12,2,10"));
    EXPECT_EQ(back.name, QStringLiteral("Courier"));
    EXPECT_EQ(back.color, 0x00E8FFFF);
    EXPECT_EQ(back.size, 12);
    EXPECT_EQ(back.pitch, 2);
    EXPECT_FALSE(back.bold || back.italic || back.underline || back.strikeOut);

    // A bad colour stops after the name.
    StyleFont bad;
    EXPECT_ANY_THROW(TextToFont(bad, QStringLiteral("Times,clNessuno,-13,9,0,0000")));
    // The fields are applied from left to right, so a caller that catches the exception holds a
    // partly changed font.
    EXPECT_EQ(bad.name, QStringLiteral("Times"));
    EXPECT_ANY_THROW(TextToFont(bad, QStringLiteral("Times")));
}

TEST(FontPenText, PenTexts)
{
    StylePen p;
    TextToPen(p, {});
    // The default pen, obtained from an empty text.
    EXPECT_EQ(PenToText(&p), QStringLiteral("clBlack,4,0,1"));
    TextToPen(p, QStringLiteral("clRed,14,2,3"));
    // Colours keep red in the lowest byte, so clRed is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(p.color, 0x0000FF);
    EXPECT_EQ(PenToText(&p), QStringLiteral("clRed,14,2,3"));
    // A null pen is accepted and gives an empty text.
    EXPECT_EQ(PenToText(nullptr), QString());
    EXPECT_ANY_THROW(TextToPen(p, QStringLiteral("clRed,x,2,3")));
    // Colour names are read without regard to case. A colour without a name is written as a dollar
    // sign and eight hexadecimal digits.
    EXPECT_EQ(VclColor::StringToColor(QStringLiteral("clbtnface")), VclColor::clBtnFace);
    EXPECT_EQ(VclColor::ColorToString(0x123456), QStringLiteral("$00123456"));
}

class SettingsTest : public ItalianLocale {
protected:
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndTheCompanyCodeError)
{
    // The file does not exist yet, and SaveSettings below creates it.
    IniFile ini(m_dir.filePath(QStringLiteral("Cuvodesk.ini")));
    TGlobalSettings s;
    s.LoadSettings(ini, &m_prompter);
    EXPECT_EQ(s.DBName, QStringLiteral("ZARP"));
    EXPECT_EQ(s.CodiceDitta, 0);
    EXPECT_TRUE(s.UtilizzoPrezzoSt);
    EXPECT_FALSE(s.SalvaSondeo);
    EXPECT_EQ(s.ColorBandeIntesta, VclColor::clWindow);
    ASSERT_EQ(m_prompter.errors.size(), 1);
    EXPECT_TRUE(m_prompter.errors[0].endsWith(
        QStringLiteral(".INI\n\nSezione : \"[Identificazione]\"\nRiga : \"Codice Ditta\"\n")));
    // Once saved the code reads back and the message stops.
    s.SaveSettings(ini);
    TGlobalSettings again;
    again.LoadSettings(ini, &m_prompter);
    EXPECT_EQ(m_prompter.errors.size(), 1);
    EXPECT_EQ(again.StampaNormale.fonts, s.StampaNormale.fonts);
}

TEST_F(SettingsTest, ValuesAndCarriedOverSectionsSurviveASave)
{
    const QString path = m_dir.filePath(QStringLiteral("Cuvodesk.ini"));
    // The values differ from the defaults or use unusual forms: -1 for a flag, a decimal comma in
    // 1,5 and a colour in hexadecimal. Reading them back shows that they came from the file.
    TestSupport::writeFile(path,
        QByteArrayLiteral(
            "[Identificazione]\nCodice Ditta=3\n[Desktop]\nNascondi Menu=-1\nBalloonHint=2\n"
            "[Personalizzazioni]\nDefaultPuntiPerEuro=1,5\nSalvaSondeo=1\n"
            "[Tabelle da esportare]\nMonitorFileIni=x.ini\n"
            "[Stampa Avanzata]\nTitleFont=Verdana,clNavy,-16,12,1,1100\nGrigliaColore=clRed,4,1,2\n"
            "DetailColor=$00E0E0E0\n"
            "[Ferie]\nColore Sabato=$00112233\n"));
    IniFile ini(path);
    TGlobalSettings s;
    s.LoadSettings(ini, &m_prompter);
    EXPECT_TRUE(m_prompter.errors.isEmpty());
    // Kept as the integer -1 and not reduced to true or 1.
    EXPECT_EQ(s.NascondiMenu, -1);
    EXPECT_EQ(s.BalloonHint, 2);
    EXPECT_DOUBLE_EQ(s.DefaultPuntiPerEuro, 1.5);
    EXPECT_TRUE(s.SalvaSondeo);
    EXPECT_TRUE(s.ExportConfigured);
    s.SaveSettings(ini);
    TGlobalSettings back;
    back.LoadSettings(ini, &m_prompter);
    EXPECT_EQ(back.StampaAvanzata.fonts.value(QStringLiteral("TitleFont")).name,
        QStringLiteral("Verdana"));
    // The style digits 1100 mean bold and italic.
    EXPECT_TRUE(back.StampaAvanzata.fonts.value(QStringLiteral("TitleFont")).italic);
    EXPECT_EQ(ini.readString(QStringLiteral("Stampa Avanzata"), QStringLiteral("GrigliaColore")),
        QStringLiteral("clRed,4,1,2"));
    EXPECT_EQ(back.StampaAvanzata.colors.value(QStringLiteral("DetailColor")), 0x00E0E0E0);
    EXPECT_EQ(back.FerieColoreSabato, 0x00112233);
    // Each carried-over colour comes back under its own key.
    const struct {
        const char *section, *key;
        // A pointer to the member lets one loop set and check all eight colours. A new colour
        // setting needs a row here to be covered.
        int TGlobalSettings::*field;
    } colours[] = {{"Ferie", "Colore Sabato", &TGlobalSettings::FerieColoreSabato},
        {"Ferie", "Colore Domenica", &TGlobalSettings::FerieColoreDomenica},
        {"Ferie", "Colore Festivo", &TGlobalSettings::FerieColoreFestivo},
        {"Ferie", "Programmate", &TGlobalSettings::FerieProgrammate},
        {"Ferie", "Riprogrammate", &TGlobalSettings::FerieRiprogrammate},
        {"Turni", "Colore Turno", &TGlobalSettings::TurniColoreTurno},
        {"Turni", "Colore Assenza", &TGlobalSettings::TurniColoreAssenza},
        {"Turni", "Colore Elaborati", &TGlobalSettings::TurniColoreElaborati}};
    // Each field gets its own number, from 0x00100001 to 0x00100008, so two keys exchanged between
    // fields would be noticed.
    int colour = 0x00100000;
    for (const auto &c : colours)
        back.*c.field = ++colour;
    back.SaveSettings(ini);
    TGlobalSettings again;
    again.LoadSettings(ini, &m_prompter);
    // Restarts the sequence, so walking the table in the same order gives the number each field
    // was set to.
    colour = 0x00100000;
    for (const auto &c : colours) {
        EXPECT_EQ(again.*c.field, ++colour) << c.key;
        // Also checks the text in the file, such as $00100001 for the first row. Without it, a
        // load and a save that shared the same wrong key would still agree.
        EXPECT_EQ(ini.readString(QLatin1String(c.section), QLatin1String(c.key)),
            QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper())
            << c.key;
    }

    // A value that is not a float keeps the default after a message.
    ini.writeString(QStringLiteral("Personalizzazioni"), QStringLiteral("DefaultPuntiPerEuro"),
        QStringLiteral("abc"));
    back.LoadSettings(ini, &m_prompter);
    // The object held 1.5 from the earlier load, so the failed conversion puts back the default 0
    // and does not keep the previous value.
    EXPECT_DOUBLE_EQ(back.DefaultPuntiPerEuro, 0);
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages[0],
        QStringLiteral("Errore nella conversione del parametro DefaultPuntiPerEuro della sezione "
                       "Personalizzazioni. Verificare che il valore sia di tipo float"));

    // A colour that is not a colour stops the load.
    ini.writeString(QStringLiteral("Stampa Default"), QStringLiteral("ColorBandeIntesta"),
        QStringLiteral("rosso"));
    EXPECT_ANY_THROW(back.LoadSettings(ini, &m_prompter));
}

} // namespace

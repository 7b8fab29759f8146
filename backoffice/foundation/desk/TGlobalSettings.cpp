/*
 * Moves the back office's settings between an INI file and the fields of TGlobalSettings.
 * LoadSettings fills the fields key by key, with a default where a key has no value, and
 * SaveSettings writes part of them back under the same sections and keys. Colours travel as text
 * through VclColor, flags as 1 or 0, and the two report styles through ReportStyle, whose maps
 * hold the key names along with the values. The caller passes the file in, so a load and a later
 * save must be given the same one for changes to return to their source.
 */
#include "TGlobalSettings.h"

#include "IniFile.h"
#include "IniSections.h"
#include "ProgramFolder.h"
#include "TDeskPrompter.h"
#include "UApplication.h"
#include "VclColor.h"

#include <QFileInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QtDebug>

namespace {
const QString sFerie = QStringLiteral("Ferie");
const QString sInail = QStringLiteral("Stampa vidimato INAIL");
const QString sPalmare = QStringLiteral("Palmare");

// Any number other than 0 counts as true: a key holding 2 reads as true, and a flag that
// SaveSettings writes goes back as 1.
bool readFlag(const IniFile &ini, const QString &s, const QString &k, bool def)
{
    return ini.readInteger(s, k, def ? 1 : 0) != 0;
}

// Stored value and fallback both go through StringToColor, so the fallback is colour text, not a
// number. Text that is not a colour throws out of here.
int readColor(const IniFile &ini, const QString &s, const QString &k, const QString &def)
{
    return VclColor::StringToColor(ini.readString(s, k, def));
}

void writeColor(IniFile &ini, const QString &s, const QString &k, int color)
{
    ini.writeString(s, k, VclColor::ColorToString(color));
}

// The holiday and shift colours, carried over: read and written back under these keys.
struct CalendarColor {
    // Held by address, so building the table does not read the section strings, one of which is
    // defined elsewhere and might be constructed later.
    const QString *section;
    const char *key;
    // A member pointer is applied to the settings object in use, which lets one constant table
    // serve both loading and saving.
    int TGlobalSettings::*field;
    const char *fallback;
};
// A row added here is both loaded and saved. Each fallback names the colour its field starts with
// in the class, such as "clred" for 0x0000FF (red is the lowest byte), so the two have to change
// together.
const CalendarColor kCalendarColors[] = {
    {&sFerie, "Colore Sabato", &TGlobalSettings::FerieColoreSabato, "clYellow"},
    {&sFerie, "Colore Domenica", &TGlobalSettings::FerieColoreDomenica, "cllime"},
    {&sFerie, "Colore Festivo", &TGlobalSettings::FerieColoreFestivo, "clred"},
    {&sFerie, "Programmate", &TGlobalSettings::FerieProgrammate, "clblue"},
    {&sFerie, "Riprogrammate", &TGlobalSettings::FerieRiprogrammate, "clblue"},
    {&IniSections::Turni, "Colore Turno", &TGlobalSettings::TurniColoreTurno, "clbtnface"},
    {&IniSections::Turni, "Colore Assenza", &TGlobalSettings::TurniColoreAssenza, "clbtnface"},
    {&IniSections::Turni, "Colore Elaborati", &TGlobalSettings::TurniColoreElaborati, "clbtnface"},
};

// Prefixes of the band keys: "Summary" yields SummaryFont, SummaryColor, SummaryAllinea,
// SummarySeparaCampiAttiva and SummarySeparaCampiPen. Detail is not among them because it has only
// a font and a colour, which setDefaults adds separately.
const char *const kBands[]
    = {"Title", "Summary", "PageHeader", "ColHeader", "PageFooter", "GroupHeader", "GroupFooter"};
} // namespace

// Fixes the set of keys as well as their values: read() and write() walk these maps, so a key not
// inserted here is neither loaded nor saved.
void ReportStyle::setDefaults()
{
    integers.clear();
    colors.clear();
    fonts.clear();
    pens.clear();
    StyleFont defFont;
    // The default font is whatever TextToFont makes of empty text, and the default pen below is
    // obtained the same way.
    TextToFont(defFont, {});
    StylePen defPen;
    TextToPen(defPen, {});
    for (const char *k : {"MargineSinistroMM", "CustomAltezzaPagina", "CustomLarghezzaPagina"})
        integers.insert(QLatin1String(k), 0);
    fonts.insert(QStringLiteral("NomeClienteFont"), defFont);
    fonts.insert(QStringLiteral("NomeStampaFont"), defFont);
    for (const char *b : kBands) {
        const QString band = QLatin1String(b);
        fonts.insert(band + QStringLiteral("Font"), defFont);
        colors.insert(band + QStringLiteral("Color"), VclColor::clBlue);
        integers.insert(band + QStringLiteral("Allinea"), 2);
        // Title has no field-separator keys; the other six bands get both.
        if (band != QLatin1String("Title")) {
            integers.insert(band + QStringLiteral("SeparaCampiAttiva"), 0);
            pens.insert(band + QStringLiteral("SeparaCampiPen"), defPen);
        }
    }
    fonts.insert(QStringLiteral("DetailFont"), defFont);
    colors.insert(QStringLiteral("DetailColor"), VclColor::clWhite);
    integers.insert(QStringLiteral("LetturaFacilitataAttiva"), 0);
    colors.insert(QStringLiteral("LetturaFacilitataColor"), 0x00E8FFFF);
    integers.insert(QStringLiteral("GrigliaVerticaleAttiva"), 0);
    integers.insert(QStringLiteral("GrigliaOrizontaleAttiva"), 1);
    pens.insert(QStringLiteral("GrigliaColore"), defPen);
}

// Starting from the defaults keeps values of an earlier read from lingering, and section keys
// outside the set are ignored. A bad colour throws midway: the integers are then already read,
// while fonts and pens still hold their defaults.
void ReportStyle::read(const IniFile &ini, const QString &section)
{
    setDefaults();
    for (auto it = integers.begin(); it != integers.end(); ++it)
        it.value() = ini.readInteger(section, it.key(), it.value());
    for (auto it = colors.begin(); it != colors.end(); ++it)
        it.value() = readColor(ini, section, it.key(), VclColor::ColorToString(it.value()));
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        TextToFont(it.value(), ini.readString(section, it.key()));
    for (auto it = pens.begin(); it != pens.end(); ++it)
        TextToPen(it.value(), ini.readString(section, it.key()));
}

// Writes just the keys the maps hold, so a style with empty maps writes nothing. The two styles in
// the settings start from withDefaults() and therefore have the full set.
void ReportStyle::write(IniFile &ini, const QString &section) const
{
    for (auto it = integers.begin(); it != integers.end(); ++it)
        ini.writeInteger(section, it.key(), it.value());
    for (auto it = colors.begin(); it != colors.end(); ++it)
        writeColor(ini, section, it.key(), it.value());
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        ini.writeString(section, it.key(), FontToText(&it.value()));
    for (auto it = pens.begin(); it != pens.end(); ++it)
        ini.writeString(section, it.key(), PenToText(&it.value()));
}

ReportStyle ReportStyle::withDefaults()
{
    ReportStyle style;
    style.setDefaults();
    return style;
}

QString TGlobalSettings::settingsFileName()
{
    QString path = ProgramFolder::findFile(ProgramFolder::path(), QStringLiteral("Cuvomat.ini"));
    FindBackOfficeIni(path);
    return path;
}

QString TGlobalSettings::IniReadErrorText(
    const IniFile &ini, const QString &section, const QString &key)
{
    const QFileInfo fi(ini.fileName());
    // completeBaseName drops only the last suffix, so "/prog/Cuvomat.ini" is shown as
    // "/prog/Cuvomat.INI". The result is text for a message, not a name to open.
    const QString base
        = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".INI");
    return QStringLiteral("Errore di Lettura del file: ") + base + QLatin1Char('\n')
        + QLatin1Char('\n') + QStringLiteral("Sezione : \"[") + section + QStringLiteral("]\"\n")
        + QStringLiteral("Riga : \"") + key + QStringLiteral("\"\n");
}

// Missing or blank text gives def silently; text that does not parse gives def with a message,
// sent to the log when there is no prompter.
double TGlobalSettings::ReadIniFloat(const IniFile &ini, const QString &section, const QString &key,
    double def, TDeskPrompter *prompter)
{
    const QString text = ini.readString(section, key).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    // Parsed by the program's default locale, so the decimal sign follows it: "1,5" gives 1.5
    // under an Italian one.
    const double v = QLocale().toDouble(text, &ok);
    if (ok)
        return v;
    const QString msg = QStringLiteral("Errore nella conversione del parametro %1 della sezione "
                                       "%2. Verificare che il valore sia di tipo float")
                            .arg(key, section);
    if (prompter)
        prompter->showMessage(msg);
    else
        qWarning().noquote() << msg;
    return def;
}

// Assigns field by field with no rollback: when a colour throws, the fields before it hold new
// values and those after it keep the old ones. The first colour is read after DBName, so that name
// and the two fields above it are already set by then.
void TGlobalSettings::LoadSettings(const IniFile &ini, TDeskPrompter *prompter)
{
    Rivenditore = ini.readString(IniSections::Logo, QStringLiteral("Rivenditore")).left(40);

    bool ok = false;
    CodiceDitta = ini.readString(IniSections::Identificazione, QStringLiteral("Codice Ditta"))
                      .trimmed()
                      .toInt(&ok);
    // toInt fails on a missing key, on non-numeric text and on a number beyond int, and each of
    // these is reported. The code becomes 0, not the -1 of a fresh object, and the load goes on.
    if (!ok) {
        CodiceDitta = 0;
        const QString msg
            = IniReadErrorText(ini, IniSections::Identificazione, QStringLiteral("Codice Ditta"));
        if (prompter)
            prompter->showError(msg);
        else
            qWarning().noquote() << msg;
    }

    DBName
        = ini.readString(IniSections::Database, QStringLiteral("DBName"), QStringLiteral("ZARP"));
    ColorBandeIntesta = readColor(ini, IniSections::StampaDefault,
        QStringLiteral("ColorBandeIntesta"), QStringLiteral("clWindow"));
    FrameWidth = ini.readInteger(IniSections::StampaDefault, QStringLiteral("FrameWidth"), 1);
    UtilizzoPrezzoSt
        = readFlag(ini, IniSections::Vendita, QStringLiteral("UtilizzoPrezzoSt"), true);
    GestioneSale
        = readFlag(ini, IniSections::Personalizzazioni, QStringLiteral("Gestione Sale"), true);
    Cassa = ini.readInteger(IniSections::Vendita, QStringLiteral("Cassa"), 0);

    BitmapSfondo = ini.readString(IniSections::Desktop, QStringLiteral("Bitmap Sfondo")).left(80);
    NascondiMenu = ini.readInteger(IniSections::Desktop, QStringLiteral("Nascondi Menu"), 0);
    MenuSinistra = ini.readInteger(IniSections::Desktop, QStringLiteral("Menu Sinistra"), 0);
    BalloonHint = ini.readInteger(IniSections::Desktop, QStringLiteral("BalloonHint"), 0);

    TurniCalcolaCosti = readFlag(ini, IniSections::Turni, QStringLiteral("CalcolaCosti"), true);
    TurniGiornoInizioSettimana
        = ini.readInteger(IniSections::Turni, QStringLiteral("Giorno Inizio Settimana"), 1);
    for (const CalendarColor &c : kCalendarColors)
        this->*c.field
            = readColor(ini, *c.section, QLatin1String(c.key), QLatin1String(c.fallback));
    FileINAIL = ini.readString(sInail, QStringLiteral("FileINAIL"));
    PortaStampante = ini.readString(sInail, QStringLiteral("PortaStampante"));
    StampaAvanzata.read(ini, QStringLiteral("Stampa Avanzata"));
    StampaNormale.read(ini, QStringLiteral("Stampa Normale"));

    GestionePunti
        = readFlag(ini, IniSections::Personalizzazioni, QStringLiteral("GestionePunti"), false);
    DefaultPuntiPerEuro = ReadIniFloat(
        ini, IniSections::Personalizzazioni, QStringLiteral("DefaultPuntiPerEuro"), 0, prompter);
    GestioneGiacenza
        = readFlag(ini, IniSections::Personalizzazioni, QStringLiteral("GestioneGiacenza"), false);
    SalvaSondeo
        = readFlag(ini, IniSections::Personalizzazioni, QStringLiteral("SalvaSondeo"), false);
    ConfiguraPalmare = readFlag(ini, sPalmare, QStringLiteral("ConfiguraPalmare"), false);
    // Derived from whether the key has any text; whether the named file exists is not checked
    // here.
    ExportConfigured
        = !ini.readString(IniSections::TabelleDaEsportare, QStringLiteral("MonitorFileIni"))
               .isEmpty();
    StampanteDefault
        = ini.readString(IniSections::StampaDefault, QStringLiteral("StampanteDefault"));
}

// Settings that are only read, such as GestionePunti and StampanteDefault, are not written.
void TGlobalSettings::SaveSettings(IniFile &ini) const
{
    ini.writeInteger(IniSections::Vendita, QStringLiteral("Cassa"), Cassa);
    ini.writeInteger(IniSections::Turni, QStringLiteral("CalcolaCosti"), TurniCalcolaCosti ? 1 : 0);
    ini.writeString(sInail, QStringLiteral("FileINAIL"), FileINAIL);
    ini.writeString(sInail, QStringLiteral("PortaStampante"), PortaStampante);
    ini.writeString(IniSections::Database, QStringLiteral("DBName"), DBName);
    writeColor(
        ini, IniSections::StampaDefault, QStringLiteral("ColorBandeIntesta"), ColorBandeIntesta);
    ini.writeInteger(IniSections::StampaDefault, QStringLiteral("FrameWidth"), FrameWidth);
    ini.writeInteger(
        IniSections::Vendita, QStringLiteral("UtilizzoPrezzoSt"), UtilizzoPrezzoSt ? 1 : 0);
    ini.writeInteger(
        IniSections::Personalizzazioni, QStringLiteral("Gestione Sale"), GestioneSale ? 1 : 0);
    ini.writeString(IniSections::Logo, QStringLiteral("Rivenditore"), Rivenditore);
    ini.writeInteger(IniSections::Identificazione, QStringLiteral("Codice Ditta"), CodiceDitta);
    // Cut to 80 characters as on loading, because the field is public and may have been given a
    // longer text in between.
    ini.writeString(IniSections::Desktop, QStringLiteral("Bitmap Sfondo"), BitmapSfondo.left(80));
    ini.writeInteger(IniSections::Desktop, QStringLiteral("Nascondi Menu"), NascondiMenu);
    ini.writeInteger(IniSections::Desktop, QStringLiteral("Menu Sinistra"), MenuSinistra);
    ini.writeInteger(IniSections::Desktop, QStringLiteral("BalloonHint"), BalloonHint);
    for (const CalendarColor &c : kCalendarColors)
        writeColor(ini, *c.section, QLatin1String(c.key), this->*c.field);
    StampaAvanzata.write(ini, QStringLiteral("Stampa Avanzata"));
    StampaNormale.write(ini, QStringLiteral("Stampa Normale"));
}

int TGlobalSettings::DefaultPrinterIndex() const
{
    // Returns before the system is asked for its printers.
    if (StampanteDefault.isEmpty())
        return -1;
    // The name must match exactly, case included. The position refers to the printer list as it is
    // at this call, so a stored index may point elsewhere once printers are added or removed.
    return int(QPrinterInfo::availablePrinterNames().indexOf(StampanteDefault));
}

#pragma once

#include "FontPenText.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class IniFile;
class TDeskPrompter;

// One of the two report-style sections ([Stampa Avanzata], [Stampa Normale]): read and
// written back with the settings, used by the report headers and bands.
struct ReportStyle {
    QMap<QString, int> integers; // by key
    QMap<QString, int> colors;
    QMap<QString, StyleFont> fonts;
    QMap<QString, StylePen> pens;

    // Every key with its default value.
    void setDefaults();
    static ReportStyle withDefaults();
    void read(const IniFile &ini, const QString &section);
    void write(IniFile &ini, const QString &section) const;
};

// The back office's program settings, read from its INI file at start and at every
// activation of the main menu. The run's start-up owns them and hands them to the forms
// and modules that read them.
class TGlobalSettings {
public:
    QString Rivenditore;
    int CodiceDitta = -1;
    QString DBName = QStringLiteral("ZARP");
    int ColorBandeIntesta = int(0xFF000005); // clWindow
    int FrameWidth = 1;
    bool UtilizzoPrezzoSt = true;
    bool GestioneSale = true;
    int Cassa = 0;
    QString BitmapSfondo;
    int NascondiMenu = 0;
    int MenuSinistra = 0;
    int BalloonHint = 0;
    bool GestionePunti = false;
    double DefaultPuntiPerEuro = 0;
    bool GestioneGiacenza = false;
    bool SalvaSondeo = false;
    bool ConfiguraPalmare = false;
    bool ExportConfigured = false;
    QString StampanteDefault;
    QString CompanyName;

    // Carried-over sections: read and written back, used by nothing else here.
    bool TurniCalcolaCosti = true;
    int TurniColoreTurno = int(0xFF00000F);
    int TurniColoreAssenza = int(0xFF00000F);
    int TurniColoreElaborati = int(0xFF00000F);
    int TurniGiornoInizioSettimana = 1;
    int FerieColoreSabato = 0x00FFFF;
    int FerieColoreDomenica = 0x00FF00;
    int FerieColoreFestivo = 0x0000FF;
    int FerieProgrammate = 0xFF0000;
    int FerieRiprogrammate = 0xFF0000;
    QString FileINAIL;
    QString PortaStampante;
    ReportStyle StampaAvanzata = ReportStyle::withDefaults();
    ReportStyle StampaNormale = ReportStyle::withDefaults();

    // The settings file: Cuvodesk.ini, else Cuvomat.ini, of the program folder. The
    // file need not exist: reads then give the defaults. The run's start-up opens it
    // once (TDeskStartup::settingsIni) and hands it to whoever reads or writes it.
    static QString settingsFileName();

    // Reads every setting from the run's INI; messages about bad values go to prompter
    // (may be null). A colour that is not a colour throws std::runtime_error (the load
    // stops there).
    void LoadSettings(const IniFile &ini, TDeskPrompter *prompter);
    void SaveSettings(IniFile &ini) const;

    // -1 when StampanteDefault is empty or not installed, else its position among the
    // system's printers.
    int DefaultPrinterIndex() const;

    static double ReadIniFloat(const IniFile &ini, const QString &section, const QString &key,
        double def, TDeskPrompter *prompter);
    static QString IniReadErrorText(const IniFile &ini, const QString &section, const QString &key);
};

#pragma once

#include <QString>
#include <QStringList>

// The text of the lines of a sector ticket. Columns are 1-based and count every
// character of the line, markers included. Numbers print with the decimal comma
// of the Italian settings, whatever the machine's locale.
namespace SectorTicketText {

// Quantity with the pattern "#.##": up to two decimals, no trailing zeros, no
// zero before the separator (2 "2", 1.5 "1,5", 0.5 ",5", 0 "").
QString FormatQuantity(double value);
// Amount with the pattern "0.00" (7 "7,00").
QString FormatAmount(double value);

// One line of an element: the format marker, the colour marker when the sector
// prints in colour, for an article its quantity ending at column 4, the
// description from column 7 and, when the sector prints prices, the amount of an
// article or variant ending at column 35.
QString RigaStampa(const QString &tipo, const QString &formato, const QString &colore,
    double quantita, const QString &descrizione, double importo, bool stampaPrezzi, bool usaColore);

// "Ã TOTALE:" line with the total; begins with "Ì" when the sector uses colour.
QString RigaTotale(double totale, bool usaColore);
// Summary mode: with a discount above 0 the SUBTOTALE and SCONTO lines first, then
// RigaTotale of the total less the discount.
QStringList RigheSubtotale(double totale, double sconto, bool usaColore);

// The values a ticket template's fields take.
struct CampiModello {
    QString settore; // the sector's description
    QString tavolo;
    QString cameriere;
    QString dataOra; // date and time of the order
};

// Replaces each field "<NAME:WIDTH>" of a template line: SETT, TAV and CAM
// left-aligned in -WIDTH or right-aligned in WIDTH characters and cut to them
// (width 0 or missing: nothing), DATA as it stands, any other name nothing.
// Inserted values are not scanned for fields again.
QString EspandiCampiModello(const QString &line, const CampiModello &campi);

} // namespace SectorTicketText

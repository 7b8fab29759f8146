#pragma once

#include <QString>
#include <QStringList>

// The catalogue of the fiscal printer's direct commands as the back office uses it: for
// each command its description, its XML element (driver component) and its numeric code
// line (file exchange), their parameters and the reset that follows a report; the
// management reports; the printer information queries; the names of the header fonts.
// Pure functions; a number outside its enumeration raises std::runtime_error with the
// "non gestito" text. The XML forms are those of ElamiXml.
namespace ElamiCatalogo {

// Management reports, the type code of the management X and Z commands.
enum TElamiComandoRapportiGest : int {
    ergRepartiGiornaliero = 0,
    ergChiusuraFiscaleGiornaliera = 8,
    ergScorporoImpostaPeriodico = 16,
};
constexpr int ElamiComandoRapportiGestMax = 16;

QString CommandDescription(int command, const QString &parameter = {});
QString CommandXml(int command, const QString &parameter = {});
// Empty for a command that has no code form (the customer display message).
QString CommandCode(int command, const QString &parameter = {});

// Values are entity-escaped, so that typed text cannot add elements.
QString GetParametriComandoDiretto(
    int command, const QString &a, const QString &b = {}, const QString &c = {});
// Dates of command 3 are read as "dd/mm/yyyy" and written "ddmmyyyy". A value that
// holds a field or line separator (";", CR, LF), or a date that cannot be read, raises:
// it would add fields or command lines to the job.
QString GetParametriComandoCodice(
    int command, const QString &a, const QString &b = {}, const QString &c = {});

QString ResetCommandXml(int command, const QString &parameter);
QString ResetCommandCode(int command, const QString &parameter);

QString ManagementReportName(int report);
QString ManagementReportCode(int report);

QString CrfInfoQuery(int item, bool xmlForm);
QString CrfInfoItemName(int item);
QString ElamiOptionName(int option);

QString FontStyleName(int style);
QString FontSizeName(int size);
// "0-norm." style; "0-nor." and "2-doppia alt." sizes.
QStringList FontStylePickList();
QStringList FontSizePickList();
// How the grid shows a style or size: "2- doppia alt.".
QString FontStyleText(int style);
QString FontSizeText(int size);
// A typed style or size: the number before the first "-"; 0 when it is not one.
int FontNumberOfText(const QString &text);

enum StringReplaceFlag : int { srAll = 1, srIgnoreCase = 2, srWholeWord = 4 };
QString StringReplaceEx(
    const QString &text, const QString &oldText, const QString &newText, int flags);
// 1-based position of the first whole-word occurrence of word in text, or 0. A word is
// bounded by the ends of the text or by characters other than letters, digits and "_".
int WholeWordPos(const QString &word, const QString &text);

} // namespace ElamiCatalogo

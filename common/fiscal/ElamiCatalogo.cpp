/*
 * Maps command, report and font numbers to the names, XML and code lines used for a fiscal
 * printer. The XML forms and several names are delegated to ElamiXml, while the code lines are put
 * together here. For the two commands with composed parameters, GetParametriComandoCodice first
 * builds the parameter string and CommandCode then puts the command number in front. Nothing is
 * kept between calls, and bad numbers or values are reported by exceptions.
 */
#include "ElamiCatalogo.h"

#include "ElamiTipi.h"
#include "ElamiXml.h"
#include "OperationError.h"

#include <QDate>
#include <stdexcept>

namespace ElamiCatalogo {

namespace {

// Guards the array lookups in ManagementReportName and ManagementReportCode, which index directly
// with the report number; the accepted range is 0 to 16.
void checkReport(int report)
{
    if (report < 0 || report > ElamiComandoRapportiGestMax)
        throw OperationError(
            QStringLiteral("TElamiComandoRapportiGest (%1) non gestito").arg(report));
}

// A value of a code line: a separator inside it would start another field or command.
QString codeValue(const QString &value)
{
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\r'))
        || value.contains(QLatin1Char('\n')))
        throw OperationError(
            QStringLiteral("ElamiCatalogo.GetParametriComandoCodice: valore non ammesso \"%1\"")
                .arg(value));
    return value;
}

// Accepts days and months with or without a leading zero: "5/3/2024" fails the first pattern,
// passes the second and becomes "05032024". The result holds digits only, so it needs no codeValue
// check. An empty text is not a date and raises.
QString codeDate(const QString &value)
{
    const QString t = value.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw OperationError(
            QStringLiteral("ElamiCatalogo.GetParametriComandoCodice: data non valida \"%1\"")
                .arg(value));
    return d.toString(QStringLiteral("ddMMyyyy"));
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Position (0-based) of the first occurrence at or after from, whole words only when
// asked; -1 when none.
qsizetype findFrom(const QString &text, const QString &word, qsizetype from, bool wholeWord)
{
    qsizetype p = text.indexOf(word, from);
    if (!wholeWord)
        return p;
    // A hit inside a longer word is skipped and the search goes on after it. For "PLU" in "PLUS
    // PLU", the hit at 0 is followed by "S", so the next one, at 5, is returned. The word must not
    // be empty, or the search would never advance; callers check that first.
    while (p >= 0) {
        const qsizetype end = p + word.size();
        const bool startOk = p == 0 || !wordChar(text.at(p - 1));
        const bool endOk = end >= text.size() || !wordChar(text.at(end));
        if (startOk && endOk)
            return p;
        p = text.indexOf(word, end);
    }
    return -1;
}

} // namespace

QString CommandDescription(int command, const QString &parameter)
{
    return ElamiXml::GetNomeComando(command, parameter);
}

QString CommandXml(int command, const QString &parameter)
{
    return ElamiXml::GetXmlComando(command, parameter);
}

QString CommandCode(int command, const QString &p)
{
    // Called only so that an unknown number raises; the text is discarded. This lets the default
    // branch below stand for the free command.
    CommandDescription(command);
    switch (command) {
    case ecAperturaCassetto:
        return QStringLiteral("912 ; 1");
    case ecRapportoFiscaleZ:
        return QStringLiteral("1333");
    case ecRapportoFiscaleNZ:
        // p is appended unchecked, here and in the cases below, so it must already be in field
        // form. With "1" and "5", GetParametriComandoCodice gives "1;5;" and the line becomes
        // "1335;1;5;".
        return QStringLiteral("1335;") + p;
    case ecRapportoFiscaleDate:
        return QStringLiteral("1336;") + p;
    case ecRapportoGestionaleZ:
        return QStringLiteral("1080;") + p;
    case ecRapportoGestionaleX:
        return QStringLiteral("1070;") + p;
    case ecFraseIntestazione:
        return QStringLiteral("1303;") + p;
    case ecImpostaFont:
        return QStringLiteral("1306;") + p;
    case ecStatoModuloGestionale:
        return QStringLiteral("1033;");
    case ecAnnulloScontrino:
        return QStringLiteral("1324;>");
    case ecChiusuraScontrino:
        return QStringLiteral("1323;");
    case ecCorrezioneScontrino:
        return QStringLiteral("1331;");
    case ecCorrezioneGestionale:
        return QStringLiteral("1027;");
    case ecGiorniUltimoZ:
        return QStringLiteral("1302;17;");
    case ecMessaggioCliente:
        return {};
    default:
        return p; // ecComandoLibero
    }
}

QString GetParametriComandoDiretto(
    int command, const QString &a, const QString &b, const QString &c)
{
    return ElamiXml::GetParametriComandoDiretto(command, a, b, c);
}

QString GetParametriComandoCodice(int command, const QString &a, const QString &b, const QString &c)
{
    switch (command) {
    case ecRapportoFiscaleNZ:
        // Each field is closed by its own separator, the last included; an empty value passes and
        // leaves an empty field, as in "12;;".
        return codeValue(a) + QLatin1Char(';') + codeValue(b) + QLatin1Char(';');
    case ecRapportoFiscaleDate:
        return codeDate(a) + QLatin1Char(';') + codeDate(b) + QLatin1Char(';') + codeValue(c)
            + QLatin1Char(';');
    default:
        return {};
    }
}

QString ResetCommandXml(int command, const QString &parameter)
{
    // The result is dropped; the call is there to reject an unknown number before the XML is
    // built.
    CommandDescription(command);
    return ElamiXml::GetXmlReset(command, parameter);
}

QString ResetCommandCode(int command, const QString &parameter)
{
    CommandDescription(command);
    if (command == ecRapportoFiscaleZ)
        return QStringLiteral("1334;");
    bool ok = false;
    // Only parameter 10 has a reset line, the code that ManagementReportCode returns for report 8.
    // Surrounding spaces are accepted, but "10;" is not a number and gives the empty result,
    // meaning no reset.
    if (command == ecRapportoGestionaleZ && parameter.trimmed().toInt(&ok) == 10 && ok)
        return QStringLiteral("1081;");
    return {};
}

QString ManagementReportName(int report)
{
    checkReport(report);
    // The position is the report number, so the order must match TElamiComandoRapportiGest and the
    // codes array in ManagementReportCode.
    static const char *const names[] = {
        "Reparti (giornaliero)",
        "PLU Interni (giornaliero)",
        "PLU Interni ordinato per Reparto (giornaliero)",
        "Gestionale (giornaliero)",
        "Movimenti di cassa (giornaliero)",
        "Vendite per ora (giornaliero)",
        "Valute (giornaliero)",
        "PLU (BCR) (giornaliero)",
        "Rapporto chiusura fiscale giornaliera",
        "Reparti (periodico)",
        "PLU interni (periodico)",
        "PLU Interni ordinato per Reparto (periodico)",
        "Gestionale (periodico)",
        "Movimenti di cassa (periodico)",
        "Valute (periodico)",
        "PLU (BCR) (periodico)",
        "Scorporo imposta (periodico)",
    };
    return QString::fromUtf8(names[report]);
}

QString ManagementReportCode(int report)
{
    checkReport(report);
    // Indexed by report number like the names, but the codes have gaps: report 6 is 7, report 7 is
    // 9 and report 16 is 20. A code therefore cannot be computed from the number.
    static const int codes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 19, 20};
    return QString::number(codes[report]);
}

QString CrfInfoQuery(int item, bool xmlForm)
{
    return ElamiXml::GetComandoInfo(item, xmlForm);
}

QString CrfInfoItemName(int item)
{
    return NomeCrfInfoItem(item);
}

QString ElamiOptionName(int option)
{
    return NomeKvoElamiOption(option);
}

QString FontStyleName(int style)
{
    return ElamiXml::GetNomeAttributo(style);
}

QString FontSizeName(int size)
{
    return ElamiXml::GetNomeDimensione(size);
}

QStringList FontStylePickList()
{
    // The number before the dash is what FontNumberOfText reads back from a picked entry.
    return {QStringLiteral("0-") + FontStyleName(0)};
}

QStringList FontSizePickList()
{
    return {QStringLiteral("0-") + FontSizeName(0), QStringLiteral("2-") + FontSizeName(2)};
}

QString FontStyleText(int style)
{
    return QStringLiteral("%1- %2").arg(style).arg(FontStyleName(style));
}

QString FontSizeText(int size)
{
    return QStringLiteral("%1- %2").arg(size).arg(FontSizeName(size));
}

int FontNumberOfText(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    bool ok = false;
    // "2- doppia alt." is cut to "2" and gives 2. A text starting with a dash, such as "-3",
    // leaves nothing before it and gives 0.
    const int n = (dash < 0 ? text : text.left(dash)).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString StringReplaceEx(
    const QString &text, const QString &oldText, const QString &newText, int flags)
{
    // An empty search text would match everywhere without moving from forward, so the text is
    // returned unchanged.
    if (oldText.isEmpty())
        return text;
    const bool ignoreCase = flags & srIgnoreCase;
    // Case is ignored by searching upper-cased copies; the pieces of the result are still cut from
    // the original text.
    const QString searched = ignoreCase ? text.toUpper() : text;
    const QString word = ignoreCase ? oldText.toUpper() : oldText;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = findFrom(searched, word, from, flags & srWholeWord);
        if (p < 0)
            break;
        // The search resumes after the matched word and never looks at inserted text, so a
        // replacement containing the searched word cannot loop: "aba" with "a" replaced by "aa"
        // and srAll gives "aabaa".
        result += text.mid(from, p - from) + newText;
        from = p + word.size();
        if (!(flags & srAll))
            break;
    }
    // Adds what follows the last replacement; with no match from is still 0 and the whole text
    // comes back.
    return result + text.mid(from);
}

int WholeWordPos(const QString &word, const QString &text)
{
    if (word.isEmpty())
        return 0;
    // findFrom counts from 0 and returns -1 for no match, so adding 1 gives both the 1-based
    // position and the 0: "PLU" in "PLUS PLU" gives 6.
    return int(findFrom(text, word, 0, true)) + 1;
}

} // namespace ElamiCatalogo

/*
 * Stateless helpers for date names, blank trimming, text extraction, log lines, program launching
 * and colour mixing. They keep nothing between calls; the log and launch helpers resolve their
 * file names through ProgramFolder.
 */
#include "TouchSaleUtils.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString NomeGiornoSettimana(const QDate &date)
{
    static const char16_t *const names[]
        = {u"Domenica", u"Lunedì", u"Martedì", u"Mercoledì", u"Giovedì", u"Venerdì", u"Sabato"};
    // An invalid date has weekday 0, which would otherwise pass for "Domenica".
    if (!date.isValid())
        return {};
    // Qt counts Monday 1 .. Sunday 7.
    return QString::fromUtf16(names[date.dayOfWeek() % 7]);
}

QString NomeMese(const QDate &date)
{
    static const char *const names[] = {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio",
        "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // An invalid date has month 0, which would index the table at -1.
    if (!date.isValid())
        return {};
    return QLatin1String(names[date.month() - 1]);
}

QString TrimSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    // Stopping at start keeps a text of blanks only from being counted twice: it ends with start
    // equal to end and gives an empty string.
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

void TrimSpacesInPlace(QString &text)
{
    text = TrimSpaces(text);
}

void EstraiTraSeparatori(
    QString &text, int &position, QChar opening, QString &value, bool remove, QChar closing)
{
    // The closing character is the last parameter here but comes before remove in ExtractBetween.
    value = ExtractBetween(text, position, opening, closing, remove);
}

bool AppendToLogFile(const QString &fileName, const QString &line)
{
    QFile file(ProgramFolder::findFile(ProgramFolder::path(), fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return file.write(bytes) == bytes.size();
}

bool ExecuteFile(const QString &file, bool show, bool wait)
{
    Q_UNUSED(show);
    const QString path = ProgramFolder::nativePath(file);
    const QFileInfo info(path);
    QProcess process;
    // Whatever is not an executable file, a folder or a document for instance, is handed to
    // xdg-open.
    if (info.isFile() && info.isExecutable()) {
        process.setProgram(info.absoluteFilePath());
    } else {
        process.setProgram(QStringLiteral("xdg-open"));
        process.setArguments({path});
    }
    if (!wait) {
        return process.startDetached();
    }
    process.start();
    if (!process.waitForStarted())
        return false;
    // -1 lifts the default limit of 30 seconds. The exit code is not looked at: true means that
    // the program started.
    process.waitForFinished(-1);
    return true;
}

QColor ColorBlend(const QColor &colour1, const QColor &colour2, int step, int steps)
{
    if (steps == 0)
        return colour1;
    // The conversion to int cuts towards zero: step 1 of 4 from 10 to 20 gives 2.5, so 12, and
    // from 20 to 10 gives -2.5, so 18.
    const auto mix = [&](int c1, int c2) { return int(double(step) * (c2 - c1) / steps) + c1; };
    return QColor(mix(colour1.red(), colour2.red()), mix(colour1.green(), colour2.green()),
        mix(colour1.blue(), colour2.blue()));
}

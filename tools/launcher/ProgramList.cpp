/*
 * Finds the program list and turns its bytes into entries in file order: the text is decoded,
 * split at line feeds and parsed line by line.
 */
#include "ProgramList.h"

#include "CodePage.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// For "rifolo;0,Archivi" the program is "rifolo", wait is false and the text is "Archivi".
ProgramListEntry ParseProgramLine(const QString &line)
{
    ProgramListEntry entry;
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        entry.program = line.left(semicolon);
        entry.wait = line.mid(semicolon + 1, 1) != QLatin1String("0");
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    entry.text = comma >= 0 ? line.mid(comma + 1) : line;
    return entry;
}

QString ProgramListPath(const QString &currentFolder)
{
    return ProgramFolder::findFile(currentFolder, QStringLiteral("Programmi.txt"));
}

std::optional<QList<ProgramListEntry>> ReadProgramListFile(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the file an error too, so that the
    // single-byte reading is used.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = CodePage::fromSingleByte(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Drops one final line feed, which would otherwise add an empty entry. Blank lines elsewhere
    // stay as entries without a program.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<ProgramListEntry> entries;
    if (text.isEmpty())
        return entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        entries.append(ParseProgramLine(line));
    }
    return entries;
}

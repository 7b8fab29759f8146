/*
 * Holds the browser's helpers for settings names, outside programs, folder texts, cell search and
 * password display. ConfrontaValori and SostituisciParola belong together: the first decides
 * whether a cell matches and the second, called with the same options, builds its new text. The
 * routines keep no state between calls.
 */
#include "QuorloUtils.h"

#include "Crypt.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <exception>

namespace quorlo {

QString NomeFileIni()
{
    // Only the last extension goes: a program "quorlo.v2.exe" reads "QUORLO.V2.INI".
    return QFileInfo(ProgramFolder::programName()).completeBaseName().toUpper()
        + QStringLiteral(".INI");
}

int EseguiEAttendi(const QString &commandLine, quint16 showMode)
{
    Q_UNUSED(showMode);
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return -1;
    const QString program = args.takeFirst();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return -1;
    // The user reads what the program shows before the browser goes on.
    process.waitForFinished(-1);
    // A program that crashed gives -1 as well, like one that did not start.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void VerificaCartella(QString &folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))
        && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
}

bool ConfrontaValori(
    const QString &cell, const QString &search, bool textColumn, bool matchCase, bool wholeWord)
{
    // A column that is not text is compared exactly, whatever matchCase says. An empty search text
    // is contained in any cell, so it fails to match only with wholeWord on a filled cell.
    const Qt::CaseSensitivity cs
        = textColumn && !matchCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (wholeWord)
        return cell.compare(search, cs) == 0;
    return cell.contains(search, cs);
}

QString SostituisciParola(const QString &cell, const QString &search, const QString &replacement,
    bool textColumn, bool matchCase, bool wholeWord)
{
    if (!textColumn || wholeWord)
        return replacement;
    const int at
        = int(cell.indexOf(search, 0, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
    if (at < 0)
        return cell;
    // "Rosso rosso" with search "ROSSO", replacement "blu" and matchCase off becomes "blu rosso".
    QString out = cell;
    out.replace(at, search.size(), replacement);
    return out;
}

QString RigaStato(const QStringList &names, const QStringList &texts)
{
    return QLatin1Char('<') + names.join(QStringLiteral(" - ")) + QStringLiteral("> ")
        + texts.join(QStringLiteral(" - "));
}

void AggiungiCartellaVisitata(QStringList &folders, const QString &folder)
{
    // Only the top entry is compared, so visiting A, B and A again keeps A, B, A.
    if (folders.isEmpty() || folders.first() != folder)
        folders.prepend(folder);
    while (folders.size() > MaxCartelleVisitate)
        folders.removeLast();
}

QString testoHashNonDecifrabile()
{
    return QStringLiteral("<password con hash: non decifrabile>");
}

QString MostraDecriptato(const QString &stored, const QString &key)
{
    // Tested before deciphering, as a hash would otherwise go to Crypt as if it were a cipher
    // text.
    if (PasswordHash::isHashText(stored))
        return testoHashNonDecifrabile();
    try {
        return Crypt(QStringLiteral("D"), stored, key);
    } catch (const std::exception &) {
        // Not a cipher text of this key: shown as it is stored.
        return stored;
    }
}

} // namespace quorlo

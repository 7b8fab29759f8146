/*
 * Builds the operator's texts for a settings file in trouble and tells whether given settings were
 * hit by the damage. Refusal covers the states in which the file yields no settings at all;
 * Warning and Damaged look at a file that does read, through its cut-short flag and its list of
 * values that failed to convert. That list grows with the typed reads, so both belong after the
 * reads of the settings they are to judge.
 */
#include "SettingsFileCheck.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDir>

namespace SettingsFileCheck {

namespace {

// How many unreadable values a warning names: it is read on a touch message box.
constexpr int ValuesShown = 4;

QString shownPath(const IniFile &ini)
{
    return QDir::toNativeSeparators(ini.fileName());
}

// Where the printer wizard keeps a copy of each INI file before it changes it.
QString backupFolder()
{
    return QDir::toNativeSeparators(ProgramFolder::path() + QStringLiteral("/Backup/Ini"));
}

QString quoted(QString text)
{
    // A 50-character value is shown as its first 40 characters, three dots and the two quotes, 45
    // characters in all.
    constexpr int Longest = 40;
    if (text.size() > Longest)
        text = text.left(Longest) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString Refusal(const IniFile &ini, bool startsWithout)
{
    QString why;
    // There is no default label, so a compiler can warn when a new state is added and not handled
    // here.
    switch (ini.check().state) {
    case IniFile::State::Missing:
    case IniFile::State::Readable:
        return {};
    case IniFile::State::CannotOpen:
        why = QStringLiteral("i permessi del file non ne consentono la lettura");
        break;
    case IniFile::State::NotText:
        why = QStringLiteral("non è un file di testo");
        break;
    case IniFile::State::NoSections:
        why = QStringLiteral("non contiene alcuna sezione di impostazioni");
        break;
    }
    // The texts go in through one arg call, so a "%1" inside a path is not taken for a
    // placeholder.
    return QStringLiteral("Il file delle impostazioni %1 non si può leggere: %2.\n\r"
                          "Il programma non parte con questo file. Ripristinarlo dalla copia di "
                          "sicurezza (cartella %3)%4.")
        .arg(shownPath(ini), why, backupFolder(),
            startsWithout ? QStringLiteral(", oppure toglierlo dalla cartella del programma per "
                                           "partire con le impostazioni predefinite")
                          : QString());
}

QString Warning(const QList<const IniFile *> &files)
{
    QStringList parts;
    for (const IniFile *ini : files) {
        // Null entries are allowed in the list and skipped.
        if (!ini)
            continue;
        const IniFile::Check check = ini->check();
        const QList<IniFile::UnreadableValue> values = ini->unreadableValues();
        if (!check.cutShort && values.isEmpty())
            continue;
        QString part
            = QStringLiteral("Il file delle impostazioni %1 è danneggiato.").arg(shownPath(*ini));
        if (check.cutShort)
            part += QStringLiteral("\n\rÈ stato troncato: l'ultima riga, %1, è incompleta e le "
                                   "impostazioni che seguivano mancano.")
                        .arg(quoted(check.lastLine));
        if (!values.isEmpty()) {
            part += QStringLiteral("\n\rValori non leggibili, al loro posto quelli predefiniti:");
            // With seven unreadable values the first four are listed and the closing line counts
            // the other 3.
            for (qsizetype i = 0; i < values.size() && i < ValuesShown; ++i)
                part
                    += QStringLiteral("\n\r[%1] %2 = %3")
                           .arg(values.at(i).section, values.at(i).key, quoted(values.at(i).value));
            if (values.size() > ValuesShown)
                part += QStringLiteral("\n\re altri %1").arg(values.size() - ValuesShown);
        }
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    // The advice is added once after the parts of all damaged files, as the backup folder is the
    // same for each.
    return parts.join(QStringLiteral("\n\r"))
        + QStringLiteral("\n\rControllare il file o ripristinarlo dalla copia di sicurezza "
                         "(cartella %1).")
              .arg(backupFolder());
}

bool Damaged(const IniFile &ini, const QList<std::pair<QString, QString>> &keys)
{
    // Any key may have stood in the lost tail, so a cut file counts as damaged whatever keys are
    // asked for, even with an empty list.
    if (ini.check().cutShort)
        return true;
    for (const IniFile::UnreadableValue &u : ini.unreadableValues()) {
        for (const auto &[section, key] : keys) {
            if (u.section.compare(section, Qt::CaseInsensitive) == 0
                && u.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace SettingsFileCheck

/*
 * Finds the INI files of a run and hands out one cached object for each. The locators search the
 * program folder and tell a missing file once, by a flag per file in ProgramIni; the getters call
 * them on first use and keep the resulting IniFile. Asking for the back-office file also opens the
 * sale one, because a sale setting may name another path for it.
 */
#include "UApplication.h"

#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <memory>
#include <stdexcept>

namespace {
const QString BackOfficeFirst = QStringLiteral("Cuvodesk.ini");
const QString BackOfficeSecond = QStringLiteral("Cuvomat.ini");

void show(IniMessageSink *sink, const QString &text)
{
    if (sink)
        sink->showMessage(text);
    else
        qWarning().noquote() << text;
}

// The path is resolved through findPath first, so another letter case still matches; a folder of
// that name does not count.
bool fileFound(const QString &path)
{
    return !path.isEmpty() && QFileInfo(ProgramFolder::findPath(path)).isFile();
}

// The first of two documented files found in the program folder.
bool findPair(QString &path, const QString &first, const QString &second)
{
    const QString folder = ProgramFolder::path();
    // The order matters: with both files present the first name wins.
    for (const QString &name : {first, second}) {
        if (ProgramFolder::fileExists(folder, name)) {
            path = ProgramFolder::findFile(folder, name);
            return true;
        }
    }
    return false;
}

// Searches again at every call; shown holds back only the message. When nothing is found path
// keeps the caller's value, which GetBackOfficeIni then quotes in its exception.
void locatePair(
    QString &path, const QString &first, const QString &second, bool &shown, IniMessageSink *sink)
{
    if (findPair(path, first, second) || shown)
        return;
    // Set before the message goes out, so a look-up made while it is on screen does not show it
    // again.
    shown = true;
    show(sink,
        QStringLiteral("Nel percorso \"%1\" non è stato trovato né file %2 né il file %3 di "
                       "configurazione della procedura. La procedura utilizzerà la "
                       "parametrizzazione pre-impostata (default).")
            .arg(ProgramFolder::pathWithSlash(), first, second));
}
} // namespace

bool FindBackOfficeIni(QString &path)
{
    return findPair(path, BackOfficeFirst, BackOfficeSecond);
}

// These are defined here because the header only forward-declares IniFile, and unique_ptr needs
// the complete type to delete it.
ProgramIni::ProgramIni() = default;
ProgramIni::~ProgramIni() = default;
ProgramIni::ProgramIni(ProgramIni &&) noexcept = default;
ProgramIni &ProgramIni::operator=(ProgramIni &&) noexcept = default;

void ProgramIni::LocateBackOfficeIni(QString &path, IniMessageSink *sink)
{
    locatePair(path, BackOfficeFirst, BackOfficeSecond, m_backOfficeShown, sink);
}

void ProgramIni::LocateSaleIni(QString &path, IniMessageSink *sink)
{
    locatePair(
        path, QStringLiteral("Tessarino.ini"), QStringLiteral("Cuvotap.ini"), m_saleShown, sink);
}

// For a program named Gorvik this looks for GORVIK.INI in any letter case, and when there is none
// sets path to Gorvik.ini in the program folder.
void ProgramIni::LocateOwnIni(QString &path, IniMessageSink *sink)
{
    const QString folder = ProgramFolder::path();
    const QString upper = ProgramFolder::programName().toUpper() + QStringLiteral(".INI");
    if (ProgramFolder::fileExists(folder, upper)) {
        path = ProgramFolder::findFile(folder, upper);
        return;
    }
    // A file created later gets the documented spelling.
    path = ProgramFolder::pathWithSlash() + ProgramFolder::programName() + QStringLiteral(".ini");
    if (!m_ownShown) {
        m_ownShown = true;
        show(sink,
            QStringLiteral("Nel percorso \"%1\" non è stato trovato il file %2 di configurazione "
                           "della procedura. La procedura utilizzerà la parametrizzazione "
                           "pre-impostata (default).")
                .arg(ProgramFolder::pathWithSlash(), upper));
    }
}

IniFile *ProgramIni::GetBackOfficeIni(IniMessageSink *sink)
{
    QString path = IniValuePath(
        GetSaleIni(sink)->readString(QStringLiteral("Generale"), QStringLiteral("IniCuvodesk")));
    if (!fileFound(path))
        LocateBackOfficeIni(path, sink);
    if (!m_backOffice) {
        // Tested again because the locator leaves path untouched when it finds neither file.
        if (!fileFound(path))
            throw OperationError(QStringLiteral("Ini Cuvodesk non trovato in path: ") + path);
        m_backOffice = std::make_unique<IniFile>(ProgramFolder::findPath(path));
    }
    return m_backOffice.get();
}

// A missing sale INI is no error here, unlike in GetBackOfficeIni. The object made then is kept,
// so a file created later is picked up only by a new ProgramIni.
IniFile *ProgramIni::GetSaleIni(IniMessageSink *sink)
{
    // With neither file the object reads an empty name: every key its default.
    if (!m_sale) {
        QString path;
        LocateSaleIni(path, sink);
        m_sale = std::make_unique<IniFile>(path);
    }
    return m_sale.get();
}

IniFile *ProgramIni::GetServerIni(IniMessageSink *sink)
{
    if (!m_own) {
        // LocateOwnIni fills this in either case, so the object has a file name even before the
        // file exists.
        QString path;
        LocateOwnIni(path, sink);
        m_own = std::make_unique<IniFile>(path);
    }
    return m_own.get();
}

// "Dati\Export" becomes Dati/Export below the program folder, while "/srv/dati" stays as it is.
QString IniValuePath(const QString &value)
{
    const QString native = ProgramFolder::nativePath(value);
    if (native.isEmpty() || QDir::isAbsolutePath(native))
        return native;
    return ProgramFolder::pathWithSlash() + native;
}

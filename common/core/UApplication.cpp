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
struct State {
    bool backOfficeShown = false;
    bool saleShown = false;
    bool ownShown = false;
    std::unique_ptr<IniFile> backOffice;
    std::unique_ptr<IniFile> sale;
    std::unique_ptr<IniFile> own;
};

State &state()
{
    static State s;
    return s;
}

void show(IniMessageSink *sink, const QString &text)
{
    if (sink)
        sink->showMessage(text);
    else
        qWarning().noquote() << text;
}

bool fileFound(const QString &path)
{
    return !path.isEmpty() && QFileInfo(ProgramFolder::findPath(path)).isFile();
}

// The first of two documented files found in the program folder.
bool locatePair(
    QString &path, const QString &first, const QString &second, bool &shown, IniMessageSink *sink)
{
    const QString folder = ProgramFolder::path();
    for (const QString &name : {first, second}) {
        if (ProgramFolder::fileExists(folder, name)) {
            path = ProgramFolder::findFile(folder, name);
            return true;
        }
    }
    if (!shown) {
        shown = true;
        show(sink,
            QStringLiteral("Nel percorso \"%1\" non è stato trovato né file %2 né il file %3 di "
                           "configurazione della procedura. La procedura utilizzerà la "
                           "parametrizzazione pre-impostata (default).")
                .arg(ProgramFolder::pathWithSlash(), first, second));
    }
    return false;
}
// The file the locator finds, opened at the first call and kept.
IniFile *locatedOnce(std::unique_ptr<IniFile> &slot, void (*locate)(QString &, IniMessageSink *),
    IniMessageSink *sink)
{
    if (!slot) {
        QString path;
        locate(path, sink);
        slot = std::make_unique<IniFile>(path);
    }
    return slot.get();
}
} // namespace

void LocateBackOfficeIni(QString &path, IniMessageSink *sink)
{
    locatePair(path, QStringLiteral("Cuvodesk.ini"), QStringLiteral("Cuvomat.ini"),
        state().backOfficeShown, sink);
}

void LocateSaleIni(QString &path, IniMessageSink *sink)
{
    locatePair(path, QStringLiteral("Tessarino.ini"), QStringLiteral("Cuvotap.ini"),
        state().saleShown, sink);
}

void LocateOwnIni(QString &path, IniMessageSink *sink)
{
    const QString folder = ProgramFolder::path();
    const QString upper = ProgramFolder::programName().toUpper() + QStringLiteral(".INI");
    if (ProgramFolder::fileExists(folder, upper)) {
        path = ProgramFolder::findFile(folder, upper);
        return;
    }
    // A file created later gets the documented spelling.
    path = ProgramFolder::pathWithSlash() + ProgramFolder::programName() + QStringLiteral(".ini");
    if (!state().ownShown) {
        state().ownShown = true;
        show(sink,
            QStringLiteral("Nel percorso \"%1\" non è stato trovato il file %2 di configurazione "
                           "della procedura. La procedura utilizzerà la parametrizzazione "
                           "pre-impostata (default).")
                .arg(ProgramFolder::pathWithSlash(), upper));
    }
}

IniFile *GetBackOfficeIni(IniMessageSink *sink)
{
    State &s = state();
    QString path = IniValuePath(
        GetSaleIni(sink)->readString(QStringLiteral("Generale"), QStringLiteral("IniCuvodesk")));
    if (!fileFound(path))
        LocateBackOfficeIni(path, sink);
    if (!s.backOffice) {
        if (!fileFound(path))
            throw OperationError(QStringLiteral("Ini Cuvodesk non trovato in path: ") + path);
        s.backOffice = std::make_unique<IniFile>(ProgramFolder::findPath(path));
    }
    return s.backOffice.get();
}

IniFile *GetSaleIni(IniMessageSink *sink)
{
    // With neither file the object reads an empty name: every key its default.
    return locatedOnce(state().sale, &LocateSaleIni, sink);
}

IniFile *GetServerIni(IniMessageSink *sink)
{
    return locatedOnce(state().own, &LocateOwnIni, sink);
}

void ResetApplicationIni()
{
    State &s = state();
    s.backOffice.reset();
    s.sale.reset();
    s.own.reset();
    s.backOfficeShown = s.saleShown = s.ownShown = false;
}

QString IniValuePath(const QString &value)
{
    const QString native = ProgramFolder::nativePath(value);
    if (native.isEmpty() || QDir::isAbsolutePath(native))
        return native;
    return ProgramFolder::pathWithSlash() + native;
}

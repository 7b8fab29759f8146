/*
 * Finds the INI files beside the program, turns their sections into dataset records and writes
 * single records back. The constructor fixes the folder and the sale INI kind, and the path
 * getters build on both. The sale and back-office loads go through loadSections, while the Plurex
 * load appends its one record itself; in both cases readKeys fills the fields. Saving resolves the
 * section, takes a backup if that kind of file has none in this run, then writes the current
 * record key by key. A section number is a position in the caller's list, so loading and saving a
 * dataset must use the same list.
 */
#include "TDmFileIni.h"

#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "SectionDataset.h"
#include "SystemClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

// An empty folder stays empty: adding a slash would turn a relative path into one starting at the
// root.
QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// A path read from an INI value: backslashes as separators, relative to the folder.
QString valuePath(const QString &folder, const QString &value)
{
    const QString native = ProgramFolder::nativePath(value.trimmed());
    // An empty result tells the caller that nothing was set, so it must not be joined to the
    // folder. The folder is expected to end in a slash: "/opt/app/" and "cfg\desk.ini" give
    // "/opt/app/cfg/desk.ini".
    if (native.isEmpty() || QDir::isAbsolutePath(native))
        return native;
    return folder + native;
}

// The keys of the record being appended, read from SECTION; missing keys take the key's
// tag as their default when USETAGS (1 meaning true), zero and false otherwise.
void readKeys(SectionDataset &ds, const IniFile &ini, const QString &section, bool useTags)
{
    // The dataset must already be in an appended or editing record, and the caller posts it.
    for (const SectionDataset::Key &key : ds.keys()) {
        switch (key.kind) {
        case SectionDataset::KeyKind::String:
            // Strings have no tag default, even when useTags is set.
            ds.setValue(key.name, ini.readString(section, key.name));
            break;
        case SectionDataset::KeyKind::Integer:
            ds.setValue(key.name, ini.readInteger(section, key.name, useTags ? key.tag : 0));
            break;
        case SectionDataset::KeyKind::Boolean:
            // Only a tag of exactly 1 makes a missing boolean true; a tag of 2 gives false.
            ds.setValue(key.name, ini.readBool(section, key.name, useTags && key.tag == 1));
            break;
        }
    }
}

} // namespace

TDmFileIni::TDmFileIni(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_folder(withSlash(programFolder))
    , m_clock([] { return SystemClock::now(); })
{
    // The kind is settled once, here. A sale INI added or removed later does not change it for
    // this object.
    const bool tessaro = ProgramFolder::fileExists(m_folder, QStringLiteral("Tessaro.ini"));
    const bool tessarino = ProgramFolder::fileExists(m_folder, QStringLiteral("Tessarino.ini"));
    m_kind = tessaro && tessarino ? Entrambi
        : tessaro                 ? SoloTessaro
        : tessarino               ? SoloTessarino
                                  : NessunIni;
}

QString TDmFileIni::GetIniTessaro() const
{
    switch (m_kind) {
    case SoloTessaro:
        return QStringLiteral("Tessaro.ini");
    case SoloTessarino:
        return QStringLiteral("Tessarino.ini");
    case Entrambi:
        throw RefusedError(
            QStringLiteral("Ini non determinabile in TDmFileIni.GetIniTessaro: presenti sia "
                           "Tessaro.ini che Tessarino.ini"));
    case NessunIni:
        break;
    }
    // With no sale INI the caller gets a placeholder name and no exception, unlike the case of
    // both files, where choosing one could write to the wrong program's settings.
    return QStringLiteral("<sconosciuto>");
}

QString TDmFileIni::saleIniPath() const
{
    return ProgramFolder::findFile(m_folder, GetIniTessaro());
}

QString TDmFileIni::GetIniCuvodesk() const
{
    // Testing the kind first keeps GetIniTessaro from throwing when both sale INIs exist; that
    // case and the case of neither go straight to Cuvodesk.ini.
    if (m_kind == SoloTessaro || m_kind == SoloTessarino) {
        const IniFile sale(saleIniPath());
        const QString named = valuePath(
            m_folder, sale.readString(QStringLiteral("Generale"), QStringLiteral("IniCuvodesk")));
        // A value naming a missing file or a folder is passed over in favour of the default below.
        if (!named.isEmpty() && QFileInfo(ProgramFolder::findPath(named)).isFile())
            return ProgramFolder::findPath(named);
    }
    return ProgramFolder::findFile(m_folder, QStringLiteral("Cuvodesk.ini"));
}

QString TDmFileIni::GetPlurexIniFileName(const QString &folder) const
{
    const QString path = ProgramFolder::findPath(
        withSlash(ProgramFolder::nativePath(folder)) + QStringLiteral("config/Davolo.ini"));
    if (!QFileInfo(path).isFile())
        throw OperationError(QStringLiteral(
            "Ini programma Plurex non trovato nel percorso \"%1\". TDmFileIni.GetPlurexIniFileName")
                                 .arg(path));
    return path;
}

QString TDmFileIni::GetBackupFolder() const
{
    const QString backup = m_folder + QStringLiteral("Backup/Ini");
    if (QFileInfo(backup).isDir())
        return backup + QLatin1Char('/');
    // mkdir makes one level at a time, so the parent comes first. Its results are not tested,
    // because the isDir check that follows decides between the new folder and the program folder.
    QDir(m_folder).mkdir(QStringLiteral("Backup"));
    QDir(m_folder + QStringLiteral("Backup")).mkdir(QStringLiteral("Ini"));
    return QFileInfo(backup).isDir() ? backup + QLatin1Char('/') : m_folder;
}

QString TDmFileIni::Backup(const QString &fileName) const
{
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Impossibile aprire il file \"%1\": %2")
                                 .arg(fileName, source.errorString()));
    const QByteArray bytes = source.readAll();
    // The full file name is kept in front of the time, so Tessaro.ini becomes "Tessaro.ini.",
    // fourteen digits and ".ini", and copies of different files stay apart.
    const QString target = GetBackupFolder() + QFileInfo(fileName).fileName() + QLatin1Char('.')
        + m_clock().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".ini");
    QSaveFile copy(target);
    // QSaveFile writes to a temporary file and gives it the final name on commit, so a failed
    // write leaves no partial copy under the backup's name.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        throw OperationError(QStringLiteral("Impossibile scrivere la copia di sicurezza \"%1\": %2")
                                 .arg(target, copy.errorString()));
    return target;
}

void TDmFileIni::loadSections(SectionDataset &ds, const QString &fileName,
    const QStringList &sections, bool useTags, bool onlyExisting) const
{
    const IniFile ini(fileName);
    ds.reset();
    for (int i = 0; i < sections.size(); ++i) {
        const QString &section = sections.at(i);
        // The test comes before append, so a skipped section leaves no blank record. The index
        // still counts it: of three sections with the second empty, the records carry 0 and 2.
        if (onlyExisting && ini.keys(section).isEmpty())
            continue;
        ds.append();
        if (!section.isEmpty())
            ds.setValue(QStringLiteral("nr_sezione"), i);
        readKeys(ds, ini, section, useTags);
        // Posting fires the owner's dataset events. TDmFiscale raises its m_loading flag around
        // the load so that this post does not write the file back.
        ds.post();
    }
}

void TDmFileIni::LoadSaleIniSections(SectionDataset &ds, const QStringList &sections) const
{
    loadSections(ds, saleIniPath(), sections, true, false);
}

void TDmFileIni::LoadBackOfficeIniSections(SectionDataset &ds, const QStringList &sections) const
{
    loadSections(ds, GetIniCuvodesk(), sections, true, false);
}

void TDmFileIni::LoadExistingBackOfficeIniSections(
    SectionDataset &ds, const QStringList &sections) const
{
    loadSections(ds, GetIniCuvodesk(), sections, false, true);
}

void TDmFileIni::LoadPlurexSection(
    SectionDataset &ds, const QString &folder, const QString &section) const
{
    // Davolo.ini records carry their section by name: the list holds it alone and
    // nr_sezione stays empty.
    const IniFile ini(GetPlurexIniFileName(folder));
    ds.reset();
    ds.append();
    readKeys(ds, ini, section, false);
    ds.post();
}

QString TDmFileIni::sectionOf(
    SectionDataset &ds, const QStringList &sections, const QString &operation)
{
    // A pending edit is posted first, which runs the dataset's own post events before the section
    // is looked up.
    if (ds.active() && ds.isEditing())
        ds.post();
    if (!ds.active() || ds.isEmpty())
        throw OperationError(
            QStringLiteral("Errore in %1(). Nessun record nella tabella").arg(operation));
    const int index = ds.section();
    if (index < 0 || index >= sections.size())
        throw OperationError(
            QStringLiteral("Errore in %1(). Sezione %2 non prevista").arg(operation).arg(index));
    return sections.at(index);
}

void TDmFileIni::save(SectionDataset &ds, FileKind kind, const QString &fileName,
    const QString &section, const QString &operation)
{
    // The flag is set after Backup returns. If the copy fails, the exception leaves before the INI
    // is written, and the next save tries the backup again.
    bool &backedUp = m_backedUp[int(kind)];
    if (!backedUp) {
        Backup(fileName);
        backedUp = true;
    }
    IniFile ini(fileName);
    // SaveIniPlurex passes its section by name and skips sectionOf, so pending edits and an empty
    // dataset have to be handled here as well.
    ds.postIfEditing();
    if (!ds.active() || ds.isEmpty())
        throw OperationError(
            QStringLiteral("Errore in %1(). Nessun record nella tabella").arg(operation));
    for (const SectionDataset::Key &key : ds.keys()) {
        // Keys that isWritten refuses are left as they are in the file. The others are written
        // even if the file lacked them, so a default taken on loading becomes an explicit value.
        if (!SectionDataset::isWritten(key.name))
            continue;
        const Field f = ds.fieldByName(key.name);
        switch (key.kind) {
        case SectionDataset::KeyKind::String:
            ini.writeString(section, key.name, f.asString());
            break;
        case SectionDataset::KeyKind::Integer:
            ini.writeInteger(section, key.name, f.asInteger());
            break;
        case SectionDataset::KeyKind::Boolean:
            ini.writeBool(section, key.name, f.asBoolean());
            break;
        }
    }
}

void TDmFileIni::SaveIniTessaro(SectionDataset &ds, const QStringList &sections)
{
    const QString operation = QStringLiteral("SaveIniTessaro");
    save(ds, FileKind::Tessaro, saleIniPath(), sectionOf(ds, sections, operation), operation);
}

void TDmFileIni::SaveIniCuvodesk(SectionDataset &ds, const QStringList &sections)
{
    const QString operation = QStringLiteral("SaveIniCuvodesk");
    save(ds, FileKind::Cuvodesk, GetIniCuvodesk(), sectionOf(ds, sections, operation), operation);
}

void TDmFileIni::SaveIniPlurex(SectionDataset &ds, const QString &folder, const QString &section)
{
    save(ds, FileKind::Plurex, GetPlurexIniFileName(folder), section,
        QStringLiteral("SaveIniPlurex"));
}

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class SectionDataset;

// The INI files the wizard writes and how their sections become records: the touch
// program's sale INI (Tessaro.ini or Tessarino.ini beside the program), the back-office
// INI and the fiscal bridge program's Davolo.ini. Loading fills a section dataset, one
// record per listed section, with per-key defaults; saving writes the current record
// back key by key, keeping every other key, comment and section of the file. Before the
// first save of a run each file is copied, dated, into the backup folder; a file that
// cannot be copied is not written.
//
// Failures are std::runtime_error with Italian messages.
class TDmFileIni : public QObject {
    Q_OBJECT
public:
    // Which sale INI is beside the program.
    enum SaleIniKind { NessunIni = 0, SoloTessaro = 1, SoloTessarino = 2, Entrambi = 3 };
    // The three files the wizard writes, each backed up once per run.
    enum class FileKind { Tessaro, Cuvodesk, Plurex };

    // programFolder: with or without its trailing '/'.
    explicit TDmFileIni(const QString &programFolder, QObject *parent = nullptr);

    // The time the backup names take (tests).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QString GetProgramFolder() const { return m_folder; }
    SaleIniKind saleIniKind() const { return m_kind; }
    // "<sconosciuto>", "Tessaro.ini" or "Tessarino.ini"; throws when both exist.
    QString GetIniTessaro() const;
    // The sale INI's path (found without regard to letter case).
    QString saleIniPath() const;
    // [Generale] IniCuvodesk of the sale INI when it names an existing file, else the
    // program folder's Cuvodesk.ini.
    QString GetIniCuvodesk() const;
    // folder + "config/Davolo.ini"; throws when that file is missing.
    QString GetPlurexIniFileName(const QString &folder) const;
    // program folder + "Backup/Ini/", created when missing (the program folder itself
    // when it cannot be created).
    QString GetBackupFolder() const;
    bool backedUp(FileKind kind) const { return m_backedUp[int(kind)]; }

    void LoadSaleIniSections(SectionDataset &ds, const QStringList &sections) const;
    void LoadBackOfficeIniSections(SectionDataset &ds, const QStringList &sections) const;
    // Only the listed sections that have at least one key give a record; no tags.
    void LoadExistingBackOfficeIniSections(SectionDataset &ds, const QStringList &sections) const;
    void LoadPlurexSection(SectionDataset &ds, const QString &folder, const QString &section) const;

    void SaveIniTessaro(SectionDataset &ds, const QStringList &sections);
    void SaveIniCuvodesk(SectionDataset &ds, const QStringList &sections);
    void SaveIniPlurex(SectionDataset &ds, const QString &folder, const QString &section);

    // Copies the file into the backup folder, named after it with the date and time;
    // the copy's path. Throws when the file cannot be read or the copy written.
    QString Backup(const QString &fileName) const;

private:
    void loadSections(SectionDataset &ds, const QString &fileName, const QStringList &sections,
        bool useTags, bool onlyExisting) const;
    void save(SectionDataset &ds, FileKind kind, const QString &fileName, const QString &section,
        const QString &operation);
    static QString sectionOf(
        SectionDataset &ds, const QStringList &sections, const QString &operation);

    QString m_folder;
    SaleIniKind m_kind = NessunIni;
    bool m_backedUp[3] = {false, false, false};
    std::function<QDateTime()> m_clock;
};

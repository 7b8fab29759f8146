#pragma once

#include "ExportRecordFormat.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class TGlobalSettings;
class Database;
#include "IniFile.h"
class TDeskPrompter;
class TExportProgress;

// The export files of the outside order-printing program: articles, messages,
// variants, waiters, tables and print sectors as files of fixed-length records (the
// record of code n at byte (n - 1) * (L + 2), 999 slots, Windows-1252), split messages
// and message pairs as text files. Where the files go comes from the back office's
// [Tabelle da esportare] MonitorFileIni, the order-printing program's own INI: with
// no such setting every operation does nothing.
//
// Failures (the order-printing INI missing, a file that cannot be written) throw
// std::runtime_error with an Italian message naming the operation; a file keeps what
// was written before.
class TDmExportTable : public QObject {
    Q_OBJECT
public:
    enum Kind : quint8 {
        Articoli = 0,
        Messaggi = 1,
        Varianti = 2,
        Camerieri = 3,
        Tavoli = 4,
        Settori = 5,
        SplitMsg = 6,
        Glob2Msg = 7,
    };
    static constexpr int MaxCodice = 999;
    static constexpr int MaxSettore = 99;
    static const QString Section;
    static const QString WaitMessage;

    // settings: the back office's INI, the run's (its start-up owns it and outlives the
    // module) or one of the module's own (a test's).
    TDmExportTable(
        Database *cuvoro, TDeskPrompter &prompter, IniFile &settings, QObject *parent = nullptr);
    TDmExportTable(Database *cuvoro, TDeskPrompter &prompter, std::unique_ptr<IniFile> settings,
        QObject *parent = nullptr);
    ~TDmExportTable() override;

    void setProgress(TExportProgress *progress) { m_progress = progress; }
    // Whether the warning about codes left out mentions the handhelds.
    // (default: the program setting [Palmare] ConfiguraPalmare at the time).
    void setConfiguraPalmare(bool on) { m_configuraPalmare = on; }
    // The program settings that give ConfiguraPalmare (none: the default, off).
    void setProgramSettings(const TGlobalSettings *settings) { m_program = settings; }

    // Rebuilds the fixed-record file of kinds 0 to 5: 999 blank slots, then every
    // row's record at its place. Codes the file cannot hold are left out and named
    // in one warning.
    void ExportTable(quint8 kind);
    // Rewrites the text file of kind 6 or 7.
    void ExportTextTable(quint8 kind);
    // Rewrites the record of one code in an existing file of kinds 0 to 5.
    void ExportRecord(quint8 kind, int id);
    // Blanks the record of one code in an existing file of kinds 0 to 5.
    void ClearRecord(quint8 kind, int id);

    // The file of a kind; empty when the export is off or the kind has no file name.
    QString GetFileNameFromType(quint8 kind) const;
    // The record length L of a kind (0 for the text kinds).
    static int GetRecordLength(quint8 kind);
    // The record of a row of kind 0 to 5 (fields upper case), without line end.
    QString BuildRecord(quint8 kind, const QVariantMap &row) const;
    static ExportRecordFormat::Layout layout(quint8 kind);
    // The component name the warning uses (TtArticoli ...).
    static QString componentName(quint8 kind);
    // The text line of kind 6 or 7, without line end.
    QString BuildTextLine(quint8 kind, const QVariantMap &row) const;

private:
    QList<QVariantMap> readRows(quint8 kind, std::optional<int> id) const;
    int maxCode(quint8 kind) const;
    void writeSlot(const QString &fileName, int id, const QByteArray &bytes, const QString &op);
    // The existing file whose slot `id` of a record kind is written in; empty (nothing to
    // write) for another kind, a code out of the file's range or a file not made yet.
    QString slotFile(quint8 kind, int id) const;

    Database *m_cuvoro;
    TDeskPrompter &m_prompter;
    std::unique_ptr<IniFile> m_ownSettings;
    IniFile *m_settings;
    TExportProgress *m_progress = nullptr;
    std::optional<bool> m_configuraPalmare;
    const TGlobalSettings *m_program = nullptr;
};

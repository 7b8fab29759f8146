#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Database;
class IniFile;
class MemTable;
class Table;
class TDeskPrompter;

// The handheld terminals' data (alias CUVOPALMEURO), rebuilt from the touch layout and
// the master tables: one copy of every exported article, variant, message, search key
// and room for each handheld of T_PALM_PARAM, and each handheld table written as a text
// file for the handhelds' loader. The marks of what is exported are kept here too: the
// articles in the export list (written to the touch keys by PrepareHandheldData), the
// variants, messages, rooms and search keys in their own FL_PALMARE.
//
// The handheld parameter rows carry the handheld's password as its own files need it
// (in the clear in Parametri.txt); it is never logged nor shown but in the masked field.
class TDmConfPalm : public QObject {
    Q_OBJECT
public:
    static constexpr int TastiRicerca = 14;

    // The handheld database is opened by its alias; a failure is told and leaves the
    // module unusable (usable() false). maxExportCode: see MaxExportCode.
    TDmConfPalm(Database *cuvoro, Database *touch, TDeskPrompter *prompter, int maxExportCode,
        QObject *parent = nullptr);
    ~TDmConfPalm() override;

    bool usable() const { return m_usable; }
    Database *palm() const { return m_palm.get(); }

    MemTable &HandheldExportList() const { return *m_list; }
    Table &TtPalmParam() const { return *m_param; }
    Table &TtVarianti() const { return *m_varianti; }
    Table &TtMessaggi() const { return *m_messaggi; }
    Table &TtSale() const { return *m_sale; }
    Table &TtTasti() const { return *m_tasti; }

    // The largest article code the order-printing export takes: [Tabelle da esportare]
    // MonitorFileIni of the back-office settings names a file whose [DriverCommon]
    // MaxCodLen (default 3, at most 4) gives that many nines; without the file, or with
    // MaxCodLen not above 0, 2147483647.
    static int MaxExportCode(const IniFile *settings);

    // Rebuilds the export list for a date (invalid: today).
    void LoadArticleList(const QDate &date = {});
    // The variants offered: "(ID <100) or (ID > 500)", replaced when T_Opera_var has rows.
    void SetVariantFilter();
    // Exactly 14 search keys marked.
    [[nodiscard]] bool CheckSearchKeys() const;
    int SearchKeyCount() const;
    // The keys still free while the current key is being edited: its change counted.
    int SearchKeysLeft() const;

    // Rebuilds every handheld table but T_PALM_PARAM, in one transaction, and gives the
    // touch keys the article marks. Tells the outcome; false after a failure, the
    // handheld tables then left as they were.
    [[nodiscard]] bool PrepareHandheldData();

    // Writes one table as text: 0 T_PALM_PARAM, 1 T_PALM_TASTI, 2 A_PALM_ARTICOLI,
    // 3 A_PALM_VARIANTI, 4 A_PALM_MESSAGGI, 5 T_PALM_SALE, 6 T_tavolo. One line per row,
    // fields separated by ";", CR LF, Windows-1252. progress(done, total) follows the rows.
    // Throws when the file cannot be written (an older file is then kept).
    using Progress = std::function<void(int done, int total)>;
    void ExportTableToText(int index, const QString &fileName, const Progress &progress = {});

    // "Esporta": with exactly 14 search keys marked (else the warning "Completare la
    // selezione dei tasti ricerca"), rebuilds the handheld tables and, only when that
    // succeeded, writes the text files, tells "Il trasferimento è stato eseguito con
    // successo" and stores a valid menu date as "Data Menu". False when it stopped
    // early; a failure writing the files throws (the date is then not stored).
    bool Esporta(const QString &folder, const QDate &menuDate,
        const std::function<void(int step)> &step = {}, const Progress &progress = {});

    // The time written into the rebuilt rows (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The export steps, named as their files: Parametri, Tasti, Articoli, ...
    static QStringList Passi();
    // Writes every step's file into the folder; step(i) is told before each one.
    // Throws "Attenzione! La directory selezionata non esiste" for a missing folder.
    void EsportaTesti(const QString &folder, const std::function<void(int step)> &step = {},
        const Progress &progress = {});

private:
    void openTables();
    void searchKeyEdits();
    // The steps of PrepareHandheldData, each into the handheld tables of every handheld.
    struct HandheldCopy;
    void copyArticles(HandheldCopy &c);
    void copyVariants(HandheldCopy &c);
    void copyMessages(HandheldCopy &c);
    void copyKeys(HandheldCopy &c);
    void copyRooms(HandheldCopy &c);
    void copyVariantOperators(HandheldCopy &c);

    Database *m_cuvoro;
    Database *m_touch;
    TDeskPrompter *m_prompter;
    int m_maxExportCode;
    std::unique_ptr<Database> m_palm;
    bool m_usable = false;
    MemTable *m_list = nullptr;
    Table *m_param = nullptr;
    Table *m_varianti = nullptr;
    Table *m_messaggi = nullptr;
    Table *m_sale = nullptr;
    Table *m_tasti = nullptr;
    QString m_tastoPrima;
    std::function<QDateTime()> m_clock;
};

#pragma once

#include "FieldKind.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class Database;
class Dataset;
class HandheldXmlDocument;

// The handheld's data files: the menu (touch buttons, set menus), the rooms and
// tables, variants and messages, the touch groups and keypad keys, and the
// handheld's own preferences, each written as XML into the export folder. A file is
// written whole or not at all; an error stops the export (the files written before
// it stay) and reaches the caller.
//
// The preferences file carries the handheld's password as the handheld reads it
// (text, as every other text field); it is never written to the log.
class THandheldExport : public QObject {
    Q_OBJECT
public:
    // mat: CUVOMATEURO, tap: CUVOTAPEURO (touch layout), palm: CUVOPALMEURO.
    THandheldExport(Database &mat, Database &tap, Database &palm, QObject *parent = nullptr);

    void setExportFolder(const QString &folder) { m_folder = folder; }
    void setHandheldId(int id) { m_handheldId = id; }
    // The date of the menu of the day; invalid: none.
    void setMenuDate(const QDate &date) { m_menuDate = date; }
    // Also the set menus ([Palmare] MenuGestione).
    void setMenuGestione(bool on) { m_menuGestione = on; }
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }

    // The variants left out of the handheld: those above the first code of
    // T_Opera_var up to the first plus the last (the codes the variant generators
    // use). Read once, when the loader starts.
    void ImpostaFiltroVarianti();
    QString filtroVarianti() const { return m_filtroVarianti; }

    // Writes every file in order and returns their full names.
    QStringList EsportaTabelle();

    // The key index of a touch group: its order and its code, each as two digits
    // at least, read as one number (order 3, code 12: 312); 9999 for a missing group.
    int GetIndiceTasto(int groupId);

    static QStringList FileNames();
    static QStringList MenuFileNames();

private:
    struct Column {
        QString label;
        FieldKind kind;
        std::function<QVariant(Dataset &)> value;
    };
    // Runs on each record before its columns are read.
    using RecordHook = std::function<void(Dataset &)>;
    void EsportaTabella(Dataset &dataset, const QList<Column> &columns, const QString &fileName,
        const QString &recordName, const QString &listName, const RecordHook &onRecord = {});
    void ExportDataSet(Dataset &dataset, const QList<Column> &columns, const QString &recordName,
        HandheldXmlDocument &doc, const RecordHook &onRecord = {});
    // A column straight from a field of the dataset, with the field's kind.
    static Column field(Dataset &dataset, const QString &label, const QString &fieldName);
    static Column constant(const QString &label, FieldKind kind, const QVariant &value);

    void appendSetMenuArticles(HandheldXmlDocument &doc);
    void appendKeypadKeys(HandheldXmlDocument &doc);
    void exportArticles();
    void exportTablesAndRooms();
    void exportVariantsAndKeys();
    void exportPreferences();
    void exportMessagesAndLinks();
    void exportMenus();
    int menuNumber(const QString &table, const QVariant &code) const;
    void log(const QString &line) const;

    Database &m_mat;
    Database &m_tap;
    Database &m_palm;
    QString m_folder;
    int m_handheldId = 0;
    QDate m_menuDate;
    bool m_menuGestione = false;
    QString m_filtroVarianti;
    QHash<int, int> m_groupOrder;
    bool m_groupsRead = false;
    QStringList m_written;
    std::function<void(const QString &)> m_log;
};

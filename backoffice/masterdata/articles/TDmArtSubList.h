#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Dataset;
class Query;
class TDeskPrompter;
class Table;

// One sub-list of an article: its print sectors (ARTSETT), purchase prices (LISTINO),
// venue prices (ARTLOC) or customer prices (ArtCli). The detail table follows the
// current article of the master dataset; a new row takes the article's code; the code
// column is described in lower case ("...." for an unknown code, "" for 0). The sectors'
// print-style flags accept only S and N (s and n are turned into capitals).
class TDmArtSubList : public QObject {
    Q_OBJECT
public:
    enum class Kind { Settori, Fornitori, Locali, Clienti };
    static QString ValoriSN(const QString &field);

    // config: the configuration database, whose profiles describe the venues.
    TDmArtSubList(Kind kind, Database *db, Database *config, TDeskPrompter *prompter,
        QObject *parent = nullptr);
    ~TDmArtSubList() override;

    Kind kind() const { return m_kind; }
    Table &detail() const { return *m_detail; }
    // Follows the current article of master (field ID).
    void setMaster(Dataset *master);
    // The field holding the code (SETT, IDFORN, IDLOCALE, IDCLI), the article link
    // (ART or IDART) and the calculated description.
    QString codeField() const;
    QString linkField() const;
    QString descriptionField() const;
    // The end of the hint of the code column: Settori, Fornitori, Locali or Clienti.
    QString tableName() const;
    // The description of a code: lower case, "...." when unknown, "" for 0.
    QString Descrizione(const QVariant &code) const;
    // A code chosen in a lookup: the row goes into edit (refused when another station
    // holds it) and takes the code; nothing when it is the one already there.
    void ScegliCodice(const QVariant &code);

private:
    void checkFlag(Dataset &ds, const QString &field, const QVariant &value);

    Kind m_kind;
    Database *m_db;
    Database *m_config;
    TDeskPrompter *m_prompter;
    Table *m_detail;
};

// The articles of one print sector (ARTSETT.SETT), in article order, read-only.
class TDmVisuArtSett : public QObject {
    Q_OBJECT
public:
    explicit TDmVisuArtSett(Database *db, QObject *parent = nullptr);
    ~TDmVisuArtSett() override;
    Query &articoli() const { return *m_query; }
    void Settore(int settore);

private:
    std::unique_ptr<Query> m_query;
};

#pragma once

#include <QDialog>
#include <functional>

class Database;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class Table;

namespace quorlo {

class SourceConnections;

// A database (an alias or a folder) and, where asked, one of its tables, as the
// open-table dialog gives them back.
struct TabellaScelta {
    QString source; // alias name or folder path
    bool isFolder = false;
    QString table;
    Database *db = nullptr; // the connection of the source, owned by SourceConnections
};

// The open-table dialog: the tables of the current database on the left, the aliases
// and a folder list on the right; OK needs a database and, when a table is required,
// a table.
class TFRM_OPENTABLE : public QDialog {
    Q_OBJECT
public:
    TFRM_OPENTABLE(SourceConnections &sources, QWidget *parent = nullptr);

    // The choice preset by the wrapper, replaced on confirmation.
    TabellaScelta scelta;
    bool confermato = false;
    bool tabellaRichiesta = false;
    // Where engine errors go; by default a message box.
    std::function<void(const QString &)> mostraErrore;

    // Fills the alias list and the tables of the preset database (or of the folder
    // list's current folder).
    void FormActivate();
    void CaricaListaTabelle(const QString &database, bool isFolder);
    void SelezionaAlias(const QString &alias);
    void CambiaCartella(const QString &folder);
    void ScegliTabella(const QString &name);
    // The "OK" button: accepted when the required names are there; else nothing happens.
    bool ChiudiClick();
    void setListaTabelleAbilitata(bool enabled);

    QLabel *LB_NOMETABELLA;
    QListWidget *LBX_LISTATB;
    QLabel *LB_NOMEDB;
    QLabel *LB_CARTELLA;
    QListWidget *DirectoryListBox1;
    QComboBox *CBX_LISTDB;

private:
    void LBX_LISTATBClick();
    void riempiCartelle();

    SourceConnections &m_sources;
    QString m_folder;
    bool m_dbIsFolder = false;
    bool m_filling = false;
};

// Shows the dialog preset from scelta; on confirmation scelta takes the choice with the
// source's connection. False when the user cancelled.
bool SceltaDialogo(QWidget *parent, SourceConnections &sources, TabellaScelta &scelta,
    const QString &caption, bool tableRequired, bool tableList);

// The three ways the browser uses the dialog. Each presets the dialog from the given
// choice (an empty source: the process's current folder), shows it and on
// confirmation applies the choice; false when the user cancelled.
// Opens the chosen table in table.
bool ApriTabellaDialogo(QWidget *parent, SourceConnections &sources, Table &table,
    TabellaScelta &scelta, const QString &caption = {});
// Points table at the chosen table and leaves it closed.
bool ScegliTabellaDialogo(QWidget *parent, SourceConnections &sources, Table &table,
    TabellaScelta &scelta, const QString &caption = {});
// Chooses a database alone (the table list shows but cannot be used).
bool ApriDatabaseDialogo(QWidget *parent, SourceConnections &sources, TabellaScelta &scelta,
    const QString &caption = {});

} // namespace quorlo

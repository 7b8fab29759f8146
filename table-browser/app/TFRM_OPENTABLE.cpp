/*
 * Lets the user pick a database, given as an alias or a folder, and one of its tables, then hands
 * the choice back with its connection. SceltaDialogo copies the caller's choice into the dialog,
 * calls FormActivate to fill the lists before exec, and connects only after confirmation. Inside
 * the dialog each change of source ends in CaricaListaTabelle, which resets the labels.
 * ChiudiClick later reads the result from those labels, so their text is state and not just
 * display. The wrappers at the end differ in whether a table is required and whether it is opened.
 */
#include "TFRM_OPENTABLE.h"

#include "Database.h"
#include "QuorloSources.h"
#include "Table.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace quorlo {

namespace {
const QString Parent = QStringLiteral("..");
}

TFRM_OPENTABLE::TFRM_OPENTABLE(SourceConnections &sources, QWidget *parent)
    : QDialog(parent)
    , m_sources(sources)
{
    setObjectName(QStringLiteral("TFRM_OPENTABLE"));
    setWindowTitle(QStringLiteral("Apri tabella"));
    // No close box: OK or Annulla.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    mostraErrore
        = [this](const QString &text) { QMessageBox::critical(this, windowTitle(), text); };

    LB_NOMETABELLA = new QLabel(QStringLiteral("Nome tabella..."), this);
    LBX_LISTATB = new QListWidget(this);
    LBX_LISTATB->setSortingEnabled(true);
    LB_NOMEDB = new QLabel(QStringLiteral("Nome dir..."), this);
    LB_NOMEDB->setWordWrap(true);
    LB_CARTELLA = new QLabel(this);
    LB_CARTELLA->setWordWrap(true);
    DirectoryListBox1 = new QListWidget(this);
    CBX_LISTDB = new QComboBox(this);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *annulla = new QPushButton(QStringLiteral("Annulla"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    annulla->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);

    auto *nomeTb = new QLabel(QStringLiteral("&Nome tabella:"), this);
    nomeTb->setBuddy(LBX_LISTATB);
    auto *nomeDb = new QLabel(QStringLiteral("&Cartella / Alias:"), this);
    nomeDb->setBuddy(DirectoryListBox1);
    auto *alias = new QLabel(QStringLiteral("&Alias:"), this);
    alias->setBuddy(CBX_LISTDB);

    auto *left = new QVBoxLayout;
    left->addWidget(nomeTb);
    left->addWidget(LB_NOMETABELLA);
    left->addWidget(LBX_LISTATB, 1);
    left->addWidget(alias);
    left->addWidget(CBX_LISTDB);
    auto *right = new QVBoxLayout;
    right->addWidget(nomeDb);
    right->addWidget(LB_NOMEDB);
    right->addWidget(LB_CARTELLA);
    right->addWidget(DirectoryListBox1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(annulla);
    buttons->addStretch();
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 1);
    all->addLayout(buttons);
    resize(560, 380);

    m_folder = QDir::currentPath();
    connect(ok, &QPushButton::clicked, this, [this] { ChiudiClick(); });
    connect(annulla, &QPushButton::clicked, this, [this] {
        confermato = false;
        reject();
    });
    connect(LBX_LISTATB, &QListWidget::itemClicked, this, [this] { LBX_LISTATBClick(); });
    connect(LBX_LISTATB, &QListWidget::itemDoubleClicked, this, [this] {
        LBX_LISTATBClick();
        ChiudiClick();
    });
    connect(CBX_LISTDB, &QComboBox::textActivated, this,
        [this](const QString &a) { SelezionaAlias(a); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString name = item->text();
        // Joining ".." to /dati/vendite gives /dati/vendite/.., which riempiCartelle then cleans
        // to /dati.
        CambiaCartella(name == Parent ? QDir(m_folder).absoluteFilePath(Parent)
                                      : QDir(m_folder).absoluteFilePath(name));
    });
}

void TFRM_OPENTABLE::setListaTabelleAbilitata(bool enabled)
{
    LBX_LISTATB->setEnabled(enabled);
}

// Makes m_folder absolute and free of dot segments before showing it, since the path handed to
// CambiaCartella may end in "..". The parent entry is left out at the root, where there is no
// higher folder to go to.
void TFRM_OPENTABLE::riempiCartelle()
{
    m_folder = QDir::cleanPath(QDir(m_folder).absolutePath());
    LB_CARTELLA->setText(m_folder);
    DirectoryListBox1->clear();
    if (!QDir(m_folder).isRoot())
        DirectoryListBox1->addItem(Parent);
    DirectoryListBox1->addItems(
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

// Has to run after scelta and the table list's enabled state are set, because the preselection
// depends on both. An error while reading the aliases is shown, and the folder list is still
// filled.
void TFRM_OPENTABLE::FormActivate()
{
    m_filling = true;
    CBX_LISTDB->clear();
    try {
        QStringList aliases = Sources::aliases(m_sources.session());
        aliases.removeDuplicates();
        CBX_LISTDB->addItems(aliases);
    } catch (const std::exception &e) {
        mostraErrore(QString::fromUtf8(e.what()));
    }
    CBX_LISTDB->setCurrentIndex(-1);
    // findText gives -1 for an alias that is not listed, which leaves the combo without a
    // selection; the tables are still asked for under that name below.
    if (!scelta.source.isEmpty() && !scelta.isFolder)
        CBX_LISTDB->setCurrentIndex(CBX_LISTDB->findText(scelta.source, Qt::MatchFixedString));
    if (scelta.isFolder && !scelta.source.isEmpty())
        m_folder = scelta.source;
    m_filling = false;
    riempiCartelle();
    if (!scelta.source.isEmpty())
        CaricaListaTabelle(scelta.source, scelta.isFolder);
    else
        CaricaListaTabelle(m_folder, true);
}

// The labels and m_dbIsFolder change before the connection is tried, so after a failure the dialog
// shows the new source with an empty table list.
void TFRM_OPENTABLE::CaricaListaTabelle(const QString &database, bool isFolder)
{
    LBX_LISTATB->clear();
    LB_NOMETABELLA->clear();
    LB_NOMEDB->setText(database);
    m_dbIsFolder = isFolder;
    QStringList tables;
    try {
        tables = Sources::tableNames(*m_sources.connect(database, isFolder));
    } catch (const std::exception &e) {
        mostraErrore(QString::fromUtf8(e.what()));
    }
    LBX_LISTATB->addItems(tables);
    // The lookup ignores case, so a preset CLIENTI selects clienti. LBX_LISTATBClick records each
    // pick in scelta.table, so a table picked in one source is selected again in the next one if
    // the name exists there too.
    if (!scelta.table.isEmpty()) {
        const auto found = LBX_LISTATB->findItems(scelta.table, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            LBX_LISTATB->setCurrentItem(found.first());
            LBX_LISTATBClick();
        }
    }
}

void TFRM_OPENTABLE::SelezionaAlias(const QString &alias)
{
    if (m_filling || alias.isEmpty())
        return;
    CaricaListaTabelle(alias, false);
}

void TFRM_OPENTABLE::CambiaCartella(const QString &folder)
{
    m_folder = folder;
    riempiCartelle();
    // The source is now a folder, so no alias may stay shown as the chosen one.
    CBX_LISTDB->setCurrentIndex(-1);
    CaricaListaTabelle(m_folder, true);
}

void TFRM_OPENTABLE::ScegliTabella(const QString &name)
{
    const auto found = LBX_LISTATB->findItems(name, Qt::MatchFixedString);
    LBX_LISTATB->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    LBX_LISTATBClick();
}

void TFRM_OPENTABLE::LBX_LISTATBClick()
{
    QListWidgetItem *item = LBX_LISTATB->currentItem();
    // With the list disabled nothing can be picked, so a choice of database alone comes back with
    // an empty table name.
    if (!item || !LBX_LISTATB->isEnabled())
        return;
    LB_NOMETABELLA->setText(item->text());
    scelta.table = item->text();
}

bool TFRM_OPENTABLE::ChiudiClick()
{
    // CaricaListaTabelle clears the table label on each new source, so an empty label means that
    // no table of the present source has been picked.
    if (LB_NOMEDB->text().isEmpty() || (tabellaRichiesta && LB_NOMETABELLA->text().isEmpty()))
        return false;
    scelta.source = LB_NOMEDB->text();
    scelta.isFolder = m_dbIsFolder;
    scelta.table = LB_NOMETABELLA->text();
    confermato = true;
    accept();
    return true;
}

bool SceltaDialogo(QWidget *parent, SourceConnections &sources, TabellaScelta &scelta,
    const QString &caption, bool tableRequired, bool tableList)
{
    TFRM_OPENTABLE dlg(sources, parent);
    dlg.scelta = scelta;
    // Without a usable list the preset table is dropped, so CaricaListaTabelle does not look for
    // it.
    if (!tableList)
        dlg.scelta.table.clear();
    dlg.tabellaRichiesta = tableRequired;
    dlg.setListaTabelleAbilitata(tableList);
    if (!caption.isEmpty())
        dlg.setWindowTitle(caption);
    dlg.FormActivate();
    dlg.exec();
    if (!dlg.confermato)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The connection goes into a copy, so the caller's scelta keeps its old values when
        // connect throws. The wait cursor is restored on both paths, because Qt stacks override
        // cursors and one left behind would stay on screen.
        TabellaScelta chosen = dlg.scelta;
        chosen.db = sources.connect(chosen.source, chosen.isFolder);
        scelta = chosen;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

namespace {

// The table is closed first, so that its database and name are not changed under an open cursor.
void pointTable(Table &table, const TabellaScelta &scelta, bool open)
{
    table.close();
    table.setDatabase(scelta.db);
    table.setTableName(scelta.table);
    if (open)
        table.open();
}

// The table chosen in the dialog pointed at by `table` (and opened when `open`); the
// choice as it was when the operator cancels.
bool tabellaDialogo(QWidget *parent, SourceConnections &sources, Table &table,
    TabellaScelta &scelta, const QString &caption, bool open)
{
    TabellaScelta s = scelta;
    // The open flag also says whether a table is required: opening needs a name, while merely
    // pointing can be confirmed without one. scelta is updated before the table is touched, so if
    // opening throws it already holds the new choice.
    if (!SceltaDialogo(parent, sources, s, caption, open, true))
        return false;
    scelta = s;
    pointTable(table, scelta, open);
    return true;
}

} // namespace

bool ApriTabellaDialogo(QWidget *parent, SourceConnections &sources, Table &table,
    TabellaScelta &scelta, const QString &caption)
{
    return tabellaDialogo(parent, sources, table, scelta, caption, true);
}

bool ScegliTabellaDialogo(QWidget *parent, SourceConnections &sources, Table &table,
    TabellaScelta &scelta, const QString &caption)
{
    return tabellaDialogo(parent, sources, table, scelta, caption, false);
}

bool ApriDatabaseDialogo(
    QWidget *parent, SourceConnections &sources, TabellaScelta &scelta, const QString &caption)
{
    return SceltaDialogo(parent, sources, scelta, caption, false, false);
}

} // namespace quorlo

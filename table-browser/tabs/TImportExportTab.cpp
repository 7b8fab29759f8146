/*
 * Moves records between the local table of the browser and a remote table chosen by the user, in
 * either direction. setTable gives the local side and RxSpeedButton1Click the remote one; until a
 * remote table is chosen, Panel1 with all the options stays hidden. The import and export handlers
 * then read the widgets into a BatchMoveOptions, open a database for the error tables if one is
 * named, and run the move. Failures arrive as exceptions and are shown through m_ui, and dataMoved
 * is emitted after a move whether it succeeded or failed.
 */
#include "TImportExportTab.h"

#include "BatchMove.h"
#include "BrowserTabUi.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TabButton.h"
#include "TableExport.h"
#include "WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace quorlo {

namespace {

// The parent owns the field. The hint serves as both tooltip and status bar text, and without one
// both stay empty.
QLineEdit *edit(QWidget *parent, const QString &text, const QString &name, const QString &hint = {})
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setToolTip(hint);
    e->setStatusTip(hint);
    return e;
}

QCheckBox *check(QWidget *parent, const QString &text, bool on, const QString &name)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

const QString Completata = QStringLiteral("Operazione completata");

} // namespace

// The order matters: Panel1 must exist before the builders that use it as parent, buildSaveAs must
// run before Panel2 is placed, and the connections come last because they need widgets that the
// builders create.
TImportExportTab::TImportExportTab(TableChooser &chooser, QWidget *parent)
    : QWidget(parent)
    , m_chooser(chooser)
    , m_ui(&BrowserTabUi::standard())
{
    auto *layout = new QVBoxLayout(this);
    QGridLayout *tables = buildTablesRow();
    layout->addLayout(tables);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *actions = buildActions();
    panel->addLayout(actions, 0, 0, 1, 2);

    QFormLayout *options = buildOptions();
    panel->addLayout(options, 1, 0);

    QVBoxLayout *mapping = buildMapping();
    buildSaveAs();
    mapping->addWidget(Panel2);
    panel->addLayout(mapping, 1, 1);
    panel->setColumnStretch(1, 1);
    layout->addWidget(Panel1, 1);
    // Hidden explicitly, because setTable reads this state to know whether a remote table has been
    // chosen.
    Panel1->hide();
    layout->addStretch();

    connect(RxSpeedButton1, &QToolButton::clicked, this, &TImportExportTab::RxSpeedButton1Click);
    connect(SpeedButton14, &QToolButton::clicked, this, &TImportExportTab::SpeedButton14Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TImportExportTab::SpeedButton8Click);
    // activated comes only from the user's choice. Setting the index from code, as
    // RxSpeedButton1Click does, does not run ComboBox2Change.
    connect(ComboBox2, &QComboBox::activated, this, &TImportExportTab::ComboBox2Change);
    connect(m_formats, &QButtonGroup::idClicked, this, &TImportExportTab::RadioGroup1Click);
    // clicked is not sent by setChecked, so the code can switch the box off without running
    // CbxMappingClick and clearing the memo.
    connect(CbxMapping, &QCheckBox::clicked, this, &TImportExportTab::CbxMappingClick);
    connect(BtnPathTabelleErroriIO, &QToolButton::clicked, this, [this] {
        const QString chosen = m_ui->chooseFolder(this, EdPathTabelleErroriIO->text());
        if (!chosen.isEmpty())
            EdPathTabelleErroriIO->setText(chosen);
    });
}

// The local and the remote table, with the remote table's choice.
QGridLayout *TImportExportTab::buildTablesRow()
{
    auto *tables = new QGridLayout;
    tables->addWidget(new QLabel(QStringLiteral("Tabella locale:"), this), 0, 0);
    LB_LOCALE = new QLabel(this);
    LB_LOCALE->setObjectName(QStringLiteral("LB_LOCALE"));
    tables->addWidget(LB_LOCALE, 0, 1);
    tables->addWidget(new QLabel(QStringLiteral("Tabella remota:"), this), 1, 0);
    LB_REMOTA = new QLabel(this);
    LB_REMOTA->setObjectName(QStringLiteral("LB_REMOTA"));
    tables->addWidget(LB_REMOTA, 1, 1);
    RxSpeedButton1 = tabButton(this, QStringLiteral("..."),
        QStringLiteral("Seleziona tabella remota"), QStringLiteral("RxSpeedButton1"));
    tables->addWidget(RxSpeedButton1, 1, 2);
    tables->setColumnStretch(1, 1);
    return tables;
}

QHBoxLayout *TImportExportTab::buildActions()
{
    auto *actions = new QHBoxLayout;
    SpeedButton14 = tabButton(Panel1, QStringLiteral("Importa"),
        QStringLiteral("Importa da tabella remota a tabella locale"),
        QStringLiteral("SpeedButton14"));
    SpeedButton8 = tabButton(Panel1, QStringLiteral("Esporta"),
        QStringLiteral("Esporta da tabella locale a tabella remota"),
        QStringLiteral("SpeedButton8"));
    SpeedButton14->setEnabled(false);
    SpeedButton8->setEnabled(false);
    actions->addWidget(SpeedButton14);
    actions->addWidget(SpeedButton8);
    actions->addStretch();
    return actions;
}

// The mode, the record and commit counts and the problem tables with their folder.
QFormLayout *TImportExportTab::buildOptions()
{
    auto *options = new QFormLayout;
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setToolTip(QStringLiteral("Modalità"));
    // The position in the list is cast to BatchMode, so the entries must stay in the order of that
    // enum.
    ComboBox2->addItems({QStringLiteral("Append"), QStringLiteral("Update"),
        QStringLiteral("Append Update"), QStringLiteral("Delete"), QStringLiteral("Copy")});
    // No selection means that no remote table has been chosen yet; RxSpeedButton1Click tests for
    // it to set the first mode.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEnabled(false);
    options->addRow(QStringLiteral("Modo:"), ComboBox2);
    ED_RECORDCOUNT = edit(Panel1, QStringLiteral("0"), QStringLiteral("ED_RECORDCOUNT"),
        QStringLiteral("Specifica il numero record da caricare; 0 = tutti i record"));
    options->addRow(QStringLiteral("Numero record:"), ED_RECORDCOUNT);
    CBX_TRASLITERATE
        = check(Panel1, QStringLiteral("Transliterate"), true, QStringLiteral("CBX_TRASLITERATE"));
    options->addRow(CBX_TRASLITERATE);
    CheckBox4 = check(Panel1, QStringLiteral("AbortOnKeyViol"), false, QStringLiteral("CheckBox4"));
    CheckBox5 = check(Panel1, QStringLiteral("AbortOnProblem"), false, QStringLiteral("CheckBox5"));
    options->addRow(CheckBox4);
    options->addRow(CheckBox5);
    // These three names are filled in from the start, so error tables are in use unless the user
    // empties all three fields.
    ED_KEYVIOLTABLENAME = edit(
        Panel1, QStringLiteral("TB_KeyViolTableName"), QStringLiteral("ED_KEYVIOLTABLENAME"));
    ED_CHANGEDTABLENAME = edit(
        Panel1, QStringLiteral("TB_ChangedTableName"), QStringLiteral("ED_CHANGEDTABLENAME"));
    ED_PROBLEMTABLENAME = edit(
        Panel1, QStringLiteral("TB_ProblemTableName"), QStringLiteral("ED_PROBLEMTABLENAME"));
    options->addRow(QStringLiteral("KeyViolation"), ED_KEYVIOLTABLENAME);
    options->addRow(QStringLiteral("Changed"), ED_CHANGEDTABLENAME);
    options->addRow(QStringLiteral("Problems"), ED_PROBLEMTABLENAME);
    ED_COMMITCOUNT = edit(Panel1, QStringLiteral("0"), QStringLiteral("ED_COMMITCOUNT"));
    options->addRow(QStringLiteral("Commit Count"), ED_COMMITCOUNT);
    auto *folder = new QHBoxLayout;
    EdPathTabelleErroriIO = edit(Panel1, ProgramFolder::path(),
        QStringLiteral("EdPathTabelleErroriIO"), QStringLiteral("Seleziona una directory"));
    BtnPathTabelleErroriIO = tabButton(Panel1, QStringLiteral("..."),
        QStringLiteral("Seleziona una directory"), QStringLiteral("BtnPathTabelleErroriIO"));
    folder->addWidget(EdPathTabelleErroriIO, 1);
    folder->addWidget(BtnPathTabelleErroriIO);
    options->addRow(QStringLiteral("Directory delle tabelle"), folder);
    return options;
}

QVBoxLayout *TImportExportTab::buildMapping()
{
    auto *mapping = new QVBoxLayout;
    CbxMapping = check(Panel1, QStringLiteral("Mapping"), false, QStringLiteral("CbxMapping"));
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // In a text edit the mouse events go to the viewport, so a filter on Memo1 itself would not
    // see the double click.
    Memo1->viewport()->installEventFilter(this);
    mapping->addWidget(CbxMapping);
    mapping->addWidget(Memo1, 1);

    return mapping;
}

// The name and format a remote table is saved with.
void TImportExportTab::buildSaveAs()
{
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *saveAs = new QVBoxLayout(Panel2);
    saveAs->setContentsMargins(0, 0, 0, 0);
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Salva con nome: "), Panel2));
    EDSalvaConNome = edit(Panel2, {}, QStringLiteral("EDSalvaConNome"));
    name->addWidget(EDSalvaConNome, 1);
    LbEstensione = new QLabel(QStringLiteral(".db"), Panel2);
    name->addWidget(LbEstensione);
    saveAs->addLayout(name);
    RadioGroup1 = new QGroupBox(QStringLiteral("Formato tabella:"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *formats = new QHBoxLayout(RadioGroup1);
    m_formats = new QButtonGroup(this);
    const QStringList formatNames
        = {QStringLiteral("Paradox"), QStringLiteral("DBase"), QStringLiteral("ASCII")};
    for (int i = 0; i < formatNames.size(); ++i) {
        auto *r = new QRadioButton(formatNames[i], RadioGroup1);
        formats->addWidget(r);
        // The button id is the position, 0 to 2, and is later cast to TableFormat; the names above
        // must keep the order of that enum.
        m_formats->addButton(r, i);
    }
    m_formats->button(0)->setChecked(true);
    saveAs->addWidget(RadioGroup1);
    // Shown only in Copy mode, by ComboBox2Change.
    Panel2->hide();
}

TImportExportTab::~TImportExportTab() = default;

// Called when the browser moves to another local table. The remote choice is kept, but the mapping
// and the proposed name belong to the old table and are renewed.
void TImportExportTab::setTable(const BrowserTable &table)
{
    m_local = table;
    refreshLocalLabel();
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // whole tab is not on screen, and the update would be skipped.
    if (!Panel1->isHidden()) {
        Memo1->clear();
        EDSalvaConNome->setText(m_local.tableName);
        if (CbxMapping->isChecked())
            CreaMapping();
    }
}

void TImportExportTab::refreshLocalLabel()
{
    // Shown as source/table, and empty when either the source or the table is missing.
    LB_LOCALE->setText(m_local.db && !m_local.tableName.isEmpty()
            ? m_local.sourceText + QLatin1Char('/') + m_local.tableName
            : QString());
}

void TImportExportTab::RxSpeedButton1Click()
{
    std::optional<BrowserTable> chosen = m_chooser.chooseTable(this);
    // A cancelled dialog, a choice without an open source or a local side that is not ready leaves
    // the earlier remote table in place.
    if (!chosen || !chosen->db || !localOpen())
        return;
    m_remote = *chosen;
    // When only a source was chosen, the remote table takes the local name: with ORDINI open
    // locally, the target is ORDINI in the other source.
    if (m_remote.tableName.isEmpty())
        m_remote.tableName = m_local.tableName;
    LB_REMOTA->setText(m_remote.sourceText + QLatin1Char('/') + m_remote.tableName);
    refreshLocalLabel();
    // Only for the first remote table. Later choices keep the user's mode, and the import button
    // stays disabled if that mode is Copy.
    if (ComboBox2->currentIndex() < 0) {
        ComboBox2->setCurrentIndex(int(BatchMode::Append));
        ComboBox2->setEnabled(true);
        SpeedButton14->setEnabled(true);
        SpeedButton8->setEnabled(true);
    }
    Memo1->clear();
    if (CbxMapping->isChecked())
        CreaMapping();
    EDSalvaConNome->setText(m_local.tableName);
    Panel1->show();
}

// Fills the memo with the field mapping between the two tables. Any text typed there is lost, and
// if either side is not ready the memo stays empty.
void TImportExportTab::CreaMapping()
{
    Memo1->clear();
    if (!localOpen() || !m_remote.db)
        return;
    try {
        // The qualifier is needed: inside the class the plain name finds this method, not the free
        // function that builds the lines.
        Memo1->setPlainText(
            quorlo::CreaMapping(*m_local.db, m_local.tableName, *m_remote.db, m_remote.tableName)
                .join(QLatin1Char('\n')));
    } catch (const std::exception &e) {
        // The memo is already empty here, so the option is switched off to keep the next move from
        // reading an empty mapping.
        CbxMapping->setChecked(false);
        m_ui->showError(this, QString::fromUtf8(e.what()));
    }
}

void TImportExportTab::CbxMappingClick(bool on)
{
    if (on)
        CreaMapping();
    else
        Memo1->clear();
}

// A double click in the memo builds the mapping again, even with the box not ticked; the move
// reads the text only when it is. Returning true keeps the click from also selecting a word.
bool TImportExportTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        CreaMapping();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TImportExportTab::formatIndex() const
{
    // checkedId gives -1 when no button is checked; the lower limit turns that into 0, the first
    // format.
    return std::max(0, m_formats->checkedId());
}

// Copy creates a new table on the remote side, so importing is disabled and the name and format
// take the place of the mapping. Every other mode restores the import button and the memo.
void TImportExportTab::ComboBox2Change()
{
    const bool copy = ComboBox2->currentIndex() == int(BatchMode::Copy);
    SpeedButton14->setEnabled(!copy);
    Panel2->setVisible(copy);
    if (copy) {
        Memo1->hide();
        CbxMapping->setChecked(false);
        EDSalvaConNome->setText(m_local.tableName);
        // Called directly because showing the panel sends no click, and the extension must match
        // the format selected now.
        RadioGroup1Click();
    } else {
        Memo1->show();
    }
}

void TImportExportTab::RadioGroup1Click()
{
    LbEstensione->setText(EstensioneFormato(TableFormat(formatIndex())));
}

// Reads the options that both directions share. The mode and the mapping are left out, because
// each handler sets them under its own conditions.
BatchMoveOptions TImportExportTab::commonOptions() const
{
    BatchMoveOptions o;
    // 0 means all records, as the field's tooltip says.
    o.recordCount = numberOrZero(ED_RECORDCOUNT->text());
    o.transliterate = CBX_TRASLITERATE->isChecked();
    o.abortOnKeyViol = CheckBox4->isChecked();
    o.abortOnProblem = CheckBox5->isChecked();
    // Trimming makes a name of blanks empty, so it counts as no table in errorDatabase.
    o.keyViolTableName = ED_KEYVIOLTABLENAME->text().trimmed();
    o.changedTableName = ED_CHANGEDTABLENAME->text().trimmed();
    o.problemTableName = ED_PROBLEMTABLENAME->text().trimmed();
    o.commitCount = numberOrZero(ED_COMMITCOUNT->text());
    return o;
}

namespace {

// The database of the error tables, when any of them has a name.
std::unique_ptr<Database> errorDatabase(
    Session &session, const BatchMoveOptions &o, const QString &folder)
{
    // Without any name the result is null, and the move is then started with a null error
    // database.
    if (o.keyViolTableName.isEmpty() && o.changedTableName.isEmpty()
        && o.problemTableName.isEmpty())
        return {};
    // Uses the session of the local database. If opening the folder throws, the pointer frees the
    // object and the handler shows the message.
    auto db = std::make_unique<Database>(session);
    openErrorDatabase(*db, folder);
    return db;
}

} // namespace

// Moves from the remote table to the local one. The error database lives until the end of the
// block, so the pointer passed to runBatchMove stays valid for the whole move.
void TImportExportTab::SpeedButton14Click()
{
    if (!m_remote.db || !localOpen())
        return;
    try {
        const BatchMode mode = BatchMode(ComboBox2->currentIndex());
        // "Copy" makes a new table: an import has none to make, so nothing is moved.
        if (mode != BatchMode::Copy) {
            // Lives only in this block, so the normal cursor is back before a message is shown,
            // also when an exception leaves the block.
            WaitCursor wait;
            BatchMoveOptions o = commonOptions();
            o.mode = mode;
            // Each line of the memo is one entry of the mapping, including any changes typed by
            // the user.
            if (CbxMapping->isChecked())
                o.mapping = parseMapping(Memo1->toPlainText().split(QLatin1Char('\n')));
            const auto errors
                = errorDatabase(m_local.db->session(), o, EdPathTabelleErroriIO->text());
            // The source comes first and the target second; the export handler passes the same two
            // tables the other way round.
            runBatchMove({m_remote.db, m_remote.tableName}, {m_local.db, m_local.tableName}, o,
                errors.get());
            emit dataMoved();
        }
        m_ui->showInfo(this, Completata);
    } catch (const std::exception &e) {
        // Sent after a failure too, because records may already have been written when the move
        // stopped.
        emit dataMoved();
        m_ui->showError(this, QString::fromUtf8(e.what()));
    }
}

// Moves from the local table to the remote side. Copy makes a table with the name and format of
// Panel2 instead of writing into the chosen remote table.
void TImportExportTab::SpeedButton8Click()
{
    if (!m_remote.db || !localOpen())
        return;
    try {
        {
            // The inner block ends the wait cursor and closes the use of the error database before
            // listeners are told and the message opens.
            WaitCursor wait;
            const BatchMode mode = BatchMode(ComboBox2->currentIndex());
            BatchMoveOptions o = commonOptions();
            const auto errors
                = errorDatabase(m_local.db->session(), o, EdPathTabelleErroriIO->text());
            const BatchTable local {m_local.db, m_local.tableName};
            // This branch sets neither the mode nor the mapping, so both keep their defaults in
            // BatchMoveOptions.
            if (mode == BatchMode::Copy) {
                EsportaCopia(local, *m_remote.db, EDSalvaConNome->text().trimmed(),
                    TableFormat(formatIndex()), o, errors.get());
            } else {
                o.mode = mode;
                if (CbxMapping->isChecked())
                    o.mapping = parseMapping(Memo1->toPlainText().split(QLatin1Char('\n')));
                // With the local table first, the same call as in the import runs in the opposite
                // direction.
                runBatchMove(local, {m_remote.db, m_remote.tableName}, o, errors.get());
            }
        }
        emit dataMoved();
        m_ui->showInfo(this, Completata);
    } catch (const std::exception &e) {
        emit dataMoved();
        m_ui->showError(this, QString::fromUtf8(e.what()));
    }
}

} // namespace quorlo

/*
 * Shows and edits the tables of an alias or folder in one window, with pages for SQL, connected
 * users, engine details and database information. User actions pass through safely, which turns
 * exceptions into messages, and reach m_dm, which holds the connection, the open table and the SQL
 * result; the widgets are then refreshed from it. A change of source runs connettiSorgente,
 * CaricaListaTabelle and dopoCambioSorgente, and ends in TABLE_LSTClick when the same table can be
 * reopened. The constructor builds the widgets before wiring them, Avvia restores the last
 * session, and closeEvent saves it.
 */
#include "TFRM_TBBROWSE.h"

#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "DatasetTableModel.h"
#include "DbError.h"
#include "EngineInfo.h"
#include "MemTable.h"
#include "QuorloFocus.h"
#include "QuorloGridDelegate.h"
#include "QuorloSources.h"
#include "QuorloTabs.h"
#include "QuorloUtils.h"
#include "Session.h"
#include "TDmQuorlo.h"
#include "TFindReplace.h"
#include "Table.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace quorlo {

namespace {

// Puts the data module's questions and messages in message boxes over the window. Only an explicit
// Yes counts as consent: closing the box with Esc gives No. The owner is borrowed and has to
// outlive the prompter.
class DialogPrompter : public QuorloPrompter {
public:
    explicit DialogPrompter(QWidget *owner)
        : m_owner(owner)
    {
    }
    bool Conferma(const QString &text) override
    {
        return QMessageBox::question(
                   m_owner, TDmQuorlo::ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    void Messaggio(const QString &text) override
    {
        QMessageBox::information(m_owner, TDmQuorlo::ApplicationTitle(), text);
    }

private:
    QWidget *m_owner;
};

// The arrow keys (and page, home, end) in a list choose its item as a click does: the
// action runs once the list has moved to another item.
class ListKeyChoice : public QObject {
public:
    // The list is the parent, so the filter is destroyed with it and needs no other owner.
    ListKeyChoice(QListWidget *list, std::function<void()> choose)
        : QObject(list)
        , m_choose(std::move(choose))
    {
        list->installEventFilter(this);
    }

protected:
    // The filter sees the key before the list does, so the check is queued until the list has
    // moved. With row 2 current, Down makes row 3 current and m_choose runs; on the last row Down
    // changes nothing and m_choose stays quiet. Returning false lets the list handle the key
    // itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: {
            // The list may be gone when the queued call runs, so it is held by a QPointer. The old
            // item is only compared by address and never read, because it may have been deleted
            // meanwhile.
            QPointer<QListWidget> list = static_cast<QListWidget *>(watched);
            QListWidgetItem *before = list->currentItem();
            QMetaObject::invokeMethod(
                this,
                [this, list, before] {
                    if (list && list->currentItem() && list->currentItem() != before)
                        m_choose();
                },
                Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
        }
    }

private:
    std::function<void()> m_choose;
};

QToolButton *speedButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// The custom menu policy makes the grid emit customContextMenuRequested in place of showing a
// menu, so a menu appears just where the window connects that signal.
DatasetGrid *newGrid(QWidget *parent, const QString &name)
{
    auto *g = new DatasetGrid(parent);
    g->setObjectName(name);
    g->setSortable(false);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// Makes three separate navigators so that the buttons stand in groups: back, edit, forward. They
// act as one only while they share a dataset, so callers keep the list and set the dataset on
// every entry.
QList<DatasetNavigator *> navigators(QWidget *parent, QHBoxLayout *row)
{
    QList<DatasetNavigator *> out;
    const QList<QList<DatasetNavigator::Button>> groups
        = {{DatasetNavigator::First, DatasetNavigator::Prior},
            {DatasetNavigator::Insert, DatasetNavigator::Delete, DatasetNavigator::Post,
                DatasetNavigator::Cancel, DatasetNavigator::Refresh},
            {DatasetNavigator::Next, DatasetNavigator::Last}};
    for (const auto &buttons : groups) {
        auto *n = new DatasetNavigator(parent);
        n->setVisibleButtons(buttons);
        row->addWidget(n);
        out << n;
    }
    return out;
}

QString sqlFilter()
{
    return QStringLiteral("Istruzione SQL (*.sql);;File testo (*.txt);;Tutti i file (*)");
}

} // namespace

// A prompter passed in stays the caller's; with none, the window makes its own message-box
// prompter. It has to exist before m_dm, which is constructed with a reference to it.
TFRM_TBBROWSE::TFRM_TBBROWSE(Session &session, QuorloPrompter *prompter, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TFRM_TBBROWSE"));
    if (!prompter) {
        m_ownPrompter = std::make_unique<DialogPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_sources = new SourceConnections(session, this);
    m_dm = new TDmQuorlo(session, *prompter, this);
    mostraErrore = [this](const QString &text) {
        QMessageBox::critical(this, TDmQuorlo::ApplicationTitle(), text);
    };
    // An empty optional means the prompt was cancelled, while an empty string means OK on a blank
    // field. Both this and mostraErrore are replaceable functions, so the dialogs can be swapped
    // without changing the callers.
    chiediChiave = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString key = QInputDialog::getText(this, QStringLiteral("Decodifica password"),
            QStringLiteral("Chiave decodifica:"), QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return key;
    };

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *bar = new QWidget(central);
    buildSourceBar(bar);
    layout->addWidget(bar);

    auto *split = new QSplitter(Qt::Horizontal, central);
    m_split = split;
    QWidget *left = buildTablesPanel(split);
    buildNotebook(split);
    split->addWidget(left);
    split->addWidget(TabbedNotebook1);
    // The notebook takes the extra width when the window grows, while the table list keeps its
    // own.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    layout->addWidget(split, 1);
    setCentralWidget(central);

    buildStatusBar();
    buildUsersTable();

    // Wiring waits until the widgets exist. The first addTab already makes QTabWidget emit
    // currentChanged, and TabbedNotebook1Change uses Timer1, which would not have been created yet
    // if the signal were connected earlier.
    wireControls();

    installFindActions();

    InstallaSchemaFuoco(this, PAN_INFO);
    InstallaSchede(*this);
    setWindowTitle(TDmQuorlo::ApplicationTitle() + QStringLiteral(" - "));
    resize(1024, 700);
    // Centres the window on the free screen area. With 1920x1080 available, the centres are (959,
    // 539) and (511, 349), so the window moves to (448, 190). A geometry saved earlier replaces
    // this position in Avvia.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The list of tables with its read-only and exclusive choices, left of the notebook.
QWidget *TFRM_TBBROWSE::buildTablesPanel(QSplitter *split)
{
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    LB_TABELLE = new QLabel(QStringLiteral("&Tabelle:"), left);
    LBX_TABLES = new QListWidget(left);
    LBX_TABLES->setObjectName(QStringLiteral("LBX_TABLES"));
    // Several tables can be selected at once for emptying or deleting, while opening a table uses
    // just the current item.
    LBX_TABLES->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBX_TABLES->setSortingEnabled(true);
    LBX_TABLES->setContextMenuPolicy(Qt::CustomContextMenu);
    LB_TABELLE->setBuddy(LBX_TABLES);
    // Takes the place of the table list while the current grid cell is a memo field; ColEnter
    // shows one and hides the other.
    DBM_VIEWMEMO = new QPlainTextEdit(left);
    DBM_VIEWMEMO->setReadOnly(true);
    DBM_VIEWMEMO->hide();
    CheckBox1 = new QCheckBox(QStringLiteral("&Sola lettura"), left);
    leftLayout->addWidget(LB_TABELLE);
    leftLayout->addWidget(LBX_TABLES, 1);
    leftLayout->addWidget(DBM_VIEWMEMO, 1);
    leftLayout->addWidget(CheckBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("Accesso esclusivo"), left);
    CheckBox2->setToolTip(QStringLiteral("Fornisce l'accesso in modo esclusivo alla tabella"));
    leftLayout->addWidget(CheckBox2);
    return left;
}

// Page positions are part of the contract: setPagina turns a Pagina value straight into an index,
// and TabbedNotebook1Change tests for 2 and 4. Inserting or reordering a page here means changing
// those as well. The empty pages hold the places that setPagina fills later.
void TFRM_TBBROWSE::buildNotebook(QSplitter *split)
{
    TabbedNotebook1 = new QTabWidget(split);
    TabbedNotebook1->addTab(buildTableTab(), QStringLiteral("&1. Tabella"));
    TabbedNotebook1->addTab(buildSqlTab(), QStringLiteral("&2. SQL"));
    TabbedNotebook1->addTab(buildUsersTab(), QStringLiteral("&3. Utenti BDE"));
    // The structure and the import/export tabs are built by their own library.
    TabbedNotebook1->addTab(new QWidget(TabbedNotebook1), QStringLiteral("&4. Struttura"));
    TabbedNotebook1->addTab(buildVersionTab(), QStringLiteral("&5. BDE version"));
    TabbedNotebook1->addTab(new QWidget(TabbedNotebook1), QStringLiteral("&6. Import/Export"));
    TabbedNotebook1->addTab(buildInfoTab(), QStringLiteral("&7. Info"));
}

void TFRM_TBBROWSE::buildStatusBar()
{
    PAN_INFO = new QLabel(this);
    PAN_INFO->setObjectName(QStringLiteral("PAN_INFO"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMaximumWidth(160);
    statusBar()->addWidget(PAN_INFO, 1);
    statusBar()->addPermanentWidget(ProgressBar1);
    // The window's own way out, for a screen without a window manager's close button.
    auto *chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("BtnChiudi"));
    statusBar()->addPermanentWidget(chiudi);
    // Closing through QWidget::close runs closeEvent, so this button saves the settings just as
    // the title bar does.
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
}

// The engine's users, as the users' tab lists them.
void TFRM_TBBROWSE::buildUsersTable()
{
    // RxDBGrid2 must already exist, so this runs after buildNotebook. CaricaUtenti writes the rows
    // by these field names, which therefore have to match in both places and in the column list.
    m_users = std::make_unique<MemTable>();
    m_users->addField(QStringLiteral("USERNAME"), FieldKind::Alpha, 64);
    m_users->addField(QStringLiteral("NETSESSION"), FieldKind::Alpha, 64);
    m_users->addField(QStringLiteral("PRODCLASS"), FieldKind::Alpha, 64);
    m_users->addField(QStringLiteral("SERIALNUM"), FieldKind::Alpha, 32);
    RxDBGrid2->setDataset(m_users.get());
    RxDBGrid2->setColumns(
        {DatasetColumn(QStringLiteral("USERNAME"), QStringLiteral("Nome Utente"), 140),
            DatasetColumn(QStringLiteral("NETSESSION"), QStringLiteral("Sessione Net"), 160),
            DatasetColumn(QStringLiteral("PRODCLASS"), QStringLiteral("ProdClass"), 120),
            DatasetColumn(QStringLiteral("SERIALNUM"), QStringLiteral("Num Seriale"), 160)});
}

// The combos are wired to textActivated, which fires for a user's choice and not when code sets
// the index. Avvia and DirectoryCambia can therefore fill and position them without starting a
// reload, and call the handlers themselves where one is wanted.
void TFRM_TBBROWSE::wireControls()
{
    connect(
        CBX_ALIAS, &QComboBox::textActivated, this, [this] { safely([this] { ALIAS_Click(); }); });
    connect(DirectoryEdit1, &QLineEdit::returnPressed, this, [this] {
        // While Avvia is still restoring the settings, Enter in the folder field must not start a
        // connection.
        if (!m_loading)
            safely([this] { DirectoryCambia(); });
    });
    connect(ComboBox1, &QComboBox::textActivated, this, [this](const QString &folder) {
        DirectoryEdit1->setText(folder);
        safely([this] { DirectoryCambia(); });
    });
    connect(CBX_INDICI, &QComboBox::textActivated, this,
        [this] { safely([this] { CBX_INDICIChange(); }); });
    connect(LBX_TABLES, &QListWidget::itemClicked, this,
        [this] { safely([this] { TABLE_LSTClick(); }); });
    // itemClicked covers the mouse alone, so the filter adds the keyboard. It belongs to the list,
    // which is why the pointer is not kept.
    new ListKeyChoice(LBX_TABLES, [this] { safely([this] { TABLE_LSTClick(); }); });
    connect(LBX_TABLES, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Svuota contenuto tabella"), this,
            [this] { safely([this] { SvuotaSelezionate(); }); });
        menu.addAction(QStringLiteral("Cancella fisicamente tabella"), this,
            [this] { safely([this] { CancellaSelezionate(); }); });
        // The position arrives in viewport coordinates for a scroll area, so the viewport and not
        // the list does the mapping. exec blocks until the menu closes, which is why it can live
        // on the stack.
        menu.exec(LBX_TABLES->viewport()->mapToGlobal(at));
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        RxDBGrid3->setReadOnly(on);
        DBGrid1->setReadOnly(on);
    });
    // The box may not end up as the user set it: toccaEsclusivo puts back the state that m_dm
    // really reached.
    connect(CheckBox2, &QCheckBox::toggled, this,
        [this](bool on) { toccaEsclusivo([this, on] { m_dm->ImpostaEsclusivo(on); }); });
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
        [this](int i) { safely([this, i] { TabbedNotebook1Change(i); }); });
    // The datasets' signals reach the window through a context of its own, cut first
    // when the window goes.
    m_links = new QObject(this);
    // Moving to another record or changing data refreshes the record count and the status line,
    // and a change of state, such as entering edit, refreshes the window title.
    connect(m_dm->table(), &Dataset::dataChanged, m_links, [this] { AggiornaStato(); });
    connect(m_dm->table(), &Dataset::stateChanged, m_links, [this] { aggiornaCaption(); });
}

// Find and replace.
void TFRM_TBBROWSE::installFindActions()
{
    // The actions are added to the window itself, so their shortcuts work from its child widgets
    // without a visible menu.
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] { ApriRicerca(false); });
    addAction(find);
    auto *replace = new QAction(this);
    replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(replace, &QAction::triggered, this, [this] { ApriRicerca(true); });
    addAction(replace);
}

// The data module is an earlier child than the grids, and m_users is a member, so both go before
// the grids do. Grids and navigators therefore let go of their datasets first. m_links is deleted
// before that, so that no dataset signal runs a handler on a half-destroyed window.
TFRM_TBBROWSE::~TFRM_TBBROWSE()
{
    delete m_links;
    m_links = nullptr;
    tabellaCambiata = nullptr;
    for (DatasetNavigator *n : navigators1 + navigators2)
        n->setDataset(nullptr);
    RxDBGrid3->setDataset(nullptr);
    DBGrid1->setDataset(nullptr);
    RxDBGrid1->setDataset(nullptr);
    RxDBGrid2->setDataset(nullptr);
}

// Puts a page built elsewhere at a fixed position and keeps the tab's title. The tab widget takes
// ownership of the new page and the old one is deleted, so pointers into the old page are no
// longer valid afterwards.
void TFRM_TBBROWSE::setPagina(Pagina pagina, QWidget *page)
{
    const int index = int(pagina);
    const QString title = TabbedNotebook1->tabText(index);
    QWidget *old = TabbedNotebook1->widget(index);
    // Removing and inserting can change the current tab twice. With signals blocked,
    // TabbedNotebook1Change does not load users or engine details during the exchange.
    QSignalBlocker block(TabbedNotebook1);
    TabbedNotebook1->removeTab(index);
    TabbedNotebook1->insertTab(index, page, title);
    delete old;
}

// Without a connection the result is empty with a null db. With a connection but no open table the
// source is filled in and the table name stays empty, so a listener can tell the two apart.
TabellaScelta TFRM_TBBROWSE::tabellaCorrente() const
{
    TabellaScelta t;
    if (!m_dm->isConnected())
        return t;
    t.db = m_dm->database();
    t.source = m_dm->sourceText();
    t.isFolder = m_dm->isFolderSource();
    t.table = m_dm->table()->active() ? m_dm->tableName() : QString();
    return t;
}

void TFRM_TBBROWSE::notificaTabella()
{
    if (tabellaCambiata)
        tabellaCambiata(tabellaCorrente());
}

// Runs a step that may change the exclusive access and then sets the check box from m_dm, whether
// the step worked or not. On failure this happens before the rethrow, so the box is already right
// when safely shows the message.
void TFRM_TBBROWSE::toccaEsclusivo(const std::function<void()> &step)
{
    safely([this, &step] {
        try {
            step();
        } catch (...) {
            allineaEsclusivo();
            throw;
        }
        allineaEsclusivo();
    });
}

// Keeps exceptions from reaching Qt's event loop, which is not built to carry them. AbortError is
// caught first and stays silent; other standard exceptions go to mostraErrore. Callers cannot tell
// from the return whether the action worked, so steps that depend on success belong inside the
// action.
void TFRM_TBBROWSE::safely(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AbortError &) {
        // The operator stopped it: nothing to tell.
    } catch (const std::exception &e) {
        // A failed action may have left its wait cursor set, and the message should not appear
        // under it. Qt ignores this call when no override cursor is stacked.
        QApplication::restoreOverrideCursor();
        mostraErrore(QString::fromUtf8(e.what()));
    }
}

// --- building

void TFRM_TBBROWSE::buildSourceBar(QWidget *host)
{
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    CBX_ALIAS = new QComboBox(host);
    CBX_ALIAS->setObjectName(QStringLiteral("CBX_ALIAS"));
    CBX_ALIAS->setToolTip(QStringLiteral("Elenco ALIAS"));
    CBX_ALIAS->setMinimumWidth(180);
    CBX_ALIAS->setContextMenuPolicy(Qt::CustomContextMenu);
    DirectoryEdit1 = new QLineEdit(host);
    DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    DirectoryEdit1->setToolTip(QStringLiteral("Cerca directory"));
    auto *browse = speedButton(host, QStringLiteral("..."), QStringLiteral("Cerca directory"));
    ComboBox1 = new QComboBox(host);
    ComboBox1->setToolTip(QStringLiteral("Elenco directory visitate"));
    ComboBox1->setMinimumWidth(200);
    CBX_INDICI = new QComboBox(host);
    CBX_INDICI->setToolTip(QStringLiteral("Elenco indici di ordinamento"));
    CBX_INDICI->setMinimumWidth(140);
    row->addWidget(new QLabel(QStringLiteral("Alias:"), host));
    row->addWidget(CBX_ALIAS);
    row->addWidget(new QLabel(QStringLiteral("Directory:"), host));
    row->addWidget(DirectoryEdit1, 1);
    row->addWidget(browse);
    row->addWidget(ComboBox1);
    row->addWidget(new QLabel(QStringLiteral("Indice:"), host));
    row->addWidget(CBX_INDICI);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Cerca directory"), DirectoryEdit1->text());
        // An empty name means the folder dialog was cancelled. Setting the text does not emit
        // returnPressed, so the change of folder is started by hand below.
        if (folder.isEmpty())
            return;
        DirectoryEdit1->setText(folder);
        safely([this] { DirectoryCambia(); });
    });
    // The transaction menu of the source.
    connect(CBX_ALIAS, &QComboBox::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!m_dm->isConnected())
            return;
        QMenu menu(this);
        // The menu is built at each request, so the enabled entries and the ticked isolation level
        // match the connection at that moment. Commit and Rollback go through toccaEsclusivo,
        // which reads the exclusive state back once the transaction has ended.
        const bool in = m_dm->inTransaction();
        menu.addAction(QStringLiteral("StartTransaction"), this,
                [this] {
                    safely([this] {
                        m_dm->StartTransaction();
                        aggiornaCaption();
                    });
                })
            ->setEnabled(!in);
        menu.addAction(QStringLiteral("Commit"), this,
                [this] { toccaEsclusivo([this] { m_dm->Commit(); }); })
            ->setEnabled(in);
        menu.addAction(QStringLiteral("Rollback"), this,
                [this] { toccaEsclusivo([this] { m_dm->Rollback(); }); })
            ->setEnabled(in);
        QMenu *iso = menu.addMenu(QStringLiteral("TransIsolation"));
        const QList<QPair<QString, TDmQuorlo::Isolamento>> levels
            = {{QStringLiteral("DirtyRead"), TDmQuorlo::Isolamento::DirtyRead},
                {QStringLiteral("ReadCommitted"), TDmQuorlo::Isolamento::ReadCommitted},
                {QStringLiteral("RepeatableRead"), TDmQuorlo::Isolamento::RepeatableRead}};
        for (const auto &l : levels) {
            // The level is copied into the handler, so it does not depend on the loop variable.
            QAction *a = iso->addAction(l.first, this, [this, level = l.second] {
                safely([this, level] { m_dm->ImpostaIsolamento(level); });
            });
            a->setCheckable(true);
            a->setChecked(m_dm->isolamento() == l.second);
        }
        menu.exec(CBX_ALIAS->mapToGlobal(at));
    });
}

QWidget *TFRM_TBBROWSE::buildTableTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    LB_RECNO = new QLabel(page);
    BTN_SVUOTATB = speedButton(page, QStringLiteral("Svuota"), QStringLiteral("Svuota la tabella"));
    BTN_CANCELLATB = speedButton(
        page, QStringLiteral("Cancella"), QStringLiteral("Cancella fisicamente la tabella"));
    // Sets how many leading fields the status line shows. statoDi lowers the value when the
    // dataset has fewer fields.
    SpinEdit1 = new QSpinBox(page);
    SpinEdit1->setRange(1, 99);
    SpinEdit1->setValue(4);
    SpinEdit1->setToolTip(
        QStringLiteral("Numero campi guida da visualizzare nella barra di stato"));
    CBX_LISTACAMPI2 = new QComboBox(page);
    CBX_LISTACAMPI2->setToolTip(QStringLiteral("Posizionamento rapido su un campo"));
    CBX_LISTACAMPI2->setMinimumWidth(140);
    row->addWidget(LB_RECNO);
    row->addWidget(BTN_SVUOTATB);
    row->addWidget(BTN_CANCELLATB);
    navigators1 = navigators(page, row);
    row->addWidget(SpinEdit1);
    row->addWidget(CBX_LISTACAMPI2);
    row->addStretch();
    v->addLayout(row);
    auto *split = new QSplitter(Qt::Horizontal, page);
    RxDBGrid3 = newGrid(split, QStringLiteral("RxDBGrid3"));
    DBGrid1 = newGrid(split, QStringLiteral("DBGrid1"));
    m_delegate3 = new QuorloGridDelegate(RxDBGrid3);
    m_delegate1 = new QuorloGridDelegate(DBGrid1);
    RxDBGrid3->setItemDelegate(m_delegate3);
    DBGrid1->setItemDelegate(m_delegate1);
    split->addWidget(RxDBGrid3);
    split->addWidget(DBGrid1);
    v->addWidget(split, 1);

    // Remembers which of the two table grids last had the focus. The find window takes the focus
    // when it is used, so hasFocus could not tell it which grid and column to search.
    m_lastGrid = DBGrid1;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && (now == RxDBGrid3 || now == DBGrid1))
            m_lastGrid = static_cast<DatasetGrid *>(now);
    });
    // Both grids show the same table and get the same menu and handlers. currentChanged fires for
    // a new row as well as a new column, so ColEnter also refreshes the memo text when the current
    // cell moves to another record.
    for (DatasetGrid *g : {RxDBGrid3, DBGrid1}) {
        g->setErrorHandler([this](const QString &m) { mostraErrore(m); });
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint &at) {
            gridMenu(g, true)->exec(g->viewport()->mapToGlobal(at));
        });
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, g] { ColEnter(g); });
    }
    for (DatasetNavigator *n : navigators1) {
        n->setErrorHandler([this](const QString &m) { mostraErrore(m); });
        // Record position and total are refreshed after each button, since moving, inserting or
        // deleting changes them.
        connect(n, &DatasetNavigator::clicked, this, [this] { aggiornaRecNo(); });
    }
    connect(BTN_SVUOTATB, &QToolButton::clicked, this,
        [this] { safely([this] { SvuotaSelezionate(); }); });
    connect(BTN_CANCELLATB, &QToolButton::clicked, this,
        [this] { safely([this] { CancellaSelezionate(); }); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { AggiornaStato(); });
    connect(CBX_LISTACAMPI2, &QComboBox::textActivated, this, [this](const QString &field) {
        const int col = DBGrid1->tableModel()->columnOfField(field);
        // A name with no column in the grid is ignored. When there is no current row, currentRow
        // may be -1, and qMax turns it into row 0, so the jump still lands on a valid cell when
        // the table has rows.
        if (col >= 0) {
            DBGrid1->setCurrentIndex(
                DBGrid1->tableModel()->index(qMax(0, DBGrid1->tableModel()->currentRow()), col));
            DBGrid1->setFocus();
        }
    });
    return page;
}

// Builds the menu afresh at each request, so its check marks show the present settings of m_dm,
// and the menu deletes itself once closed. tablePopup picks the entries that act on tables;
// without it come the options of the SQL result. The column is taken now, so the format applies to
// the cell that was current when the menu opened.
QMenu *TFRM_TBBROWSE::gridMenu(DatasetGrid *grid, bool tablePopup)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int column = grid->currentIndex().column();
    auto *ore = menu->addAction(QStringLiteral("Formatta campo ore"), this,
        [this, grid, column] { FormattaCampo(grid, column, true); });
    ore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    auto *giorni = menu->addAction(QStringLiteral("Formatta campo giorni"), this,
        [this, grid, column] { FormattaCampo(grid, column, false); });
    giorni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    if (tablePopup) {
        menu->addAction(
            QStringLiteral("Decripta password"), this, [this] { safely([this] { Decripta(); }); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Svuota contenuto tabella"), this,
            [this] { safely([this] { SvuotaSelezionate(); }); });
        menu->addAction(QStringLiteral("Cancella fisicamente tabella"), this,
            [this] { safely([this] { CancellaSelezionate(); }); });
    } else {
        menu->setToolTipsVisible(true);
        menu->addSeparator();
        auto *calc = menu->addAction(QStringLiteral("AutoCalcFields"));
        // Each check mark is set before its signal is connected, so showing the present value does
        // not count as a change and m_dm is left alone.
        calc->setCheckable(true);
        calc->setChecked(m_dm->autoCalcFields());
        connect(
            calc, &QAction::toggled, this, [this](bool on) { m_dm->ImpostaAutoCalcFields(on); });
        auto *cached = menu->addAction(QStringLiteral("CachedUpdates"));
        cached->setCheckable(true);
        cached->setChecked(m_dm->cachedUpdates());
        connect(cached, &QAction::toggled, this,
            [this](bool on) { safely([this, on] { m_dm->ImpostaCachedUpdates(on); }); });
        auto *constrained = menu->addAction(QStringLiteral("Constrained"));
        constrained->setCheckable(true);
        constrained->setChecked(m_dm->constrained());
        connect(constrained, &QAction::toggled, this,
            [this](bool on) { m_dm->ImpostaConstrained(on); });
        QMenu *mode = menu->addMenu(QStringLiteral("UpdateMode"));
        // The group is exclusive, so choosing one mode unticks the previous one. The handlers
        // listen to triggered because unticking also emits toggled, and the mode being left must
        // not be applied again.
        auto *group = new QActionGroup(mode);
        const QList<QPair<QString, QuorloSqlTable::UpdateMode>> modes
            = {{QStringLiteral("WhereAll"), QuorloSqlTable::UpdateMode::WhereAll},
                {QStringLiteral("WhereChanged"), QuorloSqlTable::UpdateMode::WhereChanged},
                {QStringLiteral("WhereKeyOnly"), QuorloSqlTable::UpdateMode::WhereKeyOnly}};
        for (const auto &[text, value] : modes) {
            auto *a = mode->addAction(text);
            a->setCheckable(true);
            a->setChecked(m_dm->updateMode() == value);
            group->addAction(a);
            connect(
                a, &QAction::triggered, this, [this, v = value] { m_dm->ImpostaUpdateMode(v); });
        }
        auto *uni = menu->addAction(QStringLiteral("UniDirectional"));
        uni->setCheckable(true);
        uni->setChecked(m_dm->uniDirectional());
        uni->setToolTip(QStringLiteral("Vale dalla prossima esecuzione della query o del filtro"));
        connect(uni, &QAction::toggled, this, [this](bool on) { m_dm->ImpostaUniDirectional(on); });
    }
    return menu;
}

QWidget *TFRM_TBBROWSE::buildSqlTab()
{
    // The order of these calls matters: installSqlMenu needs MEMO_SQL, and wireSqlTab needs the
    // grid, the spin box and the field list created by the builders before it.
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    const SqlButtons b = buildSqlButtons(page, v);
    MEMO_SQL = new QPlainTextEdit(page);
    MEMO_SQL->setObjectName(QStringLiteral("MEMO_SQL"));
    MEMO_SQL->setToolTip(QStringLiteral("Istruzione SQL"));
    MEMO_SQL->setContextMenuPolicy(Qt::CustomContextMenu);
    MEMO_SQL->setMaximumHeight(160);
    v->addWidget(MEMO_SQL);

    buildSqlGrid(page, v);
    installSqlMenu();
    wireSqlTab(b);
    return page;
}

// The SQL tab's tool buttons and its fields' list, in a row.
TFRM_TBBROWSE::SqlButtons TFRM_TBBROWSE::buildSqlButtons(QWidget *page, QVBoxLayout *v)
{
    SqlButtons b;
    auto *buttons = new QHBoxLayout;
    b.load = speedButton(page, QStringLiteral("Carica"), QStringLiteral("Carica SQL"));
    b.save = speedButton(page, QStringLiteral("Salva"), QStringLiteral("Salva SQL"));
    b.automatic
        = speedButton(page, QStringLiteral("Auto"), QStringLiteral("Crea SQL automaticamente"));
    b.select = speedButton(page, QStringLiteral("SELECT"), QStringLiteral("Esegui SQL SELECT"));
    b.exec = speedButton(page, QStringLiteral("Esegui"),
        QStringLiteral("Esegui SQL CREATE, INSERT, DELETE, UPDATE ..."));
    b.filter = speedButton(page, QStringLiteral("Filtro"), QStringLiteral("Esegui filtro"));
    b.noFilter = speedButton(page, QStringLiteral("No filtro"), QStringLiteral("Cancella filtro"));
    SpeedButton9 = speedButton(page, QStringLiteral("Disattiva"), QStringLiteral("Disattiva SQL"));
    // The button has something to switch off only once a statement has been run, so it starts
    // disabled and OpenSQL enables it. It is a member for that reason, while the others are needed
    // only by wireSqlTab.
    SpeedButton9->setEnabled(false);
    // The braced list is evaluated before the loop variable comes into scope, so b.load and the
    // rest mean the struct; inside the loop b is the button.
    for (QToolButton *b :
        {b.load, b.save, b.automatic, b.select, b.exec, b.filter, b.noFilter, SpeedButton9})
        buttons->addWidget(b);
    CBX_LISTACAMPI = new QComboBox(page);
    CBX_LISTACAMPI->setToolTip(QStringLiteral("Lista campi tabella"));
    // Narrow enough that the window, list of tables beside, fits an 800-pixel screen.
    CBX_LISTACAMPI->setMinimumWidth(110);
    buttons->addWidget(CBX_LISTACAMPI);
    buttons->addStretch();
    v->addLayout(buttons);

    return b;
}

// The result's navigators and record count, and its grid.
void TFRM_TBBROWSE::buildSqlGrid(QWidget *page, QVBoxLayout *v)
{
    auto *nav = new QHBoxLayout;
    LB_RECNO_SQL = new QLabel(page);
    nav->addWidget(LB_RECNO_SQL);
    navigators2 = navigators(page, nav);
    SpinEdit2 = new QSpinBox(page);
    SpinEdit2->setRange(1, 99);
    SpinEdit2->setValue(4);
    SpinEdit2->setToolTip(
        QStringLiteral("Numero campi guida da visualizzare nella barra di stato"));
    nav->addWidget(SpinEdit2);
    nav->addStretch();
    v->addLayout(nav);
    RxDBGrid1 = newGrid(page, QStringLiteral("RxDBGrid1"));
    m_delegateSql = new QuorloGridDelegate(RxDBGrid1);
    RxDBGrid1->setItemDelegate(m_delegateSql);
    RxDBGrid1->setErrorHandler([this](const QString &m) { mostraErrore(m); });
    v->addWidget(RxDBGrid1, 1);
    for (DatasetNavigator *n : navigators2) {
        n->setErrorHandler([this](const QString &m) { mostraErrore(m); });
        // Deleting from the result asks first, and anything other than Yes keeps the record.
        n->setConfirmDelete([this] {
            return QMessageBox::question(this, TDmQuorlo::ApplicationTitle(),
                       QStringLiteral("Cancellare il record?"), QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        });
        // The handler reads the dataset afresh from m_dm, so these connections stay valid when
        // OpenSQL gives the navigators another result.
        connect(n, &DatasetNavigator::clicked, this, [this] { AggiornaStatoSql(); });
    }
}

// Running the statement from the keyboard, and the statement's context menu with the
// words of a query.
void TFRM_TBBROWSE::installSqlMenu()
{
    // Serves as a holder for the open table's name in capitals: TABLE_LSTClick sets its text and
    // dopoCambioSorgente clears it. The menu below copies the text and does not show this action
    // itself.
    MI_NOMETB = new QAction(this);
    auto *runCursor = new QAction(QStringLiteral("Esegui SQL (con cursore)"), this);
    runCursor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Widget scope, together with adding the actions to the memo, makes the shortcuts work only
    // while the memo has the focus, so Shift+Return elsewhere in the window does not run a
    // statement.
    runCursor->setShortcutContext(Qt::WidgetShortcut);
    auto *runCommand = new QAction(QStringLiteral("Esegui SQL (senza cursore)"), this);
    runCommand->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
    runCommand->setShortcutContext(Qt::WidgetShortcut);
    MEMO_SQL->addAction(runCursor);
    MEMO_SQL->addAction(runCommand);
    connect(runCursor, &QAction::triggered, this, [this] { OpenSQL(); });
    connect(runCommand, &QAction::triggered, this, [this] { ExecSQL(); });
    connect(MEMO_SQL, &QWidget::customContextMenuRequested, this,
        [this, runCursor, runCommand](const QPoint &at) {
            QMenu menu(this);
            menu.addAction(runCursor);
            menu.addAction(runCommand);
            menu.addAction(QStringLiteral("Esegui filtro"), this, [this] { EseguiFiltro(); });
            menu.addAction(QStringLiteral("Cancella filtro"), this, [this] {
                m_dm->CancellaFiltro();
                AggiornaStatoSql();
            });
            menu.addSeparator();
            // With the table clienti open the list reads SELECT *, FROM, CLIENTI, WHERE, ORDER BY,
            // GROUP BY; without an open table the name is left out.
            QStringList words = {QStringLiteral("SELECT *"), QStringLiteral("FROM")};
            if (!MI_NOMETB->text().isEmpty())
                words << MI_NOMETB->text();
            words << QStringLiteral("WHERE") << QStringLiteral("ORDER BY")
                  << QStringLiteral("GROUP BY");
            for (const QString &w : words)
                menu.addAction(w, this, [this, w] { inserisciTestoSql(w); });
            menu.exec(MEMO_SQL->mapToGlobal(at));
        });
}

void TFRM_TBBROWSE::wireSqlTab(const SqlButtons &b)
{
    connect(RxDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        gridMenu(RxDBGrid1, false)->exec(RxDBGrid1->viewport()->mapToGlobal(at));
    });
    connect(b.load, &QToolButton::clicked, this, [this] { caricaSql(); });
    connect(b.save, &QToolButton::clicked, this, [this] { salvaSql(); });
    connect(b.automatic, &QToolButton::clicked, this, [this] {
        // A statement is generated from the table, so without a table name there is nothing to
        // write. The running SQL is deactivated before the memo text is replaced.
        if (m_dm->tableName().isEmpty())
            return;
        m_dm->DisattivaSQL();
        MEMO_SQL->setPlainText(m_dm->SqlAutomatica());
    });
    connect(b.select, &QToolButton::clicked, this, [this] { OpenSQL(); });
    connect(b.exec, &QToolButton::clicked, this, [this] { ExecSQL(); });
    connect(b.filter, &QToolButton::clicked, this, [this] { EseguiFiltro(); });
    connect(b.noFilter, &QToolButton::clicked, this, [this] {
        m_dm->CancellaFiltro();
        AggiornaStatoSql();
    });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] {
        // Disables itself first, since after DisattivaSQL nothing is left to switch off; the next
        // OpenSQL enables it again.
        SpeedButton9->setEnabled(false);
        m_dm->DisattivaSQL();
        AggiornaStatoSql();
    });
    connect(CBX_LISTACAMPI, &QComboBox::textActivated, this,
        [this](const QString &f) { inserisciTestoSql(f); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { AggiornaStatoSql(); });
}

// Replaces the whole memo with the file read as UTF-8. A cancelled dialog or an unreadable file
// leaves the memo as it was.
void TFRM_TBBROWSE::caricaSql()
{
    const QString file
        = QFileDialog::getOpenFileName(this, QStringLiteral("Carica SQL"), QString(), sqlFilter());
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mostraErrore(QStringLiteral("Impossibile leggere il file ") + file);
        return;
    }
    MEMO_SQL->setPlainText(QString::fromUtf8(f.readAll()));
}

void TFRM_TBBROWSE::salvaSql()
{
    QFileDialog dlg(this, QStringLiteral("Salva SQL"), QString(),
        QStringLiteral("Istruzioni SQL (*.sql);;File di testo (*.txt);;Tutti i file (*)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension, such as clienti, becomes clienti.sql. This setting needs
    // a dialog object, because the static getSaveFileName offers no default suffix.
    dlg.setDefaultSuffix(QStringLiteral("sql"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QFile f(dlg.selectedFiles().first());
    // Truncating means a shorter statement leaves no tail of the old file behind. The text is
    // written as UTF-8, the encoding caricaSql reads.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        mostraErrore(QStringLiteral("Impossibile scrivere il file ") + f.fileName());
        return;
    }
    f.write(MEMO_SQL->toPlainText().toUtf8());
}

QWidget *TFRM_TBBROWSE::buildUsersTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Chi sono?"), page));
    LB_NETUSER = new QLabel(page);
    row->addWidget(LB_NETUSER, 1);
    v->addLayout(row);
    RxDBGrid2 = newGrid(page, QStringLiteral("RxDBGrid2"));
    RxDBGrid2->setReadOnly(true);
    RxDBGrid2->setToolTip(
        QStringLiteral("Lista utenti collegati al motore BDE (Borland Database Engine)"));
    v->addWidget(RxDBGrid2, 1);
    // The timer is only created here. TabbedNotebook1Change starts it when the users' page comes
    // up and stops it on leaving, so the engine is asked every three seconds only while the list
    // is shown.
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { safely([this] { CaricaUtenti(); }); });
    return page;
}

QWidget *TFRM_TBBROWSE::buildVersionTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *sys = new QGroupBox(QStringLiteral(" Informazioni sul BDE System "), page);
    auto *sysLayout = new QVBoxLayout(sys);
    SysInformation = new QListWidget(sys);
    sysLayout->addWidget(SysInformation);
    auto *files = new QGroupBox(QStringLiteral(" Dettagli sui file "), page);
    auto *filesLayout = new QVBoxLayout(files);
    TextListBox1 = new QListWidget(files);
    // The list orders its lines itself, so the order in which m_dm returns the file details does
    // not matter.
    TextListBox1->setSortingEnabled(true);
    filesLayout->addWidget(TextListBox1);
    v->addWidget(sys, 1);
    v->addWidget(files, 1);
    // The page loads when it is opened; a double click reads the details again without leaving it.
    connect(SysInformation, &QListWidget::itemDoubleClicked, this,
        [this] { safely([this] { CaricaInfoBde(); }); });
    return page;
}

QWidget *TFRM_TBBROWSE::buildInfoTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    // Each value can be selected with the mouse, so that it can be copied. The rows below assign
    // the member pointers while they are being added, and the fields stay blank until a source or
    // table fills them.
    const auto label = [page] {
        auto *l = new QLabel(page);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // Kept as a member because marcaSorgente greys the whole group when the source is a folder;
    // its fields are filled by ALIAS_Click.
    GB_DATABASE = new QGroupBox(QStringLiteral(" Data Base: "), page);
    auto *db = new QFormLayout(GB_DATABASE);
    db->addRow(QStringLiteral("Tipo:"), LB_DBTYPE = label());
    db->addRow(QStringLiteral("Descrizione:"), LB_DBDESCRIPTION = label());
    db->addRow(QStringLiteral("Nome:"), LB_DBNAME = label());
    db->addRow(QStringLiteral("Percorso:"), LB_DBPHYNAME = label());
    auto *tb = new QGroupBox(QStringLiteral(" Tabella: "), page);
    auto *tbl = new QFormLayout(tb);
    tbl->addRow(QStringLiteral("Nome:"), LB_TBNAME = label());
    tbl->addRow(QStringLiteral("Nome file:"), LB_TBFILE = label());
    tbl->addRow(QStringLiteral("Estensione:"), LB_TBEXT = label());
    tbl->addRow(QStringLiteral("Tipo:"), LB_TBTYPE = label());
    tbl->addRow(QStringLiteral("Data / Ora:"), LB_TBDATE = label());
    tbl->addRow(QStringLiteral("View:"), LB_TBVIEW = label());
    auto *px = new QGroupBox(QStringLiteral(" Paradox "), page);
    auto *pxl = new QFormLayout(px);
    pxl->addRow(QStringLiteral("Net dir:"), LB_NETDIR = label());
    pxl->addRow(QStringLiteral("Dir. privata:"), LB_PRIVDIR = label());
    v->addWidget(GB_DATABASE);
    v->addWidget(tb);
    v->addWidget(px);
    v->addStretch();
    return page;
}

// --- start and close

void TFRM_TBBROWSE::Avvia(const QStringList &tablePath)
{
    // Settings are read first, because the geometry, the visited folders and the last source below
    // all come from them. A table path given by the caller takes precedence over the remembered
    // source.
    m_loading = true;
    m_dm->CaricaImpostazioni();
    if (!m_dm->posizioneFinestra.isEmpty())
        restoreGeometry(QByteArray::fromBase64(m_dm->posizioneFinestra.toLatin1()));
    if (m_dm->larghezzaTabelle > 0) {
        const int total = m_split->sizes().value(0) + m_split->sizes().value(1);
        // The saved width goes to the table list and the rest to the notebook, which is asked for
        // at least 100 pixels. With a total of 1000 and 250 saved the sizes are 250 and 750; with
        // a total of 300 they are 250 and 100.
        m_split->setSizes({m_dm->larghezzaTabelle, qMax(100, total - m_dm->larghezzaTabelle)});
    }
    ComboBox1->clear();
    ComboBox1->addItems(m_dm->cartelleVisitate);
    CBX_ALIAS->clear();
    try {
        // If the aliases cannot be read the window still starts, and a folder can be used as the
        // source.
        CBX_ALIAS->addItems(Sources::aliases(m_session));
    } catch (const std::exception &e) {
        mostraErrore(QString::fromUtf8(e.what()));
    }
    m_loading = false;
    // The arguments are joined with spaces, so a path that was split into words is put together
    // again: "/dati/Mie" and "Tabelle/clienti.db" become "/dati/Mie Tabelle/clienti.db".
    const QString path = tablePath.join(QLatin1Char(' ')).trimmed();
    if (!path.isEmpty()) {
        // A table named by its path: the folder is the source, the file's name the table.
        const QFileInfo fi(path);
        setWindowTitle(TDmQuorlo::ApplicationTitle() + QStringLiteral(" - ") + path);
        DirectoryEdit1->setText(fi.absolutePath());
        safely([this, fi] {
            m_dm->ConnettiDatabase(QString(), fi.absolutePath());
            marcaSorgente(false);
            CaricaListaTabelle();
            // completeBaseName drops only the last extension: clienti.db looks for clienti, and
            // clienti.old.db for clienti.old. Case is ignored. If nothing matches, the folder
            // stays connected with no table opened.
            const auto found = LBX_TABLES->findItems(fi.completeBaseName(), Qt::MatchFixedString);
            if (!found.isEmpty()) {
                LBX_TABLES->setCurrentItem(found.first());
                TABLE_LSTClick();
            }
        });
        return;
    }
    // ultimoIndiceAlias says which list ultimoAlias counts in: the aliases when true, the visited
    // folders when false. The range checks cover lists that have become shorter since the position
    // was saved, and the -1 saved when nothing was chosen.
    if (m_dm->ultimoIndiceAlias) {
        if (m_dm->ultimoAlias >= 0 && m_dm->ultimoAlias < CBX_ALIAS->count()) {
            CBX_ALIAS->setCurrentIndex(m_dm->ultimoAlias);
            safely([this] { ALIAS_Click(); });
        }
    } else if (m_dm->ultimoAlias >= 0 && m_dm->ultimoAlias < ComboBox1->count()) {
        ComboBox1->setCurrentIndex(m_dm->ultimoAlias);
        DirectoryEdit1->setText(ComboBox1->currentText());
        safely([this] { DirectoryCambia(); });
    }
    // ultimaTabella is a row of the sorted list just loaded. If the source could not be opened the
    // list is empty and the check skips this step. Clearing the selection first leaves this row
    // the only one selected, so emptying or deleting cannot take in another table.
    if (m_dm->ultimaTabella >= 0 && m_dm->ultimaTabella < LBX_TABLES->count()) {
        LBX_TABLES->clearSelection();
        LBX_TABLES->setCurrentRow(m_dm->ultimaTabella);
        safely([this] { TABLE_LSTClick(); });
    }
}

void TFRM_TBBROWSE::closeEvent(QCloseEvent *event)
{
    // The timer stops first, so that no reading of the users starts while the window is closing.
    Timer1->stop();
    m_dm->cartelleVisitate.clear();
    for (int i = 0; i < ComboBox1->count(); ++i)
        m_dm->cartelleVisitate << ComboBox1->itemText(i);
    // These values pair with the way Avvia reads them: the flag names the list and ultimoAlias is
    // the position in that same list. Both have to come from m_aliasSource, or the next start
    // would open the wrong source.
    m_dm->ultimoIndiceAlias = m_aliasSource;
    m_dm->ultimoAlias = m_aliasSource ? CBX_ALIAS->currentIndex() : ComboBox1->currentIndex();
    m_dm->ultimaTabella = LBX_TABLES->currentRow();
    m_dm->posizioneFinestra = QString::fromLatin1(saveGeometry().toBase64());
    m_dm->larghezzaTabelle = m_split->sizes().value(0);
    try {
        // A failure to save is reported but does not keep the window open: the SQL is still
        // deactivated and the close accepted.
        m_dm->SalvaImpostazioni();
    } catch (const std::exception &e) {
        mostraErrore(QString::fromUtf8(e.what()));
    }
    m_dm->DisattivaSQL();
    event->accept();
}

// --- source

void TFRM_TBBROWSE::marcaSorgente(bool alias)
{
    // Records the kind of source for closeEvent and shows it by colour: the list in use gets the
    // normal field colour and the other the button grey. Both Base and Button are set because
    // styles differ in which of them they paint a combo with.
    m_aliasSource = alias;
    const QPalette app = QApplication::palette();
    QPalette a = CBX_ALIAS->palette();
    QPalette f = ComboBox1->palette();
    a.setColor(QPalette::Base, alias ? app.color(QPalette::Base) : app.color(QPalette::Button));
    a.setColor(QPalette::Button, alias ? app.color(QPalette::Base) : app.color(QPalette::Button));
    f.setColor(QPalette::Base, alias ? app.color(QPalette::Button) : app.color(QPalette::Base));
    f.setColor(QPalette::Button, alias ? app.color(QPalette::Button) : app.color(QPalette::Base));
    CBX_ALIAS->setPalette(a);
    ComboBox1->setPalette(f);
    GB_DATABASE->setEnabled(alias);
}

// Connects under the wait cursor; the table list and what follows a change of source are
// brought up to date whether the connection succeeds or not.
void TFRM_TBBROWSE::connettiSorgente(const QString &alias, const QString &folder)
{
    // The cursor is restored at the start of aggiorna, so it is put back once on either path,
    // before any message can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto aggiorna = [this] {
        QApplication::restoreOverrideCursor();
        CaricaListaTabelle();
        dopoCambioSorgente();
    };
    try {
        m_dm->ConnettiDatabase(alias, folder);
    } catch (...) {
        // The refresh comes before the rethrow, so that the lists already match the state of m_dm
        // when the caller reports the error.
        aggiorna();
        throw;
    }
    aggiorna();
}

void TFRM_TBBROWSE::ALIAS_Click()
{
    const QString alias = CBX_ALIAS->currentText();
    if (alias.isEmpty())
        return;
    // The source is marked before connecting, so after a failure the window still shows the alias
    // the user tried.
    marcaSorgente(true);
    connettiSorgente(alias, QString());
    // A failed connection has thrown by now, so the database is read only after a success.
    const AliasParams p = m_dm->database()->params();
    LB_DBTYPE->setText(
        p.driver == DriverKind::Sqlite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRES"));
    LB_DBDESCRIPTION->setText(EngineInfo::driverName(p.driver));
    LB_DBNAME->setText(p.name);
    // An SQLite alias shows the path of its file. For the other driver the text is the network
    // directory and the schema joined by a slash, for example server/vendite.
    LB_DBPHYNAME->setText(p.driver == DriverKind::Sqlite ? p.path
                                                         : EngineInfo::networkDir(*m_dm->database())
                + QLatin1Char('/') + m_dm->database()->schema());
    LB_NETDIR->setText(EngineInfo::networkDir(*m_dm->database()));
    LB_PRIVDIR->setText(EngineInfo::privateDir(m_session));
}

// Connects to the folder in the edit field and puts it in the list of visited folders. The open
// table is closed first, even when the path turns out to be blank; a blank path then stops with a
// message and no connection is tried.
void TFRM_TBBROWSE::DirectoryCambia()
{
    m_dm->ChiudiTabella();
    marcaSorgente(false);
    const QString path = DirectoryEdit1->text().trimmed();
    if (path.isEmpty()) {
        PAN_INFO->setText(QStringLiteral(" PATH INESISTENTE!"));
        return;
    }
    connettiSorgente(QString(), path);
    PAN_INFO->setText(QStringLiteral(" PATH:  ") + path);
    // The folder joins the visited list only after the connection has worked, since a failure
    // throws before this. Index 0 is then selected as the present folder, which relies on
    // AggiungiCartellaVisitata putting it first; closeEvent saves that index.
    QStringList folders;
    for (int i = 0; i < ComboBox1->count(); ++i)
        folders << ComboBox1->itemText(i);
    AggiungiCartellaVisitata(folders, path);
    ComboBox1->clear();
    ComboBox1->addItems(folders);
    ComboBox1->setCurrentIndex(0);
    LB_NETDIR->setText(EngineInfo::networkDir(*m_dm->database()));
    LB_PRIVDIR->setText(EngineInfo::privateDir(m_session));
}

// Used after tables have been deleted or a command has run, when the set of tables may have
// changed but the source has not.
void TFRM_TBBROWSE::ricaricaSorgente()
{
    // The list is read again on the same connection: connecting anew would roll back
    // a transaction the user has open, and the statement just run with it.
    CaricaListaTabelle();
    dopoCambioSorgente();
}

void TFRM_TBBROWSE::CaricaListaTabelle()
{
    LBX_TABLES->clear();
    // The widget was emptied first, so an exception here leaves an empty list and not the tables
    // of the previous source. The list sorts its items, so each one carries its position in the
    // list from m_dm, which its row no longer gives.
    const QStringList tables = m_dm->CaricaListaTabelle();
    for (int i = 0; i < tables.size(); ++i) {
        auto *item = new QListWidgetItem(tables.at(i));
        item->setData(Qt::UserRole, i);
        LBX_TABLES->addItem(item);
    }
}

void TFRM_TBBROWSE::dopoCambioSorgente()
{
    // The name is read before RiapriTabella or ChiudiTabella can change it. If the new source has
    // the same table, ignoring case, TABLE_LSTClick refreshes everything and sends the
    // notification itself, hence the early return. Otherwise whatever described the old table is
    // cleared and listeners are told that none is open.
    const QString previous = m_dm->tableName();
    if (m_dm->isConnected() && m_dm->RiapriTabella()) {
        const auto found = LBX_TABLES->findItems(previous, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            LBX_TABLES->setCurrentItem(found.first());
            TABLE_LSTClick();
            return;
        }
    }
    m_dm->ChiudiTabella();
    CBX_INDICI->clear();
    CBX_LISTACAMPI->clear();
    CBX_LISTACAMPI2->clear();
    MI_NOMETB->setText(QString());
    aggiornaTabellaInfo();
    aggiornaCaption();
    notificaTabella();
}

// --- table

void TFRM_TBBROWSE::TABLE_LSTClick()
{
    // Opens the current item and brings the grids, lists, labels and title in line with it.
    // Callers that set the item in code have to call this themselves, because selecting a row does
    // not emit itemClicked.
    QListWidgetItem *item = LBX_TABLES->currentItem();
    if (!item)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An exclusive access refused leaves the table open for everyone: the window shows it,
    // then the user is told why.
    std::exception_ptr refused;
    try {
        m_dm->ApriTabella(item->text());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        allineaEsclusivo();
        // With no table open there is nothing to show, so the error goes straight to the caller.
        // Otherwise it is kept until the window has been refreshed and is thrown again at the end.
        if (!m_dm->table()->active())
            throw;
        refused = std::current_exception();
    }
    // The catch block has already restored the cursor in the refused case; restoring again could
    // remove one set by an outer caller.
    if (!refused)
        QApplication::restoreOverrideCursor();
    Table *t = m_dm->table();
    // Formats are kept by field name, so one chosen for the last table could wrongly apply to a
    // field of the same name here. They are cleared, and the indexed fields replaced, before the
    // grids get the dataset.
    for (QuorloGridDelegate *d : {m_delegate3, m_delegate1}) {
        d->clearFormati();
        d->setCampiIndicizzati(m_dm->CampiIndicizzati());
    }
    RxDBGrid3->setDataset(t);
    DBGrid1->setDataset(t);
    // The read-only choice belongs to the window and not to a table, so it is applied again to
    // each table opened.
    RxDBGrid3->setReadOnly(CheckBox1->isChecked());
    DBGrid1->setReadOnly(CheckBox1->isChecked());
    CBX_INDICI->clear();
    CBX_INDICI->addItems(m_dm->NomiIndici());
    // Shows the first index without applying it, since setting the position in code does not emit
    // textActivated. A table without indexes gets -1.
    CBX_INDICI->setCurrentIndex(CBX_INDICI->count() > 0 ? 0 : -1);
    MI_NOMETB->setText(m_dm->tableName().toUpper());
    riempiListaCampi();
    aggiornaTabellaInfo();
    aggiornaCaption();
    AggiornaStato();
    notificaTabella();
    if (refused)
        std::rethrow_exception(refused);
}

void TFRM_TBBROWSE::allineaEsclusivo()
{
    // Without the blocker, setting the box would emit toggled, and the handler would ask m_dm to
    // change the access again.
    const QSignalBlocker block(CheckBox2);
    CheckBox2->setChecked(m_dm->esclusivo());
    aggiornaCaption();
}

void TFRM_TBBROWSE::riempiListaCampi()
{
    // The quick-position list keeps the order of the table's fields, while the SQL field list is
    // alphabetical. The sort therefore has to come after the first list is filled. With no open
    // table both end up empty.
    QStringList names = m_dm->table()->active() ? m_dm->table()->fieldNames() : QStringList();
    CBX_LISTACAMPI2->clear();
    CBX_LISTACAMPI2->addItems(names);
    names.sort(Qt::CaseInsensitive);
    CBX_LISTACAMPI->clear();
    CBX_LISTACAMPI->addItems(names);
}

void TFRM_TBBROWSE::CBX_INDICIChange()
{
    m_dm->ImpostaIndice(CBX_INDICI->currentText());
}

void TFRM_TBBROWSE::aggiornaCaption()
{
    // Without a connection the title stays as it is, so the text set at the start remains until a
    // source is opened.
    if (m_dm->isConnected())
        setWindowTitle(m_dm->Caption());
}

void TFRM_TBBROWSE::aggiornaTabellaInfo()
{
    const QString name = m_dm->tableName();
    const bool open = m_dm->table()->active();
    LB_TBNAME->setText(open ? name : QString());
    LB_TBFILE->setText(open ? name : QString());
    LB_TBEXT->setText(QString());
    LB_TBTYPE->setText(
        open && m_dm->database() ? EngineInfo::driverName(m_dm->database()->driver()) : QString());
    // For SQLite the date is that of the whole database file, so a change to another table in it
    // moves it too. Other drivers have no file to ask, and the field stays blank.
    LB_TBDATE->setText(open && m_dm->database() && m_dm->database()->driver() == DriverKind::Sqlite
            ? QFileInfo(m_dm->database()->filePath())
                  .lastModified()
                  .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
            : QString());
    // The list holds the database's tables only, never a view.
    LB_TBVIEW->setText(open ? QStringLiteral("No") : QString());
}

// Builds the status text from the first fields of the current record. The number asked for is cut
// to the field count, and the spin box with it: 4 on a table of 3 fields becomes 3 and stays 3 for
// later tables. A closed or missing dataset gives an empty text.
QString TFRM_TBBROWSE::statoDi(Dataset *ds, QSpinBox *spin) const
{
    if (!ds || !ds->active())
        return {};
    int n = spin->value();
    if (n > ds->fieldCount() && ds->fieldCount() > 0) {
        n = ds->fieldCount();
        // Lowering the box would emit valueChanged, whose handler refreshes the status and would
        // come back here.
        QSignalBlocker block(spin);
        spin->setValue(n);
    }
    QStringList names, texts;
    for (int i = 0; i < n && i < ds->fieldCount(); ++i) {
        names << ds->fieldDef(i).name;
        // An empty dataset has no record to read, so the values are blank; a record being inserted
        // does have values and is read even when the dataset is otherwise empty.
        texts << (ds->isEmpty() && !ds->isEditing() ? QString() : ds->field(i).asString());
    }
    return RigaStato(names, texts);
}

void TFRM_TBBROWSE::AggiornaStato()
{
    // Runs before the check for an open table, so that closing the table also blanks the record
    // count.
    aggiornaRecNo();
    if (!m_dm->table()->active())
        return;
    PAN_INFO->setText(statoDi(m_dm->table(), SpinEdit1));
}

void TFRM_TBBROWSE::AggiornaStatoSql()
{
    Dataset *ds = m_dm->datasetSql();
    // There may be no result at all, so the pointer is tested before use. Without an open result
    // the count is blanked, while PAN_INFO keeps its text, since other actions write to it too.
    LB_RECNO_SQL->setText(ds && ds->active()
            ? QStringLiteral("%1 / %2").arg(ds->recNo()).arg(ds->recordCount())
            : QString());
    if (ds && ds->active())
        PAN_INFO->setText(statoDi(ds, SpinEdit2));
}

// Shows position and total, for example 3 / 120, and attaches the navigators to the table the
// first time. The comparison matters because this runs at each dataChanged: a navigator already on
// the table is not attached again.
void TFRM_TBBROWSE::aggiornaRecNo()
{
    Table *t = m_dm->table();
    LB_RECNO->setText(
        t->active() ? QStringLiteral("%1 / %2").arg(t->recNo()).arg(t->recordCount()) : QString());
    for (DatasetNavigator *n : navigators1)
        if (n->dataset() != t)
            n->setDataset(t);
}

// Puts the memo text in place of the table list while the current cell is a memo field, and brings
// the list back otherwise. The label and its buddy change too, so Alt+M reaches the memo and Alt+T
// the list.
void TFRM_TBBROWSE::ColEnter(DatasetGrid *grid)
{
    Dataset *ds = grid->dataset();
    const int f = grid->tableModel()->fieldIndex(grid->currentIndex().column());
    const bool memo = ds && ds->active() && f >= 0 && ds->fieldDef(f).kind == FieldKind::Memo;
    LBX_TABLES->setVisible(!memo);
    DBM_VIEWMEMO->setVisible(memo);
    LB_TABELLE->setText(memo ? QStringLiteral("Contenuto &Memo:") : QStringLiteral("&Tabelle:"));
    LB_TABELLE->setBuddy(memo ? static_cast<QWidget *>(DBM_VIEWMEMO) : LBX_TABLES);
    if (memo)
        DBM_VIEWMEMO->setPlainText(ds->field(f).asString());
}

// --- find, replace, formats

void TFRM_TBBROWSE::ApriRicerca(bool replace)
{
    // The find window is made at first use and then kept, with its text and options. The
    // connections are made in the same block, so opening it again does not add them twice and each
    // button acts once.
    if (!m_find) {
        m_find = new TFindReplace(this);
        // Reads the search options when a button is pressed, so they are never stale, and returns
        // the grid to search through its parameter. The field is that of the current column, or of
        // the first when no cell is current; without a dataset its name stays empty.
        const auto ricerca = [this](DatasetGrid *&grid) {
            grid = m_lastGrid ? m_lastGrid : DBGrid1;
            TDmQuorlo::Ricerca r;
            const int col = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
            const int f = grid->tableModel()->fieldIndex(col);
            if (grid->dataset() && f >= 0)
                r.field = grid->dataset()->fieldDef(f).name;
            r.text = m_find->testo->text();
            r.matchCase = m_find->maiuscole->isChecked();
            r.wholeWord = m_find->paroleIntere->isChecked();
            return r;
        };
        connect(m_find, &TFindReplace::findNext, this, [this, ricerca] {
            DatasetGrid *grid = nullptr;
            const TDmQuorlo::Ricerca r = ricerca(grid);
            safely([this, grid, r] {
                if (grid->dataset())
                    m_dm->Trova(*grid->dataset(), r);
            });
        });
        connect(m_find, &TFindReplace::replaceOne, this, [this, ricerca] {
            DatasetGrid *grid = nullptr;
            const TDmQuorlo::Ricerca r = ricerca(grid);
            // A replace can fail on a record that cannot be edited or posted, so it runs inside
            // safely like the search.
            safely([this, grid, r] {
                if (grid->dataset())
                    m_dm->Sostituisci(*grid->dataset(), r, m_find->sostituto->text());
            });
        });
        connect(m_find, &TFindReplace::replaceAll, this, [this, ricerca] {
            DatasetGrid *grid = nullptr;
            const TDmQuorlo::Ricerca r = ricerca(grid);
            safely([this, grid, r] {
                if (grid->dataset())
                    m_dm->SostituisciTutto(*grid->dataset(), r, m_find->sostituto->text());
            });
        });
    }
    m_find->mostra(replace);
}

void TFRM_TBBROWSE::Decripta()
{
    // Picks the grid that has the focus, or DBGrid1 otherwise; only a text field goes further, so
    // the key is not asked for when it could not be used. A cancelled or blank key changes
    // nothing.
    DatasetGrid *grid = RxDBGrid3->hasFocus() ? RxDBGrid3 : DBGrid1;
    Dataset *ds = grid->dataset();
    if (!ds || !ds->active())
        return;
    const int f = grid->tableModel()->fieldIndex(
        grid->currentIndex().isValid() ? grid->currentIndex().column() : 0);
    if (f < 0 || ds->fieldDef(f).kind != FieldKind::Alpha)
        return;
    const std::optional<QString> key = chiediChiave();
    if (!key || key->isEmpty())
        return;
    m_key = *key;
    // Both grids show the same table, so both delegates get the key and the format. The dataset is
    // not written to: just the way the field is drawn changes, hence the repaint of both
    // viewports.
    for (QuorloGridDelegate *d : {m_delegate3, m_delegate1}) {
        d->setChiave(m_key);
        d->setFormato(ds->fieldDef(f).name, QuorloGridDelegate::Formato::Decripta);
    }
    RxDBGrid3->viewport()->update();
    DBGrid1->viewport()->update();
}

// Shows a whole-number field as hours or days; fields of other kinds and columns without a field
// are ignored. The SQL grid has its own formats, while the two table grids share theirs, so a
// format chosen in one appears in both.
void TFRM_TBBROWSE::FormattaCampo(DatasetGrid *grid, int column, bool hours)
{
    Dataset *ds = grid->dataset();
    if (!ds || !ds->active())
        return;
    const int f = grid->tableModel()->fieldIndex(column);
    if (f < 0)
        return;
    const FieldKind kind = ds->fieldDef(f).kind;
    if (kind != FieldKind::Short && kind != FieldKind::Long)
        return;
    const auto formato
        = hours ? QuorloGridDelegate::Formato::Ore : QuorloGridDelegate::Formato::Giorni;
    if (grid == RxDBGrid1) {
        m_delegateSql->setFormato(ds->fieldDef(f).name, formato);
    } else {
        m_delegate3->setFormato(ds->fieldDef(f).name, formato);
        m_delegate1->setFormato(ds->fieldDef(f).name, formato);
    }
    // The menu calls this method directly, so an error from the refresh has to be caught here.
    safely([ds] { ds->refresh(); });
    grid->viewport()->update();
}

// --- emptying and deleting

QStringList TFRM_TBBROWSE::tabelleSelezionate() const
{
    // selectedItems promises no particular order, so the names are sorted without regard to case
    // to make the order predictable.
    QStringList names;
    for (QListWidgetItem *item : LBX_TABLES->selectedItems())
        names << item->text();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void TFRM_TBBROWSE::SvuotaSelezionate()
{
    m_dm->SvuotaTabelle(tabelleSelezionate());
    AggiornaStato();
}

void TFRM_TBBROWSE::CancellaSelezionate()
{
    // The list is read again only when CancellaTabelle returns true, so otherwise the open table
    // and the selection stay as they are.
    if (m_dm->CancellaTabelle(tabelleSelezionate()))
        ricaricaSorgente();
}

// --- SQL tab

// Runs the memo's statement under the wait cursor, the grid let go meanwhile, and shows
// what the tab has then; false when the memo is empty.
bool TFRM_TBBROWSE::eseguiMemo(const std::function<void(const QString &sql)> &run)
{
    // Errors from run are shown inside safely, so true means that there was text to run and not
    // that it worked; callers have to read the outcome from m_dm.
    const QString sql = MEMO_SQL->toPlainText();
    if (sql.trimmed().isEmpty())
        return false;
    // Running a statement can replace the result dataset, so the grid lets go of the old one first
    // and mostraRisultatoSql gives it the new one.
    RxDBGrid1->setDataset(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    safely([&run, &sql] { run(sql); });
    // After an error safely has already restored the cursor, and with none left this does nothing.
    // It is still needed after a success and after an AbortError, which safely catches without
    // touching the cursor.
    QApplication::restoreOverrideCursor();
    mostraRisultatoSql();
    return true;
}

void TFRM_TBBROWSE::OpenSQL()
{
    const bool ran = eseguiMemo([this](const QString &sql) {
        // Enabled before the statement runs, so SQL can be deactivated even if opening fails.
        // Formats go as well, since they belong to the fields of the earlier result.
        SpeedButton9->setEnabled(true);
        m_delegateSql->clearFormati();
        m_dm->OpenSQL(sql);
    });
    if (!ran)
        return;
    for (DatasetNavigator *n : navigators2)
        n->setDataset(m_dm->datasetSql());
    if (m_dm->datasetSql()) {
        // The same dataset object can come back for a second statement. Cutting the earlier link
        // first keeps AggiornaStatoSql from running twice at each change.
        disconnect(m_dm->datasetSql(), &Dataset::dataChanged, m_links, nullptr);
        connect(m_dm->datasetSql(), &Dataset::dataChanged, m_links, [this] { AggiornaStatoSql(); });
    }
    AggiornaStatoSql();
}

// The reload of the table list stands inside the action, so it happens only when the command
// succeeded, and an error in it is reported the same way.
void TFRM_TBBROWSE::ExecSQL()
{
    const bool ran = eseguiMemo([this](const QString &sql) {
        m_dm->ExecSQL(sql);
        // Created or dropped tables show in the list.
        ricaricaSorgente();
    });
    if (ran)
        AggiornaStatoSql();
}

// Everything is one action: if the filter fails, the grid and status keep what they showed before.
// A blank memo is passed on to m_dm too, where OpenSQL and ExecSQL would stop.
void TFRM_TBBROWSE::EseguiFiltro()
{
    safely([this] {
        m_dm->EseguiFiltro(MEMO_SQL->toPlainText());
        mostraRisultatoSql();
        AggiornaStatoSql();
    });
}

// The grid on what the tab shows: a live result with the statement's own columns, and
// editable; a statement's rows read-only.
void TFRM_TBBROWSE::mostraRisultatoSql()
{
    // datasetSql may be null, after a failed statement for instance, and the grid is then left
    // without a dataset. The columns are set after the dataset, so that they apply to the fields
    // of the new result.
    RxDBGrid1->setDataset(m_dm->datasetSql());
    QList<DatasetColumn> columns;
    for (const QString &field : m_dm->campiSql())
        columns << DatasetColumn(field);
    RxDBGrid1->setColumns(columns);
    RxDBGrid1->setReadOnly(!m_dm->datasetSqlLive());
}

void TFRM_TBBROWSE::inserisciTestoSql(const QString &text)
{
    // The trailing space lets choices follow one another: SELECT *, FROM and CLIENTI give "SELECT
    // * FROM CLIENTI ". The text goes in at the cursor and replaces a selection, and the focus
    // returns to the memo for typing.
    MEMO_SQL->insertPlainText(text + QLatin1Char(' '));
    MEMO_SQL->setFocus();
}

// --- engine tabs

void TFRM_TBBROWSE::TabbedNotebook1Change(int index)
{
    // The users are read at once, so the page does not wait three seconds for its first list. If
    // that reading throws, the start of the timer is skipped, so a failing engine does not raise a
    // message at every tick.
    if (index == 2) {
        CaricaUtenti();
        Timer1->start();
    } else {
        Timer1->stop();
    }
    if (index == 4)
        CaricaInfoBde();
    if (QWidget *page = TabbedNotebook1->widget(index))
        page->setFocus();
}

void TFRM_TBBROWSE::CaricaUtenti()
{
    // The list is rebuilt at each reading, which relies on closing and reopening the memory table
    // to empty it. Without a connection it stays empty and the user label is blanked.
    m_users->close();
    m_users->open();
    if (!m_dm->isConnected()) {
        LB_NETUSER->clear();
        return;
    }
    const QList<EngineInfo::User> users = EngineInfo::users(*m_dm->database());
    for (const EngineInfo::User &u : users) {
        m_users->append();
        m_users->setValue(QStringLiteral("USERNAME"), u.userName);
        m_users->setValue(QStringLiteral("NETSESSION"), u.session);
        m_users->setValue(QStringLiteral("PRODCLASS"), u.program);
        // This column carries the time the user's connection began, or nothing when that time is
        // not valid.
        m_users->setValue(QStringLiteral("SERIALNUM"),
            u.since.isValid() ? u.since.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                              : QString());
        m_users->post();
    }
    m_users->first();
    const EngineInfo::SystemInfo info = EngineInfo::systemInfo(*m_dm->database());
    // When the engine reports no network user, the USER variable of the process's environment is
    // shown in its place.
    LB_NETUSER->setText(
        info.networkUser.isEmpty() ? qEnvironmentVariable("USER") : info.networkUser);
}

void TFRM_TBBROWSE::CaricaInfoBde()
{
    SysInformation->clear();
    SysInformation->addItems(m_dm->CaricaInfoBde());
    TextListBox1->clear();
    TextListBox1->addItems(m_dm->DettagliFile());
    // Selects the first line in sorted order; an empty list has no row to select.
    if (TextListBox1->count() > 0)
        TextListBox1->setCurrentRow(0);
}

// --- choices for other tabs

std::optional<TabellaScelta> TFRM_TBBROWSE::scegliTabella(QWidget *parent)
{
    // Presets the dialog with the present source and table. The connection in the result comes
    // from m_sources, which owns it, so the caller must not delete it. Cancelling gives an empty
    // optional, while a failed connection throws, so the caller has to be ready for both.
    TabellaScelta s;
    s.source = m_dm->sourceText();
    s.isFolder = m_dm->isFolderSource();
    s.table = m_dm->tableName();
    if (!SceltaDialogo(parent, *m_sources, s, QString(), true, true))
        return std::nullopt;
    return s;
}

std::optional<TabellaScelta> TFRM_TBBROWSE::scegliDatabase(QWidget *parent)
{
    // The table name is left empty and the list is disabled in the dialog, so the result names a
    // source and its connection only.
    TabellaScelta s;
    s.source = m_dm->sourceText();
    s.isFolder = m_dm->isFolderSource();
    if (!SceltaDialogo(parent, *m_sources, s, QStringLiteral(" Apri database"), false, false))
        return std::nullopt;
    return s;
}

} // namespace quorlo

/*
 * Runs a data-entry form with one tab for each table of a TDmTabell1, while a single tool bar,
 * pop-up menu and set of navigators serve whichever tab is in front. The constructor opens the
 * tables, builds a page and a mapper for each, and listens to their signals. tabChanged then
 * points the shared controls at the new tab's table, and stateChanged refreshes the lookup
 * catalogue once a row is back in browse. The data commands run through runCommand, which turns an
 * exception into a message. Closing goes through reject, which settles each table still in edit
 * before the dialog may end.
 */
#include "TFRM_TABELL1.h"

#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "MessageSearches.h"
#include "SpreadsheetWriter.h"
#include "TDeskPrompter.h"
#include "TDmAggiornaVarianti.h"
#include "TDmExportTable.h"
#include "TDmStartup.h"
#include "TFRM_READART.h"
#include "TFRM_READTAB.h"
#include "TLookupCatalogue.h"
#include "Tabell1Tabs.h"
#include "Table.h"
#include "UtilsDataSet.h"
#include "UtilsNumber.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using FormBase::FormField;
using Tabell1Tabs::messageStyles;
using Tabell1Tabs::tabs;

namespace {

// These are the tabs for which EsportaDati has a case. The two lists must change together: a tab
// added here alone would show an export button that does nothing.
constexpr int kExportTabs[] = {TDmTabell1::Settori, TDmTabell1::Sale, TDmTabell1::Tavoli,
    TDmTabell1::Camerieri, TDmTabell1::Messaggi, TDmTabell1::MessaggiGlobali};

// Decides in tabChanged whether the export button and its menu entry are shown.
bool hasExport(int n)
{
    return std::find(std::begin(kExportTabs), std::end(kExportTabs), n) != std::end(kExportTabs);
}

// The hourglass for the length of a command.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Leaving that to
    // the destructor covers early returns and exceptions too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFRM_TABELL1::TFRM_TABELL1(
    Database *cuvoro, QWidget *parent, TDeskPrompter *prompter, Tabell1Modules modules)
    : TDataForm(parent)
{
    setObjectName(QStringLiteral("FRM_TABELL1"));
    setWindowTitle(QStringLiteral("Tabelle Varie"));
    // The prompter has to be in place before the data module is made, because the module is handed
    // prompter() a few lines below.
    if (prompter)
        setPrompter(prompter);
    m_export = modules.exportTable;
    m_varianti = modules.aggiornaVarianti;
    m_exportConfigured = modules.exportConfigured;
    m_dm = std::make_unique<TDmTabell1>(cuvoro, this->prompter(), m_export, modules.utils);

    auto *col = new QVBoxLayout(this);
    buildToolBar();
    col->addWidget(toolPanel());
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setUsesScrollButtons(true);
    col->addWidget(m_pages, 1);
    m_statusBar = addStatusBar(col);

    // The tables are opened before the pages are built, since buildTab asks each table which
    // fields it has.
    m_dm->OpenAll();
    const QList<Tabell1Tabs::Tab> &layout = tabs();
    // The same n numbers the table, the tab, the entry in tabs() and the mapper, so all four must
    // keep one order. Pages are added strictly from 0 upwards for that reason.
    for (int n = 0; n < TDmTabell1::TableCount; ++n) {
        m_pages->addTab(
            n == TDmTabell1::ClassMercMessaggi ? buildLinksTab() : buildTab(n), layout[n].caption);
        // (m_pages as context: the data form drops the connections it has to a former master.)
        connect(m_dm->TB(n), &Dataset::dataChanged, m_pages, [this, n] {
            // A change in a table behind another tab is ignored here; tabChanged decodes the
            // fields when that tab comes to the front.
            if (activeTab() == n)
                DecodeFields(0);
        });
        connect(m_dm->TB(n), &Dataset::stateChanged, m_pages, [this, n] { stateChanged(n); });
    }
    // Connected only after the pages are in, because QTabWidget already reports a current page
    // when the first one is added. Page 0 is then current without a further signal, hence the
    // direct call of tabChanged(0) at the end.
    connect(m_pages, &QTabWidget::currentChanged, this, &TFRM_TABELL1::tabChanged);
    m_exportButton->setEnabled(m_exportConfigured);
    resize(980, 680);
    tabChanged(0);
}

TFRM_TABELL1::~TFRM_TABELL1()
{
    // The tables close with their module: nothing of the form, half destroyed by then,
    // may answer them, nor write into them when its edits lose the focus.
    for (int n = 0; n < TDmTabell1::TableCount; ++n) {
        disconnect(m_dm->TB(n), nullptr, this, nullptr);
        // The constructor's lambdas have m_pages as their context, not the form, so the disconnect
        // from the form does not reach them.
        disconnect(m_dm->TB(n), nullptr, m_pages, nullptr);
    }
    // The child widgets still exist at this point, as QWidget's destructor deletes them later.
    // That is why the signals had to be cut first.
    m_dm.reset();
}

// Buttons and menu entries call the same commands. Each one is wrapped in runCommand except the
// exit, which goes straight to reject.
void TFRM_TABELL1::buildToolBar()
{
    QHBoxLayout *row = newToolPanel();
    QWidget *panel = row->parentWidget();
    setToolPanel(panel);
    // The navigators follow the active tab's table (see tabChanged).
    const FormBase::MasterNavigators navs
        = FormBase::AddMasterNavigators(panel, row, nullptr, failureHandler(), [this] {
              return prompter().askConfirmYesNo(
                  QStringLiteral("Confermi la cancellazione del record?"));
          });
    m_nav2 = navs.move;
    m_nav1 = navs.post; // post and cancel stay usable during an insertion (Tag 2)
    m_nav3 = navs.insertDelete;
    // The tag settles how tabChanged treats a control: 0 and 1 are switched off during an
    // insertion and back on after it, other values are passed over. So the search (0) follows
    // insertions, while the export (-1) and the exit (2) do not.
    auto button = [panel, row](
                      const char *name, const QString &text, const QString &hint, int tag) {
        QPushButton *b = FormBase::AddButton(panel, row, QLatin1String(name), text, hint, tag);
        // A click leaves the focus in the field being edited, so that field gets no focus-out from
        // it. reject submits the mapper itself for this reason.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_search = button("BTN_NOME", QStringLiteral("Ricerca"), QStringLiteral("Ricerca (F3)"), 0);
    connect(m_search, &QPushButton::clicked, this, [this] { runCommand([this] { Ricerca(); }); });
    m_exportButton = button(
        "SbExport", QStringLiteral("Esporta dati"), QStringLiteral("Esportazione dati (F4)"), -1);
    connect(m_exportButton, &QPushButton::clicked, this,
        [this] { runCommand([this] { EsportaDati(); }); });
    m_aggiorna = button(
        "SbAggiorna", QStringLiteral("Aggiorna varianti"), QStringLiteral("Aggiorna varianti"), 0);
    connect(m_aggiorna, &QPushButton::clicked, this,
        [this] { runCommand([this] { AggiornaVarianti(); }); });
    auto *excel = button(
        "SpeedButton2", QStringLiteral("Excel"), QStringLiteral("Esportazione a Excel"), 0);
    connect(excel, &QPushButton::clicked, this, [this] { runCommand([this] { EsportaExcel(); }); });
    row->addStretch(1);
    auto *esc
        = button("BTN_ESC", QStringLiteral("Esci"), QStringLiteral("Ritorno al menù (Alt+U)"), 2);
    connect(esc, &QPushButton::clicked, this, &TFRM_TABELL1::reject);
    // The pop-up menu (Ctrl+M) with the keys of the same commands.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // The action is added to the form as well as to the menu, because a shortcut works through a
    // widget that holds the action and the pop-up menu is normally closed.
    auto entry = [this](const QString &text, const QKeySequence &key, int tag) {
        QAction *a = m_menu->addAction(text);
        a->setShortcut(key);
        a->setProperty("Tag", tag);
        addAction(a);
        return a;
    };
    m_searchEntry = entry(QStringLiteral("Ricerca"), QKeySequence(Qt::Key_F3), 0);
    connect(
        m_searchEntry, &QAction::triggered, this, [this] { runCommand([this] { Ricerca(); }); });
    m_exportEntry = entry(QStringLiteral("Esporta dati"), QKeySequence(Qt::Key_F4), -1);
    connect(m_exportEntry, &QAction::triggered, this,
        [this] { runCommand([this] { EsportaDati(); }); });
    addAction(FormBase::AddReturnEntry(this, m_menu));
}

// Builds the page of one table from its field list in tabs(). The mapper made here ties the
// widgets to the table and is kept by tab number for tabChanged, fieldWidget and reject.
QWidget *TFRM_TABELL1::buildTab(int n)
{
    Table *table = m_dm->TB(n);
    auto *mapper = new DatasetMapper(this);
    mapper->setErrorHandler(failureHandler());
    mapper->setDataset(table);
    m_mappers[size_t(n)] = mapper;

    // The page has no parent yet; addTab in the constructor takes ownership of it.
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *form = new QFormLayout(inner);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);

    QList<FormField> rows;
    for (const FormField &f : tabs()[n].fields) {
        // A field that this table does not have is left out, so the page gets shorter and no
        // widget is made for it.
        if (table->hasField(f.field))
            rows << f;
    }
    FormBase::ColumnOptions options;
    // fieldWidget relies on this prefix when it looks a widget up by name.
    options.namePrefix = QStringLiteral("DB_");
    options.decodeLookup = [this](int d) { runCommand([this, d] { ATTIVA_DECOD(d); }); };
    const FormBase::FormFields made = FormBase::LayOutColumn(inner, form, mapper, rows, options);
    if (n == TDmTabell1::Messaggi) {
        for (const FormField &f : messageStyles()) {
            // A style field dropped by the filter above has no box, so the result is tested before
            // it is connected.
            if (QCheckBox *box = made.check(f.field))
                connect(box, &QCheckBox::clicked, this,
                    [this, name = f.field](bool on) { styleClicked(name, on); });
        }
    }
    if (n == TDmTabell1::Sale)
        buildBulkCreation(page);
    return page;
}

// Adds the box whose values Elaborazione later reads straight from the edits. None of them is
// bound to a table, so typing here puts no row in edit.
void TFRM_TABELL1::buildBulkCreation(QWidget *page)
{
    // The numbers and seats of the tables to make (unbound: the form reads them).
    const auto number = [](const char *label, const char *name) {
        // The name serves as the field too, because the edits are fetched by field name from the
        // result below.
        return FormField {.label = QLatin1String(label),
            .field = QLatin1String(name),
            .width = 60,
            .name = QLatin1String(name)};
    };
    const FormBase::FieldBox box
        = FormBase::AddColumnBox(page, QStringLiteral("Creazione automatica tavoli"), nullptr,
            {number("da numero", "EdDaNumero"), number("a numero", "EdANumero"),
                number("con n. posti", "EdPosti")});
    EdDaNumero = box.fields.edit(QStringLiteral("EdDaNumero"));
    EdANumero = box.fields.edit(QStringLiteral("EdANumero"));
    EdPosti = box.fields.edit(QStringLiteral("EdPosti"));
    for (QLineEdit *e : {EdDaNumero, EdANumero, EdPosti}) {
        FormBase::TypeDigitsOnly(e, 3);
    }
    auto *coperto = new QWidget(box.box);
    auto *h = new QHBoxLayout(coperto);
    h->setContentsMargins(0, 0, 0, 0);
    // The edit and its search button share one line, so they get a widget and a layout of their
    // own, which then go into the column as a single row.
    EdCoperto = FormBase::LayOutLine(coperto, h, nullptr,
        {{.field = QStringLiteral("EdCoperto"), .width = 90, .name = QStringLiteral("EdCoperto")}})
                    .edit(QStringLiteral("EdCoperto"));
    QPushButton *find = FormBase::AddPlainButton(
        coperto, h, {QStringLiteral("BtnRicercaArticolo"), QStringLiteral("Ricerca Articolo")});
    connect(
        find, &QPushButton::clicked, this, [this] { runCommand([this] { RicercaArticolo(); }); });
    box.column->addRow(QStringLiteral("articolo coperto"), coperto);
    EdDescrizione = FormBase::LayOutColumn(box.box, box.column, nullptr,
        {{.label = QStringLiteral("e descrizione fissa"),
            .field = QStringLiteral("EdDescrizione"),
            .name = QStringLiteral("EdDescrizione")}})
                        .edit(QStringLiteral("EdDescrizione"));
    EdDescrizione->setText(QStringLiteral("Tavolo"));
    // Tab goes from the article on to the fixed description, then to the article search.
    QWidget::setTabOrder(EdCoperto, EdDescrizione);
    QPushButton *run = FormBase::AddPlainButton(
        box.box, nullptr, {QStringLiteral("SbElabora"), QStringLiteral("Elaborazione")});
    connect(run, &QPushButton::clicked, this, [this] { runCommand([this] { Elaborazione(); }); });
    box.column->addRow(QString(), run);
    // The page's layout is the horizontal one made in buildTab, so the box lands to the right of
    // the scrolling fields.
    page->layout()->addWidget(box.box);
}

// Lays three grids side by side: the classes, the messages to choose from, and the links. A link
// is made by double-clicking a message, which calls AggiungiMessaggio.
QWidget *TFRM_TABELL1::buildLinksTab()
{
    const int n = TDmTabell1::ClassMercMessaggi;
    // No widget is mapped on this tab. The mapper exists because tabChanged hands one to
    // setMasterDataset for the tab in front.
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(m_dm->TB(n));
    m_mappers[size_t(n)] = mapper;
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto grid = [this, page](const char *name, Dataset *ds, const QList<DatasetColumn> &columns,
                    bool readOnly) {
        auto *g = new DatasetGrid(page);
        g->setObjectName(QLatin1String(name));
        g->setDataset(ds);
        g->setColumns(columns);
        g->setReadOnly(readOnly);
        g->setErrorHandler(failureHandler());
        return g;
    };
    row->addWidget(grid("GridClassi", m_dm->TB(TDmTabell1::ClassMerc),
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 70),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 180)},
        true));
    m_messageGrid = grid("GridMessaggi", m_dm->TtMessaggi(),
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 180)},
        true);
    connect(m_messageGrid, &QAbstractItemView::doubleClicked, this,
        [this] { runCommand([this] { AggiungiMessaggio(); }); });
    row->addWidget(m_messageGrid);
    DatasetColumn code(QStringLiteral("CT_MESSAGGIO"), QStringLiteral("Cod. Messaggio"), 90);
    // The links grid can be edited, but not in this column: the code comes from the double click,
    // and the description beside it stays open to typing.
    code.readOnly = true;
    row->addWidget(grid("GridLegami", m_dm->TB(n),
        {code, DatasetColumn(QStringLiteral("DD_MESSAGGIO"), QStringLiteral("Descrizione"), 180)},
        false));
    return page;
}

// The handler holds a bare pointer to the form, so whatever keeps it must not be used after the
// form is gone.
DatasetErrors::Handler TFRM_TABELL1::failureHandler()
{
    // Refusals (a missing code, a locked row) are shown and the form goes on.
    return [this](const QString &message) { showFailure(message); };
}

int TFRM_TABELL1::activeTab() const
{
    return m_pages->currentIndex();
}

void TFRM_TABELL1::setActiveTab(int n)
{
    m_pages->setCurrentIndex(n);
}

// Asks the mapper first and then searches the page by object name, so that ID is looked for as
// DB_ID. The result is null when neither knows the field.
QWidget *TFRM_TABELL1::fieldWidget(int n, const QString &field) const
{
    QWidget *w = m_mappers.at(size_t(n)) ? m_mappers.at(size_t(n))->mappedWidget(field) : nullptr;
    return w ? w : m_pages->widget(n)->findChild<QWidget *>(QStringLiteral("DB_") + field);
}

// Brings all shared controls in line with tab n. The constructor calls it once by hand; after that
// it runs on each change of page.
void TFRM_TABELL1::tabChanged(int n)
{
    // QTabWidget reports -1 when there is no current page, which would be no valid index below.
    if (n < 0)
        return;
    Table *t = m_dm->TB(n);
    m_exportButton->setVisible(hasExport(n));
    // Qt treats an invisible action as disabled, so F4 does nothing on a tab without an export.
    m_exportEntry->setVisible(hasExport(n));
    m_exportEntry->setEnabled(m_exportConfigured);
    m_aggiorna->setVisible(
        n == TDmTabell1::OperatoriVarianti && m_varianti && m_varianti->AggiornamentoAbilitato());
    // The tabs from SalaSettore to ClassMercMessaggi have no search. The test is a range, so it
    // depends on the order of the enum: a table inserted between those two loses its search button
    // as well.
    const bool searchable = n < TDmTabell1::SalaSettore || n > TDmTabell1::ClassMercMessaggi;
    m_search->setVisible(searchable);
    m_searchEntry->setVisible(searchable);
    setMasterDataset(t, m_mappers[size_t(n)]);
    // What an insertion on the previous tab disabled comes back; an insertion pending on
    // this tab disables it again until its post or cancel.
    const bool inserting = t->state() == DatasetState::Insert;
    for (QWidget *w : toolPanel()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A control without the property reads as 0, because an empty QVariant converts to 0, and
        // is therefore switched with the others.
        const int tag = w->property("Tag").toInt();
        if (tag == 0 || tag == 1) {
            w->setEnabled(!inserting);
            // Tag 1 records that an insertion switched the control off. Coming from a tab with a
            // pending insertion to one in browse, the search has Tag 1 and is disabled; it is
            // enabled here and goes back to 0.
            w->setProperty("Tag", inserting ? 1 : 0);
        }
    }
    for (QAction *a : m_menu->actions()) {
        const int tag = a->property("Tag").toInt();
        if (tag == 0 || tag == 1) {
            a->setEnabled(!inserting);
            a->setProperty("Tag", inserting ? 1 : 0);
        }
    }
    // The loops pass over the export because of its -1, so its state is set apart; it depends on
    // the settings and not on an insertion.
    m_exportButton->setEnabled(m_exportConfigured);
    // The navigators' buttons follow their own enabled state only when they are set.
    for (DatasetNavigator *nav : {m_nav1, m_nav2, m_nav3})
        nav->setDataset(t);
    setHelpContext(tabs()[n].helpContext);
    DecodeFields(0);
}

// Runs for each table, in front or not. The navigators are touched only for the active tab,
// whereas the catalogue is refreshed whichever table has changed.
void TFRM_TABELL1::stateChanged(int n)
{
    Table *t = m_dm->TB(n);
    if (activeTab() == n) {
        // After the data form has enabled or disabled the tool bar for an insertion.
        QMetaObject::invokeMethod(
            this,
            [this, t] {
                for (DatasetNavigator *nav : {m_nav1, m_nav2, m_nav3})
                    nav->setDataset(t);
            },
            Qt::QueuedConnection);
    }
    // A stored row is named at once by the decode fields of every tab.
    if (t->state() == DatasetState::Browse && catalogue()) {
        // A catalogue number of 0 stands for no table and is skipped. The messages tab refreshes
        // its own catalogue table and also 46 and 47; another tab yields its own number followed
        // by two zeros.
        for (int tableNo : {tabs()[n].catalogue, n == TDmTabell1::Messaggi ? 46 : 0,
                 n == TDmTabell1::Messaggi ? 47 : 0}) {
            if (Table *c = tableNo ? catalogue()->table(tableNo) : nullptr)
                c->refresh();
        }
    }
}

// Keeps the styles of a message exclusive by writing N to the rivals of the one just ticked. The
// ticked field itself is not written here, and unticking a box changes none of the others.
void TFRM_TABELL1::styleClicked(const QString &field, bool checked)
{
    Dataset *ds = m_dm->TB(TDmTabell1::Messaggi);
    if (!ds->isEditing() || !checked)
        return;
    // The eight sizes exclude one another, and so do colour and black.
    const QList<FormField> &styles = messageStyles();
    const int at = int(std::find_if(styles.begin(), styles.end(), [&](const FormField &f) {
        return f.field == field;
    }) - styles.begin());
    // The groups are positions in messageStyles(): 0 to 7, then 8 and 9. Ticking entry 3 clears 0
    // to 2 and 4 to 7; ticking 9 clears only 8. Reordering that list changes what excludes what.
    const int from = at < 8 ? 0 : 8;
    const int to = at < 8 ? 8 : 10;
    for (int i = from; i < to; ++i) {
        if (i != at)
            ds->setValue(styles[i].field, QStringLiteral("N"));
    }
}

// Qt does not support exceptions that leave a slot and pass through its event loop, so commands
// started by a signal are caught here. report is called inside the handler, while the exception is
// still the current one.
void TFRM_TABELL1::runCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        DatasetErrors::report(this, failureHandler());
    }
}

// The two message tabs have search dialogs of their own; the others go through the shared lookup
// form with the tab's catalogue number. Either way the table ends on the chosen row, or on the
// first one if the code is not found.
void TFRM_TABELL1::Ricerca()
{
    const int n = activeTab();
    Table *t = m_dm->TB(n);
    if (n == TDmTabell1::Messaggi || n == TDmTabell1::MessaggiGlobali) {
        const int code = n == TDmTabell1::Messaggi ? ReadMessage(t->database(), this)
                                                   : ReadGlobalMessage(t->database(), this);
        // A result of -1 means that no message was chosen: the row and any pending edit stay as
        // they are.
        if (code == -1)
            return;
        // Once a message is chosen, an edit in progress is dropped without a question before the
        // table moves.
        if (t->isEditing())
            t->cancel();
        if (!t->locate(QStringLiteral("ID"), {code}))
            t->first();
        DecodeFields(0);
        return;
    }
    const int tableNo = tabs()[n].catalogue;
    if (tableNo == 0)
        return;
    EnableToolPanel(false);
    // The guard enables the tool panel again on each way out, including the early return and an
    // exception from the lookup.
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    // The lookup takes its input from the shared results and leaves its answer there, so both
    // values must be set before exec. An empty table starts the search with an empty code.
    lookups().results().DecodeTableNo = tableNo;
    lookups().results().DecodeCode
        = t->isEmpty() ? QString() : t->value(QStringLiteral("ID")).toString().left(20);
    TFRM_READTAB &lookup = lookups().ReadTab();
    lookup.setCatalogue(catalogue());
    lookup.exec();
    // Getting the starting code back means there is nowhere to move, so a pending edit is kept.
    if (lookups().results().DecodeResult == lookups().results().DecodeCode)
        return;
    if (t->isEditing())
        t->cancel();
    // The key must have the type of the ID column: an answer of 12 becomes the text "12" on a
    // text-coded table and the integer 12 elsewhere.
    const QVariant key = TDmTabell1::isTextCoded(n)
        ? QVariant(lookups().results().DecodeResult)
        : QVariant(lookups().results().DecodeResult.toInt());
    if (!t->locate(QStringLiteral("ID"), {key}))
        t->first();
    DecodeFields(0);
}

void TFRM_TABELL1::EsportaDati()
{
    if (!m_export)
        return;
    WaitCursor wait;
    switch (activeTab()) {
    case TDmTabell1::Camerieri:
        m_export->ExportTable(TDmExportTable::Camerieri);
        break;
    case TDmTabell1::Messaggi:
        m_export->ExportTable(TDmExportTable::Messaggi);
        // The messages need two exports, the table itself and a text table, and the second runs
        // only if the first has not thrown.
        m_export->ExportTextTable(TDmExportTable::SplitMsg);
        break;
    case TDmTabell1::MessaggiGlobali:
        m_export->ExportTextTable(TDmExportTable::Glob2Msg);
        break;
    // Rooms and tables share one export, so either tab produces the same one.
    case TDmTabell1::Sale:
    case TDmTabell1::Tavoli:
        m_export->ExportTable(TDmExportTable::Tavoli);
        break;
    case TDmTabell1::Settori:
        m_export->ExportTable(TDmExportTable::Settori);
        break;
    default:
        break;
    }
}

// Copies the rows held by the active table, in the column order given by excelColumns, to a file
// the operator chooses. Refusing the question or giving no name ends it before anything is
// written.
void TFRM_TABELL1::EsportaExcel()
{
    const int n = activeTab();
    const QStringList columns = Tabell1Tabs::excelColumns(n);
    if (columns.isEmpty())
        return; // the tabs without a list have nothing to copy
    if (!prompter().askConfirmYesNo(QStringLiteral("Confermi l'esportazione a Excel?")))
        return;
    // Tabs count from 0 but the name counts from 1, so the first tab proposes "Tabelle Varie_1".
    const QString proposed = windowTitle() + QLatin1Char('_') + QString::number(n + 1);
    QString name = m_chooseFile ? m_chooseFile(proposed)
                                : QFileDialog::getSaveFileName(this,
                                    QStringLiteral("Esportazione in formato Microsoft Excel"),
                                    proposed, QStringLiteral("Microsoft Excel (*.xlsx)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    Table *t = m_dm->TB(n);
    QStringList captions, fields;
    for (const QString &c : columns) {
        // An entry is either a field alone or field=caption. "ID=Codice" gives the field ID under
        // the heading Codice, while "ID" alone is its own heading.
        fields << c.section(QLatin1Char('='), 0, 0);
        captions << (c.contains(QLatin1Char('=')) ? c.section(QLatin1Char('='), 1) : fields.last());
    }
    QList<QVariantList> rows;
    // Rows are numbered from 1 here, so the last one is recordCount itself.
    for (int r = 1; r <= t->recordCount(); ++r) {
        QVariantList row;
        for (const QString &f : std::as_const(fields)) {
            const int i = t->fieldIndex(f);
            // A column the table lacks gives an empty cell instead of being skipped, which keeps
            // the values under their own headings.
            row << (i >= 0 ? t->valueAt(r, i) : QVariant());
        }
        rows << row;
    }
    WaitCursor wait;
    // The ampersand only marks the shortcut letter in the tab's caption, so it is taken out of the
    // title.
    SpreadsheetWriter::writeXlsx(
        name, QString(tabs()[n].caption).remove(QLatin1Char('&')), captions, rows);
}

// The order matters: the variants are regenerated, then exported, and last the tab's table is
// reread to show the result. If the regeneration throws, neither of the other two steps runs.
void TFRM_TABELL1::AggiornaVarianti()
{
    if (!m_varianti
        || !prompter().askConfirmYesNo(
            QStringLiteral("Confermare l'aggiornamento delle varianti?")))
        return;
    {
        WaitCursor wait;
        m_varianti->AggiornaVarianti();
    }
    if (m_export)
        m_export->ExportTable(TDmExportTable::Varianti);
    m_dm->TB(TDmTabell1::OperatoriVarianti)->refresh();
}

// Gathers the input for CreaTavoli from the current room and the unbound edits. The numbers are
// passed as typed, empty ones included, and a missing room goes over as 0.
void TFRM_TABELL1::Elaborazione()
{
    Table *sale = m_dm->TB(TDmTabell1::Sale);
    TDmTabell1::CreazioneTavoli in;
    in.sala = sale->isEmpty() ? 0 : sale->value(QStringLiteral("ID")).toInt();
    in.daNumero = EdDaNumero->text();
    in.aNumero = EdANumero->text();
    in.posti = EdPosti->text();
    in.articoloCoperto = EdCoperto->text();
    in.descrizione = EdDescrizione->text();
    m_dm->CreaTavoli(in);
}

void TFRM_TABELL1::RicercaArticolo()
{
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    // Cleared first, so that the result of an earlier search cannot be taken for a choice made
    // now.
    lookups().results().FoundArticleId = 0;
    TFRM_READART &search = lookups().ReadArt();
    // Only a positive number is used to start the search: "12" starts it with 12, while an empty
    // or non-numeric text converts to 0 and starts it blank.
    const int start = EdCoperto->text().toInt();
    search.StartText = start > 0 ? QString::number(start) : QString();
    search.exec();
    // The search form belongs to lookups() and outlives this call, so the starting text is removed
    // from it.
    search.StartText.clear();
    if (lookups().results().FoundArticleId > 0)
        EdCoperto->setText(QString::number(lookups().results().FoundArticleId));
}

// Links the message on which the list stands; with no messages there is no current row to read.
void TFRM_TABELL1::AggiungiMessaggio()
{
    Dataset *messages = m_dm->TtMessaggi();
    if (!messages->isEmpty())
        m_dm->AggiungiMessaggioClasse(messages->value(QStringLiteral("ID")).toInt());
}

void TFRM_TABELL1::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // Takes off one override cursor, as an opener may have set one while the form was loading. Qt
    // ignores the call when none is set.
    QApplication::restoreOverrideCursor();
    DecodeFields(0);
}

// QDialog sends Escape and the window's close button here too, so no usual way out skips the
// questions. Tables settled before a failure stay settled, and the next attempt asks only about
// those still in edit.
void TFRM_TABELL1::reject()
{
    for (int n = 0; n < TDmTabell1::TableCount; ++n) {
        Table *t = m_dm->TB(n);
        if (!t->isEditing())
            continue;
        prompter().beep();
        try {
            // Text still sitting in the focused widget is written to the row first; otherwise a
            // post could miss the last thing typed.
            if (m_mappers[size_t(n)])
                m_mappers[size_t(n)]->submit();
            if (prompter().askWarningYesNo(PendingChangesQuestion))
                t->post();
            else
                t->cancel();
        } catch (...) {
            // The row stays in edit for the operator to correct; the form stays open.
            setActiveTab(n);
            DatasetErrors::report(this, failureHandler());
            return;
        }
    }
    // Reached only when no table is left in edit, so the flush comes after the last post or
    // cancel.
    UtilsDataSet::FlushFormTables(m_dm.get());
    QDialog::reject();
}

/*
 * Builds the article master form: a page of bound edits and a grid over the same table, with
 * commands for searching, choosing codes, opening lists tied to the current article and exporting.
 * A mapper ties the edits to the table, so commands change or move the table and the widgets
 * follow. The constructor's order matters, since the export state and the signal connections need
 * the buttons and menu actions made earlier. Modal searches hand their choice back through shared
 * lookup objects, which are cleared before each run. Closing the form settles its tables first.
 */
#include "TFRM_ARTICOLI.h"

#include "ArticleFormats.h"
#include "ArticleWidgets.h"
#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "PrintStyles.h"
#include "TDeskPrompter.h"
#include "TDmArticol.h"
#include "TDmArticoli.h"
#include "TFRM_ALBGM.h"
#include "TFRM_ARTSUBLIST.h"
#include "TFRM_READART.h"
#include "TGlobalSettings.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Kinds of list that ApriSottoLista opens; a number outside these opens the customers' list.
enum SubList { Settori = 0, Fornitori = 1, Locali = 2, Clienti = 3 };

// The codes, the descriptions and the two prices.
QList<FormBase::FormField> headFields()
{
    using ArticleFields::Field;
    // The first two numbers of a field are its grid row and column. The three field lists share
    // one grid, so their rows must not overlap: 0 to 2 here, 3 to 7 for the codes, 8 and 9 for the
    // stock.
    const auto money = FormBase::RowKind::Money;
    return {
        Field(0, 0, QStringLiteral("Codice"), QStringLiteral("ID")),
        Field(0, 2, QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE")),
        Field(1, 0, QStringLiteral("Descrizione breve"), QStringLiteral("DESCRIZIONEBREVE")),
        Field(1, 2, QStringLiteral("Codice HOST"), QStringLiteral("CD_HOST")),
        Field(2, 0, QStringLiteral("Prezzo vendita"), QStringLiteral("PREZZOSTANDARD"), money),
        Field(2, 2, QStringLiteral("Prezzo vendita al Banco"), QStringLiteral("PREZZOUNITARIOUC"),
            money),
    };
}

// The coded fields, two a row, with the grouping beside the VAT.
QList<FormBase::FormField> codeFields()
{
    using ArticleFields::DecodeField;
    using ArticleFields::Field;
    // Raggruppamento is a plain field among the decoded ones, and buildDataPage tells them apart
    // by their kind.
    return {
        DecodeField(3, 0, QStringLiteral("Iva"), QStringLiteral("IVA"), 21, 41),
        Field(3, 2, QStringLiteral("Raggruppamento"), QStringLiteral("RAGGRUPPAMENTO")),
        DecodeField(4, 0, QStringLiteral("Tipo prodotto"), QStringLiteral("TIPOPRODOTTO"), 5, 6),
        DecodeField(
            4, 2, QStringLiteral("Class. merceologica"), QStringLiteral("CLASSMERCEOLOGICA"), 4, 5),
        DecodeField(5, 0, QStringLiteral("Reparto"), QStringLiteral("CT_REPARTO"), 6, 42),
        DecodeField(5, 2, QString::fromUtf8("Unità di misura"), QStringLiteral("UM"), 8, 11),
        DecodeField(
            6, 0, QStringLiteral("Settore stampa 1"), QStringLiteral("SETTORESTAMPA"), 1, 10),
        DecodeField(
            6, 2, QStringLiteral("Settore stampa 2"), QStringLiteral("SETTORESTAMPA2"), 7, 10),
        DecodeField(
            7, 0, QStringLiteral("Settore stampa 3"), QStringLiteral("SETTORESTAMPA3"), 9, 10),
        DecodeField(7, 2, QStringLiteral("Cod. cliente"), QStringLiteral("CT_CLIENTE"), 20, 20),
    };
}

// The stock and the customer points.
QList<FormBase::FormField> stockFields()
{
    using ArticleFields::Field;
    // Built apart from the list because it needs a widget name of its own.
    FormBase::FormField points
        = Field(9, 0, QStringLiteral("Numero punti:"), QStringLiteral("PUNTI"));
    points.name = QStringLiteral("edtPunti");
    return {
        Field(8, 0, QStringLiteral("Giacenza"), QStringLiteral("NR_GIACENZA")),
        Field(8, 2, QStringLiteral("Giacenza minima"), QStringLiteral("NR_GIACENZA_MINIMA")),
        points,
    };
}

// The longest text the plain edits take (none: the edit's own limit).
int maxLength(const QString &field)
{
    // A field that is not listed gives 0, which bindEdits reads as no limit: CD_HOST stops at 20
    // characters, while PREZZOSTANDARD keeps the edit's own limit. The names must match exactly,
    // case included.
    static const QHash<QString, int> lengths {{QStringLiteral("ID"), 9},
        {QStringLiteral("DESCRIZIONE"), 120}, {QStringLiteral("DESCRIZIONEBREVE"), 20},
        {QStringLiteral("CD_HOST"), 20}, {QStringLiteral("RAGGRUPPAMENTO"), 2},
        {QStringLiteral("NR_GIACENZA"), 9}, {QStringLiteral("NR_GIACENZA_MINIMA"), 9},
        {QStringLiteral("PUNTI"), 9}};
    return lengths.value(field);
}
} // namespace

TFRM_ARTICOLI::TFRM_ARTICOLI(
    Database *db, Database *config, QWidget *parent, TGlobalSettings *settings)
    : TDataForm(parent)
    , m_db(db)
    , m_config(config)
    , m_articol(std::make_unique<TDmArticol>(db))
    , m_dm(std::make_unique<TDmArticoli>(db, *m_articol, &prompter()))
    , m_mapper(new DatasetMapper(this))
{
    // Comes first because buildDataPage and updateExport read the settings.
    setSettings(settings);
    // The form owns its tables, so the key-violation handler finds them.
    m_dm->setParent(this);
    setObjectName(QStringLiteral("FRM_ARTICOLI"));
    setWindowTitle(QStringLiteral("Anagrafica articoli"));
    resize(1000, 700);
    Table &a = m_dm->TB_0();
    const auto [onError, col, tools, panel, navs] = FormBase::BuildMasterFrame(*this, &a);
    // The mapper gets its table and error handler before the pages add their mappings to it.
    m_mapper->setDataset(&a);
    m_mapper->setErrorHandler(onError);
    m_nav2 = navs.move;
    // Makes m_locali and m_exportButton, which connectSignals and updateExport use further on.
    buildToolPanel(panel, tools);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *dati = new QWidget;
    auto *griglia = new QWidget;
    m_pages->addTab(dati, QStringLiteral("&1 Dati"));
    m_pages->addTab(griglia, QStringLiteral("&2 Griglia"));
    buildDataPage(dati);
    buildGridPage(griglia);
    col->addWidget(m_pages, 1);
    m_status = addStatusBar(col);

    // Makes m_exportAction, so it must come before updateExport. The returned venue action goes to
    // connectSignals, which enables it together with the m_locali button.
    QAction *locali = buildMenu();
    updateExport();
    connectSignals(locali);
    setMasterDataset(&a, m_mapper);
    SetKeyViolationHandler();
}

void TFRM_ARTICOLI::buildToolPanel(QWidget *panel, QHBoxLayout *tools)
{
    QPushButton *search = FormBase::AddButton(panel, tools, QStringLiteral("BTN_NOME"),
        QStringLiteral("Ricerca"), QStringLiteral("Ricerca"));
    QPushButton *clienti = FormBase::AddButton(panel, tools, QStringLiteral("BTN_CLIENTI"),
        QStringLiteral("Listino di vendita"), QStringLiteral("Listino di vendita"));
    QPushButton *forn = FormBase::AddButton(panel, tools, QStringLiteral("BTN_FORN"),
        QStringLiteral("Listino d'acquisto"), QStringLiteral("Listino d'acquisto"));
    QPushButton *visu = FormBase::AddButton(panel, tools, QStringLiteral("BTN_VISUSETT"),
        QStringLiteral("Visualizzazione per settore"),
        QStringLiteral("Visualizzazione per settore"));
    m_locali = FormBase::AddButton(panel, tools, QStringLiteral("BTN_LOCALI"),
        QStringLiteral("Elenco locali e prezzi"), QStringLiteral("Elenco locali e prezzi"));
    QPushButton *settori = FormBase::AddButton(panel, tools, QStringLiteral("BTN_SETTORI"),
        QStringLiteral("&Settori"), QStringLiteral("&Settori"));
    m_exportButton = FormBase::AddButton(panel, tools, QStringLiteral("SbExport"),
        QStringLiteral("Esportazione Articoli"), QStringLiteral("Esportazione Articoli"), -1);
    // With these buttons hidden, the suppliers, the sector view and the venues are still reached
    // with F4, F5 and F6 from the menu.
    for (QPushButton *hidden : {forn, visu, m_locali, settori})
        hidden->setVisible(false);
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QStringLiteral("Ritorno al menù"));

    connect(search, &QPushButton::clicked, this, &TFRM_ARTICOLI::RICERCA_AVANZATA);
    connect(clienti, &QPushButton::clicked, this, [this] { ApriSottoLista(Clienti); });
    connect(forn, &QPushButton::clicked, this, [this] { ApriSottoLista(Fornitori); });
    connect(visu, &QPushButton::clicked, this, &TFRM_ARTICOLI::ApriVisuArtSett);
    connect(m_locali, &QPushButton::clicked, this, [this] { ApriSottoLista(Locali); });
    connect(settori, &QPushButton::clicked, this, [this] { ApriSottoLista(Settori); });
    connect(m_exportButton, &QPushButton::clicked, this, &TFRM_ARTICOLI::EsportaDati);
}

QAction *TFRM_ARTICOLI::buildMenu()
{
    // The pop-up menu and the keys of the commands.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto entry = [this, menu](const QString &text, const QKeySequence &key, int tag, auto slot) {
        QAction *act = menu->addAction(text);
        act->setShortcut(key);
        act->setProperty("Tag", tag);
        // Added to the form as well as to the menu, so that the key works while the pop-up is
        // closed.
        addAction(act);
        connect(act, &QAction::triggered, this, slot);
        return act;
    };
    entry(QStringLiteral("Ricerca"), QKeySequence(Qt::Key_F3), 0, [this] { RICERCA_AVANZATA(); });
    entry(QStringLiteral("Elenco fornitori"), QKeySequence(Qt::Key_F4), 0,
        [this] { ApriSottoLista(Fornitori); });
    entry(QStringLiteral("Visualizzazione  per settore"), QKeySequence(Qt::Key_F5), 0,
        [this] { ApriVisuArtSett(); });
    QAction *locali
        = entry(QStringLiteral("Elenco locali e prezzi"), QKeySequence(Qt::Key_F6), 0, [this] {
              // The type is tested again when the command runs, because the action's enabled state
              // dates from the last dataChanged signal.
              if (m_dm->TB_0().value(QStringLiteral("TIPOPRODOTTO")).toInt() == 2)
                  ApriSottoLista(Locali);
          });
    entry(QStringLiteral("Elenco clienti "), QKeySequence(Qt::Key_F7), 0,
        [this] { ApriSottoLista(Clienti); });
    m_exportAction = entry(
        QStringLiteral("Esporta dati"), QKeySequence(Qt::Key_F8), -1, [this] { EsportaDati(); });
    entry(QString::fromUtf8("Ritorno al menù"), QKeySequence(Qt::ALT | Qt::Key_U), 2,
        [this] { reject(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &p) { menu->exec(mapToGlobal(p)); });
    return locali;
}

void TFRM_ARTICOLI::connectSignals(QAction *locali)
{
    Table &a = m_dm->TB_0();
    // The move navigator belongs to the data page and is switched off over the grid. While an
    // article is being inserted its state is left as it is, whichever page is shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_dm->TB_0().state() != DatasetState::Insert)
            m_nav2->setEnabled(page == 0);
    });
    // Button and menu action follow the current article and are enabled for product type 2 alone.
    // The active test comes first, so that no value is read from a closed table.
    connect(&a, &Dataset::dataChanged, this, [this, locali] {
        const bool venue = m_dm->TB_0().active()
            && m_dm->TB_0().value(QStringLiteral("TIPOPRODOTTO")).toInt() == 2;
        m_locali->setEnabled(venue);
        locali->setEnabled(venue);
    });
    // A new article starts in its description (on the grid page, in the grid).
    setInsertField(edit(QStringLiteral("DESCRIZIONE")));
}

QCheckBox *TFRM_ARTICOLI::styleBox(const QString &field) const
{
    return m_styles->box(field);
}

TFRM_ARTICOLI::~TFRM_ARTICOLI()
{
    // Runs while the data module still exists. The module is a child of the form but is also held
    // by a smart pointer member; members are destroyed before QObject deletes the children, so it
    // is already off the child list by then and is deleted once.
    FormBase::ReleaseDatasets(m_dm.get());
}

QLineEdit *TFRM_ARTICOLI::edit(const QString &field) const
{
    // Null when the field has no mapped widget or the widget is not a line edit, which is why
    // showEvent and ALB_GM test the result.
    return qobject_cast<QLineEdit *>(m_mapper->mappedWidget(field));
}

void TFRM_ARTICOLI::addDecode(QGridLayout *grid, const FormBase::FormField &f)
{
    // Copied out of f because the handler below outlives the field list, which is a temporary of
    // buildDataPage.
    const int n = f.decode;
    // The merchandise class (4) is chosen in the class tree.
    FormBase::AddGridDecode(static_cast<QWidget *>(nullptr), grid, f, m_mapper, [this, n] {
        // Errors are reported here, since an exception must not travel out through Qt's event
        // loop.
        try {
            if (n == 4)
                ALB_GM();
            else
                ATTIVA_DECOD(n);
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
}

void TFRM_ARTICOLI::bindEdits(
    const FormBase::FormFields &made, const QList<FormBase::FormField> &fields)
{
    // The list must be the one that was laid out into made: each field's edit is used without a
    // null test.
    for (const FormBase::FormField &f : fields) {
        QLineEdit *e = made.edit(f.field);
        // A length of 0 would forbid typing altogether, so it is taken as no limit and not set.
        if (const int length = maxLength(f.field); length > 0)
            e->setMaxLength(length);
        m_mapper->addMapping(e, f.field);
        if (f.kind == FormBase::RowKind::Money)
            ArticleMoney::MakeAmountEdit(e, m_mapper, false);
    }
}

void TFRM_ARTICOLI::buildDataPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    // Rows and print styles packed close, so that the page fits an 800x600 screen.
    g->setVerticalSpacing(2);
    outer->addLayout(g);
    // The edits are bound after their length is set, so that no shown value is cut.
    const QList<FormBase::FormField> head = headFields();
    bindEdits(FormBase::LayOutFields(page, g, nullptr, head), head);
    // A decoded row is made and mapped by addDecode. The plain one is laid out as a list of one,
    // so that bindEdits can still give it its limit of 2 characters and its mapping.
    for (const FormBase::FormField &f : codeFields()) {
        if (f.kind == FormBase::RowKind::Decode)
            addDecode(g, f);
        else
            bindEdits(FormBase::LayOutFields(page, g, nullptr, {f}), {f});
    }
    const QList<FormBase::FormField> stock = stockFields();
    const FormBase::FormFields made = FormBase::LayOutFields(page, g, nullptr, stock);
    bindEdits(made, stock);
    QLabel *puntiLabel = made.label(QStringLiteral("PUNTI"));
    puntiLabel->setObjectName(QStringLiteral("lblPunti"));
    // The points edit and its label are built and bound in either case and only their visibility
    // follows the setting, so code that looks up the edit finds it even when points are not
    // managed.
    const bool points = this->settings().GestionePunti;
    made.edit(QStringLiteral("PUNTI"))->setVisible(points);
    puntiLabel->setVisible(points);
    buildStyleGroups(outer);
    outer->addStretch(1);
}

void TFRM_ARTICOLI::buildStyleGroups(QVBoxLayout *outer)
{
    // The attributes and the two print-style groups.
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    const FormBase::FieldBox attr
        = FormBase::AddFieldBox(nullptr, QStringLiteral(" Attributi "), nullptr, {});
    using FormBase::CheckRow;
    FormBase::LayOutChecks(attr.box, attr.grid, m_mapper,
        {CheckRow(0, 0, QStringLiteral("Libera tavolo"), QStringLiteral("FLAGLT")),
            CheckRow(0, 0, QStringLiteral("Descrizione modificabile"),
                QStringLiteral("FL_MODIFICABILE")),
            CheckRow(0, 0, QStringLiteral("Descrizione su unica riga"),
                QStringLiteral("FL_TRONCA_DESC")),
            CheckRow(
                0, 0, QStringLiteral("Forza settore bar"), QStringLiteral("FL_FORZA_SETT_BAR")),
            CheckRow(0, 0, QStringLiteral("Forza settore pizza"),
                QStringLiteral("FL_FORZA_SETT_PIZZA"))},
        QStringLiteral("Chk"));
    row->addWidget(attr.box);
    // The first text of each pair is the ending of the style fields, as in FL_NEROART and
    // FL_NERORIEP; the second is the caption of the group.
    const std::pair<const char *, const char *> groups[]
        = {{"ART", " Parametri stampa articolo "}, {"RIEP", " Parametri stampa riepilogativa "}};
    // One object serves both groups, and styleBox later finds the check boxes through it.
    m_styles = new PrintStyleBoxes(&m_dm->TB_0(), m_mapper, this);
    for (const auto &[suffix, caption] : groups) {
        QGroupBox *box = m_styles->addGroup(QLatin1String(suffix), QLatin1String(caption));
        box->layout()->setSpacing(0);
        row->addWidget(box);
    }
}

void TFRM_ARTICOLI::buildGridPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    // The head is built before the grid exists, so it gets a function that reads m_grid when
    // called; the pointer itself is not set yet at this point.
    FormBase::AddGridPageHead(v, m_mapper, QStringLiteral("ARTICOLO"), QStringLiteral("EdArticolo"),
        [this]() -> QTreeView * { return m_grid; });
    m_grid = new DatasetGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setErrorHandler(errorHandler());
    m_grid->setSortable(false);
    v->addWidget(m_grid, 1);
    m_grid->setDataset(&m_dm->TB_0());
    // Captions are decoded as UTF-8 because some carry accented letters, as in "Foglio menù".
    auto c = [](const char *field, const char *caption, int width, bool visible = true) {
        DatasetColumn col(QLatin1String(field), QString::fromUtf8(caption), width);
        col.visible = visible;
        return col;
    };
    // The style flags are stored as the letters S and N, which the column shows as ticked and
    // unticked. The field name doubles as the caption.
    auto check = [&](const QString &field, bool visible) {
        DatasetColumn col(field, field, 60);
        col.checkedValue = QStringLiteral("S");
        col.uncheckedValue = QStringLiteral("N");
        col.visible = visible;
        return col;
    };
    QList<DatasetColumn> cols {c("ID", "Codice", 60), c("DESCRIZIONE", "Descrizione", 220),
        c("DESCRIZIONEBREVE", "Descrizione breve", 120), c("PREZZOSTANDARD", "Prezzo", 80),
        c("SETTORESTAMPA", "S 1", 40), c("SETTORE1LKP", "Sett. stampa 1", 100),
        c("SETTORESTAMPA2", "S 2", 40), c("SETTORE2LKP", "Sett. stampa 2", 100),
        c("SETTORESTAMPA3", "S 3", 40), c("SETTORE3LKP", "Sett. stampa 3", 100),
        c("PREZZOUNITARIOUC", "Prezzo banco", 80), c("RAGGRUPPAMENTO", "Raggr.", 50),
        c("UMLKP", "Un. mis.", 70), c("LKP_IVA", "Iva", 50), c("FLAGLT", "Lib. tav.", 50),
        c("TIPOPRODOTTO", "Tipo", 40), c("CLASSMERCLKP", "Class. merceologica", 120),
        c("LKP_REPARTO", "Reparto", 100), c("CD_HOST", "Cod. HOST", 80),
        c("NR_GIACENZA", "Giacenza", 60), c("NR_GIACENZA_MINIMA", "Giac.minima", 60),
        c("FL_FORZA_SETT_BAR", "Forza sett. bar", 60),
        c("FL_FORZA_SETT_PIZZA", "Forza sett. pizza", 60)};
    // Positions 3 and 10, counted from 0, are PREZZOSTANDARD and PREZZOUNITARIOUC. A column
    // inserted ahead of either one moves the euro format onto the wrong field unless these numbers
    // change too.
    cols[3].display = ArticleFormats::Euro;
    cols[10].display = ArticleFormats::Euro;
    const QStringList shown {"FL_COMPRNORMART", "FL_COMPRNORMRIEP", "FL_ESPDALTRIEP",
        "FL_COLOREART", "FL_ESPDALTART", "FL_COLORERIEP", "FL_NEROART", "FL_NERORIEP"};
    for (const QString &f : shown)
        cols << check(f, true);
    // Adds the remaining style flags as hidden columns. Each style gives two names: NERO would
    // give FL_NEROART and FL_NERORIEP, which are both in the shown list and so are not added
    // twice.
    for (const QString &style : PrintStyles::Styles()) {
        for (const char *suffix : {"ART", "RIEP"}) {
            const QString f = QStringLiteral("FL_") + style + QLatin1String(suffix);
            if (!shown.contains(f))
                cols << check(f, false);
        }
    }
    cols << c("FL_MODIFICABILE", "Descrizione modificabile", 60, false)
         << c("NR_FOGLIOMENU", "Foglio menù", 60, false)
         << c("NR_POSIZIONEMENU", "Posizione menù", 60, false);
    m_grid->setColumns(cols);
}

void TFRM_ARTICOLI::RICERCA_AVANZATA()
{
    EnableToolPanel(false);
    // Restores the panel on every way out, the early return included. The move navigator is then
    // set from the page on view, so that it stays off over the grid.
    const auto enable = qScopeGuard([this] {
        EnableToolPanel(true);
        m_nav2->setEnabled(m_pages->currentIndex() == 0);
    });
    // 0 stands for nothing chosen. Without this reset, a search that is closed without a choice
    // would move the table to the article found the time before.
    lookups().results().FoundArticleId = 0;
    // A search function set on the form replaces the standard dialog, and must leave its choice in
    // the same lookup results.
    if (m_articleSearch)
        m_articleSearch();
    else
        lookups().ReadArt().exec();
    if (lookups().results().FoundArticleId == 0)
        return;
    try {
        // Settles a pending edit before the table moves. If that fails, Posiziona is not reached,
        // the table stays on the article being edited and the error is shown.
        m_dm->TB_0().checkBrowseMode();
        m_dm->Posiziona(TDmArticoli::SearchKind(lookups().results().ArticleSearchKind),
            lookups().results().FoundArticleId, lookups().results().FoundArticleShortDesc,
            lookups().results().FoundArticleGroup);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TFRM_ARTICOLI::ALB_GM()
{
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    TFRM_ALBGM &tree = lookups().Albgm();
    // Cleared so that a choice left from an earlier run cannot pass for a new one when the tree is
    // closed without choosing.
    tree.SelectedGroup.clear();
    tree.exec();
    Table &a = m_dm->TB_0();
    const QString chosen = tree.SelectedGroup;
    // Choosing the class the article already has does not put it into edit, so the table is not
    // left with a change that changes nothing.
    if (!chosen.isEmpty() && chosen != a.value(QStringLiteral("CLASSMERCEOLOGICA")).toString()) {
        // An article already being edited or inserted just takes the value; calling edit() is for
        // the browsing state. An exception from here is caught by the handler in addDecode.
        if (!a.isEditing())
            a.edit();
        a.setValue(QStringLiteral("CLASSMERCEOLOGICA"), chosen);
    }
    // The focus returns to the class edit whether or not a class was chosen.
    if (QLineEdit *e = edit(QStringLiteral("CLASSMERCEOLOGICA")))
        e->setFocus();
}

void TFRM_ARTICOLI::ApriSottoLista(int kind)
{
    Table &a = m_dm->TB_0();
    // The lists hang on the code of a stored article, which an empty table or a row still being
    // inserted cannot give.
    if (a.isEmpty() || a.state() == DatasetState::Insert)
        return;
    const QString id = a.value(QStringLiteral("ID")).toString();
    const QString shortDesc = a.value(QStringLiteral("DESCRIZIONEBREVE")).toString();
    // The wait cursor covers the building of the dialog and is taken off before exec, so the user
    // works in the list with the normal one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialogs have the form as parent, but the smart pointer deletes each one on return, so
    // they do not pile up until the form closes.
    std::unique_ptr<TFRM_ARTSUBLIST> w;
    switch (kind) {
    case Settori:
        w = std::make_unique<TFRM_ARTSETT>(&a, m_db, this);
        w->setWindowTitle(QStringLiteral("Settori dell'articolo ") + id);
        break;
    case Fornitori:
        w = std::make_unique<TFRM_ELENCOFORN>(&a, m_db, this);
        w->setWindowTitle(QStringLiteral("Fornitori e prezzi dell'articolo ") + id
            + QLatin1Char(' ') + shortDesc);
        break;
    case Locali:
        // The venues' list is the one that also takes the configuration database.
        w = std::make_unique<TFRM_ELENCOLOCALI>(&a, m_db, m_config, this);
        w->setWindowTitle(
            QStringLiteral("Locali e prezzi dell'articolo ") + id + QLatin1Char(' ') + shortDesc);
        break;
    case Clienti:
    default:
        w = std::make_unique<TFRM_ELENCOCLI>(&a, m_db, this);
        w->setWindowTitle(
            QStringLiteral("Clienti e prezzi dell'articolo ") + id + QLatin1Char(' ') + shortDesc);
        break;
    }
    // Set before exec, so that the list's messages go through the same prompter as the form's.
    w->setPrompter(&prompter());
    QApplication::restoreOverrideCursor();
    w->exec();
}

void TFRM_ARTICOLI::ApriVisuArtSett()
{
    TFRM_VISUARTSETT w(m_db, this);
    w.exec();
}

void TFRM_ARTICOLI::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // On the data page the form opens with the focus in the code; on the grid page the focus is
    // left alone.
    if (m_pages->currentIndex() == 0) {
        if (QLineEdit *e = edit(QStringLiteral("ID")))
            e->setFocus();
    }
}

void TFRM_ARTICOLI::done(int result)
{
    // Settles the form's tables while the form is still open. If this throws, the base class's
    // done is not reached.
    UtilsDataSet::FlushFormTables(m_dm.get());
    TDataForm::done(result);
}

void TFRM_ARTICOLI::setExport(ExportHooks hooks)
{
    // The hooks go to the data module first, because updateExport reads them back from there.
    m_dm->setExport(std::move(hooks));
    updateExport();
}

void TFRM_ARTICOLI::updateExport()
{
    // Button and menu action are updated together, so both must exist. The constructor calls this
    // once, and setExport again when the hooks change.
    ArticleExport::UpdateCommand(
        m_exportButton, m_exportAction, m_dm->exportHooks(), settings().ExportConfigured);
}

void TFRM_ARTICOLI::EsportaDati()
{
    // The button and F8 both arrive here, and the action's state decides for the two of them.
    if (!m_exportAction->isEnabled())
        return;
    ArticleExport::ExportTable(this, m_dm->exportHooks(), ExportHooks::Articoli, errorHandler());
}

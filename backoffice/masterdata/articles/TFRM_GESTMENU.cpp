/*
 * Edits set menus: the header record (TB_0) through mapped fields, its article lines (TB_1) in a
 * grid, and a total computed by the module. A data change in either table refreshes the total, and
 * moving to another cell of the lines first posts a header still being written. The article search
 * passes its choice to the module's ScegliArticolo, while the menu search moves the header table
 * to another record. Closing settles pending changes first and flushes the tables only once the
 * window is really hidden.
 */
#include "TFRM_GESTMENU.h"

#include "ArticleFormats.h"
#include "ArticleWidgets.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DatasetMapper.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmGestMenu.h"
#include "TFRM_READART.h"
#include "TFRM_READTAB.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TFRM_GESTMENU::TFRM_GESTMENU(Database *db, bool usePrezzoStandard, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmGestMenu>(db, usePrezzoStandard, &prompter()))
    , m_mapper(new DatasetMapper(this))
{
    m_dm->setParent(this);
    setObjectName(QStringLiteral("FRM_GESTMENU"));
    setWindowTitle(QString::fromUtf8("Gestione Menù"));
    setHelpContext(3930);
    resize(820, 600);
    Table &t = m_dm->TB_0();
    Table &d = m_dm->TB_1();

    const auto [onError, col, tools, panel, navs] = FormBase::BuildMasterFrame(*this, &t);
    QPushButton *search = FormBase::AddButton(panel, tools, QStringLiteral("BTN_NOME"),
        QStringLiteral("Ricerca"), QStringLiteral("Ricerca"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QString::fromUtf8("Ritorno al menù"));

    // These two calls set m_code, m_lines and m_totale, which have no initial value. They must
    // therefore run before the connections below, whose handlers use those pointers, and before
    // the first AggiornaTotale.
    buildHeader(col, onError);
    QPushButton *art = buildLines(col, onError);
    m_status = addStatusBar(col);

    buildMenu();
    connect(search, &QPushButton::clicked, this, &TFRM_GESTMENU::RicercaMenu);
    connect(art, &QPushButton::clicked, this, &TFRM_GESTMENU::RicercaArticolo);
    connect(&t, &Dataset::dataChanged, this, &TFRM_GESTMENU::AggiornaTotale);
    connect(&d, &Dataset::dataChanged, this, &TFRM_GESTMENU::AggiornaTotale);
    // A new menu starts at its code, whichever button or key began the insert.
    connect(&t, &Dataset::stateChanged, this, [this] {
        if (m_dm->TB_0().state() == DatasetState::Insert)
            m_code->setFocus();
    });
    connect(m_lines->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { linesEntered(); });
    setMasterDataset(&t, m_mapper);
    // Later refreshes come only from the signals above, so the total of the record shown at
    // opening is computed here.
    AggiornaTotale();
}

void TFRM_GESTMENU::buildHeader(QVBoxLayout *col, const DatasetErrors::Handler &onError)
{
    using FormBase::FormField, FormBase::RowKind;
    const QList<FormField> rows {
        {.label = QString::fromUtf8("Codice menù"),
            .field = QStringLiteral("ID"),
            .name = QStringLiteral("EdCodice")},
        {.label = QStringLiteral("Descrizione"),
            .field = QStringLiteral("DESCRIZIONE"),
            .name = QStringLiteral("EdDescrizione")},
        {.label = QStringLiteral("Data creazione"),
            .field = QStringLiteral("DATACREAZIONE"),
            .kind = RowKind::ReadOnly,
            .name = QStringLiteral("EdDataCreazione")},
        {.label = QString::fromUtf8("Menù utilizzato"),
            .field = QStringLiteral("FLAGU"),
            .kind = RowKind::Check,
            .name = QStringLiteral("ChkFlagU")},
        {.label = QStringLiteral("Scegli articolo"),
            .field = QStringLiteral("FL_SCEGLIARTICOLO"),
            .kind = RowKind::Check,
            .name = QStringLiteral("ChkScegliArticolo")},
    };
    // The mapper gets its dataset and error handler before LayOutColumn receives it to lay out the
    // rows.
    m_mapper->setDataset(&m_dm->TB_0());
    m_mapper->setErrorHandler(onError);
    auto *head = new QFormLayout;
    const FormBase::FormFields made = FormBase::LayOutColumn(this, head, m_mapper, rows);
    col->addLayout(head);
    // Only the menu's code has a hint; the use flag is kept by the program, as "0" or "1".
    FormBase::ClearHints(made, rows.mid(1, 2));
    m_code = made.edit(QStringLiteral("ID"));
    m_code->setMaxLength(4);
    QCheckBox *used = made.check(QStringLiteral("FLAGU"));
    m_mapper->addCheckMapping(
        used, QStringLiteral("FLAGU"), QStringLiteral("0"), QStringLiteral("1"));
    // The box only displays FLAGU; the user cannot change it here.
    used->setEnabled(false);
}

// Everything here works on TB_1, with its own navigators apart from the header's. Returns the
// search button so that the constructor can connect it.
QPushButton *TFRM_GESTMENU::buildLines(QVBoxLayout *col, const DatasetErrors::Handler &onError)
{
    Table &d = m_dm->TB_1();
    QHBoxLayout *lineTools = FormBase::AddToolRow(this, col);
    QWidget *linePanel = lineTools->parentWidget();
    using B = DatasetNavigator;
    FormBase::AddNavigator(
        linePanel, lineTools, QStringLiteral("DBNavigator1"), &d, {B::Post, B::Cancel}, onError);
    FormBase::AddNavigator(
        linePanel, lineTools, QStringLiteral("DB_NAV5"), &d, {B::Insert, B::Delete}, onError);
    QPushButton *art = FormBase::AddButton(linePanel, lineTools, QStringLiteral("BTN_RICERCA_ART"),
        QStringLiteral("Ricerca articolo"), QStringLiteral("Ricerca articolo"));
    lineTools->addStretch(1);
    m_totale = FormBase::AddFigurePanel(
        lineTools, QString::fromUtf8("Totale €"), QStringLiteral("PnTotale"), 100);
    m_lines = new DatasetGrid(this);
    m_lines->setObjectName(QStringLiteral("DBGrid1"));
    m_lines->setErrorHandler(onError);
    m_lines->setSortable(false);
    m_lines->setDataset(&d);
    // APF has to stay the first column: linesEntered and RicercaArticolo recognise the article
    // code by column 0. The settings below also go by position: 1, 3 and 5 (the two descriptions
    // and the line total) are read-only, 4 and 5 (price and line total) show two decimals.
    QList<DatasetColumn> cols {
        DatasetColumn(QStringLiteral("APF"), QStringLiteral("Cod. Arti"), 80),
        DatasetColumn(QStringLiteral("DESCRIARTICOLO"), QStringLiteral("Descrizione"), 260),
        DatasetColumn(QStringLiteral("QN"), QString::fromUtf8("Quantità"), 70),
        DatasetColumn(QStringLiteral("DESCRIUM"), QStringLiteral("UM"), 80),
        DatasetColumn(QStringLiteral("PREZZO"), QString::fromUtf8("Prezzo €"), 80),
        DatasetColumn(QStringLiteral("TOTALE"), QString::fromUtf8("Totale €"), 90)};
    cols[1].readOnly = cols[3].readOnly = cols[5].readOnly = true;
    cols[4].display = ArticleFormats::TwoDecimals;
    cols[5].display = ArticleFormats::TwoDecimals;
    m_lines->setColumns(cols);
    col->addWidget(m_lines, 1);
    return art;
}

void TFRM_GESTMENU::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *bolle = menu->addAction(QStringLiteral("Ricerca bolle"));
    bolle->setShortcut(Qt::Key_F3);
    QAction *arti = menu->addAction(QStringLiteral("Ricerca articolo"));
    arti->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    FormBase::AddReturnEntry(this, menu);
    // Adding the entries to the form as well lets their shortcuts work without opening the popup
    // menu. This follows AddReturnEntry so that its entry is included.
    addActions(menu->actions());
    // "Ricerca bolle" runs the menu search, the same as the search button of the header.
    connect(bolle, &QAction::triggered, this, &TFRM_GESTMENU::RicercaMenu);
    connect(arti, &QAction::triggered, this, &TFRM_GESTMENU::RicercaArticolo);
}

TFRM_GESTMENU::~TFRM_GESTMENU()
{
    // The datasets are released while the module and the widgets showing them still exist; m_dm is
    // destroyed next, the child widgets after it.
    FormBase::ReleaseDatasets(m_dm.get());
}

void TFRM_GESTMENU::AggiornaTotale()
{
    const double total = m_dm->Totale();
    m_totale->setText(ArticleFormats::TwoDecimals(total));
}

// Runs at each change of the current cell, not just on the first entry into the grid. If posting
// the header fails, the error is reported and the status hint stays as it was.
void TFRM_GESTMENU::linesEntered()
{
    // Entering the lines posts a header being written.
    try {
        PostIfEditing(m_dm->TB_0());
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return;
    }
    if (m_lines->currentIndex().column() == 0)
        m_status->setText(QStringLiteral("Fare click sul bottone con la manina o premere CTRL+R "
                                         "per aprire la tabella Articoli"));
    else
        m_status->clear();
}

void TFRM_GESTMENU::RicercaArticolo()
{
    // With no current cell, as in an empty grid, the search is still allowed; a current cell
    // outside the code column stops it.
    if (m_lines->currentIndex().isValid() && m_lines->currentIndex().column() != 0)
        return;
    Table &d = m_dm->TB_1();
    // 0 stands for "no article" throughout: an empty table gives 0, which opens the search with
    // blank text, while article 120 opens it with "120".
    const int current = d.isEmpty() && !d.isEditing() ? 0 : d.value(QStringLiteral("APF")).toInt();
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    int chosen = 0;
    if (m_articleSearch) {
        chosen = m_articleSearch(current);
    } else {
        // The results object is shared with other searches, so the old find is cleared first. A
        // search that sets nothing then yields 0 and ends below, instead of repeating an earlier
        // article.
        lookups().results().FoundArticleId = 0;
        TFRM_READART &search = lookups().ReadArt();
        search.StartText = current ? QString::number(current) : QString();
        search.exec();
        chosen = lookups().results().FoundArticleId;
    }
    if (chosen == 0)
        return;
    // Choosing the article already in the line still goes through ScegliArticolo, as only 0 is
    // filtered out.
    try {
        m_dm->ScegliArticolo(chosen);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

// Presets the lookup's result with the current code, so a lookup that leaves it alone changes
// nothing and the header keeps any edit in progress.
void TFRM_GESTMENU::RicercaMenu()
{
    Table &t = m_dm->TB_0();
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    const QString current
        = t.isEmpty() ? QString() : t.value(QStringLiteral("ID")).toString().left(20);
    lookups().results().DecodeTableNo = 29; // MenuT
    lookups().results().DecodeCode = current;
    lookups().results().DecodeResult = current;
    TFRM_READTAB &lookup = lookups().ReadTab();
    lookup.setCatalogue(catalogue());
    lookup.exec();
    const QString chosen = lookups().results().DecodeResult;
    if (chosen == current)
        return;
    // An edit in progress is dropped, not posted, before moving to the other menu. A code that
    // locate does not find leads to the first menu.
    CancelIfEditing(t);
    if (!t.locate(QStringLiteral("ID"), {chosen}))
        t.first();
}

bool TFRM_GESTMENU::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // The receiver may be the grid itself or a widget inside it, such as its viewport or an open
    // cell editor. The key counts as handled even when RicercaArticolo returns at once because
    // another column is current.
    if (event->key() == Qt::Key_T && event->modifiers() == Qt::ControlModifier
        && (receiver == m_lines || m_lines->isAncestorOf(receiver))) {
        RicercaArticolo();
        return true;
    }
    return false;
}

void TFRM_GESTMENU::reject()
{
    // The header's pending change first (TDataForm asks), then the line's.
    if (!FormBase::SettlePendingChange(*this, m_dm->TB_1()))
        return;
    TDataForm::reject();
    // TDataForm::reject can leave the window open, so visibility tells whether it really closed;
    // the tables are flushed only then.
    if (!isVisible())
        UtilsDataSet::FlushFormTables(m_dm.get());
}

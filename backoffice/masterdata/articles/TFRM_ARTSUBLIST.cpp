/*
 * Edits the rows that belong to one article (sectors, suppliers, venues or customers) in a grid
 * window whose columns and lookup table follow from a Kind, and lists the articles of a sector
 * read-only in a second window. The caller's article dataset becomes the master of the module's
 * detail table, which the grid shows. A double click or Ctrl+T in the code column runs
 * ApriTabella, which hands the chosen code to the module's ScegliCodice. codeColumn searches the
 * same column lists the grid is built from, so those lists settle which column reacts.
 */
#include "TFRM_ARTSUBLIST.h"

#include "ArticleFormats.h"
#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "Query.h"
#include "TDeskPrompter.h"
#include "TFRM_READTAB.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
using Kind = TDmArtSubList::Kind;

// Widths are multiplied by 8, so 24 becomes 192. Display formats and read-only lookups by index
// depend on the order of the list, so inserting or moving a column means renumbering those lines;
// codeColumn finds its column by field name and follows by itself.
QList<DatasetColumn> columnsOf(Kind kind)
{
    auto col = [](const char *f, const char *c, int w, bool ro = false) {
        DatasetColumn d(QLatin1String(f), QString::fromUtf8(c), w * 8);
        d.readOnly = ro;
        return d;
    };
    switch (kind) {
    case Kind::Settori: {
        QList<DatasetColumn> cols {
            col("SETT", "Cod.", 6), col("DESCRISETT", "Descrizione", 24, true)};
        // f + 6 skips the six letters of STAMPA, so STAMPANORMALE gets the caption "St. NORMALE".
        // The temporary byte array lives until the end of the statement, long enough for col to
        // copy it into a QString.
        for (const char *f : {"STAMPANORMALE", "STAMPAESPANSO", "STAMPACOMPRESSO",
                 "STAMPAGRASSETTO", "STAMPACOLORE"})
            cols << col(
                f, QString(QStringLiteral("St. ") + QLatin1String(f + 6)).toUtf8().constData(), 12);
        return cols;
    }
    case Kind::Fornitori: {
        QList<DatasetColumn> cols {col("CODARTFORN", "Cod del forn.", 15), col("IDFORN", "Cod.", 7),
            col("DESCRIFORNI", "Fornitore", 31, true), col("PREZZOLORDO", "Prezzo lordo", 9),
            col("SCONTO", "Sconto", 5), col("PREZZONETTO", "Prezzo netto", 9),
            col("DATAINIZIO", "Data inizio", 7), col("DATAFINE", "Data fine", 7)};
        cols[3].display = ArticleFormats::Whole;
        cols[5].display = ArticleFormats::Whole;
        return cols;
    }
    case Kind::Locali: {
        QList<DatasetColumn> cols {col("IDLOCALE", "Cod.", 6),
            col("DESCRIZIONE", "Descrizione", 31, true), col("PREZZO", "Prezzo", 11)};
        cols[2].display = ArticleFormats::Whole;
        return cols;
    }
    case Kind::Clienti:
    default: {
        QList<DatasetColumn> cols {col("IDCLI", "Cod.", 8), col("DESCRI", "Cliente", 40, true),
            col("PREZZO", "Prezzo", 10), col("SCONTO", "Sconto", 7)};
        cols[2].display = ArticleFormats::Euro;
        return cols;
    }
    }
}

// Gives the DecodeTableNo for the shared table lookup, used when no lookup function was set. A new
// Kind needs its own case here and in columnsOf, or it falls into the Clienti branch.
int catalogueOf(Kind kind)
{
    switch (kind) {
    case Kind::Settori:
        return 10;
    case Kind::Fornitori:
        return 7;
    case Kind::Locali:
        return 2;
    case Kind::Clienti:
    default:
        return 20;
    }
}
} // namespace

TFRM_ARTSUBLIST::TFRM_ARTSUBLIST(
    Kind kind, Dataset *article, Database *db, Database *config, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmArtSubList>(kind, db, config, &prompter()))
{
    // The unique_ptr stays the owner although the form becomes the parent: members are destroyed
    // before the QObject base deletes its children, and a destroyed child leaves its parent's
    // list.
    m_dm->setParent(this);
    resize(720, 420);
    auto *col = new QVBoxLayout(this);
    const DatasetErrors::Handler onError = FormBase::ShowError(*this);
    Table &t = m_dm->detail();
    addExitButton(FormBase::AddMasterPanel(*this, col, &t, onError).tools,
        QStringLiteral("BTN_ESC"), QStringLiteral("Esci"), QStringLiteral("uscita dalla funzione"));
    m_grid = new DatasetGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setErrorHandler(onError);
    m_grid->setSortable(false);
    col->addWidget(m_grid, 1);
    m_status = addStatusBar(col);
    if (kind == Kind::Clienti)
        SetKeyViolationHandler();
    // The detail is tied to the article before the grid takes it. The selection model is fetched
    // for the connection below only after the dataset is set, since a Qt view gets a new selection
    // model when its model is replaced.
    m_dm->setMaster(article);
    m_grid->setDataset(&t);
    m_grid->setColumns(columnsOf(kind));
    setMasterDataset(&t);
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { columnEntered(); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == codeColumn())
            ApriTabella();
    });
}

TFRM_ARTSUBLIST::~TFRM_ARTSUBLIST()
{
    // Runs while the module and the grid both still exist: m_dm is destroyed right after this
    // body, the grid only later, as a child widget, in the base destructor.
    FormBase::ReleaseDatasets(m_dm.get());
}

// Position of the module's code field in the column list, or 0 when no column carries it. With
// IDFORN as the code field the supplier list gives 1, because CODARTFORN comes first.
int TFRM_ARTSUBLIST::codeColumn() const
{
    const QList<DatasetColumn> cols = columnsOf(m_dm->kind());
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].field == m_dm->codeField())
            return i;
    }
    return 0;
}

void TFRM_ARTSUBLIST::columnEntered()
{
    if (m_grid->currentIndex().column() == codeColumn())
        m_status->setText(
            QStringLiteral("Fare doppio click o premere CTRL+T per aprire la tabella ")
            + m_dm->tableName());
    else
        m_status->clear();
}

void TFRM_ARTSUBLIST::ApriTabella()
{
    Table &t = m_dm->detail();
    // An empty table with no row being entered has no code to read, so the lookup starts blank.
    const QString current
        = t.isEmpty() && !t.isEditing() ? QString() : t.value(m_dm->codeField()).toString();
    EnableToolPanel(false);
    // Runs on every way out, the early return and an exception included, so the tool panel is
    // enabled again.
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    QString chosen;
    if (m_lookup) {
        chosen = m_lookup(current);
    } else {
        // Input and output of the lookup go through the shared results object. DecodeResult starts
        // as the code passed in, so for codes of up to 20 characters a lookup that changes nothing
        // ends at the comparison below without touching the row.
        lookups().results().DecodeTableNo = catalogueOf(m_dm->kind());
        lookups().results().DecodeCode = current.left(20);
        lookups().results().DecodeResult = lookups().results().DecodeCode;
        TFRM_READTAB &lookup = lookups().ReadTab();
        lookup.setCatalogue(catalogue());
        lookup.exec();
        chosen = lookups().results().DecodeResult;
    }
    if (chosen.isEmpty() || chosen == current)
        return;
    // Reached from a slot and from key handling, where Qt does not support escaping exceptions, so
    // a failure is reported here.
    try {
        m_dm->ScegliCodice(chosen);
    } catch (...) {
        DatasetErrors::report(this, [this](const QString &m) { prompter().showError(m); });
    }
}

bool TFRM_ARTSUBLIST::eventFilter(QObject *watched, QEvent *event)
{
    // The base filter's answer is returned unchanged, so updating the hint does not swallow the
    // focus event. currentChanged alone would miss a return to the same cell.
    const bool done = TDataForm::eventFilter(watched, event);
    // Entering the grid names the lookup of the code column (after the focus scheme).
    if (watched == m_grid && event->type() == QEvent::FocusIn)
        columnEntered();
    return done;
}

bool TFRM_ARTSUBLIST::previewKey(QWidget *, QKeyEvent *event)
{
    if (event->key() == Qt::Key_T && event->modifiers() == Qt::ControlModifier
        && m_grid->currentIndex().column() == codeColumn()) {
        ApriTabella();
        return true;
    }
    return false;
}

// The cancel comes first so that no row is still being edited at the flush. QDialog::reject is
// called directly, past TDataForm::reject and its question about pending changes.
void TFRM_ARTSUBLIST::reject()
{
    // Unsaved rows are dropped without a question.
    CancelIfEditing(m_dm->detail());
    if (m_dm->kind() != Kind::Settori)
        UtilsDataSet::FlushFormTables(m_dm.get());
    QDialog::reject();
}

// The configuration database is null here and in the supplier and customer windows; only the venue
// window passes one on.
TFRM_ARTSETT::TFRM_ARTSETT(Dataset *article, Database *db, QWidget *parent)
    : TFRM_ARTSUBLIST(Kind::Settori, article, db, nullptr, parent)
{
    setObjectName(QStringLiteral("FRM_ARTSETT"));
}

TFRM_ELENCOFORN::TFRM_ELENCOFORN(Dataset *article, Database *db, QWidget *parent)
    : TFRM_ARTSUBLIST(Kind::Fornitori, article, db, nullptr, parent)
{
    setObjectName(QStringLiteral("FRM_ELENCOFORN"));
}

TFRM_ELENCOLOCALI::TFRM_ELENCOLOCALI(
    Dataset *article, Database *db, Database *config, QWidget *parent)
    : TFRM_ARTSUBLIST(Kind::Locali, article, db, config, parent)
{
    setObjectName(QStringLiteral("FRM_ELENCOLOCALI"));
}

TFRM_ELENCOCLI::TFRM_ELENCOCLI(Dataset *article, Database *db, QWidget *parent)
    : TFRM_ARTSUBLIST(Kind::Clienti, article, db, nullptr, parent)
{
    setObjectName(QStringLiteral("FRM_ELENCOCLI"));
}

TFRM_VISUARTSETT::TFRM_VISUARTSETT(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmVisuArtSett>(db))
{
    setObjectName(QStringLiteral("FRM_VISUARTSETT"));
    setWindowTitle(QStringLiteral("Visualizzazione articoli per settore"));
    resize(560, 460);
    auto *col = new QVBoxLayout(this);
    // The sectors' ids in the group from 0, the module's from 1.
    auto *group = new QButtonGroup(this);
    col->addWidget(NewChoiceGroup<QRadioButton>(QStringLiteral(" Settore "), this,
        {{&m_radio[0], QStringLiteral("1 Pizza")}, {&m_radio[1], QStringLiteral("2 Bar")},
            {&m_radio[2], QStringLiteral("3 Ristorante")}},
        -1, group));
    auto *grid = new DatasetGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setDataset(&m_dm->articoli());
    col->addWidget(grid, 1);
    auto *foot = new QHBoxLayout;
    col->addLayout(foot);
    addExitButton(foot, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"), QString());
    // Clicking "2 Bar" arrives as id 1 and selects sector 2. The columns are set again after each
    // sector change and must match the list set at the end of the constructor.
    connect(group, &QButtonGroup::idClicked, this, [this, grid](int id) {
        m_dm->Settore(id + 1);
        grid->setColumns({DatasetColumn(QStringLiteral("ART"), QStringLiteral("Codice"), 64),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 368)});
    });
    // setChecked does not emit idClicked, so the first sector and its columns have to be set
    // explicitly.
    m_radio[0]->setChecked(true);
    m_dm->Settore(1);
    grid->setColumns({DatasetColumn(QStringLiteral("ART"), QStringLiteral("Codice"), 64),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 368)});
}

TFRM_VISUARTSETT::~TFRM_VISUARTSETT()
{
    FormBase::ReleaseDatasets(m_dm.get());
}

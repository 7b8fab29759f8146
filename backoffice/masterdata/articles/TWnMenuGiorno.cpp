/*
 * Holds three forms around the menu of the day: the editor of dates and their slots, the editor of
 * the menu's structure, and the print request. In the editor an article reaches a slot by search,
 * drag or double click, and all three ways end in the data module, whose exceptions are caught in
 * the form and reported. The article query m_arti feeds the article list and also the lookup
 * columns of the slot grid, so it has to be open before that grid is built. Both printing forms
 * hand a date and a modo to m_print if one is set, otherwise to StampaMenuGiorno.
 */
#include "TWnMenuGiorno.h"

#include "ArticleErrors.h"
#include "ArticleFormats.h"
#include "CheckedStrToDate.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DatasetMapper.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "IniFile.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmMenuGiorno.h"
#include "TFRM_READART.h"
#include "TRpMenuGiorno.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Position of CT_ARTICOLO_LEGATO in the column list of buildSlotGrid. eventFilter compares the
// drop column with it, so the two must change together.
constexpr int ArticoloColumn = 1;
} // namespace

const QString TWnMenuGiorno::DragFormat = QStringLiteral("application/x-cuvodesk-articolo");

TWnMenuGiorno::TWnMenuGiorno(Database *db, IniFile *ini, QWidget *parent)
    : TDataForm(parent)
    , m_ini(ini)
    , m_db(db)
    , m_mapper(new DatasetMapper(this))
{
    // The lambda captures a copy of this pointer and not the form. It reads the two values when it
    // is called, so a changed setting counts from the next call on. A null pointer leaves the
    // defaults of Slots, a missing key gives 0.
    IniFile *settings = m_ini;
    m_dm = std::make_unique<TDmMenuGiorno>(
        db,
        [settings] {
            TDmMenuGiorno::Slots s;
            if (settings) {
                const QString section = QStringLiteral("Menu del giorno");
                s.first = settings->readInteger(section, QStringLiteral("CodicePrimoArticolo"), 0);
                s.count = settings->readInteger(section, QStringLiteral("NrArticoli"), 0);
            }
            return s;
        },
        &prompter());
    // The data module has two owners, m_dm and the QObject parent. The member is destroyed first
    // and a deleted child leaves its parent's list, so it is deleted once.
    m_dm->setParent(this);
    setObjectName(QStringLiteral("WnMenuGiorno"));
    setWindowTitle(QString::fromUtf8("Menù del giorno"));
    setHelpContext(3930);
    resize(1000, 680);
    Table &t = m_dm->TB_0();

    const auto [onError, col, tools, panel, navs] = FormBase::BuildMasterFrame(*this, &t);
    buildToolPanel(panel, tools);

    auto *split = new QSplitter(this);
    col->addWidget(split, 1);
    // The order matters twice: the splitter shows the articles on the left because they are added
    // first, and buildDay needs the open m_arti for the lookup fields of the slots.
    buildArticles(split, db);
    buildDay(split, onError);
    split->setStretchFactor(1, 1);

    buildMenu();
    connect(m_slotGrid, &QAbstractItemView::doubleClicked, this, &TWnMenuGiorno::CercaArticolo);
    connect(
        m_articles, &QAbstractItemView::doubleClicked, this, &TWnMenuGiorno::ArticoloDoppioClick);
    // The exception is caught inside the lambda because Qt does not support exceptions that leave
    // a slot called from its event handling.
    connect(m_slotGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Entering the slots posts a date being written.
        try {
            PostIfEditing(m_dm->TB_0());
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
    // When the date table returns to Browse, after a save for example, the focus moves on to the
    // slots, so the user can go straight from the date to its dishes. With no slots the focus
    // stays where it is.
    connect(&t, &Dataset::stateChanged, this, [this] {
        if (m_dm->TB_0().state() == DatasetState::Browse && !m_dm->TB_1().isEmpty())
            m_slotGrid->setFocus();
    });
    setMasterDataset(&t, m_mapper);
    // A new day starts in its date, as the form does at opening.
    setInsertField(m_date);
    SetKeyViolationHandler();
    m_dm->MarcaViolazioneChiave();
}

void TWnMenuGiorno::buildToolPanel(QWidget *panel, QHBoxLayout *tools)
{
    // The panel has a button for the preview but none for direct printing, which is reached
    // through the "Stampa" entry of buildMenu.
    QPushButton *search = FormBase::AddButton(panel, tools, QStringLiteral("BTN_NOME"),
        QStringLiteral("Ricerca"), QStringLiteral("Ricerca"));
    QPushButton *art = FormBase::AddButton(panel, tools, QStringLiteral("BTN_RICERCA_ART"),
        QStringLiteral("Ricerca Articolo"), QStringLiteral("Ricerca Articolo"));
    QPushButton *preview = FormBase::AddButton(panel, tools, QStringLiteral("BTN_ANTEPRIMA"),
        QStringLiteral("Anteprima"), QStringLiteral("Anteprima"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QString::fromUtf8("Ritorno al menù"));
    connect(search, &QPushButton::clicked, this, &TWnMenuGiorno::ChiediData);
    connect(art, &QPushButton::clicked, this, &TWnMenuGiorno::CercaArticolo);
    connect(preview, &QPushButton::clicked, this, [this] { Stampa(1); });
}

void TWnMenuGiorno::buildArticles(QSplitter *split, Database *db)
{
    // The articles: code, description, standard price.
    m_arti = std::make_unique<Query>(db);
    // Besides filling the list, the current record of this query is the article that a double
    // click or a drag takes.
    TDmMenuGiorno::ApriArticoli(*m_arti);
    m_articles = new DatasetGrid(split);
    m_articles->setObjectName(QStringLiteral("GrArticoli"));
    m_articles->setReadOnly(true);
    m_articles->setDataset(m_arti.get());
    QList<DatasetColumn> acols {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Art."), 60),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 220),
        DatasetColumn(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo"), 70)};
    // A null price is shown as an empty cell and not as 0,00, so a missing price can be told from
    // a price of zero.
    acols[2].display = [](const QVariant &v) {
        return v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 2);
    };
    m_articles->setColumns(acols);
    // The filter sits on the viewport because an item view gets its mouse events there and not on
    // the grid widget itself.
    m_articles->viewport()->installEventFilter(this);
}

void TWnMenuGiorno::buildDay(QSplitter *split, const DatasetErrors::Handler &onError)
{
    Table &t = m_dm->TB_0();
    auto *right = new QWidget(split);
    auto *rv = new QVBoxLayout(right);
    m_dates = new DatasetGrid(right);
    m_dates->setObjectName(QStringLiteral("GrDate"));
    m_dates->setReadOnly(true);
    m_dates->setSortable(false);
    m_dates->setDataset(&t);
    m_dates->setColumns({DatasetColumn(QStringLiteral("DT_VALIDITA"), QStringLiteral("Data"), 90),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 220)});
    rv->addWidget(m_dates, 1);
    const QList<FormBase::FormField> rows {
        {.label = QStringLiteral("Descrizione"),
            .field = QStringLiteral("DESCRIZIONE"),
            .name = QStringLiteral("EdDescrizione")},
        {.label = QStringLiteral("Data"),
            .field = QStringLiteral("DT_VALIDITA"),
            .name = QStringLiteral("EdData")},
    };
    // The edits are bound to the same table as the date grid, so they show the record that is
    // current in the grid.
    m_mapper->setDataset(&t);
    m_mapper->setErrorHandler(onError);
    auto *form = new QFormLayout;
    const FormBase::FormFields made = FormBase::LayOutColumn(right, form, m_mapper, rows);
    rv->addLayout(form);
    FormBase::ClearHints(made, {rows.first()}); // the description has no hint
    // The edit is found by its field name. The constructor makes it the starting field of a new
    // record and showEvent gives it the focus, so this has to run before setInsertField.
    m_date = made.edit(QStringLiteral("DT_VALIDITA"));
    // The stretch of 2 against 1 for the date grid gives the slots about two thirds of the height
    // the two grids share.
    rv->addWidget(buildSlotGrid(right, onError), 2);
}

DatasetGrid *TWnMenuGiorno::buildSlotGrid(QWidget *parent, const DatasetErrors::Handler &onError)
{
    Table &d = m_dm->TB_1();
    m_slotGrid = new DatasetGrid(parent);
    m_slotGrid->setObjectName(QStringLiteral("GrSlot"));
    m_slotGrid->setErrorHandler(onError);
    m_slotGrid->setSortable(false);
    m_slotGrid->setDataset(&d);
    // The table is closed while the lookup fields are added and opened again afterwards, so that
    // they are part of its fields before the columns below name them.
    d.close();
    // The lookup takes the code in CT_ARTICOLO_LEGATO, finds the m_arti record with that ID and
    // shows its DESCRIZIONE: a slot holding 45 shows the description of article 45. The price
    // field below works in the same way.
    d.addLookupField(QStringLiteral("LKP_DESCRI_ARTI"), FieldKind::Alpha, 120,
        QStringLiteral("CT_ARTICOLO_LEGATO"), m_arti.get(), QStringLiteral("ID"),
        QStringLiteral("DESCRIZIONE"));
    d.addLookupField(QStringLiteral("LKP_PREZZO_ARTI"), FieldKind::Number, 0,
        QStringLiteral("CT_ARTICOLO_LEGATO"), m_arti.get(), QStringLiteral("ID"),
        QStringLiteral("PREZZOSTANDARD"));
    d.open();
    QList<DatasetColumn> scols {
        DatasetColumn(QStringLiteral("ID_ARTICOLO"), QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("CT_ARTICOLO_LEGATO"), QStringLiteral("Articolo"), 70),
        DatasetColumn(QStringLiteral("LKP_DESCRI_ARTI"), QStringLiteral("Descrizione"), 200),
        DatasetColumn(QStringLiteral("LKP_PREZZO_ARTI"), QStringLiteral("Pr.originale"), 80),
        DatasetColumn(QStringLiteral("IM_ARTICOLO"), QString::fromUtf8("Pr. Menù"), 80)};
    // The slot's code and the two looked-up columns cannot be typed in. The linked article (1) and
    // the menu price (4) stay writable. The indexes follow the order of the list above.
    scols[0].readOnly = scols[2].readOnly = scols[3].readOnly = true;
    scols[3].display = ArticleFormats::TwoDecimals;
    // A slot without a menu price of its own shows an empty cell rather than 0,00.
    scols[4].display = [](const QVariant &v) {
        return v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 2);
    };
    m_slotGrid->setColumns(scols);
    m_slotGrid->setAcceptDrops(true);
    // Drag events for an item view arrive at its viewport, so the viewport has to accept drops
    // too; eventFilter then handles them there.
    m_slotGrid->viewport()->setAcceptDrops(true);
    m_slotGrid->viewport()->installEventFilter(this);
    return m_slotGrid;
}

void TWnMenuGiorno::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *ricerca = menu->addAction(QStringLiteral("Ricerca menu'"));
    ricerca->setShortcut(Qt::Key_F3);
    QAction *ricArt = menu->addAction(QStringLiteral("Ricerca articolo"));
    ricArt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction *anteprima = menu->addAction(QStringLiteral("Anteprima"));
    anteprima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *stampa = menu->addAction(QStringLiteral("Stampa"));
    stampa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FormBase::AddReturnEntry(this, menu);
    stampa->setProperty("Tag", 2);
    // Adding the entries to the form keeps their shortcuts active while the popup menu is closed.
    // The list is taken as it stands at this moment, so a new entry has to be added to the menu
    // before this line.
    addActions(menu->actions());
    connect(ricerca, &QAction::triggered, this, &TWnMenuGiorno::ChiediData);
    connect(ricArt, &QAction::triggered, this, &TWnMenuGiorno::CercaArticolo);
    connect(anteprima, &QAction::triggered, this, [this] { Stampa(1); });
    // Modo 0 opens the printer dialog, modo 1 in the line above the preview.
    connect(stampa, &QAction::triggered, this, [this] { Stampa(0); });
}

void TWnMenuGiorno::CercaArticolo()
{
    Table &slotTable = m_dm->TB_1();
    EnableToolPanel(false);
    // The result lives in the shared lookups and may still hold the choice of an earlier search.
    // Cleared to 0, it tells a cancelled search from a chosen article after exec().
    lookups().results().FoundArticleId = 0;
    TFRM_READART &s = lookups().ReadArt();
    // The search opens on the article already in the slot: a slot with 45 starts with the text
    // "45". An empty slot, a null or a missing record gives 0 and so an empty start text.
    const int current
        = slotTable.isEmpty() ? 0 : slotTable.value(QStringLiteral("CT_ARTICOLO_LEGATO")).toInt();
    s.StartText = current ? QString::number(current) : QString();
    s.exec();
    EnableToolPanel(true);
    if (lookups().results().FoundArticleId != 0) {
        try {
            m_dm->MettiInSlot(lookups().results().FoundArticleId);
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    }
}

void TWnMenuGiorno::ChiediData()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Ricerca Menu' del giorno"),
        QStringLiteral("Data Menu' del giorno"), QLineEdit::Normal,
        SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")), &ok);
    // Cancelling the input leaves ok false and the current date where it was. An empty text that
    // is confirmed still goes to Ricerca, which has to deal with it.
    if (ok)
        Ricerca(text);
}

TWnMenuGiorno::~TWnMenuGiorno()
{
    // This runs in the destructor's body, while the data module, the article query and the grids
    // all still exist. The members go afterwards, m_arti before m_dm, because they are destroyed
    // in reverse order of declaration.
    FormBase::ReleaseDatasets(m_dm.get());
}

void TWnMenuGiorno::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // The form goes to the last record of the date table whenever it is shown, not just the first
    // time, so a position held before hiding it is lost.
    m_dm->TB_0().last();
    m_date->setFocus();
}

void TWnMenuGiorno::ArticoloDoppioClick()
{
    // Without articles there is no current record whose ID could be read.
    if (m_arti->isEmpty())
        return;
    try {
        m_dm->MettiNelPrimoLibero(m_arti->value(QStringLiteral("ID")).toInt());
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TWnMenuGiorno::Ricerca(const QString &text)
{
    QDate date;
    try {
        // A text that cannot be read as a date ends here with the error report and leaves the
        // current record alone. A readable date without a menu gets the message further down,
        // which repeats the text as typed.
        CheckedStrToDate(text, date);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return;
    }
    if (!m_dm->CercaData(date))
        prompter().showMessage(QStringLiteral("ATTENZIONE!!! Menu' con data ") + text
            + QStringLiteral(" inesistente!"));
}

void TWnMenuGiorno::Stampa(int modo)
{
    Table &t = m_dm->TB_0();
    const QDate date = t.isEmpty() ? QDate() : t.value(QStringLiteral("DT_VALIDITA")).toDate();
    // This check keeps an empty table or a null date from reaching StampaMenuGiorno, where an
    // invalid date means every date: without it, the preview of an empty form would ask for all
    // menus.
    if (!date.isValid())
        return;
    // The new-page argument is false since a single date is printed. A function set with
    // setPrinter takes the place of the real output and gets the same date and modo.
    if (m_print)
        m_print(date, false, modo);
    else
        StampaMenuGiorno(m_db, date, false, modo, DeskReportLook::of(settings()), this);
}

bool TWnMenuGiorno::eventFilter(QObject *watched, QEvent *event)
{
    // A drag starts with the first mouse move over the list while the left button is down. It
    // carries the current article, which the press before the move has normally selected.
    if (watched == m_articles->viewport() && event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        if ((me->buttons() & Qt::LeftButton) && !m_arti->isEmpty()) {
            auto *drag = new QDrag(m_articles);
            auto *data = new QMimeData;
            // The code travels as plain digits: article 137 becomes the text "137", and the drop
            // branch below turns it back with toInt().
            data->setData(DragFormat, m_arti->value(QStringLiteral("ID")).toString().toLatin1());
            // The drag takes ownership of the mime data, and Qt deletes the drag itself once it
            // has finished, so neither is deleted here.
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            // The event is consumed, so the grid does not also treat the same move as a selection
            // by dragging.
            return true;
        }
    }
    if (watched == m_slotGrid->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
            || event->type() == QEvent::Drop)) {
        // Enter and move events derive from QDropEvent, so one cast serves all three types.
        auto *de = static_cast<QDropEvent *>(event);
        const QModelIndex at = m_slotGrid->indexAt(de->position().toPoint());
        // Only the "Articolo" column takes a dish.
        const bool accepted = de->mimeData()->hasFormat(DragFormat)
            && (event->type() == QEvent::DragEnter || at.column() == ArticoloColumn);
        if (!accepted) {
            de->ignore();
            return true;
        }
        de->acceptProposedAction();
        if (event->type() == QEvent::Drop) {
            try {
                m_dm->MettiInSlot(de->mimeData()->data(DragFormat).toInt());
            } catch (...) {
                DatasetErrors::report(this, errorHandler());
            }
        }
        // The three drag events end here in either case, so the grid's own drop handling never
        // sees them.
        return true;
    }
    return TDataForm::eventFilter(watched, event);
}

void TWnMenuGiorno::reject()
{
    Table &d = m_dm->TB_1();
    // The base class may keep the form open, for instance when the user does not want to leave. A
    // form still visible means just that, and then the slot table must not be touched.
    TDataForm::reject();
    if (isVisible())
        return;
    // The form is closing: a failed save was reported by the form's error handler.
    (void)FormBase::SettlePendingChange(*this, d);
    // The flush comes after the pending slot change has been settled, so that this change is
    // included.
    UtilsDataSet::FlushFormTables(m_dm.get());
}

TWnStruMenu::TWnStruMenu(Database *db, QWidget *parent)
    : TDataForm(parent)
{
    setObjectName(QStringLiteral("WnStruMenu"));
    setWindowTitle(QString::fromUtf8("Struttura Menù del Giorno"));
    resize(820, 460);
    const DatasetErrors::Handler onError = FormBase::ShowError(*this);
    auto *col = new QVBoxLayout(this);
    // If the tables cannot be opened, the user gets the message and the constructor ends early:
    // the form exists without panel and grid, and m_dm stays empty.
    try {
        m_dm = std::make_unique<TDmStruMenu>(db);
    } catch (const std::exception &e) {
        prompter().showError(
            QStringLiteral("Errore in apertura tabelle\n") + QString::fromUtf8(e.what()));
        return;
    }
    Table &t = m_dm->StruMenu();
    // The two lookup tables are children of the data module and not of the form, so they live as
    // long as the table whose lookup fields refer to them.
    auto *arti = new Table(db, QStringLiteral("Tab_arti"), m_dm.get());
    auto *cmer = new Table(db, QStringLiteral("Tab_cmer"), m_dm.get());
    arti->open();
    cmer->open();
    // As with the slots of the menu, the table is closed while its lookup fields are added and
    // opened again before the grid names them as columns.
    t.close();
    t.addLookupField(QStringLiteral("LKP_DESC_MERC"), FieldKind::Alpha, 60,
        QStringLiteral("CT_CMER"), cmer, QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"));
    t.addLookupField(QStringLiteral("LKP_DD_ARTICOLO"), FieldKind::Alpha, 120,
        QStringLiteral("CT_ART_DEF"), arti, QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"));
    t.open();
    addExitButton(FormBase::AddMasterPanel(*this, col, &t, onError).tools,
        QStringLiteral("BTN_ESC"), QStringLiteral("Esci"), QStringLiteral("uscita dalla funzione"));
    auto *grid = new DatasetGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setErrorHandler(onError);
    grid->setSortable(false);
    grid->setDataset(&t);
    QList<DatasetColumn> cols {DatasetColumn(QStringLiteral("ID"), QStringLiteral("ID"), 40),
        DatasetColumn(QStringLiteral("CT_CMER"), QStringLiteral("Codice Class."), 80),
        DatasetColumn(QStringLiteral("LKP_DESC_MERC"), QStringLiteral("Classificazione"), 160),
        DatasetColumn(QStringLiteral("FL_OBBL"), QStringLiteral("Obbligatorio"), 80),
        DatasetColumn(QStringLiteral("FL_ALTERNA"), QStringLiteral("Alternativa"), 80),
        DatasetColumn(QStringLiteral("NR_QTA"), QString::fromUtf8("Quantità"), 70),
        DatasetColumn(QStringLiteral("CT_ART_DEF"), QStringLiteral("Articolo Sostitutivo"), 110),
        DatasetColumn(
            QStringLiteral("LKP_DD_ARTICOLO"), QStringLiteral("Descrizione Articolo"), 200)};
    cols[0].visible = false;
    // Columns 2 and 7 are looked up from the codes in columns 1 and 6, so they change by editing
    // the code and not by typing in them.
    cols[2].readOnly = cols[7].readOnly = true;
    grid->setColumns(cols);
    col->addWidget(grid, 1);
}

TWnStruMenu::~TWnStruMenu()
{
    // The datasets are released while m_dm still exists; the member itself is destroyed after this
    // body.
    FormBase::ReleaseDatasets(m_dm.get());
}

TWnRpMenuGiorno::TWnRpMenuGiorno(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpMenuGiorno"));
    setWindowTitle(QStringLiteral("Stampa \"Menu' del giorno\""));
    setHelpContext(4830);
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    QPushButton *preview = FormBase::AddButton(panel, tools, QStringLiteral("BTN_ANTEPRIMA"),
        QStringLiteral("Anteprima"), QStringLiteral("Anteprima"));
    QPushButton *print = FormBase::AddButton(panel, tools, QStringLiteral("BTN_STAMPA"),
        QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QString::fromUtf8("Ritorno al menù"));
    col->addWidget(panel);
    const QString caption = QStringLiteral("Data \"Menu' del giorno\"");
    auto *form = new QFormLayout;
    // No mapper is passed, so the two inputs belong to no dataset. Their field names serve just as
    // keys for fetching the widgets from the result below.
    const FormBase::FormFields made = FormBase::LayOutColumn(this, form, nullptr,
        {{.label = caption, .field = QStringLiteral("DATA"), .name = QStringLiteral("EdData")},
            {.label = QStringLiteral("Salto pagina al cambio menu'"),
                .field = QStringLiteral("NUOVAPAGINA"),
                .kind = FormBase::RowKind::Check,
                .name = QStringLiteral("ChkNuovaPagina")}});
    m_date = made.edit(QStringLiteral("DATA"));
    m_newPage = made.check(QStringLiteral("NUOVAPAGINA"));
    col->addLayout(form);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *a = menu->addAction(QStringLiteral("Anteprima"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *s = menu->addAction(QStringLiteral("Stampa"));
    s->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *x = menu->addAction(QString::fromUtf8("Ritorno al menù"));
    x->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    addActions(menu->actions());
    // Buttons and shortcuts share this wrapper, because Esegui reports a wrong or missing date by
    // throwing. The connections below capture it by copy, since the local variable is gone once
    // the constructor returns.
    const auto run = [this](int modo) {
        try {
            Esegui(modo);
        } catch (...) {
            DatasetErrors::report(this, [this](const QString &m) { prompter().showError(m); });
        }
    };
    connect(a, &QAction::triggered, this, [run] { run(1); });
    connect(preview, &QPushButton::clicked, this, [run] { run(1); });
    connect(s, &QAction::triggered, this, [run] { run(0); });
    connect(print, &QPushButton::clicked, this, [run] { run(0); });
    connect(x, &QAction::triggered, this, &QDialog::reject);
}

TWnRpMenuGiorno::~TWnRpMenuGiorno() = default;

void TWnRpMenuGiorno::Esegui(int modo)
{
    QDate date;
    // An empty or blank text leaves the date invalid, which skips the check below and stands for
    // every date. Any other text has to be a readable date.
    if (!m_date->text().trimmed().isEmpty())
        CheckedStrToDate(m_date->text(), date);
    if (date.isValid()) {
        // The check runs before any output, so a date without a menu ends in an error and not in
        // an empty report. A caller that uses Esegui directly has to catch the EData itself.
        if (!TDmMenuGiorno::EsisteMenu(*m_db, date)) {
            prompter().beep();
            throw articles::EData(QStringLiteral("ATTENZIONE!!! Menu' inesistente in data: ")
                + date.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    // As in TWnMenuGiorno::Stampa, a function set with setPrinter replaces the output; here the
    // new-page choice comes from the box.
    if (m_print)
        m_print(date, m_newPage->isChecked(), modo);
    else
        StampaMenuGiorno(
            m_db, date, m_newPage->isChecked(), modo, DeskReportLook::of(settings()), this);
}

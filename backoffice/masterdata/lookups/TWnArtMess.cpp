/*
 * Keeps the ordered messages of one article: the article table is master of the link table, so
 * moving to another article changes the list. Double clicks, the message search and drops end in
 * AggiungiMessaggio or Drop, which have TDmArtMess write the change and then call reload. Deletion
 * goes the other way: the link table removes the row itself and its events ask for the renumbering
 * afterwards. Mouse and drag events of both grids pass through eventFilter.
 */
#include "TWnArtMess.h"

#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "MessageSearches.h"
#include "TDeskPrompter.h"
#include "TDmArtMess.h"
#include "TFRM_READART.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

// Both payloads are a number written as decimal text: the message's ID under this type, the
// dragged row's PROGRESSIVO under the next. The type alone tells Drop whether to insert or to
// move.
const char *const TWnArtMess::MessageMime = "application/x-cuvodesk-messaggio";
const char *const TWnArtMess::PositionMime = "application/x-cuvodesk-ordine";

namespace {
// These are places in the setColumns list of buildLinkGrid; reordering its columns without
// changing them would make drops answer to the wrong column.
constexpr int kOrdineColumn = 0;
constexpr int kMessaggioColumn = 1;
} // namespace

TWnArtMess::TWnArtMess(Database *cuvoro, QWidget *parent, TDeskPrompter *prompter)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmArtMess>(cuvoro))
    , m_arti(std::make_unique<Table>(cuvoro, QStringLiteral("Tab_arti")))
    , m_legami(std::make_unique<Table>(cuvoro, QStringLiteral("ArtMess")))
    , m_messaggi(std::make_unique<Table>(cuvoro, QStringLiteral("T_messaggi")))
{
    setObjectName(QStringLiteral("WnArtMess"));
    setWindowTitle(QStringLiteral("Legame articolo - messaggi"));
    setHelpContext(HelpContext);
    if (prompter)
        setPrompter(prompter);

    openTables();
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    buildArticle(col);
    auto *lists = new QHBoxLayout;
    buildMessageGrid(lists);
    buildLinkGrid(lists);
    col->addLayout(lists, 1);

    // Item views receive mouse and drag events on their viewport, so a filter on the grid itself
    // would miss them.
    for (DatasetGrid *g : {m_messageGrid, m_linkGrid})
        g->viewport()->installEventFilter(this);
    m_linkGrid->viewport()->setAcceptDrops(true);
    resize(860, 560);
}

void TWnArtMess::openTables()
{
    m_arti->open();
    m_messaggi->open();
    // The first index field is matched to the master's ID, the second sorts: the list holds just
    // the current article's rows, in PROGRESSIVO order.
    m_legami->setIndexFieldNames(QStringLiteral("ID_ARTICOLO;PROGRESSIVO"));
    m_legami->setMasterSource(m_arti.get(), QStringLiteral("ID"));
    m_legami->addLookupField(QStringLiteral("LKP_MESSAGGIO"), FieldKind::Alpha, 60,
        QStringLiteral("ID_MESSAGGIO"), m_messaggi.get(), QStringLiteral("ID"),
        QStringLiteral("DESCRIZIONE"));
    m_legami->open();
    // Deleting a row closes the gap it leaves.
    m_legami->events().beforeDelete
        = [this](Dataset &ds) { m_deleted = ds.value(QStringLiteral("PROGRESSIVO")).toInt(); };
    // The row is gone by now, so its position comes from m_deleted, saved in beforeDelete. The
    // work is queued because reload refreshes the same table that is still finishing its delete.
    // With row 2 of 4 deleted, Rinumera gets 2 and the cursor returns to position 2.
    m_legami->events().afterDelete = [this](Dataset &) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_dm->Rinumera(articolo(), m_deleted);
                reload(m_deleted);
            },
            Qt::QueuedConnection);
    };
}

void TWnArtMess::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *row = newToolPanel();
    QWidget *panel = row->parentWidget();
    setToolPanel(panel);
    using B = DatasetNavigator::Button;
    FormBase::AddNavigator(panel, row, QStringLiteral("DB_NAV2"), m_arti.get(),
        {B::First, B::Prior, B::Next, B::Last});
    // The panel's buttons take no focus: a click leaves the operator in the grid.
    const QList<QPushButton *> searches = FormBase::AddButtons(panel, row,
        {{QStringLiteral("BtnRicercaArticoli"), QStringLiteral("Ricerca articoli"), false},
            {QStringLiteral("BtnRicercaMessaggi"), QStringLiteral("Ricerca messaggi"), false}});
    connect(searches.at(0), &QPushButton::clicked, this, &TWnArtMess::RicercaArticoli);
    connect(searches.at(1), &QPushButton::clicked, this, &TWnArtMess::RicercaMessaggi);
    addExitButton(row, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"), QString())
        ->setFocusPolicy(Qt::NoFocus);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this), &QShortcut::activated, this,
        &TWnArtMess::reject);
    col->addWidget(panel);
}

void TWnArtMess::buildArticle(QVBoxLayout *col)
{
    auto *head = new QFormLayout;
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(m_arti.get());
    mapper->setReadOnly(true);
    FormBase::ColumnOptions options;
    options.namePrefix = QStringLiteral("DB_");
    FormBase::LayOutColumn(this, head, mapper,
        {FormBase::ColumnRow(
             QStringLiteral("Codice"), QStringLiteral("ID"), FormBase::RowKind::ReadOnly),
            FormBase::ColumnRow(QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE"),
                FormBase::RowKind::ReadOnly)},
        options);
    col->addLayout(head);
}

void TWnArtMess::buildMessageGrid(QHBoxLayout *lists)
{
    m_messageGrid = new DatasetGrid(this);
    m_messageGrid->setObjectName(QStringLiteral("GridMessaggi"));
    m_messageGrid->setReadOnly(true);
    m_messageGrid->setDataset(m_messaggi.get());
    m_messageGrid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 240)});
    connect(m_messageGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_messaggi->isEmpty())
            AggiungiMessaggio(m_messaggi->value(QStringLiteral("ID")).toInt());
    });
    lists->addWidget(m_messageGrid, 1);
}

void TWnArtMess::buildLinkGrid(QHBoxLayout *lists)
{
    const DatasetErrors::Handler onError = [this](const QString &m) { showFailure(m); };
    auto *right = new QVBoxLayout;
    m_linkGrid = new DatasetGrid(this);
    m_linkGrid->setObjectName(QStringLiteral("GridLegami"));
    m_linkGrid->setReadOnly(true);
    m_linkGrid->setDataset(m_legami.get());
    m_linkGrid->setColumns({DatasetColumn(
                                QStringLiteral("PROGRESSIVO"), QStringLiteral("Ordine"), 60),
        DatasetColumn(QStringLiteral("ID_MESSAGGIO"), QStringLiteral("Cod. Mess."), 80),
        DatasetColumn(QStringLiteral("LKP_MESSAGGIO"), QStringLiteral("Descr. Messaggio"), 240)});
    m_linkGrid->setErrorHandler(onError);
    right->addWidget(m_linkGrid, 1);
    DatasetNavigator *linkNav = FormBase::AddNavigator(this, right, QStringLiteral("DB_NAV5"),
        m_legami.get(), {DatasetNavigator::Delete}, onError);
    linkNav->setConfirmDelete([this] {
        return this->prompter().askConfirmYesNo(
            QStringLiteral("Confermi la cancellazione del record?"));
    });
    lists->addLayout(right, 1);
}

// Defined here, where Table and TDmArtMess are complete types: the header only forward declares
// them, and unique_ptr needs the full type to delete.
TWnArtMess::~TWnArtMess() = default;

int TWnArtMess::articolo() const
{
    return m_arti->isEmpty() ? 0 : m_arti->value(QStringLiteral("ID")).toInt();
}

// Turns a grid row into the PROGRESSIVO stored there. Rows count from 0 and records from 1, so row
// 2 reads record 3. A row outside the list, such as -1, gives 0, meaning no position.
int TWnArtMess::positionAt(int row) const
{
    if (row < 0 || row >= m_legami->recordCount())
        return 0;
    return m_legami->valueAt(row + 1, m_legami->fieldIndex(QStringLiteral("PROGRESSIVO"))).toInt();
}

// Rereads the list, since TDmArtMess writes without going through m_legami, then looks for the
// wanted position. If it no longer exists the cursor goes to the last row: after deleting row 4 of
// 4, reload(4) ends on row 3.
void TWnArtMess::reload(int focusPosition)
{
    m_legami->refresh();
    if (focusPosition > 0 && !m_legami->locate(QStringLiteral("PROGRESSIVO"), {focusPosition}))
        m_legami->last();
}

void TWnArtMess::AggiungiMessaggio(int messaggio)
{
    if (articolo() == 0 || messaggio <= 0)
        return;
    m_dm->Aggiungi(articolo(), messaggio);
    // The message count after the append serves as the new row's position, which relies on
    // positions running from 1 without gaps: three messages become four, and the cursor goes to 4.
    reload(int(m_dm->Messaggi(articolo()).size()));
}

void TWnArtMess::RicercaMessaggi()
{
    const int code = ReadMessage(m_messaggi->database(), this);
    if (code > 0)
        AggiungiMessaggio(code);
}

void TWnArtMess::RicercaArticoli()
{
    // Cleared first because the results keep their values between searches: a dialog closed
    // without a choice would otherwise leave the previous article's ID to be taken as a new find.
    lookups().results().FoundArticleId = 0;
    lookups().ReadArt().exec();
    if (lookups().results().FoundArticleId <= 0)
        return;
    static const char *const indexes[] = {"ID", "DESCRIZIONEBREVE;ID", "CLASSMERCEOLOGICA;ID"};
    const int kind = lookups().results().ArticleSearchKind;
    // Browsing follows the order of the search: kind 1 sorts by DESCRIZIONEBREVE, then ID, and a
    // kind outside 0 to 2 falls back to ID.
    m_arti->setIndexFieldNames(QLatin1String(indexes[kind >= 0 && kind <= 2 ? kind : 0]));
    m_arti->locate(QStringLiteral("ID"), {lookups().results().FoundArticleId});
}

bool TWnArtMess::Drop(const QMimeData *data, int targetRow, int targetColumn)
{
    // An edit under way in the list refuses the drop, as reload would refresh the table beneath
    // it.
    if (!data || articolo() == 0 || m_legami->isEditing())
        return false;
    if (data->hasFormat(QLatin1String(MessageMime))) {
        // An empty list has no cells to aim at, so a message is then taken at any column, even -1.
        if (targetColumn != kMessaggioColumn && m_legami->recordCount() > 0)
            return false;
        const int messaggio = data->data(QLatin1String(MessageMime)).toInt();
        // Dropped on the row at position 2, the message goes in with p = 2 and the cursor lands
        // there. On an empty list p is 0 and the cursor goes to the end.
        const int p = positionAt(targetRow);
        m_dm->InserisciIn(articolo(), p, messaggio);
        reload(p > 0 ? p : int(m_dm->Messaggi(articolo()).size()));
        return true;
    }
    if (data->hasFormat(QLatin1String(PositionMime))) {
        if (targetColumn != kOrdineColumn)
            return false;
        const int from = data->data(QLatin1String(PositionMime)).toInt();
        const int to = positionAt(targetRow);
        // Without both positions nothing is moved, yet the drop counts as accepted.
        if (from == 0 || to == 0)
            return true;
        m_dm->Sposta(articolo(), from, to);
        reload(to);
        return true;
    }
    return false;
}

void TWnArtMess::startDrag(DatasetGrid *grid, const char *mime, const QByteArray &value)
{
    auto *data = new QMimeData;
    data->setData(QLatin1String(mime), value);
    auto *drag = new QDrag(grid);
    drag->setMimeData(data);
    // The source list stays still while its row is dragged.
    const bool fromMessages = grid == m_messageGrid;
    if (fromMessages)
        m_messageGrid->setEnabled(false);
    // exec returns only once the drag has ended, so a drop on the list is handled in eventFilter
    // while this call waits, and the grid is enabled again after it.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    if (fromMessages)
        m_messageGrid->setEnabled(true);
}

bool TWnArtMess::eventFilter(QObject *watched, QEvent *event)
{
    const bool onMessages = watched == m_messageGrid->viewport();
    const bool onLinks = watched == m_linkGrid->viewport();
    if (onMessages || onLinks) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
            m_pressOn = watched;
            break;
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Movement under the platform's drag distance still counts as a click, which keeps
            // double clicks working.
            if (m_pressOn != watched || !(e->buttons() & Qt::LeftButton)
                || (e->position().toPoint() - m_pressAt).manhattanLength()
                    < QApplication::startDragDistance())
                break;
            // Cleared so that one press starts at most one drag.
            m_pressOn = nullptr;
            if (onMessages && !m_messaggi->isEmpty())
                startDrag(m_messageGrid, MessageMime,
                    QByteArray::number(m_messaggi->value(QStringLiteral("ID")).toInt()));
            else if (onLinks && !m_legami->isEmpty())
                startDrag(m_linkGrid, PositionMime,
                    QByteArray::number(m_legami->value(QStringLiteral("PROGRESSIVO")).toInt()));
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (onLinks) {
                auto *e = static_cast<QDragMoveEvent *>(event);
                const QModelIndex at = m_linkGrid->indexAt(e->position().toPoint());
                const bool message = e->mimeData()->hasFormat(QLatin1String(MessageMime));
                const int wanted = message ? kMessaggioColumn : kOrdineColumn;
                const bool ok = !m_legami->isEditing()
                    && (at.column() == wanted || (message && m_legami->recordCount() == 0));
                if (ok)
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            break;
        case QEvent::Drop:
            if (onLinks) {
                auto *e = static_cast<QDropEvent *>(event);
                const QModelIndex at = m_linkGrid->indexAt(e->position().toPoint());
                // An exception must not escape into Qt's event loop, so a failed write is reported
                // here and the event still counts as handled.
                try {
                    if (Drop(e->mimeData(), at.isValid() ? at.row() : -1, at.column()))
                        e->acceptProposedAction();
                } catch (...) {
                    DatasetErrors::report(
                        this, [this](const QString &m) { prompter().showError(m); });
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TDataForm::eventFilter(watched, event);
}

void TWnArtMess::reject()
{
    for (Table *t : {m_arti.get(), m_legami.get(), m_messaggi.get()})
        UtilsDataSet::FlushTable(t);
    QDialog::reject();
}

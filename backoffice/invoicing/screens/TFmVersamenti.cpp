/*
 * Shows the payments of a period in a grid and carries the operator's corrections back to the data
 * module. Extraction fills the module's list and then the grid, where row r stands for
 * payments()[r]. Typing in a cell only marks its row in m_editedRow; Post reads the cells back
 * into a Payment and hands it to the module, either on request or when the current row changes.
 * m_filling is raised while the code itself writes cells or moves the selection, so that the
 * grid's signals are not taken for the operator's actions.
 */
#include "TFmVersamenti.h"

#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "GridLayoutStore.h"
#include "PeriodGridRow.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TFRM_READTAB.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

const QString TFmVersamenti::ConfermaCancellazione
    = QStringLiteral("Confermi la cancellazione del versamento?");
const QString TFmVersamenti::GridKey = QStringLiteral("Software\\Cuvodesk\\FmVersamenti");

namespace {
// Writes the date cell and also parses it back in rowValues, so both directions change together.
// MM is the month, mm the minutes.
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// A missing item, an empty cell or text that is not a whole number counts as 0.
int toInt(const QTableWidgetItem *item)
{
    return item ? item->text().trimmed().toInt() : 0;
}

double toDouble(const QTableWidgetItem *item)
{
    if (!item)
        return 0;
    // Accepts a decimal comma as well as a point: "12,50" and "12.50" both give 12.5. Text that is
    // not a number gives 0.
    QString text = item->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

// A time typed as hours and minutes, whatever the separator between them; invalid when
// a digit is missing.
QTime typedTime(const QLineEdit *edit)
{
    QString digits = edit->text();
    // "08:30" is reduced to "0830" before it is parsed.
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    return QTime::fromString(digits, QStringLiteral("hhmm"));
}
} // namespace

using FormBase::AddButton;

// The code cells ("Cliente", "Cod. Ditta Ticket n") edit their code with a lookup button
// at the right of the editor; the button commits what was typed and opens the cell's
// lookup.
class CodeCellDelegate : public QStyledItemDelegate {
public:
    CodeCellDelegate(std::function<void()> lookup, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_lookup(std::move(lookup))
    {
    }
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The code's digits only.
        auto *edit = static_cast<QLineEdit *>(FormBase::NewDialogControl(parent,
            FormBase::DialogRow({}, QStringLiteral("CellCode"), FormBase::RowKind::DigitsOnly)));
        edit->setFrame(false);
        QAction *button = edit->addAction(ellipsis(), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("CellLookup"));
        button->setToolTip(QStringLiteral("Ricerca (Ctrl+T)"));
        // Qt declares createEditor const, but the delegate has to remember the editor it opens, so
        // constness is cast away here.
        auto *self = const_cast<CodeCellDelegate *>(this);
        self->m_open = edit;
        // The editor goes when it closes: the lookup runs once it is gone.
        QObject::connect(button, &QAction::triggered, self, [self] {
            QMetaObject::invokeMethod(
                self, [self] { self->m_lookup(); }, Qt::QueuedConnection);
        });
        return edit;
    }
    // Ends the edit of the cell, keeping what was typed.
    void finishEditing()
    {
        // m_open is cleared first, so a call that comes back here while the signals run finds
        // nothing to close. The commit must precede the close: it writes the typed text into the
        // cell, which also marks the row as edited, while closing alone would lose the text.
        if (QLineEdit *edit = m_open.data()) {
            m_open.clear();
            emit commitData(edit);
            emit closeEditor(edit);
        }
    }

private:
    // The "..." of the button, drawn in the editor's font.
    static QIcon ellipsis()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("..."));
        return QIcon(pixmap);
    }

    std::function<void()> m_lookup;
    // The view owns and deletes the editor; the QPointer then turns null, so finishEditing does
    // not reach a deleted widget.
    QPointer<QLineEdit> m_open;
};

TFmVersamenti::TFmVersamenti(Database *cuvoro, QWidget *parent)
    : TDataForm(parent)
    , m_dm(cuvoro)
{
    setObjectName(QStringLiteral("FmVersamenti"));
    setWindowTitle(QStringLiteral("Gestione versamenti"));
    setHelpContext(HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *col = new QVBoxLayout(this);
    // The panel's arrows use m_grid, which buildGrid creates later. That works because their
    // handlers read the member when clicked, not when connected.
    buildToolPanel(col);
    col->addWidget(buildSelection());
    buildGrid(col);

    m_hint = qobject_cast<QLabel *>(FormBase::LayOutLine(this, col, nullptr,
        {FormBase::DialogRow({}, QStringLiteral("PAN_HINT1"), FormBase::RowKind::Caption)})
                                        .control(QStringLiteral("PAN_HINT1")));
    setStatusPanel(m_hint);
    // The lookup of the code cell in the grid.
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this, this, &TFmVersamenti::LookupCell);
}

void TFmVersamenti::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    const auto button = [panel, tools](const char *name, const QString &text, const QString &hint) {
        return AddButton(panel, tools, QLatin1String(name), text, hint);
    };
    m_extract = button(
        "BtnEstraiVersamenti", QStringLiteral("Estrai"), QStringLiteral("Conferma selezione"));
    QPushButton *post = button("NavPost", QStringLiteral("Conferma"), QStringLiteral("Conferma"));
    QPushButton *cancel = button("NavCancel", QStringLiteral("Annulla"), QStringLiteral("Annulla"));
    QPushButton *del = button("NavDelete", QStringLiteral("Elimina"), QStringLiteral("Elimina"));
    QPushButton *first = button("NavFirst", QStringLiteral("|<"), QStringLiteral("Primo"));
    QPushButton *prior = button("NavPrior", QStringLiteral("<"), QStringLiteral("Precedente"));
    QPushButton *next = button("NavNext", QStringLiteral(">"), QStringLiteral("Successivo"));
    QPushButton *last = button("NavLast", QStringLiteral(">|"), QStringLiteral("Ultimo"));
    // The arrows give up width on a small screen, so that the exit stays in view.
    for (QPushButton *narrow : {first, prior, next, last})
        narrow->setMinimumWidth(32);
    resize(860, 340); // the arrows at their full width where the screen has room
    QPushButton *help = button("SpeedButton9", QString(), QStringLiteral("Guida in linea"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    QPushButton *esc = button("BTN_ESC", QString(), QStringLiteral("uscita dalla funzione"));
    esc->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tools->addStretch(1);
    col->addWidget(panel);

    connect(m_extract, &QPushButton::clicked, this, &TFmVersamenti::EstraiVersamenti);
    connect(post, &QPushButton::clicked, this, &TFmVersamenti::Post);
    connect(cancel, &QPushButton::clicked, this, &TFmVersamenti::Cancel);
    connect(del, &QPushButton::clicked, this, &TFmVersamenti::Delete);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    // Steps outside the grid are ignored: on an empty grid "first" asks for row 0 and "last" for
    // row -1, and both fail the test. With no current cell the column is -1, so qMax picks column
    // 0. Moving the current cell fires currentCellChanged, so an arrow also posts a changed row.
    const auto go = [this](int row) {
        if (row >= 0 && row < m_grid->rowCount())
            m_grid->setCurrentCell(row, qMax(0, m_grid->currentColumn()));
    };
    connect(first, &QPushButton::clicked, this, [go] { go(0); });
    connect(prior, &QPushButton::clicked, this, [this, go] { go(m_grid->currentRow() - 1); });
    connect(next, &QPushButton::clicked, this, [this, go] { go(m_grid->currentRow() + 1); });
    connect(last, &QPushButton::clicked, this, [this, go] { go(m_grid->rowCount() - 1); });
}

QWidget *TFmVersamenti::buildSelection()
{
    auto *selection = new QWidget(this);
    auto *g = new QGridLayout(selection);
    FormBase::DecodeStyle style = FormBase::ColumnDecode();
    style.editWidth = 0;
    style.editTag = false; // the customer's name comes from the form's module
    // Customers (catalogue table 20).
    const FormBase::DecodeParts customer
        = FormBase::AddDecode(selection, 3, 20, style, [this] { CercaCliente(); });
    m_customer = customer.edit;
    m_customer->setToolTip(
        QStringLiteral("Selezionare un cliente o lasciare vuoto per sceglierli tutti"));
    m_customer->setFixedWidth(90);
    FormBase::TypeDigitsOnly(m_customer);
    m_customerButton = qobject_cast<QPushButton *>(customer.button);
    m_customerLabel = customer.label;
    using FormBase::DialogRow, FormBase::RowKind;
    const auto date = [selection](const char *name) {
        return static_cast<QDateEdit *>(FormBase::NewDialogControl(
            selection, DialogRow({}, QLatin1String(name), RowKind::CalendarDate)));
    };
    m_from = date("DEInizio");
    m_to = date("DEFine");
    m_fromTime = FormBase::NewClockEdit(
        selection, QStringLiteral("MeOraIni"), QStringLiteral("00"), QStringLiteral("00"));
    m_toTime = FormBase::NewClockEdit(
        selection, QStringLiteral("MeOraFine"), QStringLiteral("23"), QStringLiteral("59"));
    FormBase::LayOutFields(
        selection, g, nullptr, {DialogRow(QStringLiteral("Cliente"), {}, RowKind::Caption)});
    auto *customerRow = new QHBoxLayout;
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(m_customer);
    customerRow->addWidget(m_customerButton);
    g->addLayout(customerRow, 0, 1);
    g->addWidget(m_customerLabel, 0, 2, 1, 4);
    addPeriodGridRow(g, 1, m_from, m_fromTime, m_to, m_toTime);
    g->setColumnStretch(6, 1);
    return selection;
}

void TFmVersamenti::buildGrid(QVBoxLayout *col)
{
    // The titles must follow the order of the Column enum and of blockColumn: five fixed columns,
    // then four blocks of four, 21 in all. The face value of the third block, for example, is
    // blockColumn(2, 3) = 5 + 2 * 4 + 3 = 16.
    QStringList headers {QStringLiteral("Data e ora inserimento"), QStringLiteral("Cliente"),
        QStringLiteral("Ragione sociale"), QStringLiteral("Importo contanti"),
        QStringLiteral("Importo ticket")};
    for (int b = 1; b <= 4; ++b) {
        headers << QStringLiteral("Cod. Ditta Ticket %1").arg(b)
                << QStringLiteral("Descr. Ditta Ticket %1").arg(b)
                << (b == 2 ? QStringLiteral("N.Ticket2") : QStringLiteral("N.Ticket %1").arg(b))
                << (b == 3 ? QStringLiteral("Imp.Ticket3")
                           : QStringLiteral("Imp.Ticket %1").arg(b));
    }
    m_grid = new QTableWidget(0, int(headers.size()), this);
    m_grid->setObjectName(QStringLiteral("DbgVersamenti"));
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // One delegate serves all the code columns, 1, 5, 9, 13 and 17, so finishEditing works
    // whichever of them is being edited.
    m_codes = new CodeCellDelegate([this] { LookupCell(); }, m_grid);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (isCodeColumn(c))
            m_grid->setItemDelegateForColumn(c, m_codes);
    // The result is kept for fill, which fits the columns to their contents only when no saved
    // widths were restored.
    m_widthsKept = GridLayoutStore::Restore(m_grid->horizontalHeader(), GridKey);
    GridLayoutStore::WidenToTitles(m_grid->horizontalHeader());
    col->addWidget(m_grid, 1);

    // itemChanged also fires when the code writes a cell; without the m_filling test, loading the
    // list would mark rows as changed by the operator.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling)
            m_editedRow = item->row();
    });
    // The row change is handled first because it may post the old row and, on a refusal, move the
    // selection back. Comparing currentRow() with row afterwards keeps an editor from opening on a
    // row that the selection has already left.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int previous, int) {
            currentRowChanged(row, previous);
            // The button of a code cell shows on the cell the operator stands on.
            if (!m_filling && isCodeColumn(column) && m_grid->currentRow() == row)
                if (QTableWidgetItem *item = m_grid->item(row, column))
                    m_grid->editItem(item);
        });
}

TFmVersamenti::~TFmVersamenti()
{
    // The grid is a child widget, deleted only later by the base class destructor, so its header
    // can still be read here.
    GridLayoutStore::Save(m_grid->horizontalHeader(), GridKey);
}

bool TFmVersamenti::isCodeColumn(int column)
{
    if (column == ColCliente)
        return true;
    for (int b = 0; b < 4; ++b)
        if (column == blockColumn(b, 0))
            return true;
    return false;
}

void TFmVersamenti::CercaCliente()
{
    ATTIVA_DECOD(3);
    refreshCustomerLabel();
}

void TFmVersamenti::EstraiVersamenti()
{
    const QTime startTime = typedTime(m_fromTime);
    // The end time covers its whole minute: 59 seconds are added when the period is passed on, so
    // 23:59 reaches the module as 23:59:59.
    const QTime endTime = typedTime(m_toTime);
    // Both times are checked before anything changes, so a wrong one leaves the present list and a
    // pending edit as they are. The start is tested first, and only the first error is shown.
    for (const auto &[time, edit] : {std::pair {startTime, m_fromTime}, {endTime, m_toTime}}) {
        if (!time.isValid()) {
            prompter().showError(QStringLiteral("'%1' non è un'ora valida").arg(edit->text()));
            return;
        }
    }
    // An unposted change is dropped with the old list.
    m_editedRow = -1;
    refreshCustomerLabel();
    // False was told (the period, or a list that cannot be read): the grid empties.
    (void)m_dm.OpenPayments(m_customer->text(), QDateTime(m_from->date(), startTime),
        QDateTime(m_to->date(), endTime.addSecs(59)), prompter());
    fill();
}

void TFmVersamenti::fill()
{
    // Changing the row count can move the current cell, and writing cells signals changes. The
    // flag keeps the first from posting a row and the second from marking one.
    m_filling = true;
    m_grid->setRowCount(int(m_dm.payments().size()));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        fillRow(r);
    m_filling = false;
    m_editedRow = -1;
    // Widths the operator left last time stay; otherwise the columns fit what they show.
    if (!m_widthsKept)
        m_grid->resizeColumnsToContents();
}

void TFmVersamenti::fillRow(int row)
{
    // The earlier flag is saved and put back because fillRow runs both inside fill, with the flag
    // already up, and alone after a post or a cancel. Simply lowering it at the end would leave
    // the remaining rows of fill unguarded.
    const bool filling = m_filling;
    m_filling = true;
    const Payment &p = m_dm.payments().at(row);
    const auto set = [this, row](int column, const QString &text, bool editable) {
        // The table takes ownership of the new item and deletes the one it replaces, so an item
        // pointer obtained before fillRow must not be used after it.
        auto *item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, column, item);
    };
    set(ColData, p.insertedAt.toString(kDateTimeFormat), true);
    set(ColCliente, QString::number(p.customer), true);
    set(ColRagione, p.customerName, false);
    set(ColContanti, money(p.cash), true);
    set(ColTicket, money(p.tickets), false);
    for (int b = 0; b < 4; ++b) {
        const TicketBlock &t = p.blocks[b];
        set(blockColumn(b, 0), QString::number(t.issuer), true);
        set(blockColumn(b, 1), t.issuerName, false);
        set(blockColumn(b, 2), QString::number(t.count), true);
        set(blockColumn(b, 3), money(t.faceValue), true);
    }
    m_filling = filling;
}

Payment TFmVersamenti::rowValues(int row) const
{
    // Starts from the stored payment, so whatever is not read from the cells below, such as the
    // names and the ticket total, keeps its stored value.
    Payment p = m_dm.payments().at(row);
    const QDateTime at
        = QDateTime::fromString(m_grid->item(row, ColData)->text().trimmed(), kDateTimeFormat);
    // A date that does not parse is ignored and the stored one stays.
    if (at.isValid())
        p.insertedAt = at;
    p.customer = toInt(m_grid->item(row, ColCliente));
    p.cash = toDouble(m_grid->item(row, ColContanti));
    for (int b = 0; b < 4; ++b) {
        TicketBlock &t = p.blocks[b];
        t.issuer = toInt(m_grid->item(row, blockColumn(b, 0)));
        t.count = toInt(m_grid->item(row, blockColumn(b, 2)));
        t.faceValue = toDouble(m_grid->item(row, blockColumn(b, 3)));
    }
    return p;
}

bool TFmVersamenti::Post()
{
    // Nothing pending counts as success, so callers need not check for an edit first.
    if (m_editedRow < 0)
        return true;
    const int row = m_editedRow;
    // Only Refused leaves m_editedRow set, with the typed text still in the cells;
    // currentRowChanged relies on this to tell a refusal from a failure. The other two results end
    // the edit and rewrite the row from the module's list.
    switch (m_dm.PostPayment(row, rowValues(row), prompter())) {
    case TDmVersamenti::PostResult::Posted:
        m_editedRow = -1;
        fillRow(row);
        return true;
    case TDmVersamenti::PostResult::Failed:
        m_editedRow = -1;
        fillRow(row);
        return false;
    case TDmVersamenti::PostResult::Refused:
        return false;
    }
    return false;
}

void TFmVersamenti::Cancel()
{
    if (m_editedRow < 0)
        return;
    // Typed values stay in the cells until they are posted, so rewriting the row from the module's
    // list is enough to undo them.
    const int row = m_editedRow;
    m_editedRow = -1;
    fillRow(row);
}

void TFmVersamenti::Delete()
{
    const int row = m_grid->currentRow();
    // Covers an empty grid as well, where the current row is -1.
    if (row < 0 || row >= m_dm.payments().size())
        return;
    if (!prompter().askConfirmYesNo(ConfermaCancellazione))
        return;
    // The pending change is dropped before the deletion; otherwise m_editedRow would afterwards
    // point at the payment that moves up into this position.
    if (m_editedRow == row)
        Cancel();
    if (m_dm.DeletePayment(row, prompter())) {
        // Removing the row shifts the current cell, which must not be taken for the operator
        // leaving a changed row.
        m_filling = true;
        m_grid->removeRow(row);
        m_filling = false;
        // Rows below the deleted one move up by one: with an edit pending on row 5, deleting row 2
        // leaves it on row 4.
        if (m_editedRow > row)
            --m_editedRow;
    }
}

void TFmVersamenti::LookupCell()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (row < 0 || row >= m_dm.payments().size())
        return;
    // A code being typed in the cell is kept, and the lookup starts from it.
    m_codes->finishEditing();
    // 0 stands for a column without a lookup; the method then ends, although an open code editor
    // has already been committed.
    int table = 0;
    if (column == ColCliente)
        table = 20; // customers
    for (int b = 0; b < 4; ++b)
        if (column == blockColumn(b, 0))
            table = 23; // ticket issuers
    if (table == 0)
        return;
    // Fetched after finishEditing, so its text already includes what the operator had typed.
    QTableWidgetItem *item = m_grid->item(row, column);
    lookups().results().DecodeTableNo = table;
    lookups().results().DecodeCode = item->text().trimmed();
    // The result starts equal to the code, so a dialog that leaves it untouched is recognised
    // below as no new choice.
    lookups().results().DecodeResult = lookups().results().DecodeCode;
    if (m_cellLookup) {
        m_cellLookup();
    } else {
        TFRM_READTAB &dialog = lookups().ReadTab();
        dialog.setCatalogue(catalogue());
        dialog.exec();
    }
    const QString chosen = lookups().results().DecodeResult.trimmed();
    if (chosen.isEmpty() || chosen == lookups().results().DecodeCode)
        return;
    // Written with m_filling down on purpose: itemChanged then marks the row as edited, and the
    // choice is posted like a typed code.
    item->setText(chosen); // the row is now in edit
    // The description beside the code follows the choice.
    Payment shown = rowValues(row);
    // Works on a copy built from the cells, so the module's list stays unchanged until the row is
    // posted. Only the description beside the chosen code is then written to the grid.
    m_dm.Describe(shown);
    m_filling = true;
    if (column == ColCliente)
        m_grid->item(row, ColRagione)->setText(shown.customerName);
    for (int b = 0; b < 4; ++b)
        if (column == blockColumn(b, 0))
            m_grid->item(row, blockColumn(b, 1))->setText(shown.blocks[b].issuerName);
    m_filling = false;
}

void TFmVersamenti::currentRowChanged(int row, int previous)
{
    // Leaving a changed row posts it; a refused change keeps the operator on it.
    if (m_filling || previous == row || previous < 0 || m_editedRow != previous)
        return;
    // Post returns false in two cases. After a failure m_editedRow is -1 and the operator may move
    // on; after a refusal it still equals previous and the selection goes back. If row 3 is
    // refused on the way to row 4, row 3 becomes current again.
    if (!Post() && m_editedRow == previous) {
        // Without the flag, moving back would enter this handler again through currentCellChanged.
        m_filling = true;
        m_grid->setCurrentCell(previous, m_grid->currentColumn());
        m_filling = false;
    }
}

void TFmVersamenti::refreshCustomerLabel()
{
    // An empty or non-numeric field fails the conversion and shows the dots instead of asking the
    // module for a name.
    bool ok = false;
    const int id = m_customer->text().trimmed().toInt(&ok);
    m_customerLabel->setText(ok ? m_dm.CustomerName(id) : QStringLiteral("...."));
}

void TFmVersamenti::fieldLeft(QWidget *control)
{
    // A code typed by hand gets its description here, as one picked in the lookup gets it in
    // CercaCliente.
    if (control == m_customer)
        refreshCustomerLabel();
}

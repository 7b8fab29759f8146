/*
 * Lets the operator tick several rows of the table named by TableName and returns their IDs joined
 * into one string. Reload copies the table into an in-memory set at each showing; ordering,
 * searching and ticking work on that copy, so the table itself is not written. TableName must be
 * set before the form is shown, and the table needs the fields ID, RAGIONESOCIALE and DESCRIZIONE.
 * Conferma adds the ticked IDs to the shared lookup results.
 */
#include "TWnSearchSelMultipla.h"

#include "ControlsOff.h"
#include "DatasetGrid.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "EditScope.h"
#include "LookupFormParts.h"
#include "MemTable.h"
#include "SearchEditKeys.h"
#include "TMrvEdit.h"
#include "Table.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TWnSearchSelMultipla::TWnSearchSelMultipla(Database *cuvoro, QWidget *parent)
    : TDataForm(parent, QStringLiteral("WnSearchSelMultipla"), QStringLiteral("Selezione multipla"),
        HelpContext)
    , m_db(cuvoro)
    , m_selection(std::make_unique<MemTable>())
{
    setKeyPreview(false);
    m_selection->setObjectName(QStringLiteral("cdsSelezione"));
    m_selection->setParent(this);
    m_selection->addField(QStringLiteral("ID"), FieldKind::Long);
    m_selection->addField(QStringLiteral("RAGIONESOCIALE"), FieldKind::Alpha, 60);
    m_selection->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 60);
    m_selection->addField(QStringLiteral("FL_SCELTO"), FieldKind::Logical);
    m_selection->setIndexFieldNames(QStringLiteral("ID"));

    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    QPushButton *ok = AddLookupToolButton(panel, tools, QStyle::SP_DialogApplyButton,
        QStringLiteral("BTN_OK"), QStringLiteral("Conferma la selezione"));
    QPushButton *none = AddLookupToolButton(panel, tools, QStyle::SP_DialogResetButton,
        QStringLiteral("SpeedButton1"), QStringLiteral("Annulla la selezione"));
    QPushButton *all = AddLookupToolButton(panel, tools, QStyle::SP_DialogYesButton,
        QStringLiteral("SpeedButton2"), QStringLiteral("Seleziona tutti"));
    QPushButton *exit = AddLookupToolButton(panel, tools, QStyle::SP_DialogCloseButton,
        QStringLiteral("SpeedButton5"), QStringLiteral("uscita dalla funzione"));
    tools->addStretch(1);
    col->addWidget(panel);

    m_grid = new DatasetGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The row order belongs to SetOrder; a sort made in the grid would leave m_order, on which
    // search relies, out of step.
    m_grid->setSortable(false);
    m_grid->setDataset(m_selection.get());
    DatasetColumn id(QStringLiteral("ID"), QStringLiteral("ID"), 60);
    // With the three data columns read-only, the tick is the one column left to edit.
    id.readOnly = true;
    DatasetColumn rag(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("Ragione Sociale"), 300);
    rag.readOnly = true;
    DatasetColumn descr(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 293);
    descr.readOnly = true;
    m_grid->setColumns(
        {id, rag, descr, DatasetColumn(QStringLiteral("FL_SCELTO"), QStringLiteral("Selez."), 60)});
    col->addWidget(m_grid, 1);

    const LookupSearchRow bottom = AddLookupSearchRow(this, col);
    const LookupSearchEdit search
        = AddLookupCaptionedSearch(bottom, QStringLiteral("MrvEdit1"), QStringLiteral("Codice"));
    m_label = search.label;
    m_edit = search.edit;
    bottom.searchLayout->addStretch(1);
    // The buttons' positions are cast to Order, so these captions, the search captions and the
    // index list in SetOrder must keep the same sequence.
    m_orders = AddLookupOrders(bottom,
        {QStringLiteral("&Codice"), QStringLiteral("&Ragione sociale"),
            QStringLiteral("&Descrizione")},
        false, [this](int i) { SetOrder(Order(i)); });
    m_orders.searchLabel = m_label;
    m_orders.searchCaptions
        = {QStringLiteral("Codice"), QStringLiteral("Rag. Sociale"), QStringLiteral("Descrizione")};

    connect(ok, &QPushButton::clicked, this, &TWnSearchSelMultipla::Conferma);
    connect(none, &QPushButton::clicked, this, &TWnSearchSelMultipla::AnnullaSelezione);
    connect(all, &QPushButton::clicked, this, &TWnSearchSelMultipla::SelezionaTutti);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &TWnSearchSelMultipla::search);
    SearchEditKeys::install(m_edit, [this] { return m_selection.get(); });
    resize(820, 480);
}

TWnSearchSelMultipla::~TWnSearchSelMultipla() = default;

void TWnSearchSelMultipla::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    Reload();
}

void TWnSearchSelMultipla::Reload()
{
    Table tb(m_db, TableName);
    tb.setObjectName(QStringLiteral("TB"));
    tb.open();
    MemTable &sel = *m_selection;
    sel.close();
    // Lasts until the function returns, so it also covers the change of index and the move to the
    // first row made by SetOrder.
    const ControlsOff off(sel);
    sel.open();
    // Records count from 1. Rows are copied field by field by name, so the column order of the
    // source table does not matter.
    for (int r = 1; r <= tb.recordCount(); ++r) {
        sel.append();
        for (const QString &f :
            {QStringLiteral("ID"), QStringLiteral("RAGIONESOCIALE"), QStringLiteral("DESCRIZIONE")})
            sel.setValue(f, tb.valueAt(r, tb.fieldByName(f).index()));
        // Rows start unticked, so ticks from an earlier showing are not carried over.
        sel.setValue(QStringLiteral("FL_SCELTO"), false);
        sel.post();
    }
    // Comes after the copy because SetOrder sets the index and goes to the first row only on an
    // active set.
    SetOrder(Codice);
}

void TWnSearchSelMultipla::SetOrder(Order order)
{
    // Indexed by the Order value. The trailing ID gives rows with the same name or description a
    // fixed order among themselves.
    static const char *indexes[] = {"ID", "RAGIONESOCIALE;ID", "DESCRIZIONE;ID"};
    m_order = order;
    m_orders.check(order);
    if (m_selection->active()) {
        // Settles a row still being edited, such as a tick just changed, before the index moves
        // the rows.
        m_selection->checkBrowseMode();
        m_selection->setIndexFieldNames(QString::fromLatin1(indexes[order]));
        m_selection->first();
    }
    m_edit->setFixedWidth(order == Codice ? 40 : 278);
    // Keeps clear() from starting a search, which would move off the first row just reached.
    QSignalBlocker block(m_edit);
    m_edit->clear();
    m_edit->setFocus();
    lookups().results().SearchKind = order;
}

// Moves to the nearest row instead of filtering, so ticked rows stay in the list. In the code
// order "7" is searched as a number, and text that does not convert as 0; in the others the text
// is matched against the first field of the index.
void TWnSearchSelMultipla::search()
{
    MemTable &sel = *m_selection;
    if (!sel.active())
        return;
    sel.checkBrowseMode();
    const QString text = m_edit->text();
    if (m_order == Codice) {
        bool ok = false;
        const int code = text.toInt(&ok);
        sel.findNearest({ok ? code : 0});
    } else {
        sel.findNearest({text});
    }
}

bool TWnSearchSelMultipla::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // In the code order only digits and Backspace can be typed.
    if (receiver != m_edit || m_order != Codice)
        return false;
    const QString text = event->text();
    // Arrows and function keys carry no text, and Ctrl or Alt combinations are shortcuts, so they
    // pass. A paste with Ctrl+V can therefore bring in letters, which search then treats as code
    // 0.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    // Enter, Esc and Delete also arrive as characters and must pass for the keyboard to go on
    // working in the dialog.
    if (c.isDigit() || c == u'\b' || c == u'\r' || c.unicode() == 0x1B || c.unicode() == 0x7F)
        return false;
    // Returning true swallows the key, so the refused character does not reach the edit.
    QApplication::beep();
    return true;
}

// Walks the copy with its cursor and writes just the rows whose tick differs. None of the indexes
// SetOrder uses contains FL_SCELTO, so posting a row does not move it and the walk neither skips
// nor repeats rows.
void TWnSearchSelMultipla::tickAll(bool ticked)
{
    MemTable &sel = *m_selection;
    if (!sel.active())
        return;
    sel.checkBrowseMode();
    const ControlsOff off(sel);
    for (sel.first(); !sel.eof(); sel.next()) {
        if (sel.value(QStringLiteral("FL_SCELTO")).toBool() == ticked)
            continue;
        EditScope scope(sel);
        sel.edit();
        sel.setValue(QStringLiteral("FL_SCELTO"), ticked);
        sel.post();
    }
    // The walk ends past the last row; this puts the cursor back on a real one.
    sel.first();
}

void TWnSearchSelMultipla::AnnullaSelezione()
{
    tickAll(false);
}

void TWnSearchSelMultipla::SelezionaTutti()
{
    tickAll(true);
}

void TWnSearchSelMultipla::Conferma()
{
    MemTable &sel = *m_selection;
    if (sel.active()) {
        // A tick still being edited must be settled first, or the loop could miss the operator's
        // last change.
        sel.checkBrowseMode();
        QStringList ids;
        const int id = sel.fieldIndex(QStringLiteral("ID"));
        const int scelto = sel.fieldIndex(QStringLiteral("FL_SCELTO"));
        for (int r = 1; r <= sel.recordCount(); ++r) {
            if (sel.valueAt(r, scelto).toBool())
                ids << sel.valueAt(r, id).toString();
        }
        // Appends to what the result already holds and puts no separator before the new IDs. Rows
        // 3, 7 and 12 add those three numbers with SelectionSeparator between them; with no ticks
        // an empty string is added and the form is still accepted.
        lookups().results().SelectionResult += ids.join(DeskGlobals::SelectionSeparator);
    }
    accept();
}

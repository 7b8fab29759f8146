/*
 * Runs a modal touch search over one record source, either a table that follows the typed text or
 * a query started on demand. Lista() picks between the two datasets of m_source by m_contains, and
 * its current record is the shared state: arrows, grid taps and typed text move it, and
 * AggiornaSelezione copies it back to the grid and the two read-only edits. ImpostaRicerca must
 * run before the form is shown, since it stores the record whose field names the other methods
 * read. Conferma stores the current record's result value in m_selected and closes with mrOk.
 */
#include "TWnSearch.h"

#include "Database.h"
#include "Dataset.h"
#include "ModalResult.h"
#include "Query.h"
#include "SearchGridModel.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TSearchSource.h"
#include "TWnMessageDlg.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "WaitCursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace {

const QColor kColoreCodice(255, 255, 200);
// The size of the 800 x 600 forms.
const QSize kSize800(790, 590);
const QColor kColoreDescrizione(210, 235, 255);

// Takes no focus, so a tap here leaves the cursor in the search edit.
QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Like the read-only edits, these buttons refuse focus, so typing can go on after a tap.
TColor95Button *sideButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new TColor95Button(caption, parent);
    b->setObjectName(name);
    b->setColor(QColor(0, 128, 192));
    b->setFontColor(Qt::white);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// build() comes before resize() because a resize event ends in ApplicaLarghezze, which
// dereferences m_grid.
TWnSearch::TWnSearch(QWidget *parent)
    : TMdWnTastiera(parent)
    , m_source(std::make_unique<TSearchSource>())
{
    setObjectName(QStringLiteral("WnSearch"));
    setWindowTitle(QStringLiteral("Ricerca"));
    setTitleText(QStringLiteral("Ricerca..."));
    build();
    resize(1000, 740);
}

// m_model is a child object and is deleted by the base destructor, after the member m_source has
// already gone. Without the explicit unbinding it would still hold a pointer to a freed dataset in
// between.
TWnSearch::~TWnSearch()
{
    // The grid lets go of the datasets before the source frees them.
    m_model->setDataset(nullptr);
}

// The order of the first three calls is the order of the rows from top to bottom. connectKeys
// comes last because it uses the controls they create.
void TWnSearch::build()
{
    buildList();
    buildSelection();
    buildCriteria();
    connectKeys();
}

// The list with the keys beside it.
void TWnSearch::buildList()
{
    auto *top = new QHBoxLayout;
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dxGdTop"));
    m_model = new SearchGridModel(this);
    m_grid->setModel(m_model);
    SetUpTouchGrid(m_grid);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setStyleSheet(
        QStringLiteral("QTableView::item:selected { background: rgb(0, 0, 128); color: white; }"));
    top->addWidget(m_grid, 1);

    auto *side = new QGridLayout;
    m_prior = sideButton(QStringLiteral("▲"), QStringLiteral("BtnPrecedente"), this);
    m_next = sideButton(QStringLiteral("▼"), QStringLiteral("BtnSuccessivo"), this);
    m_help = sideButton(QStringLiteral("Help"), QStringLiteral("BtnHelp"), this);
    m_trova = sideButton(QStringLiteral("Trova"), QStringLiteral("BtnTrova"), this);
    m_trova->setColor(QColor(0, 128, 0));
    // Fills a grid two buttons wide: slot 2 (Help) goes to row 1, column 0 and slot 3 (Trova) to
    // row 1, column 1.
    int slot = 0;
    for (TColor95Button *b : {m_prior, m_next, m_help, m_trova}) {
        b->setFixedSize(80, 64);
        side->addWidget(b, slot / 2, slot % 2);
        ++slot;
    }
    // No help topics are installed with the touch program.
    m_help->setEnabled(false);
    // Row 2 is empty and takes the spare height, which keeps the buttons together at the top.
    side->setRowStretch(2, 1);
    top->addLayout(side);
    Content()->addLayout(top, 1);
}

// The row chosen, and the key that clears the choice.
void TWnSearch::buildSelection()
{
    auto *selection = new QHBoxLayout;
    m_idSelected = readOnlyEdit(QStringLiteral("EtIdSelected"), this);
    m_idSelected->setFixedWidth(90);
    m_descriSelected = readOnlyEdit(QStringLiteral("EtDescriSelected"), this);
    m_annullaSelezione = new TColor95Button(QStringLiteral("Annulla selezione"), this);
    m_annullaSelezione->setObjectName(QStringLiteral("BtnAnnullaSelezione"));
    m_annullaSelezione->setColor(QColor(255, 128, 0));
    m_annullaSelezione->setFocusPolicy(Qt::NoFocus);
    m_annullaSelezione->setFixedSize(150, 40);
    selection->addWidget(m_idSelected);
    selection->addWidget(m_descriSelected, 1);
    selection->addWidget(m_annullaSelezione);
    Content()->addLayout(selection);
}

// The criterion, the text searched, and the room the derived forms add to.
void TWnSearch::buildCriteria()
{
    auto *criteria = new QHBoxLayout;
    m_groupTipo = new QGroupBox(QStringLiteral(" Tipo Ricerca: "), this);
    std::tie(m_criterio1, m_criterio2) = TastiScelta(m_groupTipo,
        {QStringLiteral("Codice"), "BtnCriterio1"}, {QStringLiteral("Descrizione"), "BtnCriterio2"},
        1, QColor(255, 255, 160), QSize(130, 44));
    // The form starts on the description criterion, so ImpostaRicerca first asks for the
    // description index.
    m_criterio2->setDown(true);
    criteria->addWidget(m_groupTipo);

    auto *valueGroup = new QGroupBox(QStringLiteral(" Valore da ricercare: "), this);
    auto *value = new QHBoxLayout(valueGroup);
    m_search = CampoMaiuscolo("EtSearch", valueGroup, 16, false, 40);
    value->addWidget(m_search);
    criteria->addWidget(valueGroup, 1);
    m_extra = new QVBoxLayout;
    Content()->addLayout(criteria);
    // The same layout under another name: derived forms reach it through RigaCriteri() and append
    // their groups to the right of the search text.
    m_extraRow = criteria;
    Content()->addLayout(m_extra);

    Keyboard1()->setLinkedControl(m_search);
    // Keys for the edit pass through eventFilter first, which lets FiltraTasto refuse or redirect
    // them before any text changes.
    m_search->installEventFilter(this);
}

// The handlers here change the dataset or the criterion and leave the display to
// AggiornaSelezione. The grid's selection model exists once setModel has been called, so this must
// run after buildList.
void TWnSearch::connectKeys()
{
    connect(m_criterio1, &TColor95Button::clicked, this, [this] { CriterioCambiato(true); });
    connect(m_criterio2, &TColor95Button::clicked, this, [this] { CriterioCambiato(false); });
    // textChanged also fires when code changes the text, which is why clear() and setText() calls
    // elsewhere are wrapped in m_suppress.
    connect(m_search, &QLineEdit::textChanged, this, [this] { RicercaMentreScrive(); });
    connect(m_prior, &TColor95Button::clicked, this, [this] {
        if (Dataset *d = Lista(); d && d->active())
            d->prior();
    });
    connect(m_next, &TColor95Button::clicked, this, [this] {
        if (Dataset *d = Lista(); d && d->active())
            d->next();
    });
    connect(m_trova, &TColor95Button::clicked, this, [this] { Trova(); });
    // Closes with mrOk rather than cancelling: ShowSearchForm copies the value back to the caller
    // on mrOk, so the caller receives 0, while a cancel leaves its old value in place.
    connect(m_annullaSelezione, &TColor95Button::clicked, this, [this] {
        m_selected = 0;
        done(mrOk);
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Conferma(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // Record numbers start at 1 and grid rows at 0, so row 4 stands for record 5. When
            // they already agree the handler returns, which ends the loop that would arise when
            // AggiornaSelezione moves the grid to the dataset's record.
            Dataset *d = Lista();
            if (!current.isValid() || !d || !d->active() || d->recNo() == current.row() + 1)
                return;
            d->setRecNo(current.row() + 1);
        });
    // A model reset drops the grid's current index, so it is set again from the dataset's record.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { AggiornaSelezione(); });
    connect(m_model, &DatasetTableModel::currentRowChanged, this, [this] { AggiornaSelezione(); });
}

// Runs either from a derived constructor or from setVisible. The flag set first stops setVisible
// from applying the layout a second time.
void TWnSearch::Disponi800()
{
    m_disposto800 = true;
    Keyboard1()->setFixedHeight(205);
    // Smaller keys, so that the five rows fit the keyboard's height.
    for (QAbstractButton *key : Keyboard1()->findChildren<QAbstractButton *>())
        key->setMinimumSize(40, 34);
    Content()->setSpacing(4);
    for (QGroupBox *g : findChildren<QGroupBox *>()) {
        if (g->layout())
            g->layout()->setContentsMargins(6, 2, 6, 2);
        // Titles in a smaller font, so that the groups' row holds the 800 pixels' width.
        SetTouchFont(g, 10);
    }
    m_search->setMinimumWidth(80);
    BtnOk()->setFixedSize(100, 64);
    BtnAnnulla()->setFixedSize(100, 64);
    for (TColor95Button *b : {m_prior, m_next, m_help, m_trova})
        b->setFixedSize(64, 40);
    m_search->setMinimumHeight(32);
    for (TColor95Button *b : {m_criterio1, m_criterio2}) {
        b->setFixedSize(104, 36);
        SetTouchFont(b, 9);
    }
    m_grid->setMinimumHeight(70);
    m_annullaSelezione->setFixedSize(130, 36);
    SetTouchFont(m_annullaSelezione, 8);
    resize(kSize800);
}

// Both datasets belong to m_source. The one returned may still be closed, so callers check
// active() before they read or move it.
Dataset *TWnSearch::Lista() const
{
    if (m_contains)
        return m_source->QySearch();
    return m_source->TtSearch();
}

// Needed whenever m_contains may have changed, otherwise the grid would go on showing the dataset
// of the other mode.
void TWnSearch::Rilega()
{
    m_model->setDataset(Lista());
}

void TWnSearch::ImpostaHelpContext(int helpContext)
{
    m_helpContext = helpContext;
}

void TWnSearch::ApriTabellaRicerca()
{
    m_source->ApriSuCodice(m_record);
}

void TWnSearch::ImpostaColonne()
{
    m_model->setColonne({
        {m_record.CampoCodice, m_record.TitoloCodice, kColoreCodice},
        {m_record.CampoDescrizione, m_record.TitoloDescrizione, kColoreDescrizione},
    });
    // Same order as the columns above, because ApplicaLarghezze matches widths to columns by
    // position.
    m_larghezze = {m_record.LarghezzaCodice, m_record.LarghezzaDescrizione};
    ApplicaLarghezze();
}

// Shares the viewport's width among the visible columns. Record widths of 100 and 300 in a
// viewport of 800 give a total of 400 and columns of 200 and 600 pixels. A width of zero or less
// counts as 1, so no visible column drops out of the sum.
void TWnSearch::ApplicaLarghezze()
{
    // The record's widths are proportions: the columns fill the grid (auto width).
    auto *header = m_grid->horizontalHeader();
    // Replaces the Stretch mode set in buildList, under which the header sizes the sections itself
    // and setColumnWidth has no effect. The stretched last section absorbs the pixels lost to
    // integer division.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    int total = 0;
    for (int c = 0; c < m_larghezze.size(); ++c) {
        // Hidden columns are left out of the total, so the visible ones divide the whole width
        // among themselves.
        if (!m_grid->isColumnHidden(c))
            total += std::max(1, m_larghezze.at(c));
    }
    // The floor of 200 keeps the result usable while the viewport is still very narrow, as before
    // the first layout.
    const int width = std::max(200, m_grid->viewport()->width());
    for (int c = 0; c < m_larghezze.size(); ++c) {
        if (!m_grid->isColumnHidden(c) && total > 0)
            m_grid->setColumnWidth(c, width * std::max(1, m_larghezze.at(c)) / total);
    }
}

// The widths are fixed pixels once set, so the proportions have to be worked out again for each
// new size.
void TWnSearch::resizeEvent(QResizeEvent *event)
{
    TMdWnTastiera::resizeEvent(event);
    ApplicaLarghezze();
}

// The order matters: m_contains must be set before Rilega, which asks Lista() for the dataset, and
// m_record before ImpostaColonne, which reads the member and not the parameter. ImpostaColonne is
// virtual, so a derived form must have its own state ready before it calls this.
void TWnSearch::ImpostaComune(
    const QVariant &selected, const TSetWnSearchComponents &record, int helpContext)
{
    m_source->setDatabase(record.Db);
    m_contains = record.RicercaPerContenuto;
    m_trova->setVisible(m_contains);
    m_record = record;
    m_selected = selected;
    ImpostaHelpContext(helpContext);
    setTitleText(record.Titolo.isEmpty() ? QStringLiteral("Ricerca...") : record.Titolo);
    Rilega();
    ImpostaColonne();
    m_criterio1->setText(record.TitoloCriterio1);
    m_criterio2->setText(record.TitoloCriterio2);
}

// Prepares the source, then opens and indexes the table in table mode or runs the query in
// contains mode. An exception is shown to the user and the set-up goes on, so the form still
// appears, with an empty list if the table could not be opened.
void TWnSearch::ImpostaRicerca(
    const QVariant &selected, const TSetWnSearchComponents &record, int helpContext)
{
    ImpostaComune(selected, record, helpContext);
    try {
        m_source->PreparaTabella(record, m_conDitta);
        if (!m_contains) {
            ApriTabellaRicerca();
            m_source->IndiceCriterio(m_record, m_criterio1->isDown());
        }
    } catch (const std::exception &e) {
        // A closed table makes AggiornaSelezione clear the edits and RigaCorrente refuse a
        // confirmation.
        m_source->TtSearch()->close();
        Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
    }
    Rilega();
    if (record.Tabella.compare(QLatin1String("TAB_CLI"), Qt::CaseInsensitive) == 0) {
        const int height = record.AltezzaRigaCliente;
        m_grid->verticalHeader()->setDefaultSectionSize(height);
        // Scales the font with the row at 10 points for 19 pixels: a height of 38 gives 20 points.
        // Heights below 2 would round down to 0, hence the minimum of 1.
        m_model->setFontPointSize(std::max(1, height * 10 / 19));
    }
    // Nothing was opened above in this mode, so the query runs once with the text now in the edit.
    if (m_contains)
        Trova();
    AggiornaSelezione();
}

// One-way copy from the dataset to the screen. With no dataset, a closed one or an empty one, both
// edits are cleared so that they never show a row that is gone.
void TWnSearch::AggiornaSelezione()
{
    Dataset *d = Lista();
    if (!d || !d->active() || d->isEmpty()) {
        m_idSelected->clear();
        m_descriSelected->clear();
        return;
    }
    m_idSelected->setText(d->value(m_record.CampoCodice).toString().toUpper());
    m_descriSelected->setText(d->value(m_record.CampoDescrizione).toString().toUpper());
    // Record 1 becomes row 0, and a record number of 0 becomes -1 and is skipped. The grid is
    // touched only when its row differs, so repeated calls do not scroll it again.
    const int row = d->recNo() - 1;
    if (row >= 0 && m_grid->currentIndex().row() != row) {
        const QModelIndex index = m_model->index(row, 0);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    }
}

// clear() would trigger RicercaMentreScrive and search for an empty text while the old index is
// still in use, so m_suppress is held until the new index is chosen. In contains mode there is no
// index to change and the list stays as it is until the next Trova.
void TWnSearch::CriterioCambiato(bool codice)
{
    m_suppress = true;
    m_search->clear();
    m_search->setFocus();
    if (!m_contains)
        m_source->IndiceCriterio(m_record, codice);
    m_suppress = false;
    AggiornaSelezione();
}

// Acts in table mode only; in contains mode typing just collects the text for Trova. After a
// failed search the edits are still refreshed from wherever the dataset stands.
void TWnSearch::RicercaMentreScrive()
{
    if (m_suppress || m_contains)
        return;
    try {
        if (m_criterio1->isDown())
            m_source->CercaCodice(m_search->text());
        else
            m_source->CercaDescrizione(m_record, m_search->text());
    } catch (const std::exception &e) {
        Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
    }
    AggiornaSelezione();
}

// Ctrl+Enter leads here in both modes, so table mode has to be turned away first.
void TWnSearch::Trova()
{
    if (!m_contains)
        return;
    try {
        // Lives inside the try block, so it is destroyed before a handler opens the message box.
        WaitCursor clessidra;
        m_source->CercaContenuto(m_record, m_criterio1->isDown(), m_search->text());
    } catch (const std::exception &e) {
        // Closing the query prevents rows of an earlier search from being confirmed as the result
        // of this one.
        m_source->QySearch()->close();
        Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
        AggiornaSelezione();
        return;
    }
    Rilega();
    AggiornaSelezione();
}

void TWnSearch::Avverti(TouchMessageKind kind, const QString &text)
{
    ShowTouchMessage(messageLog, kind, text, this);
}

// Writes *value on success and leaves it untouched otherwise. The result goes through toInt(), so
// a field that does not convert to a number yields 0.
bool TWnSearch::RigaCorrente(QVariant *value, const QString &warning)
{
    Dataset *d = Lista();
    if (!d || !d->active() || d->isEmpty()) {
        Avverti(TouchMessageKind::Avvertimento, warning);
        return false;
    }
    *value = d->value(m_record.CampoRisultato).toInt();
    return true;
}

// Without a current row the warning is shown and the form stays open with m_selected unchanged.
void TWnSearch::Conferma()
{
    QVariant value;
    if (!RigaCorrente(&value, QStringLiteral("ATTENZIONE!!! Occorre selezionare un articolo")))
        return;
    m_selected = value;
    done(mrOk);
}

void TWnSearch::setVisible(bool visible)
{
    // The normal form is laid out for a screen bigger than 800 x 600. The smaller layout
    // is chosen before the window is shown: the program's window fitting looks at the
    // window as it is shown, and would scroll the large form's content.
    if (visible && !isVisible()) {
        // One dimension too large is enough: the 1000 x 740 form goes small on 1000 x 700 but
        // stays normal on 1024 x 768. An empty area means the screen size is unknown, and the
        // layout is left alone.
        const QSize area = TouchGeometry::availableGeometry(this).size();
        if (!m_disposto800 && !area.isEmpty()
            && (width() > area.width() || height() > area.height())) {
            Disponi800();
            // The smaller controls' minimum first, then the smaller size.
            layout()->activate();
            resize(kSize800);
        }
    }
    TMdWnTastiera::setVisible(visible);
}

void TWnSearch::showEvent(QShowEvent *event)
{
    TMdWnTastiera::showEvent(event);
    ApplicaLarghezze();
    m_search->setFocus();
}

void TWnSearch::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere on the form is OK (the search edit handles its own keys).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Conferma();
        return;
    }
    TMdWnTastiera::keyPressEvent(event);
}

// Returning true keeps the key from the edit; false lets the edit handle it as usual.
bool TWnSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress)
        return FiltraTasto(static_cast<QKeyEvent *>(event));
    return TMdWnTastiera::eventFilter(watched, event);
}

std::pair<TColor95Button *, TColor95Button *> TWnSearch::TastiScelta(QGroupBox *box,
    const TastoScelta &primo, const TastoScelta &secondo, int group, const QColor &color,
    QSize size)
{
    auto *row = new QHBoxLayout(box);
    const auto tasto = [&](const TastoScelta &t) {
        auto *b = new TColor95Button(t.testo, box);
        b->setObjectName(QLatin1String(t.nome));
        b->setGroupIndex(group);
        b->setColor(color);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(size);
        row->addWidget(b);
        return b;
    };
    // Each call appends to the row, so primo has to be created first to stand on the left and be
    // the first of the pair.
    TColor95Button *a = tasto(primo);
    return {a, tasto(secondo)};
}

// Enter confirms and Ctrl+Enter searches. Other keys are checked against the criterion before the
// edit sees them, and true means the key stops here.
bool TWnSearch::FiltraTasto(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (key->modifiers() & Qt::ControlModifier)
            Trova();
        else
            Conferma();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        return false;
    const QString text = key->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    // The first character typed into an empty field picks the criterion: "7" selects the code, "r"
    // the description. This happens before the character is inserted, so the search set off by
    // textChanged already uses the right index.
    if (printable && m_search->text().isEmpty()) {
        const bool codice = text.at(0).isDigit();
        if (codice != m_criterio1->isDown()) {
            (codice ? m_criterio1 : m_criterio2)->setDown(true);
            if (!m_contains)
                m_source->IndiceCriterio(m_record, codice);
        }
    }
    // Reached with a letter only when the field already holds text, because in an empty field the
    // letter has just switched to the description. With "12" typed, an "a" beeps and is dropped,
    // while arrows and Tab carry no printable text and pass.
    if (m_criterio1->isDown() && key->key() != Qt::Key_Backspace
        && !(printable && text.at(0).isDigit())) {
        // Codes are numbers: anything else is refused.
        if (printable || key->key() == Qt::Key_Space) {
            QApplication::beep();
            return true;
        }
    }
    return false;
}

TWnSearch800::TWnSearch800(QWidget *parent)
    : TWnSearch(parent)
{
    // During construction the virtual call resolves to this class's version and not to one in a
    // further derived class.
    Disponi800();
}

ModalResult ShowSearch(QVariant &selected, const TSetWnSearchComponents &record, int helpContext,
    MessageLogSink *log, QWidget *parent)
{
    return ShowSearchForm<TWnSearch>(selected, record, helpContext, log, parent);
}

ModalResult ShowSearch800(QVariant &selected, const TSetWnSearchComponents &record, int helpContext,
    MessageLogSink *log, QWidget *parent)
{
    return ShowSearchForm<TWnSearch800>(selected, record, helpContext, log, parent);
}

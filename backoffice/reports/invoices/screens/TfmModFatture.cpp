/*
 * Lets the operator change the note on the detail lines of invoices already produced. Applying the
 * filter fills a list of headers, moving among them loads the lines of the current one into the
 * grid, and the current grid line shows its note in the memo. m_header and m_row hold the two
 * positions, and m_memoChanged tells whether the memo was edited since it was last loaded. Notes
 * are written through salva, which stores first and refreshes the screen afterwards. Refills of
 * the grid and memo run with signals blocked, so that they are not taken for the operator's own
 * moves.
 */
#include "TfmModFatture.h"

#include "CustomerDecodeRow.h"
#include "DatasetErrors.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "InvoiceDialogFrame.h"
#include "SystemClock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

using FormBase::AddButton;
using FormBase::FormField;
using FormBase::SpinRow;
using FormBase::TextRow;

namespace {
// The four narrow arrows (first, prior, next, last) named names, without a hint.
QList<QPushButton *> arrowButtons(
    QWidget *parent, QBoxLayout *layout, const std::array<const char *, 4> &names)
{
    // The order of the captions is also the order of the returned list, and the callers connect by
    // index: 0 first, 1 prior, 2 next, 3 last.
    static const char *const captions[] = {"|<", "<", ">", ">|"};
    QList<QPushButton *> arrows;
    for (int i = 0; i < 4; ++i) {
        QPushButton *b
            = AddButton(parent, layout, QLatin1String(names[i]), QLatin1String(captions[i]));
        b->setToolTip(QString());
        b->setFixedWidth(34);
        arrows << b;
    }
    return arrows;
}
} // namespace

// buildLines has to come before buildNote, which connects to the grid that buildLines creates.
TfmModFatture::TfmModFatture(Database *cuvoro, int gruppiFatturaRicevute, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmModFatture>(cuvoro))
    , m_gruppi(gruppiFatturaRicevute)
{
    const InvoiceDialogFrame frame(*this, QStringLiteral("fmModFatture"),
        QStringLiteral("Personalizza fatture elaborate"), HelpContext);
    QVBoxLayout *col = frame.column;
    buildToolPanel(frame.tools);
    col->addWidget(buildFilter());
    col->addWidget(buildHeaders());
    buildLines(col);
    buildNote(col);
    resize(760, 600);
}

void TfmModFatture::buildToolPanel(QHBoxLayout *tools)
{
    QWidget *panel = tools->parentWidget();
    QPushButton *apply = AddButton(panel, tools, QStringLiteral("sbApplicaFiltro"),
        QStringLiteral("Applica filtro"), QStringLiteral("Conferma selezione"));
    tools->addStretch(1);
    QPushButton *exit = AddButton(panel, tools, QStringLiteral("BTN_ESC"), QString(),
        QStringLiteral("uscita dalla funzione"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(apply, &QPushButton::clicked, this, &TfmModFatture::sbApplicaFiltroClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// The year starts at the current one. The customer name is decoded when editing ends, that is on
// Enter or when the field loses focus, not at each key.
QWidget *TfmModFatture::buildFilter()
{
    FormField year = SpinRow(QStringLiteral("Anno fattura"), QStringLiteral("edtAnno"), 0, 9999);
    FormField number
        = SpinRow(QStringLiteral("Numero fattura"), QStringLiteral("edtNrFattura"), 0, 999999999);
    number.column = 2;
    const FormBase::FieldBox box = FormBase::AddFieldBox(this, QStringLiteral(" Filtro "), nullptr,
        {year, number,
            FormBase::CaptionRow(1, 0, QStringLiteral("Cliente"), QStringLiteral("cliente"))});
    QGroupBox *filter = box.box;
    const FormBase::FormFields &made = box.fields;
    m_year = static_cast<QSpinBox *>(made.control(year.field));
    m_year->setValue(SystemClock::today().year());
    m_number = static_cast<QSpinBox *>(made.control(number.field));
    const FormBase::DecodeParts customer = AddCustomerDecode(
        filter, QStringLiteral("Selezionare un cliente"), 20, [this] { CercaCliente(); });
    m_customer = customer.edit;
    m_customerLabel = customer.label;
    box.grid->addLayout(FormBase::DecodeLine(customer), 1, 1, 1, 3);
    connect(m_customer, &QLineEdit::editingFinished, this, &TfmModFatture::decodeCustomer);
    return filter;
}

QWidget *TfmModFatture::buildHeaders()
{
    // The moving buttons above the fields, first in Tab as they stand.
    const FormBase::FieldBox box
        = FormBase::AddFieldBox(this, QStringLiteral(" Testate fatture "), nullptr, {});
    QGroupBox *headers = box.box;
    QGridLayout *hg = box.grid;
    auto *nav = new QHBoxLayout;
    const QList<QPushButton *> moves
        = arrowButtons(headers, nav, {"hFirst", "hPrior", "hNext", "hLast"});
    nav->addStretch(1);
    hg->addLayout(nav, 0, 0, 1, 6);
    // Describes a read-only field whose key doubles as its name. The edits are fetched below by
    // that same key, so a rename has to be made in both places.
    const auto shown
        = [](int row, int column, const QString &label, const QString &field, int span = 1) {
              FormField f = TextRow(row, column, label, field, span, 0, field);
              f.kind = FormBase::RowKind::ReadOnly;
              return f;
          };
    const FormBase::FormFields made = FormBase::LayOutFields(headers, hg, nullptr,
        {
            shown(1, 0, QStringLiteral("Nr. fattura"), QStringLiteral("NUMEROFATTURA")),
            shown(1, 2, QStringLiteral("Data"), QStringLiteral("DATAOPERAZIONE")),
            shown(2, 0, QStringLiteral("Ragione Sociale"), QStringLiteral("RAGIONESOCIALE"), 5),
        });
    m_hNumber = made.edit(QStringLiteral("NUMEROFATTURA"));
    m_hDate = made.edit(QStringLiteral("DATAOPERAZIONE"));
    m_hName = made.edit(QStringLiteral("RAGIONESOCIALE"));
    hg->setColumnStretch(5, 1);
    // The targets may fall outside the list, since MostraTestata brings them back in: prior on the
    // first header asks for -1 and stays on 0.
    connect(moves[0], &QPushButton::clicked, this, [this] { MostraTestata(0); });
    connect(moves[1], &QPushButton::clicked, this, [this] { MostraTestata(m_header - 1); });
    connect(moves[2], &QPushButton::clicked, this, [this] { MostraTestata(m_header + 1); });
    connect(moves[3], &QPushButton::clicked, this, [this] { MostraTestata(testate() - 1); });
    return headers;
}

void TfmModFatture::buildLines(QVBoxLayout *col)
{
    auto *lineNav = new QHBoxLayout;
    QPushButton *post
        = AddButton(this, lineNav, QStringLiteral("lPost"), QStringLiteral("Registra"));
    QPushButton *cancel
        = AddButton(this, lineNav, QStringLiteral("lCancel"), QStringLiteral("Annulla"));
    lineNav->addSpacing(12);
    // The four buttons share one object name, so a search by name cannot tell them apart; only
    // their order does.
    const QList<QPushButton *> moves
        = arrowButtons(this, lineNav, {"lMove", "lMove", "lMove", "lMove"});
    lineNav->addStretch(1);
    col->addLayout(lineNav);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("grdRighe"));
    m_grid->setToolTip(QStringLiteral("Righe di dettaglio della fattura selezionata"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Quantità"), QStringLiteral("Descrizione"), QStringLiteral("Importo")});
    // The grid only displays. The note is edited in the memo, and the description is recomputed
    // from the line after a write.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    col->addWidget(m_grid, 1);

    connect(post, &QPushButton::clicked, this, [this] {
        // A failed write was shown, and the line stays in edit for another try.
        (void)Registra();
    });
    connect(cancel, &QPushButton::clicked, this, &TfmModFatture::Annulla);
    // These buttons move the current cell, so they pass through the same handler as a click in the
    // grid and store a changed note on the way. At the last of 3 rows, next gives min(2, 3) = 2
    // and stays there. With an empty grid the row is out of range and selectRow ignores it.
    connect(moves[0], &QPushButton::clicked, this, [this] { m_grid->selectRow(0); });
    connect(
        moves[1], &QPushButton::clicked, this, [this] { m_grid->selectRow(qMax(0, m_row - 1)); });
    connect(moves[2], &QPushButton::clicked, this,
        [this] { m_grid->selectRow(qMin(m_grid->rowCount() - 1, m_row + 1)); });
    connect(moves[3], &QPushButton::clicked, this,
        [this] { m_grid->selectRow(m_grid->rowCount() - 1); });
}

// The memo sits beside its two buttons and takes the width left. Both buttons write to the
// database at once, without waiting for "Registra".
void TfmModFatture::buildNote(QVBoxLayout *col)
{
    auto *noteRow = new QHBoxLayout;
    FormField note = FormBase::ColumnRow({}, QStringLiteral("memBlNota"), FormBase::RowKind::Memo);
    note.name = note.field;
    m_memo = qobject_cast<QPlainTextEdit *>(
        FormBase::LayOutLine(this, noteRow, nullptr, {note}).control(note.field));
    m_memo->setFixedHeight(70);
    auto *noteButtons = new QVBoxLayout;
    QPushButton *clear = AddButton(this, noteButtons, QStringLiteral("btnPulisciNota"),
        QStringLiteral("Pulisci nota"), QStringLiteral("Svuota il campo memo"));
    QPushButton *copy = AddButton(this, noteButtons, QStringLiteral("btnCopiaDescrizione"),
        QStringLiteral("Copia descrizione"),
        QStringLiteral("Sovrascrive il campo memo con la descrizione della riga di dettaglio "
                       "selezionata"));
    noteButtons->addStretch(1);
    noteRow->setStretchFactor(m_memo, 1);
    noteRow->addLayout(noteButtons);
    col->addLayout(noteRow);

    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { m_memoChanged = true; });
    connect(clear, &QPushButton::clicked, this, &TfmModFatture::btnPulisciNotaClick);
    connect(copy, &QPushButton::clicked, this, &TfmModFatture::btnCopiaDescrizioneClick);
    connect(
        m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
            // Leaving a line stores its note; a failed write keeps the line.
            if (previous >= 0 && previous == m_row && m_memoChanged && !Registra()) {
                // Without the blocker, going back would call this handler again with the other row
                // as the previous one. The test above would then fail, and MostraRiga would reload
                // the stored note over the text the operator still wants to save.
                QSignalBlocker block(m_grid);
                m_grid->setCurrentCell(previous, 0);
                return;
            }
            MostraRiga(row);
        });
}

TfmModFatture::~TfmModFatture() = default;

// Showing the dialog again brings the year back to the current one, while the customer code stays
// and its name is read anew.
void TfmModFatture::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    m_year->setValue(SystemClock::today().year());
    decodeCustomer();
}

// Blank or non-numeric text counts as 0 and is not looked up. No code, an empty name and a failed
// read all show the same dots, so an old name never stays beside a new code.
void TfmModFatture::decodeCustomer()
{
    const int code = m_customer->text().trimmed().toInt();
    QString name;
    if (code != 0) {
        try {
            name = m_dm->RagioneSociale(code).toLower();
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    }
    m_customerLabel->setText(name.isEmpty() ? QStringLiteral("....") : name);
}

// Runs the search and goes to its first header. After a failure the list is emptied, so the screen
// does not keep results of an earlier filter under the new one.
void TfmModFatture::sbApplicaFiltroClick()
{
    decodeCustomer();
    bool ok = false;
    const int customer = m_customer->text().trimmed().toInt(&ok);
    try {
        m_headers = m_dm->Cerca(m_year->value(), m_number->value(), ok ? customer : 0);
    } catch (...) {
        m_headers.clear();
        DatasetErrors::report(this, errorHandler());
    }
    MostraTestata(0);
}

// The one way to change header. With no headers it sets the position to -1 and clears fields and
// lines together. Otherwise the index is clamped: 5 in a list of 3 becomes 2. If reading the lines
// fails, the header stays visible over an empty grid.
void TfmModFatture::MostraTestata(int index)
{
    if (m_headers.isEmpty()) {
        m_header = -1;
        m_hNumber->clear();
        m_hDate->clear();
        m_hName->clear();
        m_lines.clear();
        fillGrid();
        return;
    }
    m_header = qBound(0, index, testate() - 1);
    const TDmModFatture::Testata &t = m_headers[m_header];
    m_hNumber->setText(QString::number(t.numero));
    m_hDate->setText(t.data.toString(QStringLiteral("dd/MM/yyyy")));
    m_hName->setText(t.ragioneSociale);
    try {
        m_lines = m_dm->Righe(t.anno, t.numero, m_gruppi);
    } catch (...) {
        m_lines.clear();
        DatasetErrors::report(this, errorHandler());
    }
    fillGrid();
}

// Expects m_lines to be already replaced, while m_row still holds the earlier position, which is
// reused as far as it fits: row 4 on an invoice of 2 lines becomes row 1, and -1 becomes 0.
// Amounts follow the Italian format, so 1234.5 reads 1.234,50.
void TfmModFatture::fillGrid()
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    {
        // m_lines already belongs to the new invoice here. If the row signals got through, a memo
        // still marked as changed could be stored on one of the new lines.
        QSignalBlocker block(m_grid);
        m_grid->setRowCount(int(m_lines.size()));
        for (int r = 0; r < m_lines.size(); ++r) {
            const FatturaRiga &l = m_lines[r];
            m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(l.quantita)));
            m_grid->setItem(r, 1, new QTableWidgetItem(l.descrizione));
            auto *amount = new QTableWidgetItem(it.toString(l.importo, 'f', 2));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, 2, amount);
        }
        if (!m_lines.isEmpty())
            m_grid->setCurrentCell(qBound(0, m_row, int(m_lines.size()) - 1), 0);
    }
    // Called by hand because the blocked signals did not bring the memo up to date.
    MostraRiga(m_lines.isEmpty() ? -1 : m_grid->currentRow());
}

// Any row outside the lines becomes -1, which empties and disables the memo. The other methods
// rely on this: a non-negative m_row is a valid index into m_lines.
void TfmModFatture::MostraRiga(int row)
{
    m_row = row >= 0 && row < m_lines.size() ? row : -1;
    {
        QSignalBlocker block(m_memo);
        m_memo->setPlainText(m_row < 0 ? QString() : m_lines[m_row].nota.toString());
    }
    // The memo now shows the stored note, so leaving the line has nothing to write until the
    // operator types.
    m_memoChanged = false;
    m_memo->setEnabled(m_row >= 0);
}

// Returns false only when the write failed; having no current line counts as success, with nothing
// to store. The database comes first, so a failure leaves the line, the grid and the typed text as
// they were.
bool TfmModFatture::salva(const QVariant &nota)
{
    if (m_row < 0)
        return true;
    try {
        m_dm->SalvaNota(m_lines[m_row], nota);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return false;
    }
    FatturaRiga &l = m_lines[m_row];
    // The note has to be set before the description is computed, because DescrizioneRiga receives
    // the whole line.
    l.nota = nota;
    l.descrizione = DescrizioneRiga(QStringLiteral("B"), l, {}, true);
    m_grid->item(m_row, 1)->setText(l.descrizione);
    // Reloads the memo from the saved value, which also clears the changed mark. Without this,
    // leaving the line would write the same note again.
    MostraRiga(m_row);
    return true;
}

// An emptied memo is saved as an invalid QVariant, the same value "Pulisci nota" uses, so that
// both ways of removing a note agree. Text made only of spaces is still saved as a note.
bool TfmModFatture::Registra()
{
    const QString text = m_memo->toPlainText();
    return salva(text.isEmpty() ? QVariant() : QVariant(text));
}

// Puts back the note held in memory, which is the last one loaded or saved; the database is not
// read again.
void TfmModFatture::Annulla()
{
    MostraRiga(m_row);
}

void TfmModFatture::btnPulisciNotaClick()
{
    salva(QVariant());
}

void TfmModFatture::btnCopiaDescrizioneClick()
{
    // The description is converted to a temporary QVariant with its own value, so salva can
    // recompute the line's description without altering the note being stored. Text typed in the
    // memo but not saved is replaced.
    if (m_row >= 0)
        salva(m_lines[m_row].descrizione);
}

// Changing the text from code does not emit editingFinished, so the name is decoded explicitly
// after the choice. A result of 0 keeps the current code, and the tool panel stays off until the
// lookup is over.
void TfmModFatture::CercaCliente()
{
    EnableToolPanel(false);
    if (m_search) {
        const int chosen = m_search(m_customer->text().trimmed().toInt());
        if (chosen != 0)
            m_customer->setText(QString::number(chosen));
    } else {
        ATTIVA_DECOD(3);
    }
    m_customer->setFocus();
    decodeCustomer();
    EnableToolPanel(true);
}

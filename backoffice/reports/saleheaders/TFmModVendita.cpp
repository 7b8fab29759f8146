/*
 * Builds the window in which an operator filters closed sales, picks one in a grid and edits its
 * header. BtnSelezioneClick turns the filter fields into a SelezioneVendite and puts the result in
 * m_rows; fillGrid shows it, and showCurrent copies the selected row into the edits. Conferma goes
 * the other way: it reads the edits, has TDmModVendita::Salva write them and brings m_rows and the
 * grid up to date. Grid row i stands for m_rows[i], so the two must change together. Input that
 * cannot be read is refused by exception, before m_rows is touched.
 */
#include "TFmModVendita.h"

#include "CheckedStrToDate.h"
#include "FormBase.h"
#include "GridLayoutStore.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

using namespace FormBase;

// Asked by Conferma before it reads the edits; without a yes nothing is written.
const QString TFmModVendita::Responsabilita = QString::fromUtf8(
    "La procedura non terrà traccia delle modifiche apportate, quindi non sarà in grado di "
    "ripristinare in modo automatico le informazioni precedenti alla modifica. La modifica "
    "manuale dei dati scritti dalla procedura è sotto la responsabilità dell'operatore\n\rSi "
    "desidera confermare le modifiche?\n\rPremere Yes per confermare, Cancel per tornare "
    "indietro");

namespace {
// Used both to show and to read back the dates, so a value the operator leaves alone is accepted
// again, to the second.
const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// Joins a date and an hh:mm time into one moment. A dot is taken for the colon, so 08.30 reads as
// 08:30; 24:00 is no valid time and is refused. The message quotes the text as typed.
QDateTime readTime(const QLineEdit *date, const QLineEdit *time)
{
    QDate d;
    CheckedStrToDate(date->text(), d);
    QString t = time->text().trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    const QTime tm = QTime::fromString(t, QStringLiteral("hh:mm"));
    if (!tm.isValid())
        throw RefusedError(QStringLiteral("'%1' non è un'ora valida").arg(time->text()));
    return QDateTime(d, tm);
}

// Seconds are part of the format, so 10/03/2026 12:00 without them is refused. An empty text is
// refused as well; a caller that allows one must test for it first, as Conferma does for the issue
// date.
QDateTime readDateTime(const QLineEdit *edit)
{
    const QDateTime v = QDateTime::fromString(edit->text().trimmed(), DateTimeFormat);
    if (!v.isValid())
        throw RefusedError(QStringLiteral("'%1' non è una data e ora valida").arg(edit->text()));
    return v;
}

// A row of a selection or change table, unbound: the control named name, capped at width.
FormBase::FormField editRow(
    int row, int column, const QString &caption, const char *name, int width)
{
    const QString n = QLatin1String(name);
    return FormBase::TextRow(row, column, caption, n, 1, width, n);
}

// A time typed hh:mm beside the date before it.
FormBase::FormField timeRow(int row, int column, const char *name)
{
    // The row comes without a place in the table, so row and column are set afterwards. Its name
    // repeats the field, as in editRow, and is what buildSelection looks the control up by.
    FormBase::FormField f = FormBase::TimeRow(QLatin1String(name), {});
    f.row = row;
    f.column = column;
    f.name = f.field;
    return f;
}

// A drop-down of fixed choices at the given place. Its control is read back as a QComboBox by
// buildSelection and buildChanges.
FormBase::FormField choiceRow(
    int row, int column, const QString &caption, const char *name, const QStringList &choices)
{
    FormBase::FormField f = FormBase::ColumnChoiceRow(caption, QLatin1String(name), choices, {});
    f.row = row;
    f.column = column;
    f.name = f.field;
    return f;
}
} // namespace

// Without a database m_dm stays null: the window still opens, but the selection and the
// confirmation return at once.
TFmModVendita::TFmModVendita(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_dm(db ? std::make_unique<TDmModVendita>(*db) : nullptr)
{
    setObjectName(QStringLiteral("FmModVendita"));
    setWindowTitle(QStringLiteral("Modifica operazioni di Vendita"));
    setHelpContext(6040);
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    col->addWidget(buildSelection());
    buildGrid(col);
    col->addWidget(buildChanges());
    // Connected once the grid and the edits exist, since showCurrent writes into the edits. From
    // here on, moving to another row replaces whatever was typed and not confirmed.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(780, 560);
}

// The buttons are wired before the grid exists. That works because the handlers reach m_grid
// through `this` at the click, not when they are connected.
void TFmModVendita::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    QPushButton *apply = AddButton(panel, tools, QStringLiteral("BtnSelezione"),
        QStringLiteral("Applica filtri"), QStringLiteral("Conferma selezione"));
    QPushButton *first = AddButton(panel, tools, QStringLiteral("BtnPrimo"), QStringLiteral("|<"));
    QPushButton *prior = AddButton(panel, tools, QStringLiteral("BtnPrec"), QStringLiteral("<"));
    QPushButton *next = AddButton(panel, tools, QStringLiteral("BtnSucc"), QStringLiteral(">"));
    QPushButton *last = AddButton(panel, tools, QStringLiteral("BtnUltimo"), QStringLiteral(">|"));
    // The arrows give up width on a small screen, so that the exit stays in view.
    for (QPushButton *narrow : {first, prior, next, last})
        narrow->setMinimumWidth(32);
    QPushButton *post
        = AddButton(panel, tools, QStringLiteral("BtnConferma"), QStringLiteral("Conferma"));
    QPushButton *cancel
        = AddButton(panel, tools, QStringLiteral("BtnAnnulla"), QStringLiteral("Annulla"));
    tools->addStretch(1);
    QPushButton *help
        = AddButton(panel, tools, QStringLiteral("SpeedButton9"), QStringLiteral("Guida in linea"));
    help->setEnabled(false); // no help files in this installation
    QPushButton *exit = AddButton(
        panel, tools, QStringLiteral("BTN_ESC"), QStringLiteral("uscita dalla funzione"), 2);
    col->addWidget(panel);

    connect(apply, &QPushButton::clicked, this, [this] { BtnSelezioneClick(); });
    connect(post, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Annulla(); });
    // Rows outside the list are ignored, so the arrows need no checks of their own. With 5 rows,
    // ">" on row 4 asks for 5 and does nothing. With no row selected current() is -1, so ">" goes
    // to row 0 and "<" asks for -2. On an empty list ">|" asks for -1.
    auto move = [this](int row) {
        if (row >= 0 && row < m_rows.size())
            m_grid->selectRow(row);
    };
    connect(first, &QPushButton::clicked, this, [move] { move(0); });
    connect(prior, &QPushButton::clicked, this, [this, move] { move(current() - 1); });
    connect(next, &QPushButton::clicked, this, [this, move] { move(current() + 1); });
    connect(last, &QPushButton::clicked, this, [this, move] { move(int(m_rows.size()) - 1); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TFmModVendita::buildSelection()
{
    // A caption and its edit are followed two columns on: the first date is at column 0, its time
    // at 2, the next caption at 3. The empty first choice of the type stands for every type.
    const FormBase::FieldBox sel
        = FormBase::AddFieldBox(this, QStringLiteral("Parametri di selezione"), nullptr,
            {
                editRow(0, 0, QStringLiteral("Periodo dal"), "DEInizio", 100),
                timeRow(0, 2, "MeOraIni"),
                editRow(0, 3, QStringLiteral("al"), "DEFine", 100),
                timeRow(0, 5, "MeOraFine"),
                choiceRow(1, 0, QStringLiteral("Tipo Documento"), "CbTipoSelezione",
                    {QString(), QStringLiteral("RI"), QStringLiteral("FA"), QStringLiteral("SC")}),
                editRow(1, 3, QStringLiteral("Cassa"), "EdCassa", 40),
                editRow(2, 0, QStringLiteral("Progressivo"), "EdProgressivoSelezione", 90),
            });
    const FormBase::FormFields &made = sel.fields;
    const QString today = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
    m_dataIni = made.edit(QStringLiteral("DEInizio"));
    m_dataIni->setText(today);
    m_dataFine = made.edit(QStringLiteral("DEFine"));
    m_dataFine->setText(today);
    m_oraIni = made.edit(QStringLiteral("MeOraIni"));
    m_oraFine = made.edit(QStringLiteral("MeOraFine"));
    // With today in both dates, 00:00 and 23:59 make a period that runs forward, so the filters as
    // first shown select today's operations.
    for (auto [time, hhmm] : {std::pair {m_oraIni, "00:00"}, std::pair {m_oraFine, "23:59"}}) {
        time->setInputMask(QStringLiteral("99:99;_"));
        time->setText(QLatin1String(hhmm));
    }
    // The cast is unchecked: this control has to stay one made by choiceRow.
    m_tipoSel = static_cast<QComboBox *>(made.control(QStringLiteral("CbTipoSelezione")));
    m_cassaSel = made.edit(QStringLiteral("EdCassa"));
    m_cassaSel->setInputMask(QStringLiteral("99;0"));
    m_progSel = made.edit(QStringLiteral("EdProgressivoSelezione"));
    return sel.box;
}

void TFmModVendita::buildGrid(QVBoxLayout *col)
{
    // The six columns and their order are repeated in fillGrid, both in its texts and in its loop;
    // change them together.
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Nr. Operazione"), QStringLiteral("Data inserimento"),
            QStringLiteral("Tipo Documento"), QStringLiteral("Nr. Documento"),
            QStringLiteral("Data stampa documento"), QStringLiteral("Nr. cassa")});
    GridLayoutStore::WidenToTitles(m_grid->horizontalHeader());
    // Whole rows, one at a time: current() relies on this when it takes the first selected range
    // as the selected row.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells only show values. Changes go through the edits below the grid, so that Conferma
    // can check them and ask first.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    col->addWidget(m_grid, 1);
}

QWidget *TFmModVendita::buildChanges()
{
    // Unlike the selection, the type has no empty choice here, as a header is written with one of
    // the three.
    const FormBase::FieldBox mod
        = FormBase::AddFieldBox(this, QStringLiteral("Campi modificabili"), nullptr,
            {
                choiceRow(0, 0, QStringLiteral("Tipo documento"), "CbTipoDocumento",
                    {QStringLiteral("RI"), QStringLiteral("FA"), QStringLiteral("SC")}),
                editRow(0, 2, QStringLiteral("Progressivo"), "EdProgressivo", 90),
                editRow(0, 4, QStringLiteral("Numero documento"), "EdtNumeroDoc", 90),
                editRow(1, 0, QStringLiteral("Data inserimento"), "EdDataInserimento", 150),
                editRow(1, 2, QStringLiteral("Data Emissione Doc"), "EdDataEmissione", 150),
            });
    const FormBase::FormFields &made = mod.fields;
    m_tipo = static_cast<QComboBox *>(made.control(QStringLiteral("CbTipoDocumento")));
    m_prog = made.edit(QStringLiteral("EdProgressivo"));
    m_numero = made.edit(QStringLiteral("EdtNumeroDoc"));
    m_dataIns = made.edit(QStringLiteral("EdDataInserimento"));
    m_dataEm = made.edit(QStringLiteral("EdDataEmissione"));
    return mod.box;
}

TFmModVendita::~TFmModVendita() = default;

// The selected row, or -1 if there is none. Callers also compare it with the size of m_rows before
// they use it as an index.
int TFmModVendita::current() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TFmModVendita::BtnSelezioneClick()
{
    if (!m_dm)
        return;
    SelezioneVendite s;
    // Dates and times are read even when a number is typed and the period will be ignored, so a
    // bad one throws in that case too. The list shown stays as it was.
    s.inizio = readTime(m_dataIni, m_oraIni);
    s.fine = readTime(m_dataFine, m_oraFine);
    s.tipoDocumento = m_tipoSel->currentText();
    // Text that is empty or no number gives 0, which Seleziona takes as no filter on the till or
    // on the number.
    s.cassa = m_cassaSel->text().trimmed().toInt();
    s.progressivo = m_progSel->text().trimmed().toInt();
    // No filter at all leaves the grid alone, whereas a filter that finds nothing gives an empty
    // list and empties it.
    const auto rows = m_dm->Seleziona(s);
    if (!rows)
        return;
    m_rows = *rows;
    fillGrid();
}

void TFmModVendita::fillGrid()
{
    // Read before the row count changes, since a shorter grid can lose its selection. What is kept
    // is the position, not the operation: row 3 stays selected if the new list has more than 3
    // rows, else row 0 is.
    const int keep = current();
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const TestataVendita &t = m_rows[i];
        // In the column order of buildGrid. A document number of 0 means none and is left blank.
        const QString texts[] = {QString::number(t.PROGRESSIVO),
            t.DATAINSERIMENTO.toString(DateTimeFormat), t.TIPODOCUMENTO,
            t.numeroDocumento() ? QString::number(t.numeroDocumento()) : QString(),
            t.DATAEMISSIONEDOC.toString(DateTimeFormat), QString::number(t.CASSA)};
        for (int c = 0; c < 6; ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(texts[c]));
    }
    if (!m_rows.isEmpty())
        m_grid->selectRow(keep >= 0 && keep < m_rows.size() ? keep : 0);
    // Called directly because selecting a row that is already selected signals no change, though
    // its values may be new, as after Conferma. With an empty list it clears the edits.
    showCurrent();
}

void TFmModVendita::showCurrent()
{
    const int i = current();
    // The signal can come with no row selected; the text edits are then emptied, so none of them
    // shows a header that is gone.
    if (i < 0 || i >= m_rows.size()) {
        for (QLineEdit *e : {m_prog, m_numero, m_dataIns, m_dataEm})
            e->clear();
        return;
    }
    const TestataVendita &t = m_rows[i];
    m_tipo->setCurrentText(t.TIPODOCUMENTO);
    m_prog->setText(QString::number(t.PROGRESSIVO));
    m_numero->setText(t.numeroDocumento() ? QString::number(t.numeroDocumento()) : QString());
    m_dataIns->setText(t.DATAINSERIMENTO.toString(DateTimeFormat));
    m_dataEm->setText(t.DATAEMISSIONEDOC.toString(DateTimeFormat));
}

// Nothing is written before Conferma, so going back only means filling the edits again from
// m_rows.
void TFmModVendita::Annulla()
{
    showCurrent();
}

// Checks that there is a row to write, asks for consent, reads the edits into a copy of the row
// and has Salva write it. False means no database, no row or no consent; a value that is refused
// leaves by exception, with m_rows and the edits as they were.
bool TFmModVendita::Conferma()
{
    const int i = current();
    if (!m_dm || i < 0 || i >= m_rows.size())
        return false;
    if (!prompter().askWarningYesNo(Responsabilita))
        return false;
    // A copy, so that what the window does not edit, FRAZIONAMENTO and CASSA, keeps the value
    // read, and m_rows[i] still holds the old key for Salva.
    TestataVendita t = m_rows[i];
    bool ok = false;
    t.PROGRESSIVO = m_prog->text().trimmed().toInt(&ok);
    if (!ok || t.PROGRESSIVO <= 0)
        throw RefusedError(
            QStringLiteral("'%1' non è un numero di operazione valido").arg(m_prog->text()));
    t.TIPODOCUMENTO = m_tipo->currentText();
    t.DATAINSERIMENTO = readDateTime(m_dataIns);
    // The issue date may be empty and is then written as a null date; the insertion date above may
    // not.
    t.DATAEMISSIONEDOC
        = m_dataEm->text().trimmed().isEmpty() ? QDateTime() : readDateTime(m_dataEm);
    // The document number goes as typed: Salva checks it against the type and decides which of the
    // two number fields it fills.
    const TestataVendita written = m_dm->Salva(m_rows[i], t, m_numero->text());
    // Every part of a renumbered sale now carries the new number.
    for (TestataVendita &r : m_rows)
        if (r.PROGRESSIVO == m_rows[i].PROGRESSIVO && written.PROGRESSIVO != r.PROGRESSIVO
            && r.FRAZIONAMENTO != written.FRAZIONAMENTO)
            r.PROGRESSIVO = written.PROGRESSIVO;
    // Only after the loop, which finds the other parts by the old number in m_rows[i]. If part 2
    // of sale 45 becomes 46, the loop gives part 1 the 46 while row i still says 45; replaced
    // earlier, it would match no part left at 45.
    m_rows[i] = written;
    fillGrid();
    return true;
}

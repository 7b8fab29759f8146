/*
 * Shows a table's indexes and fields in two grids, prints or previews its field list, and compares
 * its structure with another table's or one whole database with another. A newly set table or
 * index flows through CaricaStruttura, which reads the structure afresh, fills both grids and
 * announces the field names to listeners. The current table, the ordering index and the field
 * names are the shared state; the print and comparison slots work on that same table. Comparisons
 * gather their lines first, then write them to a file in the program folder and open it. Failures
 * end as messages through the replaceable m_ui, not as exceptions leaving the slots.
 */
#include "TStructureTab.h"

#include "BrowserTabUi.h"
#include "Database.h"
#include "FieldTypeNames.h"
#include "ProgramFolder.h"
#include "StructureCompare.h"
#include "SystemClock.h"
#include "TRpTracciatoTabella.h"
#include "TabButton.h"
#include "TableStructure.h"
#include "WaitCursor.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace quorlo {

namespace {

// Red marks the fields of the index in use, Blue the type and size columns; other cells keep the
// normal text colour.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// Builds a read-only grid with no rows yet. Widths are applied by position, so their order must
// follow the titles.
QTableWidget *grid(QWidget *parent, const QStringList &titles, const QList<int> &widths,
    const QString &hint, const QString &name)
{
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    g->setToolTip(hint);
    g->setStatusTip(hint);
    g->verticalHeader()->hide();
    // Row height is fixed from the font, one text line plus 6 pixels, which is why word wrap is
    // switched off below: a wrapped second line would be cut.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setWordWrap(false);
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths[c]);
    return g;
}

QTableWidgetItem *cell(const QString &text, const QColor &color = {})
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A default-constructed QColor is invalid, so callers that pass no colour leave the foreground
    // to the view.
    if (color.isValid())
        item->setForeground(color);
    return item;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Sì") : QStringLiteral("No");
}

// The columns keep their set widths, widened where a title or a value needs more.
void fitColumns(QTableWidget *g)
{
    for (int c = 0; c < g->columnCount(); ++c) {
        // The width must be read before resizeColumnToContents overwrites it. With a set width of
        // 60, contents needing 82 give 82, while contents needing 40 leave 60.
        const int set = g->columnWidth(c);
        g->resizeColumnToContents(c);
        g->setColumnWidth(c, std::max(set, g->columnWidth(c)));
    }
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TStructureTab::TStructureTab(TableChooser &chooser, QWidget *parent)
    : QWidget(parent)
    , m_chooser(chooser)
    , m_ui(&BrowserTabUi::standard())
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    SpeedButton20 = tabButton(this, QStringLiteral("Stampa"),
        QStringLiteral("Stampa tracciato tabella"), QStringLiteral("SpeedButton20"));
    SpeedButton21 = tabButton(this, QStringLiteral("Anteprima"),
        QStringLiteral("Anteprima tracciato tabella"), QStringLiteral("SpeedButton21"));
    BtnConfrontaStrutturaTabella = tabButton(this, QStringLiteral("Confronta tabella"),
        QStringLiteral("Confronta struttura tabella"),
        QStringLiteral("BtnConfrontaStrutturaTabella"));
    BtnConfrontaStrutturaDatabase = tabButton(this, QStringLiteral("Confronta database"),
        QStringLiteral("Confronta struttura database"),
        QStringLiteral("BtnConfrontaStrutturaDatabase"));
    for (QToolButton *b :
        {SpeedButton20, SpeedButton21, BtnConfrontaStrutturaTabella, BtnConfrontaStrutturaDatabase})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    m_splitter = new QSplitter(Qt::Vertical, this);
    // The indexes go above the fields. The stretch factors below refer to positions 0 and 1, so
    // they depend on the order of the addWidget calls: spare height is shared 1 to 3 in favour of
    // the fields.
    SG_INDICI = grid(m_splitter,
        {QStringLiteral("N°"), QStringLiteral("Indice"), QStringLiteral("Campi"),
            QStringLiteral("Primary"), QStringLiteral("Unique"), QStringLiteral("Descending"),
            QStringLiteral("CaseSensitive"), QStringLiteral("NonMaintained")},
        {30, 125, 178, 47, 41, 40, 38, 35}, QStringLiteral("Lista indici della tabella"),
        QStringLiteral("SG_INDICI"));
    SG_DESCRCAMPI = grid(m_splitter,
        {QStringLiteral("N°"), QStringLiteral("Nome campo"), QStringLiteral("Tipo"),
            QStringLiteral("Dim."), QStringLiteral("Default"), QStringLiteral("Richiesto"),
            QStringLiteral("IsNull")},
        {30, 182, 60, 75, 75, 53, 58}, QStringLiteral("Lista campi della tabella"),
        QStringLiteral("SG_DESCRCAMPI"));
    m_splitter->addWidget(SG_INDICI);
    m_splitter->addWidget(SG_DESCRCAMPI);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 3);
    layout->addWidget(m_splitter, 1);

    connect(SpeedButton20, &QToolButton::clicked, this, &TStructureTab::BTN_STAMPAClick);
    connect(SpeedButton21, &QToolButton::clicked, this, &TStructureTab::BTN_ANTEPRIMAClick);
    connect(BtnConfrontaStrutturaTabella, &QToolButton::clicked, this,
        &TStructureTab::BtnConfrontaStrutturaTabellaClick);
    connect(BtnConfrontaStrutturaDatabase, &QToolButton::clicked, this,
        &TStructureTab::BtnConfrontaStrutturaDatabaseClick);
    // Run last because it touches the grids, the splitter and a button, which must all exist by
    // then.
    AbilitaStruttura();
}

TStructureTab::~TStructureTab() = default;

// The index name belongs to the previous table, so it is dropped before loading; the new table
// starts with its primary index marked.
void TStructureTab::setTable(const BrowserTable &table)
{
    m_table = table;
    m_indexName.clear();
    AbilitaStruttura();
    CaricaStruttura();
}

void TStructureTab::setIndexName(const QString &indexName)
{
    // The index grid displays this text for the primary index, while readTableStructure is given
    // an empty name for it. Any other name is passed on as it is.
    m_indexName = indexName == QLatin1String("<indice primario>") ? QString() : indexName;
    CaricaStruttura();
}

void TStructureTab::AbilitaStruttura()
{
    // Both an open database and a table name are needed. A database alone still allows the
    // database comparison, whose button is not disabled here.
    const bool on = m_table.db && !m_table.tableName.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(SG_INDICI), static_cast<QWidget *>(SG_DESCRCAMPI),
             static_cast<QWidget *>(m_splitter)}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    BtnConfrontaStrutturaTabella->setEnabled(on);
    // Without a database a leftover table name is meaningless, so it is cleared and later checks
    // see one consistent "no table" state.
    if (!on)
        m_table.tableName.clear();
}

void TStructureTab::clearGrids()
{
    SG_INDICI->setRowCount(0);
    SG_DESCRCAMPI->setRowCount(0);
    m_fieldNames.clear();
}

void TStructureTab::CaricaStruttura()
{
    // Clearing comes first so that an early return or a failed read cannot leave the previous
    // table's rows or field names behind.
    clearGrids();
    if (!m_table.db || m_table.tableName.isEmpty()) {
        // Listeners are told even when there is no table, with an empty list, so they drop the old
        // field names.
        emit fieldListChanged(m_fieldNames);
        return;
    }
    TableStructure s;
    try {
        s = readTableStructure(*m_table.db, m_table.tableName, m_indexName);
    } catch (const std::exception &e) {
        // The empty list goes out before the message is shown, so listeners are already up to date
        // while the user reads it.
        emit fieldListChanged(m_fieldNames);
        m_ui->showError(this, errorText(e));
        return;
    }
    SG_INDICI->setRowCount(int(s.indexes.size()));
    for (int i = 0; i < s.indexes.size(); ++i) {
        const StructureIndex &ix = s.indexes[i];
        SG_INDICI->setItem(i, 0, cell(QString::number(i + 1)));
        SG_INDICI->setItem(i, 1, cell(ix.displayName()));
        SG_INDICI->setItem(i, 2, cell(ix.fieldsText()));
        SG_INDICI->setItem(i, 3, cell(yesNo(ix.options & IndicePrimario)));
        SG_INDICI->setItem(i, 4, cell(yesNo(ix.options & IndiceUnico)));
        SG_INDICI->setItem(i, 5, cell(yesNo(ix.options & IndiceDiscendente)));
        // Shown inverted: an index with this option set reads "No" under CaseSensitive.
        SG_INDICI->setItem(i, 6, cell(yesNo(!(ix.options & IndiceMaiuscMinusc))));
        // Every index is kept up by the engine.
        SG_INDICI->setItem(i, 7, cell(yesNo(false)));
    }
    SG_DESCRCAMPI->setRowCount(int(s.fields.size()));
    for (int r = 0; r < s.fields.size(); ++r) {
        const StructureField &f = s.fields[r];
        SG_DESCRCAMPI->setItem(r, 0, cell(QString::number(f.number)));
        // Membership in the index selected by m_indexName decides the colour, so changing the
        // index means loading the structure again.
        SG_DESCRCAMPI->setItem(r, 1,
            cell(f.name, s.isIndexField(f.name) ? Red : palette().color(QPalette::WindowText)));
        SG_DESCRCAMPI->setItem(r, 2, cell(NomeTipoCampo(f.typeCode()), Blue));
        // A size of 0 is shown as a dash rather than a number; a 60-character string field shows
        // 60.
        SG_DESCRCAMPI->setItem(
            r, 3, cell(f.size == 0 ? QStringLiteral("  - ") : QString::number(f.size), Blue));
        SG_DESCRCAMPI->setItem(r, 4, cell(f.defaultText));
        SG_DESCRCAMPI->setItem(r, 5, cell(yesNo(f.required)));
        SG_DESCRCAMPI->setItem(r, 6, cell(yesNo(f.isNull)));
        m_fieldNames << f.name;
    }
    fitColumns(SG_INDICI);
    fitColumns(SG_DESCRCAMPI);
    emit fieldListChanged(m_fieldNames);
}

void TStructureTab::printFieldList(bool preview)
{
    if (!m_table.db || m_table.tableName.isEmpty())
        return;
    try {
        ReportDocument doc;
        {
            // The inner block ends the wait cursor before the report is shown. If building the
            // document throws, unwinding restores the cursor before the error message too.
            WaitCursor wait;
            doc = TracciatoTabellaDocument(*m_table.db, m_table.tableName);
        }
        m_ui->showReport(this, doc, preview);
    } catch (const std::exception &e) {
        m_ui->showError(this, errorText(e));
    }
}

void TStructureTab::BTN_STAMPAClick()
{
    printFieldList(false);
}

void TStructureTab::BTN_ANTEPRIMAClick()
{
    printFieldList(true);
}

QString TStructureTab::tableText(const BrowserTable &table) const
{
    return table.sourceText + QLatin1Char('/') + table.tableName;
}

void TStructureTab::showTextReport(const QString &path, const QStringList &lines)
{
    try {
        // When the file can't be written it is not opened either, since an older report could
        // still be lying at that path.
        writeReportFile(path, lines);
    } catch (const std::exception &e) {
        m_ui->showError(this, errorText(e));
        return;
    }
    m_ui->openTextFile(this, path);
}

void TStructureTab::BtnConfrontaStrutturaTabellaClick()
{
    if (!m_table.db || m_table.tableName.isEmpty())
        return;
    // An empty optional means nothing was chosen; the slot then leaves without writing a file.
    const std::optional<BrowserTable> other = m_chooser.chooseTable(this);
    if (!other || !other->db || other->tableName.isEmpty())
        return;
    const QString path
        = QDir(ProgramFolder::path()).filePath(QString::fromLatin1(ConfrontoStrutturaFile));
    const QString name1 = tableText(m_table);
    const QString name2 = tableText(*other);
    const QDateTime now = SystemClock::now();
    // The header alone is the fallback: if reading either structure throws, the report still names
    // both tables. The same time is used for both versions.
    QStringList lines = confrontoStrutturaHeader(name1, name2, now);
    // The error is kept as text and shown after the block, once the normal cursor is back.
    QString error;
    {
        WaitCursor wait;
        try {
            const TableStructure t1 = readTableStructure(*m_table.db, m_table.tableName);
            const TableStructure t2 = readTableStructure(*other->db, other->tableName);
            lines = confrontoStrutturaLines(t1, t2, name1, name2, now);
        } catch (const std::exception &e) {
            error = errorText(e);
        }
    }
    if (!error.isEmpty())
        m_ui->showError(this, error);
    showTextReport(path, lines);
}

void TStructureTab::BtnConfrontaStrutturaDatabaseClick()
{
    // No table is needed here, only the two databases.
    if (!m_table.db)
        return;
    const std::optional<BrowserTable> other = m_chooser.chooseSource(this);
    if (!other || !other->db)
        return;
    const QString path
        = QDir(ProgramFolder::path()).filePath(QString::fromLatin1(ConfrontoDirectoryFile));
    QStringList lines;
    QString error;
    {
        WaitCursor wait;
        try {
            // The address of lines is passed as well as taking the result: when the comparison
            // throws, the assignment never happens and lines keeps whatever was put in it until
            // then, which is still written to the report.
            lines = confrontoDirectoryLines(*m_table.db, m_table.sourceText, *other->db,
                other->sourceText, SystemClock::now(), &lines,
                [this](int done, int total) { emit progressChanged(done * 100 / total); });
        } catch (const std::exception &e) {
            error = errorText(e);
        }
    }
    if (!error.isEmpty())
        m_ui->showError(this, error);
    showTextReport(path, lines);
    AbilitaStruttura();
}

} // namespace quorlo

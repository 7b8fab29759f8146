/*
 * Shows four counter tables on four pages, with one set of navigators that pageChanged points at
 * the table in front. The first page is for viewing only; the other three can be edited. The last
 * one also has a year, with two buttons that step it through CambiaAnno. Edits are posted by the
 * navigator, and leaving the form drops whatever is still pending.
 */
#include "TFRM_TABELL2.h"

#include "DatasetErrors.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "FormBase.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using FormBase::ColumnRow;

// One page of the form: its tab, its table, its help number and the fields it shows.
struct PageDef {
    const char *caption;
    const char *table;
    int helpContext;
    QList<FormBase::FormField> fields; // "DB_<FIELD>"
};

// Positions carry meaning here. Page 0 is the read-only one, CambiaAnno works on table 3, and a
// year must be the last field of its page because buildPage takes it with fields.last().
const PageDef kPages[TFRM_TABELL2::PageCount] = {
    {"&1 Num. vendita", "TAB_NUMV", 4340,
        {ColumnRow(QStringLiteral("Cassa"), QStringLiteral("CASSA")),
            ColumnRow(QStringLiteral("Progressivo"), QStringLiteral("PROGRESSIVOVENDITA"))}},
    {"&2 Num. ricevute", "Tab_numr", 4350,
        {ColumnRow(QStringLiteral("Progressivo"), QStringLiteral("PROGRESSIVO"))}},
    {"&3 Num. fatture vendita", "Tab_numf", 4360,
        {ColumnRow(QStringLiteral("Progressivo"), QStringLiteral("PROGRESSIVO"))}},
    {"&4 Num. fatture clienti", "T_numfatture", 4370,
        {ColumnRow(QStringLiteral("Progressivo"), QStringLiteral("ID")),
            ColumnRow(QStringLiteral("Progressivo provv"), QStringLiteral("IDPROVVISORIO")),
            ColumnRow(QStringLiteral("Anno"), QStringLiteral("ANNO"))}},
};

const QString kAnno = QStringLiteral("ANNO");

} // namespace

TFRM_TABELL2::TFRM_TABELL2(Database *cuvoro, QWidget *parent, TDeskPrompter *prompter)
    : TDataForm(parent)
{
    setObjectName(QStringLiteral("FRM_TABELL2"));
    setWindowTitle(QStringLiteral("Tabelle Numeratori"));
    if (prompter)
        setPrompter(prompter);

    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    col->addWidget(m_pages, 1);
    addStatusBar(col);
    for (int n = 0; n < PageCount; ++n)
        m_pages->addTab(buildPage(cuvoro, n), QString::fromUtf8(kPages[n].caption));
    SetKeyViolationHandler();
    // Connected after the pages are added, so that pageChanged does not run while some tables are
    // still missing; page 0 is then set up by hand.
    connect(m_pages, &QTabWidget::currentChanged, this, &TFRM_TABELL2::pageChanged);
    resize(520, 320);
    pageChanged(0);
}

DatasetErrors::Handler TFRM_TABELL2::failureHandler()
{
    return [this](const QString &message) { showFailure(message); };
}

void TFRM_TABELL2::buildToolPanel(QVBoxLayout *col)
{
    // The navigators follow the page's table (see pageChanged).
    const FormBase::MasterFrame frame
        = FormBase::AddMasterPanel(*this, col, nullptr, failureHandler());
    setToolPanel(frame.panel);
    m_nav2 = frame.navigators.move;
    m_nav1 = frame.navigators.post;
    m_nav3 = frame.navigators.insertDelete;
    addExitButton(frame.tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QStringLiteral("Ritorno al menù (Alt+U)"));
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this), &QShortcut::activated, this,
        &TFRM_TABELL2::reject);
}

// Opens the table of page n and binds its fields. The table and the mapper are children of the
// form and are kept by page number.
QWidget *TFRM_TABELL2::buildPage(Database *cuvoro, int n)
{
    const PageDef &p = kPages[n];
    m_tb[size_t(n)] = new Table(cuvoro, QLatin1String(p.table), this);
    m_tb[size_t(n)]->setObjectName(QStringLiteral("TB_%1").arg(n));
    m_tb[size_t(n)]->open();
    auto *mapper = new DatasetMapper(this);
    mapper->setErrorHandler(failureHandler());
    mapper->setDataset(m_tb[size_t(n)]);
    // The cash desks' counters are shown only: the sale programs own them.
    mapper->setReadOnly(n == 0);
    m_mappers[size_t(n)] = mapper;
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    FormBase::ColumnOptions options;
    options.namePrefix = QStringLiteral("DB_");
    QList<FormBase::FormField> column;
    for (const FormBase::FormField &f : p.fields) {
        // The year is held back from the ordinary column because it needs buttons beside it.
        if (f.field != kAnno)
            column << f;
    }
    QList<QWidget *> edits;
    const FormBase::FormFields made = FormBase::LayOutColumn(page, form, mapper, column, options);
    for (const FormBase::FormField &f : column)
        edits << made.edit(f.field);
    // A shorter column means that a year was held back: the last page has three fields and a
    // column of two, so it gets the year row.
    if (column.size() < p.fields.size())
        edits << buildYearRow(page, form, mapper, p.fields.last());
    for (QWidget *edit : edits)
        edit->setEnabled(n != 0);
    return page;
}

// Puts the year's edit and its two buttons on one line and returns the edit, so that buildPage can
// enable it with the others.
QLineEdit *TFRM_TABELL2::buildYearRow(
    QWidget *page, QFormLayout *form, DatasetMapper *mapper, FormBase::FormField year)
{
    auto *box = new QWidget(page);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    year.name = QStringLiteral("DB_") + year.field;
    year.hint = year.label;
    const QString caption = year.label;
    // The caption was saved just above for addRow; left in the field as well, it would appear
    // twice.
    year.label.clear(); // the column's caption
    QLineEdit *edit = FormBase::LayOutLine(box, h, mapper, {year}).edit(year.field);
    // The year arrows: back one year, on one year.
    const QList<QPushButton *> arrows = FormBase::AddButtons(box, h,
        {{QStringLiteral("BtnAnnoGiu"), QStringLiteral("-"), false, 30},
            {QStringLiteral("BtnAnnoSu"), QStringLiteral("+"), false, 30}});
    for (int i = 0; i < arrows.size(); ++i) {
        // The first button steps by -1, the second by 1. Exceptions are caught here so that none
        // passes into Qt's event loop.
        connect(arrows.at(i), &QPushButton::clicked, this, [this, step = i == 0 ? -1 : 1] {
            try {
                CambiaAnno(step);
            } catch (...) {
                DatasetErrors::report(this, failureHandler());
            }
        });
    }
    form->addRow(caption, box);
    return edit;
}

TFRM_TABELL2::~TFRM_TABELL2() = default;

void TFRM_TABELL2::setPage(int n)
{
    m_pages->setCurrentIndex(n);
}

// During an insertion, moving and a further insert or delete are off, while post and cancel stay
// on. On page 0 only moving is left.
void TFRM_TABELL2::pageChanged(int n)
{
    if (n < 0)
        return;
    Table *t = m_tb[size_t(n)];
    setMasterDataset(t, m_mappers[size_t(n)]);
    const bool inserting = t->state() == DatasetState::Insert;
    m_nav2->setEnabled(!inserting);
    m_nav3->setEnabled(!inserting && n != 0);
    m_nav1->setEnabled(n != 0);
    m_nav2->setProperty("Tag", inserting ? 1 : 0);
    m_nav3->setProperty("Tag", n == 0 ? -1 : (inserting ? 1 : 0));
    for (DatasetNavigator *nav : {m_nav1, m_nav2, m_nav3})
        nav->setDataset(t);
    setHelpContext(kPages[n].helpContext);
}

// Reads the year by parsing 1 January of it, so 2023 with a delta of 1 gives 2024. A blank or
// unreadable year counts from today's year instead.
int TFRM_TABELL2::AnnoSuccessivo(const QVariant &anno, int delta, const QDate &today)
{
    const QDate start = QDate::fromString(
        QStringLiteral("01/01/") + anno.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return (start.isValid() ? start.year() : today.year()) + delta;
}

void TFRM_TABELL2::CambiaAnno(int delta)
{
    Table *t = m_tb[3];
    // With no rows there is no year to change, unless a new row is being inserted into the empty
    // table.
    if (t->isEmpty() && !t->isEditing())
        return;
    const int year = AnnoSuccessivo(t->value(QStringLiteral("ANNO")), delta, SystemClock::today());
    // The row is put in edit if needed and left there: the new year is stored only when it is
    // posted, and further clicks go on from the value already set.
    if (!t->isEditing())
        t->edit();
    t->setValue(QStringLiteral("ANNO"), year);
}

void TFRM_TABELL2::reject()
{
    // Changes not posted are dropped without a question.
    for (Table *t : m_tb) {
        // This includes a year changed with the buttons but not yet posted.
        if (t->isEditing())
            t->cancel();
    }
    QDialog::reject();
}

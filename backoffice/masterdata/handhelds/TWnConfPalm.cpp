/*
 * Lets the operator mark what goes to the handhelds, edit their parameters and start the export.
 * The data work lies in a TDmConfPalm, whose datasets feed the grids and the parameter fields. A
 * change of menu date rebuilds the article list; an edit in a selection grid sets that page's
 * entry in m_marks, which CanClose turns into a question. Esporta hands the module two callbacks
 * that drive the step list and the bar. The module has to exist before the pages are built, and
 * its datasets are released before it is destroyed.
 */
#include "TWnConfPalm.h"

#include "DataMenu.h"
#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "FormBase.h"
#include "MemTable.h"
#include "TDeskPrompter.h"
#include "TDmConfPalm.h"
#include "Table.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The empty date: the edit's minimum, shown blank.
const QDate kVuota(2000, 1, 1);

// The mark column of the selection pages, shown as a check box whose two states stand for the
// texts "S" and "N" in the field.
DatasetColumn check(const QString &field)
{
    DatasetColumn c(field, QStringLiteral("Da Esportare"), 90);
    c.checkedValue = QStringLiteral("S");
    c.uncheckedValue = QStringLiteral("N");
    return c;
}

DatasetColumn readOnly(const QString &field, const QString &caption, int width)
{
    DatasetColumn c(field, caption, width);
    c.readOnly = true;
    return c;
}
// A memo's lines on one row of the grid.
DatasetColumn oneLine(DatasetColumn c)
{
    // Only the shown text changes, not the field. The CR LF pair goes first, so "A\r\nB" becomes
    // "A B"; replacing the single LF first would leave the CR behind.
    c.display = [](const QVariant &v) {
        return v.toString()
            .replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    return c;
}
} // namespace

// The order matters: the prompter is set before the module receives its address, and the error
// handler before the builders below copy it into their grids and fields. With an unusable module
// no selection or parameter page is built and the export button stays disabled, so the datasets
// are not touched here.
TWnConfPalm::TWnConfPalm(Database *cuvoro, Database *touch, int maxExportCode,
    const QString &folder, QWidget *parent, TDeskPrompter *prompter)
    : TDataForm(parent)
{
    if (prompter)
        setPrompter(prompter);
    setObjectName(QStringLiteral("WnConfPalm"));
    setWindowTitle(QStringLiteral("Configurazione ed esportazione dati ai palmari"));
    resize(900, 640);
    setErrorHandler([this](const QString &m) { report(m); });
    m_dm = std::make_unique<TDmConfPalm>(cuvoro, touch, &this->prompter(), maxExportCode);

    auto *col = new QVBoxLayout(this);
    buildToolPanel(col, folder);
    buildMenuDate(col);
    m_pages = new QTabWidget(this);
    col->addWidget(m_pages, 1);
    if (m_dm->usable()) {
        buildSelectionPages();
        buildParametersPage();
    }
    buildExportPage();
    m_pages->setCurrentIndex(0);
    m_esporta->setEnabled(m_dm->usable());
}

void TWnConfPalm::buildToolPanel(QVBoxLayout *col, const QString &folder)
{
    using FormBase::DialogRow, FormBase::RowKind;
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    const FormBase::FormFields made = FormBase::LayOutLine(panel, tools, nullptr,
        {
            DialogRow(QStringLiteral("Esporta"), QStringLiteral("BtnEsporta"), RowKind::PushButton),
            DialogRow(QStringLiteral("Selezione Path"), QStringLiteral("BtnSelezionePath"),
                RowKind::PushButton),
            DialogRow(QStringLiteral("Directory di scambio"), QStringLiteral("EdDirectory"),
                RowKind::ReadOnly),
        });
    m_esporta = qobject_cast<QPushButton *>(made.control(QStringLiteral("BtnEsporta")));
    m_folder = made.edit(QStringLiteral("EdDirectory"));
    m_folder->setText(folder);
    col->addWidget(panel);
    connect(m_esporta, &QPushButton::clicked, this, [this] { Esporta(); });
    connect(qobject_cast<QPushButton *>(made.control(QStringLiteral("BtnSelezionePath"))),
        &QPushButton::clicked, this, [this] {
            // The chooser starts at the present folder and returns an empty string when cancelled,
            // which keeps that folder.
            const QString f = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
            if (!f.isEmpty())
                setExchangeFolder(f);
        });
}

void TWnConfPalm::buildMenuDate(QVBoxLayout *col)
{
    using FormBase::DialogRow, FormBase::RowKind;
    auto *top = new QHBoxLayout;
    const FormBase::FormFields made = FormBase::LayOutLine(this, top, nullptr,
        {
            DialogRow(QStringLiteral("Menu del giorno:"), QStringLiteral("EdDataMenu"),
                RowKind::CalendarDate, 0, QStringLiteral("Data")),
            FormBase::StretchRow(),
            DialogRow(QStringLiteral("Esci"), QStringLiteral("BTN_ESC"), RowKind::PushButton, 0,
                QStringLiteral("uscita dalla funzione")),
        });
    m_date = qobject_cast<QDateEdit *>(made.control(QStringLiteral("EdDataMenu")));
    m_date->setMinimumDate(kVuota);
    // Qt shows this text in place of the minimum date. It is a blank and not an empty string,
    // because an empty one switches the feature off and 1 January 2000 would appear.
    m_date->setSpecialValueText(QStringLiteral(" "));
    m_date->setDate(kVuota);
    col->addLayout(top);
    // Leaving goes through close, so closeEvent can still ask about marks not yet exported.
    connect(qobject_cast<QPushButton *>(made.control(QStringLiteral("BTN_ESC"))),
        &QPushButton::clicked, this, &QDialog::close);
    // Connected after the initial setDate, so building the window does not load the list. The slot
    // catches everything, since an exception must not travel through Qt's signal delivery.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        try {
            m_dm->LoadArticleList(DataMenu());
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
}

// Builds one grid page and ties it to its entry in m_grids and m_marks, both indexed by m. Returns
// the page's layout so that the caller can add to it, as the search keys do with their counter.
QVBoxLayout *TWnConfPalm::addSelectionPage(
    Modifica m, Dataset *ds, const QString &title, const QList<DatasetColumn> &cols)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *grid = new DatasetGrid(w);
    grid->setObjectName(QStringLiteral("Grid") + QString::number(m));
    grid->setErrorHandler(errorHandler());
    grid->setSortable(false);
    grid->setDataset(ds);
    grid->setColumns(cols);
    l->addWidget(grid, 1);
    m_grids[m] = grid;
    m_pages->addTab(w, title);
    // The mark is set as soon as the dataset enters an editing state, before anything is posted.
    // The key counter follows each state change too, because SearchKeysLeft counts the edit in
    // progress.
    connect(ds, &Dataset::stateChanged, this, [this, ds, m] {
        if (ds->isEditing())
            m_marks[m] = true;
        if (m == Tasti)
            updateKeyPanel();
    });
    return l;
}

// Each page leaves only its mark editable. The articles carry it in ESPORTA of the export list,
// the other four in FL_PALMARE of their own table.
void TWnConfPalm::buildSelectionPages()
{
    addSelectionPage(Articoli, &m_dm->HandheldExportList(), QStringLiteral("Articoli da Esportare"),
        {readOnly(QStringLiteral("ID"), QStringLiteral("Codice Articolo"), 90),
            readOnly(QStringLiteral("CT_TASTO"), QStringLiteral("Gruppo"), 60),
            oneLine(readOnly(QStringLiteral("DD_TASTO"), QStringLiteral("Desc. gruppo"), 150)),
            readOnly(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione Articolo"), 260),
            check(QStringLiteral("ESPORTA"))});
    const auto flagged = [this](Modifica m, Dataset *ds, const QString &title, const QString &code,
                             const QString &description) {
        addSelectionPage(m, ds, title,
            {readOnly(QStringLiteral("ID"), code, 90),
                readOnly(QStringLiteral("DESCRIZIONE"), description, 300),
                check(QStringLiteral("FL_PALMARE"))});
    };
    flagged(Varianti, &m_dm->TtVarianti(), QStringLiteral("Varianti da Esportare"),
        QStringLiteral("Codice Variante"), QStringLiteral("Descrizione Variante"));
    flagged(Messaggi, &m_dm->TtMessaggi(), QStringLiteral("Messaggi da Esportare"),
        QStringLiteral("Codice Messaggio"), QStringLiteral("Descrizione Messaggio"));
    flagged(Sale, &m_dm->TtSale(), QStringLiteral("Sale da Esportare"),
        QStringLiteral("Codice Sala"), QStringLiteral("Descrizione Sala"));
    QVBoxLayout *keys = addSelectionPage(Tasti, &m_dm->TtTasti(), QStringLiteral("Tasti Ricerca"),
        {readOnly(QStringLiteral("TASTI"), QStringLiteral("Tasto"), 60),
            check(QStringLiteral("FL_PALMARE"))});
    m_keyPanel = static_cast<QLabel *>(FormBase::NewDialogControl(
        this, FormBase::DialogRow({}, QStringLiteral("PnTasti"), FormBase::RowKind::Caption)));
    // Placed at index 0, above the grid that addSelectionPage has already put into the layout.
    keys->insertWidget(0, m_keyPanel);
    // Added to the stateChanged link of the page, so the counter also follows changes of data that
    // leave the state as it was.
    connect(&m_dm->TtTasti(), &Dataset::dataChanged, this, [this] { updateKeyPanel(); });
    updateKeyPanel();
}

// One mapper ties the fields to the current row of the parameter table, and the navigator moves,
// inserts, deletes and posts on that same dataset. The fields are looked up afterwards by their
// column names.
void TWnConfPalm::buildParametersPage()
{
    // The handhelds' parameters; the password shows as "*".
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    using B = DatasetNavigator;
    l->addWidget(
        FormBase::AddNavigator(w, nullptr, QStringLiteral("NvParametri"), &m_dm->TtPalmParam(),
            {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel,
                B::Refresh},
            errorHandler()),
        0, Qt::AlignLeft);
    auto *form = new QFormLayout;
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(&m_dm->TtPalmParam());
    mapper->setErrorHandler(errorHandler());
    using FormBase::ColumnRow;
    const FormBase::FormFields fields = FormBase::LayOutColumn(w, form, mapper,
        {
            ColumnRow(QStringLiteral("Codice palmare"), QStringLiteral("ID_PALMARE")),
            ColumnRow(QStringLiteral("Password"), QStringLiteral("CD_PASSWORD")),
            ColumnRow(QStringLiteral("Codice Cameriere"), QStringLiteral("CT_CAMERIERE")),
            ColumnRow(QStringLiteral("Codice messaggio di livello"), QStringLiteral("CD_LIVELLO")),
            ColumnRow(QStringLiteral("Codice messaggio di storno"), QStringLiteral("CD_STORNO")),
        });
    // The longest texts the handheld takes.
    for (const char *field : {"CD_PASSWORD", "CD_LIVELLO", "CD_STORNO"})
        fields.edit(QLatin1String(field))->setMaxLength(5);
    m_password = fields.edit(QStringLiteral("CD_PASSWORD"));
    // Masks the display only; the edit still holds the real text for the mapper.
    m_password->setEchoMode(QLineEdit::Password);
    l->addLayout(form);
    l->addStretch(1);
    m_pages->addTab(w, QStringLiteral("Parametri"));
}

// The page is built without a parent and kept out of the tabs; the first step of an export adds
// it, and from then on the tab widget owns it.
void TWnConfPalm::buildExportPage()
{
    // The export's steps, shown once an export starts.
    m_exportPage = new QWidget;
    auto *el = new QVBoxLayout(m_exportPage);
    m_steps = new QListWidget(m_exportPage);
    m_steps->setObjectName(QStringLiteral("LvPassi"));
    // The rows follow the order of Passi, so the number given to the step callback is also the
    // row's index.
    for (const QString &s : TDmConfPalm::Passi()) {
        auto *item = new QListWidgetItem(s, m_steps);
        // Enabled but not user-checkable: the box shows the state of the step, and a click cannot
        // change it.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    el->addWidget(m_steps, 1);
    m_progress = new QProgressBar(m_exportPage);
    m_progress->setObjectName(QStringLiteral("PbProgresso"));
    m_progress->setValue(0);
    el->addWidget(m_progress);
}

TWnConfPalm::~TWnConfPalm()
{
    // The export's page has no parent until the first export shows it.
    if (m_pages->indexOf(m_exportPage) < 0)
        delete m_exportPage;
    // The grids and the mapper are child objects, which Qt destroys after the members of this
    // class, m_dm included. They have to be released here, while the module still lives.
    FormBase::ReleaseDatasets(m_dm.get());
}

// The blank date comes back as an invalid QDate, which LoadArticleList takes as today. The
// earliest date that counts is therefore 2 January 2000.
QDate TWnConfPalm::DataMenu() const
{
    return m_date->date() > kVuota ? m_date->date() : QDate();
}

// The reverse of DataMenu: an invalid date blanks the edit. When the date really changes,
// dateChanged also rebuilds the article list.
void TWnConfPalm::setDataMenu(const QDate &date)
{
    m_date->setDate(date.isValid() ? date : kVuota);
}

void TWnConfPalm::setExchangeFolder(const QString &folder)
{
    m_folder->setText(folder);
}

void TWnConfPalm::updateKeyPanel()
{
    // The page's signals are connected before the label is created, hence the null check.
    if (m_keyPanel)
        m_keyPanel->setText(QStringLiteral("Selezione tasti ricerca ( 14 lettere ): restanti ")
            + QString::number(m_dm->SearchKeysLeft()) + QStringLiteral(" su 14"));
}

void TWnConfPalm::resetSteps()
{
    for (int i = 0; i < m_steps->count(); ++i)
        m_steps->item(i)->setCheckState(Qt::Unchecked);
    m_progress->setValue(0);
}

// Runs the export with the chosen folder and menu date. The module returns only after its success
// message, so the ticks stay visible until then and are cleared afterwards; a failure clears them
// before it is reported.
void TWnConfPalm::Esporta()
{
    if (m_dm->CheckSearchKeys())
        std::fill(std::begin(m_marks), std::end(m_marks), false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const auto step = [this](int i) {
            if (m_pages->indexOf(m_exportPage) < 0)
                m_pages->addTab(m_exportPage, QStringLiteral("Esportazione"));
            m_pages->setCurrentWidget(m_exportPage);
            // The wait cursor covers the rebuild of the handheld tables. From the first file on,
            // the step list and the bar show the progress instead.
            if (i == 0 && QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            // The start of a step closes the one before it: step 2 ticks row 1 and half-ticks row
            // 2.
            if (i > 0)
                m_steps->item(i - 1)->setCheckState(Qt::Checked);
            m_steps->item(i)->setCheckState(Qt::PartiallyChecked);
            // Painted at once: the export runs no event loop of its own.
            m_pages->repaint();
        };
        // A step whose rows are all written shows as done.
        const auto progress = [this](int done, int total) {
            // A progress bar whose minimum and maximum are both 0 turns into an endless busy
            // display. With 0 of 0 rows the maximum becomes 1, the value stays 0 and the step
            // still counts as done.
            m_progress->setMaximum(std::max(total, 1));
            m_progress->setValue(done);
            // No further step call follows the last one, so its row is ticked here, when done
            // reaches total. Only the running step is half-ticked, so the loop changes no other
            // row.
            if (done == total)
                for (int i = 0; i < m_steps->count(); ++i)
                    if (m_steps->item(i)->checkState() == Qt::PartiallyChecked)
                        m_steps->item(i)->setCheckState(Qt::Checked);
        };
        if (m_dm->Esporta(m_folder->text(), DataMenu(), step, progress))
            resetSteps();
    } catch (...) {
        resetSteps();
        DatasetErrors::report(this, errorHandler());
    }
    // Needed when the export stops or throws before its first step; after that step the cursor has
    // already been restored and the loop finds nothing.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Reads the stored menu date at the first showing only. Qt sends this event again when a hidden or
// minimised window returns, and a second reading would overwrite the date chosen meanwhile.
// Without a stored date the edit stays blank.
void TWnConfPalm::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    bool found = false;
    const QDateTime date = LeggiDataMenu(&found);
    if (found)
        setDataMenu(date.date());
}

// Asks one question for each marked page, in page order, and stops at the first refusal. With
// articles and rooms marked, two questions come, and both need a yes.
bool TWnConfPalm::CanClose()
{
    // The texts are indexed by the same values as m_marks, so a new kind of page needs its
    // question at the matching place.
    static const char *questions[Modifiche]
        = {"Gli articoli sono stati modificati e non esportati! Uscire dal programma?",
            "Le varianti sono state modificate e non esportate! Uscire dal programma?",
            "I messaggi sono stati modificati e non esportati! Uscire dal programma?",
            "Le sale sono state modificate e non esportate! Uscire dal programma?",
            "I tasti sono stati modificati e non esportati! Uscire dal programma?"};
    for (int m = 0; m < Modifiche; ++m) {
        if (m_marks[m] && !prompter().askConfirmYesNo(QString::fromUtf8(questions[m])))
            return false;
    }
    return true;
}

void TWnConfPalm::closeEvent(QCloseEvent *event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    TDataForm::closeEvent(event);
}

// The Escape key reaches a dialog here and not through closeEvent, so the same questions have to
// be asked on this path.
void TWnConfPalm::reject()
{
    if (CanClose())
        TDataForm::reject();
}

// The target of the error handler set in the constructor, so errors of the grids, the fields and
// the export all appear through the same prompter.
void TWnConfPalm::report(const QString &message)
{
    prompter().showError(message);
}

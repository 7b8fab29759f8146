/*
 * Prints the fiscal printer's reports and programs the receipt header lines from one screen of two
 * tabs. The constructor picks the route for reports, the file exchange when it could be made and
 * the driver component otherwise, then builds the controls. Activate runs at every show and fits
 * the report pages to the printer. StampaRapporti takes a snapshot of the controls with choice(),
 * has UtyScontriniCommands turn it into commands and sends them one by one. The header lines are
 * read from the driver component into the grid, and InviaIntestazione sends them through the same
 * component. Standard exceptions from these operations end in fail().
 */
#include "TfmUtyScontrini.h"

#include "ChoiceGroup.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "ElamiCatalogo.h"
#include "ElamiTipi.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrompter.h"
#include "FormBase.h"
#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "TKvoElaExecute.h"
#include "TKvoElami.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace ElamiCatalogo;

namespace {

// Serves both as report number and as row of the report list; the two agree because Activate adds
// the reports in number order from 0.
constexpr int ClosingReport = ergChiusuraFiscaleGiornaliera;

// The driver component's questions as message boxes over the screen.
class DialogPrompter : public FiscalPrompter {
public:
    explicit DialogPrompter(QWidget *owner)
        : m_owner(owner)
    {
    }
    // Closing the box or pressing Esc counts as No, so a question is confirmed by an explicit Yes
    // alone.
    bool ChiediConferma(const QString &text) override
    {
        return QMessageBox::warning(
                   m_owner, QStringLiteral("Attenzione"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    void Informazione(const QString &text) override
    {
        QMessageBox::information(m_owner, QStringLiteral("Informazione"), text);
    }
    void Errore(const QString &text) override
    {
        QMessageBox::critical(m_owner, QStringLiteral("Errore"), text);
    }

private:
    QWidget *m_owner;
};

// The style and size columns: "2- doppia alt." shown, a pick list offered, the number
// before "-" stored.
class FontColumnDelegate : public QStyledItemDelegate {
public:
    FontColumnDelegate(QStringList pickList, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pickList(std::move(pickList))
    {
    }
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The cast relies on a column choice row giving a combo box; the other two overrides make
        // the same assumption about the editor.
        auto *combo = static_cast<QComboBox *>(
            FormBase::NewFieldControl(parent, FormBase::ColumnChoiceRow({}, {}, m_pickList, {})));
        // Without this setCurrentText would ignore a text missing from the pick list, and the
        // editor could open on another entry than the cell's.
        combo->setEditable(true);
        return combo;
    }
    // Starts from the text the cell shows, not from the stored number, because the pick list holds
    // texts of that form.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Reads the current text, not the selected index, so a typed entry is converted as well as
        // a picked one.
        model->setData(
            index, FontNumberOfText(static_cast<QComboBox *>(editor)->currentText()), Qt::EditRole);
    }

private:
    QStringList m_pickList;
};

// Takes the number from the Cliente record with ID 1. A null database or a missing record gives an
// empty string, not an error.
QString venueVatNumber(Database *db)
{
    if (!db)
        return {};
    QSqlQuery q = db->exec(
        QStringLiteral("select PIVA from Cliente where ID = :ID"), {{QStringLiteral("ID"), 1}});
    return q.next() ? q.value(QStringLiteral("PIVA")).toString() : QString();
}

// The header text in a fixed-pitch font: the printer's characters line up as printed.
class FixedPitchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first: it fills the option from the model, and a font supplied there
        // would replace one set earlier.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
};

} // namespace

TfmUtyScontrini::TfmUtyScontrini(
    Database *cuvo, IniFile *settingsIni, QWidget *parent, FiscalDriver *driver)
    : TDataForm(parent, QStringLiteral("fmUtyScontrini"), QStringLiteral("Utilità scontrini"), 0)
    , m_cuvo(cuvo)
    , m_settingsIni(settingsIni)
{
    // A driver passed in stays the caller's and must outlive the screen; m_ownDriver holds just
    // the one made here.
    if (!driver) {
        m_ownDriver = std::make_unique<FiscalJobFileDriver>(
            ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
        driver = m_ownDriver.get();
    }
    m_prompter = std::make_unique<DialogPrompter>(this);
    // The component keeps using the driver and the prompter, so m_kvo is declared after
    // m_ownDriver and m_prompter in the class: members are destroyed in reverse order, and it goes
    // before them.
    m_kvo = std::make_unique<TKvoElami>(driver);
    m_kvo->setObjectName(QStringLiteral("KvoElami"));
    m_kvo->SetPrompter(m_prompter.get());
    // RegistraWarning is tested when a warning arrives, so it can be set or replaced after
    // construction.
    connect(m_kvo.get(), &TKvoElami::OnNotifyInternalWarning, this,
        [this](QObject *, const QString &message, int answer) {
            if (RegistraWarning)
                RegistraWarning(message, answer);
        });

    // The file exchange when its folder exists.
    QString base;
    if (settingsIni) {
        base = settingsIni->readString(QStringLiteral("ELA EXECUTE Path"), QStringLiteral("Path"))
                   .trimmed();
        // Lets a path written with backslashes work too: "C:\ELA\EE" becomes "C:/ELA/EE".
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    // A non-empty base can only have come from settingsIni, so the pointer is not null inside this
    // block. The folder is looked for once: one created later is noticed by the next screen built.
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        m_exchange = std::make_unique<TKvoElaExecute>(this);
        m_exchange->SetIniFileName(settingsIni->fileName());
        m_exchange->Initialize();
    }
    buildLayout();
}

// Defined here because the header only declares the classes held by unique_ptr, and deleting them
// needs their full definitions.
TfmUtyScontrini::~TfmUtyScontrini() = default;

// Null brings the screen's own message boxes back.
void TfmUtyScontrini::SetPrompter(FiscalPrompter *prompter)
{
    m_kvo->SetPrompter(prompter ? prompter : m_prompter.get());
}

// Returns when a handler is set and throws otherwise, so code after a call to it runs in the first
// case only; Activate depends on this to finish its layout after a printer failure.
void TfmUtyScontrini::fail(const QString &message)
{
    if (errorHandler)
        errorHandler(message);
    else
        throw OperationError(message); // to the program's error dialog
}

void TfmUtyScontrini::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    QHBoxLayout *tools = buildToolBar();
    // buildToolBar returns the layout; the widget to place is the panel that layout belongs to.
    root->addWidget(tools->parentWidget());
    m_pages = new QTabWidget(this);
    root->addWidget(m_pages);
    m_pages->addTab(buildReportPages(), QStringLiteral("Rapporti"));
    m_pages->addTab(buildHeaderPage(), QStringLiteral("Intestazione Scontrino"));

    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &TfmUtyScontrini::StampaRapporti);
    connect(m_header, &QPushButton::clicked, this, &TfmUtyScontrini::InviaIntestazione);
    // Connected after both tabs are in, since adding the first one already emits currentChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfmUtyScontrini::pageChanged);
    resize(640, 520);
}

// The tool panel: the exit first (Tag 2), then the two commands; Enter presses none of them.
QHBoxLayout *TfmUtyScontrini::buildToolBar()
{
    QHBoxLayout *bar = newToolPanel();
    QWidget *panel = bar->parentWidget();
    m_exit = FormBase::AddButton(panel, bar, QString(), QStringLiteral("Uscita"),
        QStringLiteral("uscita dalla funzione"), 2);
    m_print = FormBase::AddButton(panel, bar, QString(),
        QStringLiteral("Stampa rapporti selezionati"), QStringLiteral("Stampa"));
    m_header = FormBase::AddButton(panel, bar, QString(), QStringLiteral("Invia Intestazione"));
    // The screen opens on the reports; pageChanged swaps the two buttons when the tab changes.
    m_header->setEnabled(false);
    bar->addStretch();
    return bar;
}

// The tab order is fixed by its users: Activate and choice() take index 0 as the fiscal page and 1
// as the management page.
QWidget *TfmUtyScontrini::buildReportPages()
{
    m_reportPages = new QTabWidget;
    m_reportPages->addTab(buildFiscalPage(), QStringLiteral("Fiscale"));
    m_reportPages->addTab(buildManagementPage(), QStringLiteral("Gestionale"));
    return m_reportPages;
}

// The Z report, then the framed panel of the reports by date and by closure number (shown
// by the printers that make them). The reports' captions are the driver's, set by Activate.
QWidget *TfmUtyScontrini::buildFiscalPage()
{
    using FormBase::FormField;
    m_fiscalPage = new QWidget;
    auto *fiscal = new QVBoxLayout(m_fiscalPage);
    m_z = static_cast<QCheckBox *>(
        FormBase::NewFieldControl(m_fiscalPage, FormBase::CheckRow(0, 0, {}, {})));
    m_z->setObjectName(QStringLiteral("cbxRapportoFiscaleZ"));
    // Set at construction and not by Activate, so the operator's choice survives hiding and
    // showing the screen again.
    m_z->setChecked(true);
    fiscal->addWidget(m_z);
    using FormBase::RowKind;
    const FormBase::FieldPanel datePanel = FormBase::AddColumnPanel(m_fiscalPage, nullptr,
        {FormBase::OptionRow({}, QStringLiteral("Date"), QStringLiteral("cbxRapportoFiscaleData")),
            FormBase::ColumnRow(QStringLiteral("Data inizio:"), QStringLiteral("DataInizio"),
                RowKind::CalendarDate),
            FormBase::ColumnRow(
                QStringLiteral("Data fine:"), QStringLiteral("DataFine"), RowKind::CalendarDate)});
    m_datePanel = datePanel.panel;
    QFormLayout *panel = datePanel.column;
    const FormBase::FormFields &dates = datePanel.fields;
    m_dates = dates.check(QStringLiteral("Date"));
    // choice() uses these pointers untested, so the two rows must keep names and a kind that yield
    // date edits.
    m_dateFrom = qobject_cast<QDateEdit *>(dates.control(QStringLiteral("DataInizio")));
    m_dateTo = qobject_cast<QDateEdit *>(dates.control(QStringLiteral("DataFine")));
    // choice() reads m_daily alone; progressive is simply the case where it is not checked.
    panel->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo: "), m_datePanel,
        {{&m_progressive, QStringLiteral("Progressivo")},
            {&m_daily, QStringLiteral("Giornaliero")}},
        0));
    // Laid out in the same panel and form as the dates, so the closure number rows are shown and
    // hidden together with them.
    const FormBase::FormFields nz = FormBase::LayOutColumn(m_datePanel, panel, nullptr,
        {FormBase::OptionRow({}, QStringLiteral("Nz"), QStringLiteral("cbxRapportoFiscaleNZ")),
            FormBase::ColumnRow(QStringLiteral("NZ inizio:"), QStringLiteral("NzInizio")),
            FormBase::ColumnRow(QStringLiteral("NZ fine:"), QStringLiteral("NzFine"))});
    m_nz = nz.check(QStringLiteral("Nz"));
    m_nzFrom = nz.edit(QStringLiteral("NzInizio"));
    m_nzTo = nz.edit(QStringLiteral("NzFine"));
    fiscal->addWidget(m_datePanel);
    fiscal->addStretch();
    return m_fiscalPage;
}

QWidget *TfmUtyScontrini::buildManagementPage()
{
    m_managementPage = new QWidget;
    auto *management = new QVBoxLayout(m_managementPage);
    m_azzera = static_cast<QCheckBox *>(FormBase::NewFieldControl(
        m_managementPage, FormBase::CheckRow(0, 0, QStringLiteral("Azzera contatori"), {})));
    management->addWidget(m_azzera);
    m_reports = new QListWidget(m_managementPage);
    management->addWidget(m_reports);

    // The closing report goes with the counters' reset, never alone.
    connect(m_azzera, &QCheckBox::toggled, this, [this](bool on) {
        // The row does not exist until Activate has filled the list, hence the null test. The box
        // is already checked when toggled arrives, so the handler below lets this tick stand.
        if (QListWidgetItem *item = m_reports->item(ClosingReport))
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    // Undoes a tick on the closing report while the reset is off. Unticking emits itemChanged once
    // more, but that call finds the item unchecked and stops. With the reset on, the operator may
    // still untick the report by hand.
    connect(m_reports, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_reports->row(item) == ClosingReport && item->checkState() == Qt::Checked
            && !m_azzera->isChecked())
            item->setCheckState(Qt::Unchecked);
    });
    return m_managementPage;
}

QWidget *TfmUtyScontrini::buildHeaderPage()
{
    auto *headerPage = new QWidget;
    auto *headerLayout = new QVBoxLayout(headerPage);
    auto *headerBar = new QHBoxLayout;
    // Over the header lines once they are read (showHeaderLines).
    m_navigator = FormBase::AddNavigator(headerPage, headerBar, QString(), nullptr,
        {DatasetNavigator::Post, DatasetNavigator::Cancel});
    m_piva = FormBase::LayOutLine(headerPage, headerBar, nullptr,
        {FormBase::FormField {.label = QStringLiteral("Partita IVA"),
             .field = QStringLiteral("PIVA"),
             .kind = FormBase::RowKind::ReadOnly,
             .name = QStringLiteral("EdPartitaIva"),
             .hint = QStringLiteral("valorizzata nei parametri generali")},
            FormBase::StretchRow(0)})
                 .edit(QStringLiteral("PIVA"));
    // Read once, while the screen is built; a later change in Cliente appears in the next screen
    // built.
    m_piva->setText(venueVatNumber(m_cuvo));
    headerLayout->addLayout(headerBar);
    m_grid = new DatasetGrid(headerPage);
    m_grid->setSortable(false);
    // Columns 1, 2 and 3 are text, style and size in the order showHeaderLines gives to
    // setColumns; a column added or moved there must be followed here.
    m_grid->setItemDelegateForColumn(1, new FixedPitchDelegate(m_grid));
    m_grid->setItemDelegateForColumn(2, new FontColumnDelegate(FontStylePickList(), m_grid));
    m_grid->setItemDelegateForColumn(3, new FontColumnDelegate(FontSizePickList(), m_grid));
    headerLayout->addWidget(m_grid);
    return headerPage;
}

void TfmUtyScontrini::showEvent(QShowEvent *event)
{
    // The pages the printer offers first: the focus goes to the first field they show.
    try {
        Activate();
    } catch (...) {
        // The base class still gets its event when Activate throws, so the dialog finishes showing
        // before the error travels on.
        TDataForm::showEvent(event);
        throw;
    }
    TDataForm::showEvent(event);
}

void TfmUtyScontrini::Activate()
{
    m_pages->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the first page is already in
    // front, as at the first show.
    pageChanged();
    bool management = false;
    // With the file exchange the driver component is not started here; pageChanged does that when
    // the header page is opened.
    if (m_exchange) {
        m_datePanel->setVisible(true);
        management = m_exchange->ModoGestionale();
    } else {
        try {
            m_kvo->Inizializza();
            const int kind = m_kvo->GetTipoStampante();
            // Types 3 and 4 get the date and closure number panel, and the management page if
            // Modo() is also on. Type 3 with Modo() on shows the management page; type 1 shows the
            // fiscal page without the panel, and Modo() is not asked.
            m_datePanel->setVisible(kind == 3 || kind == 4);
            management = (kind == 3 || kind == 4) && m_kvo->Modo();
            showHeaderLines();
        } catch (const std::exception &e) {
            // If the printer cannot be started, management is still false, so with an error
            // handler set the screen goes on to offer the fiscal page with the Z report alone.
            // Without a handler the exception leaves here, before the captions and the list are
            // filled.
            m_datePanel->setVisible(false);
            fail(QString::fromUtf8(e.what()));
        }
    }
    m_z->setText(CommandDescription(ecRapportoFiscaleZ));
    m_nz->setText(CommandDescription(ecRapportoFiscaleNZ));
    m_dates->setText(CommandDescription(ecRapportoFiscaleDate));
    {
        // Keeps the itemChanged handler from running on items that are still being added.
        const QSignalBlocker block(m_reports);
        m_reports->clear();
        for (int r = 0; r <= ElamiComandoRapportiGestMax; ++r) {
            auto *item = new QListWidgetItem(ManagementReportName(r), m_reports);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The list is rebuilt at each show, so earlier ticks are lost; the closing report
            // takes its tick again from the reset box, which keeps its state.
            item->setCheckState(
                r == ClosingReport && m_azzera->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_reportPages->setTabVisible(0, !management);
    m_reportPages->setTabVisible(1, management);
    // Set explicitly after the tabs are hidden and shown, because choice() learns from this index
    // which kind of report is wanted.
    m_reportPages->setCurrentIndex(management ? 1 : 0);
}

void TfmUtyScontrini::pageChanged()
{
    const bool reports = m_pages->currentIndex() == 0;
    m_print->setEnabled(reports);
    m_header->setEnabled(!reports);
    // Reads the lines on the first visit only, as reading again would replace the dataset under
    // the grid. If HeaderLines() threw, the grid has no dataset yet and the next visit tries
    // again.
    if (!reports && !m_grid->dataset())
        showHeaderLines();
}

void TfmUtyScontrini::showHeaderLines()
{
    try {
        Dataset *lines = m_kvo->HeaderLines();
        m_grid->setDataset(lines);
        DatasetColumn order(QStringLiteral("NR_ORD"), QStringLiteral("Ordine"), 60);
        order.readOnly = true;
        DatasetColumn text(QStringLiteral("DD_RIGA"), QStringLiteral("Descrizione"), 280);
        DatasetColumn style(QStringLiteral("NR_FONT_STYLE"), QStringLiteral("Stile"), 90);
        // Changes what is shown, not what is stored: the dataset keeps the number, and
        // FontColumnDelegate turns the edited text back into one.
        style.display = [](const QVariant &v) { return FontStyleText(v.toInt()); };
        DatasetColumn size(QStringLiteral("NR_FONT_SIZE"), QStringLiteral("Dim."), 150);
        size.display = [](const QVariant &v) { return FontSizeText(v.toInt()); };
        style.alignment = size.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        m_grid->setColumns({order, text, style, size});
        // Grid and navigator share one dataset, so Post and Cancel act on the line being edited in
        // the grid.
        m_navigator->setDataset(lines);
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

// Copies all the controls whichever report page is in front; managementPage tells the two cases
// apart. Dates and closure numbers are passed as the text in the fields, unchecked here.
UtyScontriniChoice TfmUtyScontrini::choice() const
{
    UtyScontriniChoice c;
    c.fileExchange = m_exchange != nullptr;
    c.managementPage = m_reportPages->currentIndex() == 1;
    c.reportZ = m_z->isChecked();
    c.reportDates = m_dates->isChecked();
    c.dateFrom = m_dateFrom->text();
    c.dateTo = m_dateTo->text();
    c.daily = m_daily->isChecked();
    c.reportNZ = m_nz->isChecked();
    c.nzFrom = m_nzFrom->text();
    c.nzTo = m_nzTo->text();
    c.resetCounters = m_azzera->isChecked();
    // Row numbers are the report numbers, collected in ascending order: ticks on rows 0 and 2 give
    // the list 0, 2.
    for (int r = 0; r < m_reports->count(); ++r) {
        if (m_reports->item(r)->checkState() == Qt::Checked)
            c.reports << r;
    }
    return c;
}

void TfmUtyScontrini::StampaRapporti()
{
    try {
        if (m_exchange)
            m_exchange->Initialize();
        // The whole list is made before the first command is sent, so an exception while making it
        // sends nothing. If the second of three commands throws, the first has already gone and
        // the third is not sent.
        const QList<UtyScontriniCommand> commands = UtyScontriniCommands(choice());
        for (const UtyScontriniCommand &c : commands) {
            if (m_exchange)
                m_exchange->InviaComandoDiretto(c.command, c.parameter);
            else
                m_kvo->InviaComandoDiretto(c.command, c.parameter);
        }
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void TfmUtyScontrini::InviaIntestazione()
{
    try {
        // Only the VAT number is passed: the header lines are already in the component, whose own
        // dataset the grid edits.
        m_kvo->SendReceiptHeader(m_piva->text());
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

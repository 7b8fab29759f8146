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
#include "SystemClock.h"
#include "TKvoElaExecute.h"
#include "TKvoElami.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

constexpr int ClosingReport = ergChiusuraFiscaleGiornaliera;

// The driver component's questions as message boxes over the screen.
class DialogPrompter : public FiscalPrompter {
public:
    explicit DialogPrompter(QWidget *owner)
        : m_owner(owner)
    {
    }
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
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(m_pickList);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(
            index, FontNumberOfText(static_cast<QComboBox *>(editor)->currentText()), Qt::EditRole);
    }

private:
    QStringList m_pickList;
};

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
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
};

} // namespace

TfmUtyScontrini::TfmUtyScontrini(
    Database *cuvo, IniFile *settingsIni, QWidget *parent, FiscalDriver *driver)
    : QDialog(parent)
    , m_cuvo(cuvo)
    , m_settingsIni(settingsIni)
{
    setObjectName(QStringLiteral("fmUtyScontrini"));
    setWindowTitle(QStringLiteral("Utilità scontrini"));
    if (!driver) {
        m_ownDriver = std::make_unique<FiscalJobFileDriver>(
            ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
        driver = m_ownDriver.get();
    }
    m_prompter = std::make_unique<DialogPrompter>(this);
    m_kvo = std::make_unique<TKvoElami>(driver);
    m_kvo->setObjectName(QStringLiteral("KvoElami"));
    m_kvo->SetPrompter(m_prompter.get());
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
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        m_exchange = std::make_unique<TKvoElaExecute>(this);
        m_exchange->SetIniFileName(settingsIni->fileName());
        m_exchange->Initialize();
    }
    buildLayout();
}

TfmUtyScontrini::~TfmUtyScontrini() = default;

void TfmUtyScontrini::SetPrompter(FiscalPrompter *prompter)
{
    m_kvo->SetPrompter(prompter ? prompter : m_prompter.get());
}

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
    root->addLayout(buildToolBar());
    m_pages = new QTabWidget(this);
    root->addWidget(m_pages);
    m_pages->addTab(buildReportPages(), QStringLiteral("Rapporti"));
    m_pages->addTab(buildHeaderPage(), QStringLiteral("Intestazione Scontrino"));

    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &TfmUtyScontrini::StampaRapporti);
    connect(m_header, &QPushButton::clicked, this, &TfmUtyScontrini::InviaIntestazione);
    connect(m_pages, &QTabWidget::currentChanged, this, &TfmUtyScontrini::pageChanged);
    resize(640, 520);
}

QHBoxLayout *TfmUtyScontrini::buildToolBar()
{
    auto *bar = new QHBoxLayout;
    m_exit = new QPushButton(QStringLiteral("Uscita"), this);
    m_exit->setAutoDefault(false); // Enter in an edit never leaves
    m_exit->setToolTip(QStringLiteral("uscita dalla funzione"));
    m_print = new QPushButton(QStringLiteral("Stampa rapporti selezionati"), this);
    m_print->setToolTip(QStringLiteral("Stampa"));
    m_header = new QPushButton(QStringLiteral("Invia Intestazione"), this);
    m_header->setEnabled(false);
    bar->addWidget(m_exit);
    bar->addWidget(m_print);
    bar->addWidget(m_header);
    bar->addStretch();
    return bar;
}

QWidget *TfmUtyScontrini::buildReportPages()
{
    m_reportPages = new QTabWidget;
    m_reportPages->addTab(buildFiscalPage(), QStringLiteral("Fiscale"));
    m_reportPages->addTab(buildManagementPage(), QStringLiteral("Gestionale"));
    return m_reportPages;
}

QWidget *TfmUtyScontrini::buildFiscalPage()
{
    m_fiscalPage = new QWidget;
    auto *fiscal = new QVBoxLayout(m_fiscalPage);
    m_z = new QCheckBox(m_fiscalPage);
    m_z->setObjectName(QStringLiteral("cbxRapportoFiscaleZ"));
    m_z->setChecked(true);
    fiscal->addWidget(m_z);
    m_datePanel = new QFrame(m_fiscalPage);
    m_datePanel->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QFormLayout(m_datePanel);
    m_dates = new QCheckBox(m_datePanel);
    m_dates->setObjectName(QStringLiteral("cbxRapportoFiscaleData"));
    panel->addRow(m_dates);
    m_dateFrom = new QDateEdit(SystemClock::today(), m_datePanel);
    m_dateTo = new QDateEdit(SystemClock::today(), m_datePanel);
    for (QDateEdit *e : {m_dateFrom, m_dateTo}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    panel->addRow(QStringLiteral("Data inizio:"), m_dateFrom);
    panel->addRow(QStringLiteral("Data fine:"), m_dateTo);
    panel->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo: "), m_datePanel,
        {{&m_progressive, QStringLiteral("Progressivo")},
            {&m_daily, QStringLiteral("Giornaliero")}},
        0));
    m_nz = new QCheckBox(m_datePanel);
    m_nz->setObjectName(QStringLiteral("cbxRapportoFiscaleNZ"));
    panel->addRow(m_nz);
    m_nzFrom = new QLineEdit(m_datePanel);
    m_nzTo = new QLineEdit(m_datePanel);
    panel->addRow(QStringLiteral("NZ inizio:"), m_nzFrom);
    panel->addRow(QStringLiteral("NZ fine:"), m_nzTo);
    fiscal->addWidget(m_datePanel);
    fiscal->addStretch();
    return m_fiscalPage;
}

QWidget *TfmUtyScontrini::buildManagementPage()
{
    m_managementPage = new QWidget;
    auto *management = new QVBoxLayout(m_managementPage);
    m_azzera = new QCheckBox(QStringLiteral("Azzera contatori"), m_managementPage);
    management->addWidget(m_azzera);
    m_reports = new QListWidget(m_managementPage);
    management->addWidget(m_reports);

    // The closing report goes with the counters' reset, never alone.
    connect(m_azzera, &QCheckBox::toggled, this, [this](bool on) {
        if (QListWidgetItem *item = m_reports->item(ClosingReport))
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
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
    headerBar->addWidget(new QLabel(QStringLiteral("Partita IVA"), headerPage));
    m_piva = new QLineEdit(venueVatNumber(m_cuvo), headerPage);
    m_piva->setReadOnly(true);
    m_piva->setToolTip(QStringLiteral("valorizzata nei parametri generali"));
    headerBar->addWidget(m_piva);
    headerBar->addStretch();
    headerLayout->addLayout(headerBar);
    m_grid = new DatasetGrid(headerPage);
    m_grid->setSortable(false);
    m_grid->setItemDelegateForColumn(1, new FixedPitchDelegate(m_grid));
    m_grid->setItemDelegateForColumn(2, new FontColumnDelegate(FontStylePickList(), m_grid));
    m_grid->setItemDelegateForColumn(3, new FontColumnDelegate(FontSizePickList(), m_grid));
    headerLayout->addWidget(m_grid);
    return headerPage;
}

void TfmUtyScontrini::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Activate();
}

void TfmUtyScontrini::Activate()
{
    m_pages->setCurrentIndex(0);
    pageChanged();
    bool management = false;
    if (m_exchange) {
        m_datePanel->setVisible(true);
        management = m_exchange->ModoGestionale();
    } else {
        try {
            m_kvo->Inizializza();
            const int kind = m_kvo->GetTipoStampante();
            m_datePanel->setVisible(kind == 3 || kind == 4);
            management = (kind == 3 || kind == 4) && m_kvo->Modo();
            showHeaderLines();
        } catch (const std::exception &e) {
            m_datePanel->setVisible(false);
            fail(QString::fromUtf8(e.what()));
        }
    }
    m_z->setText(CommandDescription(ecRapportoFiscaleZ));
    m_nz->setText(CommandDescription(ecRapportoFiscaleNZ));
    m_dates->setText(CommandDescription(ecRapportoFiscaleDate));
    {
        const QSignalBlocker block(m_reports);
        m_reports->clear();
        for (int r = 0; r <= ElamiComandoRapportiGestMax; ++r) {
            auto *item = new QListWidgetItem(ManagementReportName(r), m_reports);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(
                r == ClosingReport && m_azzera->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_reportPages->setTabVisible(0, !management);
    m_reportPages->setTabVisible(1, management);
    m_reportPages->setCurrentIndex(management ? 1 : 0);
}

void TfmUtyScontrini::pageChanged()
{
    const bool reports = m_pages->currentIndex() == 0;
    m_print->setEnabled(reports);
    m_header->setEnabled(!reports);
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
        style.display = [](const QVariant &v) { return FontStyleText(v.toInt()); };
        DatasetColumn size(QStringLiteral("NR_FONT_SIZE"), QStringLiteral("Dim."), 150);
        size.display = [](const QVariant &v) { return FontSizeText(v.toInt()); };
        style.alignment = size.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        m_grid->setColumns({order, text, style, size});
        m_navigator->setDataset(lines);
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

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
        m_kvo->SendReceiptHeader(m_piva->text());
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

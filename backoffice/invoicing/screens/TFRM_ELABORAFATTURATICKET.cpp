#include "TFRM_ELABORAFATTURATICKET.h"

#include "Database.h"
#include "DeskLookups.h"
#include "FormUtility.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunMenu.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmCaricaTicket.h"
#include "TWnDialogo.h"
#include "TWnSearchSelMultipla.h"
#include "Utility.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The hourglass while the run works, restored on every way out.
struct RunHourglass {
    RunHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RunHourglass() { QApplication::restoreOverrideCursor(); }
};
} // namespace

class TFRM_ELABORAFATTURATICKET::RunUi : public TElaboraFattureUi {
public:
    explicit RunUi(TFRM_ELABORAFATTURATICKET &form)
        : m_form(form)
    {
    }
    int choose(const QString &message, const QString &first, const QString &second) override
    {
        // The operator answers with the normal cursor.
        QApplication::restoreOverrideCursor();
        const int answer = m_form.m_choice ? m_form.m_choice(message, first, second)
                                           : ShowChoiceDialog(message, first, second);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    }
    bool confirm(const QString &text) override { return m_form.prompter().askConfirmYesNo(text); }
    void information(const QString &text) override { m_form.prompter().showInformation(text); }
    void message(const QString &text) override { m_form.prompter().showMessage(text); }
    void status(const QString &text) override { ShowStatusText(m_form.m_hint, text); }
    void progress(int position, int maximum) override
    {
        m_form.m_progress->setRange(0, qMax(0, maximum));
        m_form.m_progress->setValue(position);
    }
    void previewProvisionalListing(const ProvisionalListingRequest &request) override
    {
        if (m_form.m_listing) {
            QApplication::restoreOverrideCursor();
            m_form.m_listing(request);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }

private:
    TFRM_ELABORAFATTURATICKET &m_form;
};

TFRM_ELABORAFATTURATICKET::TFRM_ELABORAFATTURATICKET(
    Database *db, const QString &dbName, QWidget *parent)
    : TDataForm(parent)
    , m_db(db)
    , m_dbName(dbName)
    , m_dm(db ? std::make_unique<TDmFatturaTicket>(db, dbName) : nullptr)
{
    setObjectName(QStringLiteral("FRM_ELABORAFATTURATICKET"));
    setWindowTitle(QStringLiteral("Elaborazione fattura ticket"));
    setHelpContext(HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *col = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *tools = new QHBoxLayout(panel);
    tools->setContentsMargins(0, 0, 0, 0);
    auto *exit
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), panel);
    exit->setObjectName(QStringLiteral("SpeedButton1"));
    exit->setToolTip(QStringLiteral("Ritorno al menù"));
    m_start = new QPushButton(QStringLiteral("Elabora"), panel);
    m_start->setObjectName(QStringLiteral("SbElabora"));
    m_start->setToolTip(QStringLiteral("Elabora"));
    // The back office has no online help: the button is there, disabled.
    m_help = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QString(), panel);
    m_help->setObjectName(QStringLiteral("SpeedButton9"));
    m_help->setToolTip(QStringLiteral("Guida"));
    m_help->setEnabled(false);
    for (QPushButton *b : {exit, m_start, m_help}) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    col->addWidget(panel);

    auto *fields = new QWidget(this);
    auto *g = new QGridLayout(fields);
    const QString today = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
    m_invoiceDate = new QLineEdit(today, fields);
    m_invoiceDate->setObjectName(QStringLiteral("TDEFatture"));
    KeyFilter::install(m_invoiceDate, KeyFilter::Date);
    m_movementsDate = new QLineEdit(today, fields);
    m_movementsDate->setObjectName(QStringLiteral("TDEDataAl"));
    KeyFilter::install(m_movementsDate, KeyFilter::Date);
    m_companies = new QLineEdit(fields);
    m_companies->setObjectName(QStringLiteral("FIELD_DECOD3"));
    m_companies->setToolTip(
        QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti"));
    m_companies->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ,]*")), m_companies));
    auto *search = new QPushButton(QStringLiteral("..."), fields);
    search->setObjectName(QStringLiteral("BTN_DECOD3"));
    search->setAutoDefault(false);
    m_companyLabel = new QLabel(QStringLiteral("...."), fields);
    m_companyLabel->setObjectName(QStringLiteral("LBL_DECOD3"));
    m_exclusion = new QCheckBox(QStringLiteral("Esclusione cliente"), fields);
    m_exclusion->setObjectName(QStringLiteral("CBSelCliente"));
    m_force = new QCheckBox(QStringLiteral("Forza numeratore fatture"), fields);
    m_force->setObjectName(QStringLiteral("chkNumFatture"));
    bool unified = false;
    if (m_db)
        unified = UnifiedNumbering(*m_db);
    m_force->setVisible(unified);
    g->addWidget(new QLabel(QStringLiteral("Data di emissione fattura"), fields), 0, 0);
    g->addWidget(m_invoiceDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data dei movimenti fino al"), fields), 1, 0);
    g->addWidget(m_movementsDate, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente/i (es. 2,5, .. , 12)"), fields), 2, 0);
    g->addWidget(m_companies, 2, 1);
    g->addWidget(search, 2, 2);
    g->addWidget(m_companyLabel, 3, 1, 1, 2);
    g->addWidget(m_exclusion, 4, 1, 1, 2);
    g->addWidget(m_force, 5, 1, 1, 2);
    col->addWidget(fields);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PBElaborazione"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    col->addWidget(m_progress);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("PAN_HINT1"));
    col->addWidget(m_hint);
    setStatusPanel(m_hint);

    m_menu = AddInvoiceRunMenu(*this, *m_start);

    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QPushButton::clicked, this, [this] {
        try {
            Elabora();
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
    connect(search, &QPushButton::clicked, this, &TFRM_ELABORAFATTURATICKET::CercaDitte);
}

TFRM_ELABORAFATTURATICKET::~TFRM_ELABORAFATTURATICKET() = default;

void TFRM_ELABORAFATTURATICKET::setInvoiceDatabase(Database *invoiceDb)
{
    if (m_db && invoiceDb)
        m_dm = std::make_unique<TDmFatturaTicket>(invoiceDb, m_dbName, m_db);
}

void TFRM_ELABORAFATTURATICKET::Elabora()
{
    if (!m_dm)
        throw OperationError(QStringLiteral("TFRM_ELABORAFATTURATICKET: archivio non disponibile"));
    ElaboraFattureParams p;
    QDate date;
    if (ReadShortDate(m_invoiceDate->text(), date))
        p.invoiceDate = date;
    if (ReadShortDate(m_movementsDate->text(), date))
        p.movementsDate = date;
    p.customers = m_companies->text();
    p.exclusion = m_exclusion->isChecked();
    p.forceNumerator = m_force->isVisible() && m_force->isChecked();
    m_start->setEnabled(false);
    struct Restore {
        TFRM_ELABORAFATTURATICKET *form;
        ~Restore()
        {
            form->m_start->setEnabled(true);
            ShowStatusText(form->m_hint, QString());
        }
    } restore {this};
    RunHourglass wait;
    RunUi ui(*this);
    if (m_dm->Start(p, ui) != TDmFatturaTicket::Outcome::LeftOpen)
        accept();
}

void TFRM_ELABORAFATTURATICKET::CercaDitte()
{
    TWnSearchSelMultipla &dialog = lookups().SearchSelMultipla();
    dialog.TableName = QStringLiteral("TAB_TICK");
    lookups().results().SelectionResult.clear();
    dialog.exec();
    m_companies->setFocus();
    if (!lookups().results().SelectionResult.isEmpty()) {
        m_companies->setText(lookups().results().SelectionResult);
        refreshCompanyLabel();
    }
}

void TFRM_ELABORAFATTURATICKET::refreshCompanyLabel()
{
    bool ok = false;
    const int id = m_companies->text().trimmed().toInt(&ok);
    QString text = QStringLiteral("....");
    if (ok && id > 0 && m_db) {
        if (const auto name = TDmCaricaTicket::companyName(*m_db, id))
            text = name->toLower();
    }
    m_companyLabel->setText(text);
}

void TFRM_ELABORAFATTURATICKET::fieldLeft(QWidget *control)
{
    if (control == m_companies)
        refreshCompanyLabel();
}

#include "TWnElaboraFatture.h"

#include "DeskLookups.h"
#include "FormUtility.h"
#include "InvoiceRunMenu.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmElaboraFatture.h"
#include "TWnDialogo.h"
#include "TWnSearchSelMultipla.h"
#include "Utility.h"

#include <QAction>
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
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The hourglass while the run works, restored on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

int readInt(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// What the run asks and shows, through the form's dialogs, status panel and progress bar.
class TWnElaboraFatture::RunUi : public TElaboraFattureUi {
public:
    explicit RunUi(TWnElaboraFatture &form)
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
    TWnElaboraFatture &m_form;
};

TWnElaboraFatture::TWnElaboraFatture(
    TDmElaboraFatture *dm, int gruppiFatturaRicevute, QWidget *parent)
    : TDataForm(parent)
    , m_dm(dm)
    , m_summingMode(gruppiFatturaRicevute)
{
    setObjectName(QStringLiteral("WnElaboraFatture"));
    setWindowTitle(QStringLiteral("Elaborazione fatture buoni badge"));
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
    auto *help
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QString(), panel);
    help->setObjectName(QStringLiteral("SpeedButton9"));
    help->setToolTip(QStringLiteral("Guida"));
    // The back office has no online help: the button is there, disabled.
    help->setEnabled(false);
    for (QPushButton *b : {exit, m_start, help}) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    col->addWidget(panel);

    auto *fields = new QWidget(this);
    auto *g = new QGridLayout(fields);
    m_invoiceDate = new QLineEdit(SystemClock::today().toString(kDateFormat), fields);
    m_invoiceDate->setObjectName(QStringLiteral("TDEFatture"));
    m_invoiceDate->setToolTip(QStringLiteral("Data di emissione fattura"));
    m_invoiceDate->setFixedWidth(110);
    KeyFilter::install(m_invoiceDate, KeyFilter::Date);
    m_movementsDate = new QLineEdit(SystemClock::today().toString(kDateFormat), fields);
    m_movementsDate->setObjectName(QStringLiteral("TDEDataAl"));
    m_movementsDate->setToolTip(QStringLiteral("Data dei movimenti fino al"));
    m_movementsDate->setFixedWidth(110);
    KeyFilter::install(m_movementsDate, KeyFilter::Date);
    m_customers = new QLineEdit(fields);
    m_customers->setObjectName(QStringLiteral("FIELD_DECOD3"));
    m_customers->setProperty("Tag", 3);
    m_customers->setToolTip(
        QStringLiteral("Selezionare uno o più clienti o nessuno per considerarli tutti"));
    m_customers->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ,]*")), m_customers));
    m_search_button = new QPushButton(QStringLiteral("..."), fields);
    m_search_button->setObjectName(QStringLiteral("BTN_DECOD3"));
    m_search_button->setProperty("Tag", 3);
    m_search_button->setAutoDefault(false);
    m_search_button->setFixedWidth(28);
    m_customerLabel = new QLabel(QStringLiteral("...."), fields);
    m_customerLabel->setObjectName(QStringLiteral("LBL_DECOD3"));
    m_exclusion = new QCheckBox(QStringLiteral("Esclusione clienti"), fields);
    m_exclusion->setObjectName(QStringLiteral("CBSelCliente"));
    const auto digits = [fields](const char *name) {
        auto *e = new QLineEdit(fields);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(90);
        KeyFilter::install(e, KeyFilter::Digits);
        return e;
    };
    m_receiptFrom = digits("EtNrRicDa");
    m_receiptTo = digits("EtNrRicA");
    m_force = new QCheckBox(QStringLiteral("Forza numeratore fatture"), fields);
    m_force->setObjectName(QStringLiteral("chkNumFatture"));
    m_force->setChecked(false);
    m_force->setVisible(m_dm && m_dm->UnifiedNumbering());

    g->addWidget(new QLabel(QStringLiteral("Data di emissione fattura"), fields), 0, 0);
    g->addWidget(m_invoiceDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data dei movimenti fino al"), fields), 1, 0);
    g->addWidget(m_movementsDate, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente/i (es. 2, 5, .., 31)"), fields), 2, 0);
    auto *customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customers, 1);
    customerRow->addWidget(m_search_button);
    g->addLayout(customerRow, 2, 1, 1, 3);
    g->addWidget(m_customerLabel, 3, 1, 1, 3);
    g->addWidget(m_exclusion, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nr. Ricevuta da:"), fields), 5, 0);
    auto *range = new QHBoxLayout;
    range->addWidget(m_receiptFrom);
    range->addWidget(new QLabel(QStringLiteral("a:"), fields));
    range->addWidget(m_receiptTo);
    range->addStretch(1);
    g->addLayout(range, 5, 1, 1, 3);
    g->addWidget(m_force, 6, 1, 1, 3);
    g->setColumnStretch(3, 1);
    col->addWidget(fields);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PBElaborazione"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    col->addWidget(m_progress);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("PAN_HINT1"));
    m_hint->setFrameShape(QFrame::StyledPanel);
    m_hint->setMinimumHeight(22);
    col->addWidget(m_hint);
    setStatusPanel(m_hint);

    AddInvoiceRunMenu(*this, *m_start);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QPushButton::clicked, this, [this] {
        try {
            Elabora();
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
    connect(m_search_button, &QPushButton::clicked, this, &TWnElaboraFatture::CercaClienti);
    resize(520, 330);
}

TWnElaboraFatture::~TWnElaboraFatture() = default;

ElaboraFattureParams TWnElaboraFatture::readParams() const
{
    ElaboraFattureParams p;
    QDate date;
    if (ReadShortDate(m_invoiceDate->text(), date))
        p.invoiceDate = date;
    if (ReadShortDate(m_movementsDate->text(), date))
        p.movementsDate = date;
    p.customers = m_customers->text();
    p.exclusion = m_exclusion->isChecked();
    p.receiptFrom = readInt(m_receiptFrom);
    p.receiptTo = readInt(m_receiptTo);
    p.forceNumerator = m_force->isVisible() && m_force->isChecked();
    p.summingMode = m_summingMode;
    return p;
}

void TWnElaboraFatture::Elabora()
{
    if (!m_dm)
        throw OperationError(
            QStringLiteral("TWnElaboraFatture: il modulo di fatturazione non è attivo"));
    const ElaboraFattureParams params = readParams();
    m_start->setEnabled(false);
    struct Restore {
        TWnElaboraFatture *form;
        ~Restore()
        {
            form->m_start->setEnabled(true);
            ShowStatusText(form->m_hint, QString());
        }
    } restore {this};
    WaitCursor wait;
    RunUi ui(*this);
    if (m_dm->Start(params, ui) != TDmElaboraFatture::Outcome::LeftOpen)
        accept();
}

void TWnElaboraFatture::CercaClienti()
{
    EnableToolPanel(false);
    struct Enable {
        TWnElaboraFatture *form;
        ~Enable() { form->EnableToolPanel(true); }
    } enable {this};
    QString chosen;
    if (m_search) {
        chosen = m_search();
    } else {
        TWnSearchSelMultipla &dialog = lookups().SearchSelMultipla();
        dialog.TableName = QStringLiteral("TAB_CLI");
        lookups().results().SelectionResult.clear();
        dialog.exec();
        chosen = lookups().results().SelectionResult;
    }
    m_customers->setFocus();
    if (!chosen.isEmpty()) {
        m_customers->setText(chosen);
        refreshCustomerLabel();
    }
}

void TWnElaboraFatture::refreshCustomerLabel()
{
    bool ok = false;
    const int id = m_customers->text().trimmed().toInt(&ok);
    if (ok && id > 0 && m_dm)
        m_customerLabel->setText(m_dm->CustomerDescription(m_customers->text()));
    else if (m_customers->text().trimmed().isEmpty()
        || m_customers->text().trimmed() == QLatin1String("0"))
        m_customerLabel->setText(QStringLiteral("...."));
}

void TWnElaboraFatture::fieldLeft(QWidget *control)
{
    if (control == m_customers)
        refreshCustomerLabel();
}

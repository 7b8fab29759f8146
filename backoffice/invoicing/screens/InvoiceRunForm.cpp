/*
 * Builds the window that collects the dates, parties and options of an invoicing run and drives
 * the run from its start button. The constructor lays out the common fields and finishFields
 * completes the window, so it has to be called before the form is used. Pressing start goes
 * through Elabora, which reads the fields once and hands them to start() with a RunUi. Through
 * that object the run asks its questions and reports progress on this form.
 */
#include "InvoiceRunForm.h"

#include "DeskLookups.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "InvoiceRunMenu.h"
#include "StatusHint.h"
#include "TDeskPrompter.h"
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
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. RunUi keeps the
    // balance by lifting the hourglass and putting it back around a dialog.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// What the run asks and shows, through the form's dialogs, status panel and progress bar.
class InvoiceRunForm::RunUi : public TElaboraFattureUi {
public:
    explicit RunUi(InvoiceRunForm &form)
        : m_form(form)
    {
    }
    int choose(const QString &message, const QString &first, const QString &second) override
    {
        // The operator answers with the normal cursor.
        QApplication::restoreOverrideCursor();
        // A handler in m_choice, when set, answers in place of the dialog.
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
        // A negative maximum is raised to 0. With a range of 0 to 0 Qt shows a moving busy bar
        // instead of a percentage.
        m_form.m_progress->setRange(0, qMax(0, maximum));
        m_form.m_progress->setValue(position);
    }
    void previewProvisionalListing(const ProvisionalListingRequest &request) override
    {
        // Without a handler in m_listing the request is passed over and the run goes on.
        if (m_form.m_listing) {
            QApplication::restoreOverrideCursor();
            m_form.m_listing(request);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }

private:
    InvoiceRunForm &m_form;
};

// Creates the part of the window that does not depend on numbering. The force check box, progress
// bar, status hint and button connections are still absent when it returns; finishFields adds
// them.
InvoiceRunForm::InvoiceRunForm(const Texts &texts, QWidget *parent)
    : TDataForm(parent)
    , m_searchTable(texts.searchTable)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setHelpContext(texts.helpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *col = new QVBoxLayout(this);

    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    m_exit = FormBase::AddButton(
        panel, tools, QStringLiteral("SpeedButton1"), QString(), QStringLiteral("Ritorno al menù"));
    m_exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_start
        = FormBase::AddButton(panel, tools, QStringLiteral("SbElabora"), QStringLiteral("Elabora"));
    m_help = FormBase::AddButton(
        panel, tools, QStringLiteral("SpeedButton9"), QString(), QStringLiteral("Guida"));
    m_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    // The back office has no online help: the button is there, disabled.
    m_help->setEnabled(false);
    tools->addStretch(1);
    col->addWidget(panel);

    auto *fields = new QWidget(this);
    m_grid = new QGridLayout(fields);
    using FormBase::DialogRow, FormBase::RowKind;
    const FormBase::FormFields dates = FormBase::LayOutFields(fields, m_grid, nullptr,
        {
            DialogRow(QStringLiteral("Data di emissione fattura"), QStringLiteral("TDEFatture"),
                RowKind::TypedDate, 110, QStringLiteral("Data di emissione fattura"), 0),
            DialogRow(QStringLiteral("Data dei movimenti fino al"), QStringLiteral("TDEDataAl"),
                RowKind::TypedDate, 110, QStringLiteral("Data dei movimenti fino al"), 1),
            DialogRow(texts.partiesLabel, {}, RowKind::Caption, 0, {}, 2),
        });
    // The fields are fetched by the object names given in the rows above, so the two spellings
    // must stay equal.
    m_invoiceDate = dates.edit(QStringLiteral("TDEFatture"));
    m_movementsDate = dates.edit(QStringLiteral("TDEDataAl"));
    buildPartyRows(texts);
    m_exclusion = FormBase::LayOutFields(fields, m_grid, nullptr,
        {DialogRow(
            texts.exclusion, QStringLiteral("CBSelCliente"), RowKind::Check, 0, {}, 4, 1, 3)})
                      .check(QStringLiteral("CBSelCliente"));
    m_grid->setColumnStretch(3, 1);
    // Rows 0 to 4 are taken: the two dates, the party codes, their label and the exclusion check
    // box. finishFields places its check box from this row on.
    m_nextRow = 5;
    col->addWidget(fields);
}

void InvoiceRunForm::buildPartyRows(const Texts &texts)
{
    // The parties' codes, several at once: the label is the form's, naming no table.
    QWidget *fields = m_grid->parentWidget();
    FormBase::DecodeStyle partyStyle;
    partyStyle.editWidth = 0;
    const FormBase::DecodeParts parties
        = FormBase::AddDecode(fields, 3, 0, partyStyle, [this] { searchParties(); });
    m_parties = parties.edit;
    m_parties->setToolTip(texts.partiesHint);
    // Only digits, spaces and commas can be typed, so "12, 15" is accepted and a letter is not.
    m_parties->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ,]*")), m_parties));
    m_searchButton = qobject_cast<QPushButton *>(parties.button);
    m_searchButton->setProperty("Tag", 3);
    m_partyLabel = parties.label;
    auto *partyRow = new QHBoxLayout;
    partyRow->addWidget(m_parties, 1);
    partyRow->addWidget(m_searchButton);
    // The codes and their search button share grid row 2 with the caption, and the description
    // goes beneath them in row 3.
    m_grid->addLayout(partyRow, 2, 1, 1, 3);
    m_grid->addWidget(m_partyLabel, 3, 1, 1, 3);
}

InvoiceRunForm::~InvoiceRunForm() = default;

// Adds the widgets that belong at the bottom, so it must run once, after any other rows are in
// place. Until then m_force, m_progress and m_hint cannot be used by readParams or RunUi.
void InvoiceRunForm::finishFields(bool unifiedNumbering)
{
    m_force = FormBase::LayOutFields(m_grid->parentWidget(), m_grid, nullptr,
        {FormBase::DialogRow(QStringLiteral("Forza numeratore fatture"),
            QStringLiteral("chkNumFatture"), FormBase::RowKind::Check, 0, {}, m_nextRow++, 1, 3)})
                  .check(QStringLiteral("chkNumFatture"));
    m_force->setChecked(false);
    m_force->setVisible(unifiedNumbering);

    // The cast relies on the constructor having given the form a QVBoxLayout; another kind of
    // layout there would break it.
    auto *col = static_cast<QVBoxLayout *>(layout());
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PBElaborazione"));
    // A range of 0 to 1 at value 0 shows an empty bar, where 0 to 0 would show Qt's busy animation
    // before a run starts.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    col->addWidget(m_progress);
    m_hint = newStatusHint(this);
    col->addWidget(m_hint);
    setStatusPanel(m_hint);

    m_menu = AddInvoiceRunMenu(*this, *m_start);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QPushButton::clicked, this, [this] {
        // An exception must not pass out of a slot into Qt's event loop, so whatever the run
        // throws is caught and reported here.
        try {
            Elabora();
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
    resize(520, 330);
}

ElaboraFattureParams InvoiceRunForm::readParams() const
{
    ElaboraFattureParams p;
    // Shared by both fields, but copied only after a successful read. A date that cannot be read
    // leaves its parameter at the default, and judging that is left to the run.
    QDate date;
    if (ReadShortDate(m_invoiceDate->text(), date))
        p.invoiceDate = date;
    if (ReadShortDate(m_movementsDate->text(), date))
        p.movementsDate = date;
    p.customers = m_parties->text();
    p.exclusion = m_exclusion->isChecked();
    // A hidden check box never counts. isVisible is also false while the form itself is not shown,
    // so the parameters have to be read with the window open.
    p.forceNumerator = m_force->isVisible() && m_force->isChecked();
    return p;
}

void InvoiceRunForm::Elabora()
{
    // Read once before the run begins, so later edits in the fields do not affect it.
    const ElaboraFattureParams params = readParams();
    // Keeps a second run from being started while this one is showing dialogs.
    m_start->setEnabled(false);
    // Its destructor enables the button and clears the status text on each way out, including an
    // exception on its way to the handler in finishFields.
    struct Restore {
        InvoiceRunForm *form;
        ~Restore()
        {
            form->m_start->setEnabled(true);
            ShowStatusText(form->m_hint, QString());
        }
    } restore {this};
    WaitCursor wait;
    RunUi ui(*this);
    // Every outcome except LeftOpen closes the form as accepted; LeftOpen keeps it on screen with
    // its fields as they were.
    if (start(params, ui) != InvoiceRunOutcome::LeftOpen)
        accept();
}

void InvoiceRunForm::searchParties()
{
    // The tools stay disabled while the search is open, and the guard below enables them again
    // even if the search throws.
    EnableToolPanel(false);
    struct Enable {
        InvoiceRunForm *form;
        ~Enable() { form->EnableToolPanel(true); }
    } enable {this};
    QString chosen;
    if (m_search) {
        chosen = m_search();
    } else {
        TWnSearchSelMultipla &dialog = lookups().SearchSelMultipla();
        dialog.TableName = m_searchTable;
        // The result is shared between searches, so it is emptied first; otherwise an earlier
        // selection could be taken for this one when the dialog is cancelled.
        lookups().results().SelectionResult.clear();
        dialog.exec();
        chosen = lookups().results().SelectionResult;
    }
    m_parties->setFocus();
    // An empty result keeps the codes already typed. A new one updates the description at once
    // instead of waiting for the field to be left.
    if (!chosen.isEmpty()) {
        m_parties->setText(chosen);
        refreshPartyLabel();
    }
}

void InvoiceRunForm::refreshPartyLabel()
{
    // A list of several parties leaves the label as it is.
    const QString text = m_parties->text().trimmed();
    // "12" converts and shows that party's description, while empty text or "0" shows the dots.
    // "12,15" does not convert and matches neither branch.
    bool ok = false;
    const int id = text.toInt(&ok);
    if (ok && id > 0)
        m_partyLabel->setText(partyDescription(text));
    else if (text.isEmpty() || text == QLatin1String("0"))
        m_partyLabel->setText(QStringLiteral("...."));
}

void InvoiceRunForm::fieldLeft(QWidget *control)
{
    // Looking the party up on leaving the field, not at each key, avoids a lookup for every
    // half-typed code.
    if (control == m_parties)
        refreshPartyLabel();
}

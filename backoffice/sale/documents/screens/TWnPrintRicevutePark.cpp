/*
 * Prints the receipts that were registered without printing, one by one or gathered into
 * cumulative ones. Activate counts them each time the form is shown and enables the print commands
 * if there are some. Stampa then selects the data through the module and starts the shared batch,
 * whose signals update the counts and the status line until batchFinished closes the form or
 * reports the error. The module's counters are reset on each of these ways out: nothing to print,
 * and batch finished.
 */
#include "TWnPrintRicevutePark.h"

#include "ChoiceGroup.h"
#include "DeskSaleDocuments.h"
#include "FormBase.h"
#include "PrinterPort.h"
#include "Query.h"
#include "SaleDocPrinters.h"
#include "TDeskPrompter.h"
#include "TDmPrintRicevutePark.h"
#include "Table.h"
#include "URicevuteNonSt.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace desk {

const QString TWnPrintRicevutePark::NessunaRicevuta
    = QStringLiteral("Nessuna ricevuta da stampare");

// The batch's questions through the back office's message boxes.
TWnPrintRicevutePark::TWnPrintRicevutePark(Database &cuvo, TDmPrintRicevutePark &dm,
    DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter, SerialPort *port,
    QWidget *parent)
    : StampaLottoDialog(QStringLiteral("WnPrintRicevutePark"),
        QStringLiteral("Stampa ricevute accantonate"), dm, docs, ini, prompter, port, parent)
    , m_cuvo(cuvo)
{
    QWidget *panel = tools()->parentWidget();
    m_print = FormBase::AddButton(panel, tools(), QStringLiteral("SbPrint"),
        QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    // Enter prints.
    m_print->setDefault(true);
    QPushButton *help = FormBase::AddButton(panel, tools(), QStringLiteral("SpeedButton9"),
        QStringLiteral("?"), QStringLiteral("Guida in linea"));
    help->setEnabled(false); // the program has no help file
    tools()->addStretch(1);
    QVBoxLayout *col = column();

    col->addWidget(NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo Stampa: "), this,
        {{&m_singola, QStringLiteral(" Singola"), QStringLiteral("RBSingola")},
            {&m_cumulativa, QStringLiteral(" Cumulativa"), QStringLiteral("RBCumulativa")}},
        1));

    // The receipts still to print, as counted and as the batch goes.
    auto *counts = new QFormLayout;
    col->addLayout(counts);
    using FormBase::ColumnRow, FormBase::RowKind;
    const FormBase::FormFields n = FormBase::LayOutColumn(this, counts, nullptr,
        {ColumnRow(QStringLiteral(" Nr. Ric. singole da stampare:"), QStringLiteral("NrRicSingole"),
             RowKind::ReadOnly),
            ColumnRow(QStringLiteral(" Nr. Ric. cumulative da stampare:"),
                QStringLiteral("NrRicCumulative"), RowKind::ReadOnly)});
    m_singole = n.edit(QStringLiteral("NrRicSingole"));
    m_cumulative = n.edit(QStringLiteral("NrRicCumulative"));

    // What the batch is doing, in a framed line of its own.
    const FormBase::FormFields status = FormBase::LayOutLine(this, col, nullptr,
        {FormBase::CaptionRow(
            0, 0, {}, QStringLiteral("PAN_HINT1"), 1, QStringLiteral("PAN_HINT1"))});
    m_hint = qobject_cast<QLabel *>(status.control(QStringLiteral("PAN_HINT1")));
    m_hint->setFrameShape(QFrame::StyledPanel);
    m_hint->setWordWrap(true);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_printAction = new QAction(QStringLiteral("Stampa"), this);
    m_printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto *back = new QAction(QStringLiteral("Ritorno al menù"), this);
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    addAction(m_printAction);
    addAction(back);

    connect(m_print, &QPushButton::clicked, this, &TWnPrintRicevutePark::Stampa);
    connect(m_printAction, &QAction::triggered, this, &TWnPrintRicevutePark::Stampa);
    connect(back, &QAction::triggered, this, &QDialog::reject);
    // The count goes to the cumulative edit only while a cumulative batch is running; in the other
    // cases it goes to the edit of the single receipts.
    connect(&m_stampa.batch(), &DeferredReceiptBatch::remainingChanged, this, [this](int n) {
        (m_stampa.batch().running() && m_cumulativa->isChecked() ? m_cumulative : m_singole)
            ->setText(QString::number(n));
    });
    connect(&m_stampa.batch(), &DeferredReceiptBatch::statusChanged, m_hint, &QLabel::setText);
    connect(&m_stampa.batch(), &DeferredReceiptBatch::finished, this,
        &TWnPrintRicevutePark::batchFinished);
    resize(420, 240);
}

TWnPrintRicevutePark::~TWnPrintRicevutePark() = default;

void TWnPrintRicevutePark::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // When the form is shown again during a batch, Activate is skipped: it would overwrite the
    // counts in progress and could turn the print commands on again.
    if (!m_stampa.batch().running())
        Activate();
}

void TWnPrintRicevutePark::Activate()
{
    // The count is read afresh, so the commands follow what is left to print: with 0 both the
    // button and the menu item go off.
    const int n = ListUnprintedReceipts(m_cuvo, nullptr);
    m_singole->setText(QString::number(n));
    m_cumulative->clear();
    m_print->setEnabled(n != 0);
    m_printAction->setEnabled(n != 0);
}

void TWnPrintRicevutePark::Stampa()
{
    // The button's state stands for both commands, so a direct call is also refused when there is
    // nothing to print or a batch is running.
    if (!m_print->isEnabled() || m_stampa.batch().running())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only Activate turns these two on again, when there was nothing to print or at the next
    // showing. After a batch that started, they therefore stay off, which keeps the form to one
    // batch per opening.
    m_print->setEnabled(false);
    m_printAction->setEnabled(false);
    m_hint->setText(QStringLiteral("Selezione dati in corso..."));
    try {
        if (m_singola->isChecked())
            printSingle();
        else
            printCumulative();
    } catch (...) {
        // Override cursors are stacked, so the one set above must be taken off on this path too,
        // or the wait cursor would stay on the whole application.
        QApplication::restoreOverrideCursor();
        m_hint->setText(QStringLiteral("Operazione terminata"));
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Start returns while the batch is still at work, and then the status line belongs to the
    // batch. The closing text is written only if no batch is under way.
    if (!m_stampa.batch().running())
        m_hint->setText(QStringLiteral("Operazione terminata"));
}

bool TWnPrintRicevutePark::nothingToPrint(int count)
{
    if (count != 0)
        return false;
    // The counters are reset before the message, and Activate comes last to count again and set
    // the commands, which Stampa had turned off.
    m_dm.ResetCounters();
    prompter().showMessage(NessunaRicevuta);
    Activate();
    return true;
}

void TWnPrintRicevutePark::printSingle()
{
    const int n = m_dm.OpenSingle();
    if (nothingToPrint(n))
        return;
    Query &receipts = m_dm.QyRicevuteSingole();
    QString status;
    // Handles the receipt on which the query stands, before the batch starts. It also receives the
    // query itself, so first() below takes the query back to its beginning for the batch.
    m_docs.MarkReceiptPrinted(receipts.value(QStringLiteral("PROGRESSIVO")).toInt(),
        receipts.value(QStringLiteral("FRAZIONAMENTO")).toInt(), receipts, &status);
    m_hint->setText(status);
    receipts.first();
    // The batch object lasts as long as the form, so a function set by printCumulative must be
    // removed or single receipts would take their input from the cumulative data.
    m_stampa.batch().inputOf = nullptr;
    m_stampa.batch().Start(
        DeferredReceiptBatch::Mode::Single, receipts, n, m_stampa.port(), m_stampa.timer());
}

void TWnPrintRicevutePark::printCumulative()
{
    const int n = m_dm.BuildCumulative();
    if (nothingToPrint(n))
        return;
    m_cumulative->setText(QString::number(n));
    // Must be set before Start. The dataset argument is ignored, because the module itself
    // supplies the input of the cumulative receipt.
    m_stampa.batch().inputOf = [this](Dataset &) { return m_dm.CumulativeInput(); };
    m_stampa.batch().Start(DeferredReceiptBatch::Mode::Cumulative, m_dm.TtRicCumulativaT(), n,
        m_stampa.port(), m_stampa.timer());
    m_dm.ResetCounters();
}

void TWnPrintRicevutePark::batchFinished(bool completed, const QString &error)
{
    // What was not printed keeps its deferred number, and its till its counter.
    m_dm.ResetCounters();
    // A stopped batch leaves the form open with its error, or with "Stampa interrotta" when no
    // text came. Only a completed one closes the form, with accept as the last step.
    if (!completed) {
        m_hint->setText(QStringLiteral("Operazione terminata"));
        prompter().showError(error.isEmpty() ? QStringLiteral("Stampa interrotta") : error);
        return;
    }
    m_hint->setText(QStringLiteral("Stampa terminata"));
    accept();
}

} // namespace desk

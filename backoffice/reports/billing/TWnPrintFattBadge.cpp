/*
 * Asks for a period, an optional customer and the kind of payment, then prints the billing data or
 * exports it to a text file. Execute and Esporta both check the archive, read the fields through
 * readParams and work with a data module created for that call, so no rows carry over from one run
 * to the next. Printing lets its errors go to the caller, while the export button catches them in
 * its own slot.
 */
#include "TWnPrintFattBadge.h"

#include "ChoiceGroup.h"
#include "FormUtility.h"
#include "ReportDocument.h"
#include "TDeskPrompter.h"
#include "TRpDatiFatture.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

const QString TWnPrintFattBadge::ConfermaEsportazione
    = QStringLiteral("Confermi l'esportazione a Excel?");

TWnPrintFattBadge::TWnPrintFattBadge(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa dati fatturazione badge/buoni"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnPrintFattBadge"));
    // The 3 identifies the customer's row; CercaCliente uses the same number to decode it.
    FormBase::FormField cliente
        = FormBase::ColumnDecodeRow(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 3, 20);
    cliente.hint = QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti");
    QList<FormBase::FormField> rows
        = FormBase::DateRangeRows(false, QStringLiteral("DEInizio"), QStringLiteral("DEFine"));
    rows[0].hint = QStringLiteral("Data iniziale");
    rows[1].hint = QStringLiteral("Data finale");
    // The customer is put ahead of the two date rows, and made then finds each edit by its field
    // name, not by its position.
    const FormBase::FormFields made = addRows(
        QList<FormBase::FormField> {cliente} << rows, true, [this](int) { CercaCliente(); });
    m_cliente = made.edit(cliente.field);
    m_from = made.edit(FormBase::FromDate);
    m_to = made.edit(FormBase::ToDate);

    QGroupBox *kind = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo stampa: "), this,
        {{&m_buoni, QStringLiteral("Buoni"), QStringLiteral("RBBuoni")},
            {&m_badge, QStringLiteral("Badge"), QStringLiteral("RBBadge")}},
        1);
    form()->addRow(kind);

    // The export beside the print buttons.
    m_export = FormBase::AddReportTool(
        tools(), QStringLiteral("Esportazione a Excel"), QStringLiteral("Esportazione a Excel"), 2);
    m_export->setObjectName(QStringLiteral("SpeedButton3"));
    connect(m_export, &QToolButton::clicked, this, [this] {
        // A wrong date or a file that cannot be written goes to the program's error dialog.
        try {
            Esporta();
        } catch (...) {
            // Nothing may escape from the slot, as Qt does not support exceptions thrown through
            // signal delivery.
            DatasetErrors::report(this, errorHandler());
        }
    });
}

void TWnPrintFattBadge::CercaCliente()
{
    // m_search is optional: when it is set, it replaces the standard search for the row.
    if (!m_search) {
        ATTIVA_DECOD(3);
        return;
    }
    const int chosen = m_search();
    // A result of 0 means that nothing was chosen and keeps the customer already typed; the focus
    // returns to the edit in both cases.
    if (chosen != 0) {
        m_cliente->setText(QString::number(chosen));
        DecodeFields(3);
    }
    m_cliente->setFocus();
}

// fileName stays empty here, as only the export needs it. A customer of 0 makes Prepare take all
// the customers of the chosen kind.
TDatiStampaFattBadgeBuoni TWnPrintFattBadge::readParams() const
{
    TDatiStampaFattBadgeBuoni p;
    p.from = checkedDate(m_from);
    p.to = checkedDate(m_to);
    p.customer = typedCode(m_cliente);
    return p;
}

void TWnPrintFattBadge::Execute(int tag)
{
    checkArchive(m_db, "TWnPrintFattBadge.Execute");
    const TDatiStampaFattBadgeBuoni p = readParams();
    TDmRpDatiFatture data(m_db);
    const TRpDatiFatture::Options o = listingOptions();
    TRpDatiFattureBadge badge(o);
    TRpDatiFattureBuoni buoni(o);
    // Both reports are built but only the chosen one runs. The casts give the two branches a
    // common type, which the conditional operator needs to yield a reference to the base.
    TRpDatiFatture &report = m_badge->isChecked() ? static_cast<TRpDatiFatture &>(badge)
                                                  : static_cast<TRpDatiFatture &>(buoni);
    sendPages(report.Run(data, p), tag, false);
}

void TWnPrintFattBadge::Esporta()
{
    checkArchive(m_db, "TWnPrintFattBadge.Esporta");
    // Read before the question, so that a wrong date is reported before the user is asked to
    // confirm.
    TDatiStampaFattBadgeBuoni p = readParams();
    if (!prompter().askConfirmYesNo(ConfermaEsportazione))
        return;
    // m_save, when set, supplies the name instead of the file dialog. From either source an empty
    // name means cancelled, and nothing is queried or written.
    p.fileName = m_save ? m_save()
                        : QFileDialog::getSaveFileName(this,
                            QStringLiteral("Esportazione in formato Microsoft Excel"), QString(),
                            QStringLiteral("File di testo con separatore (*.csv)"));
    if (p.fileName.isEmpty())
        return;
    TDmRpDatiFatture data(m_db);
    data.Export(p, m_badge->isChecked());
    // Reached only when Export has not thrown, so the message appears only after the file has been
    // written.
    prompter().showInformation(TDmRpDatiFatture::EsportazioneTerminata);
}

/*
 * Drives the dialog that prints the customer journal of a period, as a trial or as the official
 * run. Both paths check the dates and build the document in the same way; a trial then goes to
 * sendPages, while the official print goes through m_official, a replaceable callback whose result
 * decides whether the end date is recorded. The recorded date comes back in showEvent, which
 * proposes the following day as the next start.
 */
#include "TWnRpGiornale.h"

#include "ChoiceGroup.h"
#include "OperationError.h"
#include "ReportDocument.h"
#include "ReportPrinting.h"
#include "TRpGiornale.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

TWnRpGiornale::TWnRpGiornale(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa giornale"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpGiornale"));
    FormBase::AddDateRows(form(), m_inizio, m_fine);
    QGroupBox *kind = NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo Stampa Giornale"), this,
        {{&m_prova, QStringLiteral("Prova")}, {&m_bollato, QStringLiteral("Bollato")}}, 0);
    form()->addRow(kind);
    // The official journal is printed, never previewed.
    connect(m_bollato, &QRadioButton::toggled, this, [this](bool official) {
        previewButton()->setEnabled(!official);
        // The action is found by its visible text, so a changed "Anteprima" label would leave it
        // enabled during an official print.
        for (QAction *a : actions())
            if (a->text() == QLatin1String("Anteprima"))
                a->setEnabled(!official);
    });
    m_official = [this](const ReportDocument &doc) {
        QPrinter printer;
        const QString name = DeskReportLook::of(settings()).printer;
        if (!name.isEmpty())
            printer.setPrinterName(name);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ReportOutput::print(doc, printer);
        return true;
    };
}

void TWnRpGiornale::showEvent(QShowEvent *event)
{
    TWnReportDialog::showEvent(event);
    if (!m_db)
        return;
    // The next official journal starts after the last one.
    const QDate last = TDmGiornale(*m_db).UltimaStampaBollato();
    // Without a recorded date the start field keeps the text it has.
    if (last.isValid())
        m_inizio->setText(last.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
}

void TWnRpGiornale::Execute(int tag)
{
    const QDate inizio = checkedDate(m_inizio);
    const QDate fine = checkedDate(m_fine);
    // Equal dates pass, so a period of one day can be printed.
    if (fine < inizio)
        throw RefusedError(
            QStringLiteral("ATTENZIONE !!!\n\rData di fine periodo antecedente a quella iniziale"));
    checkArchive(m_db, "TWnRpGiornale.Execute");
    const bool official = m_bollato->isChecked();
    TDmGiornale data(*m_db);
    TRpGiornale::Options o;
    o.companyName = DeskReportLook::of(settings()).companyName;
    const ReportDocument doc = TRpGiornale::Execute(data, inizio, fine, o);
    if (!official) {
        sendPages(doc, tag, true);
        return;
    }
    // An empty document stops the test here: no printer dialog opens and no date is recorded.
    const bool printed = doc.pageCount() > 0 && m_official(doc);
    // Closes the dialog before recording, so it is closed even when the recording below throws.
    accept();
    if (printed) {
        try {
            // Recording 31/03/2026 makes 01/04/2026 the start proposed next time.
            data.RegistraStampaBollato(fine);
        } catch (const std::exception &e) {
            // The next official print must know this period was not recorded.
            throw RefusedError(
                QStringLiteral("ATTENZIONE !!!\n\rIl giornale bollato è stato stampato ma la "
                               "data di stampa non è stata registrata:\n\r%1")
                    .arg(QString::fromUtf8(e.what())));
        }
    }
}

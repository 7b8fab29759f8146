/*
 * Takes a report dialog from typed selections to finished output. The frame's print buttons call
 * Execute with their tag, the check functions turn edit texts into dates, times and codes, and
 * sendPages passes a document with pages on to send. The date and time checks throw on bad input
 * after moving the focus to the edit, so code that calls them first builds nothing from a bad
 * period.
 */
#include "TWnReportDialog.h"

#include "CheckedStrToDate.h"
#include "ListingBands.h"
#include "OperationError.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

TWnReportDialog::TWnReportDialog(const QString &caption, int helpContext, QWidget *parent)
    : TDataForm(parent)
{
    setWindowTitle(caption);
    setHelpContext(helpContext);
    // Execute is still pure virtual while this constructor runs; the lambda puts the call off
    // until a button is pressed, when the derived class's version is in place.
    m_frame = FormBase::BuildReportFrame(*this, [this](int tag) { Execute(tag); });
}

void TWnReportDialog::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (m_decodeOnShow)
        DecodeFields(0);
}

QLabel *TWnReportDialog::decodeLabel(int n) const
{
    // The label is found by object name, so 3 finds "LBL_DECOD3"; the result is null when no child
    // has that name.
    return findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
}

FormBase::FormFields TWnReportDialog::addRows(const QList<FormBase::FormField> &rows,
    bool digitsOnly, const std::function<void(int n)> &lookup)
{
    FormBase::ColumnOptions options;
    options.decode = FormBase::ReportDecode(digitsOnly);
    options.decodeLookup = lookup;
    return FormBase::LayOutColumn(this, form(), nullptr, rows, options);
}

FormBase::PeriodEdits TWnReportDialog::periodOf(const FormBase::FormFields &made)
{
    using namespace FormBase;
    return {made.edit(FromDate), made.edit(FromTime), made.edit(ToDate), made.edit(ToTime)};
}

std::pair<QDateTime, QDateTime> TWnReportDialog::checkedPeriod(const FormBase::PeriodEdits &p)
{
    const QDate inizio = checkedDate(p.fromDate);
    const QDate fine = checkedDate(p.toDate);
    for (QLineEdit *e : {p.fromTime, p.toTime})
        if (!readTime(e->text())) {
            QApplication::beep();
            e->setFocus();
            throw RefusedError(QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante"));
        }
    // Both optionals hold a value here, because the loop has already thrown for a text that
    // readTime cannot convert.
    return {QDateTime(inizio, *readTime(p.fromTime->text())),
        QDateTime(fine, *readTime(p.toTime->text()))};
}

ListingOptions DeskReportLook::listing() const
{
    // The printer is not carried over: a listing's options cover its look only, and send reads the
    // printer name itself.
    ListingOptions o;
    o.companyName = companyName;
    o.bandColor = bandColor;
    o.frameWidth = frameWidth;
    return o;
}

ListingOptions TWnReportDialog::listingOptions() const
{
    return DeskReportLook::of(settings()).listing();
}

QDate TWnReportDialog::checkedDate(QLineEdit *edit)
{
    QDate d;
    try {
        CheckedStrToDate(edit->text(), d);
    } catch (...) {
        // The focus moves before the bare throw, which passes the same exception on to the caller
        // with its type and message intact.
        edit->setFocus();
        throw;
    }
    return d;
}

void TWnReportDialog::checkArchive(const Database *db, const char *operation)
{
    if (!db)
        throw OperationError(
            QString::fromLatin1(operation) + QStringLiteral(": archivio non disponibile"));
}

std::pair<QDateTime, QDateTime> TWnReportDialog::checkedDays(QLineEdit *from, QLineEdit *to)
{
    const QDate first = checkedDate(from);
    const QDate last = checkedDate(to);
    // The same day in both edits gives that whole day, 00:00:00 to 23:59:59, not an empty period.
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

int TWnReportDialog::typedCode(const QLineEdit *edit)
{
    bool ok = false;
    const int code = edit->text().trimmed().toInt(&ok);
    // " 42 " gives 42, while "4a", an empty text or a number too big for int gives 0, the same as
    // a typed 0.
    return ok ? code : 0;
}

std::optional<QTime> TWnReportDialog::readTime(const QString &text)
{
    QString t = text.trimmed();
    // One separator leaves one format to parse: "08:30" becomes "08.30" and converts, while
    // "24.00" is no valid time and gives nullopt.
    t.replace(QLatin1Char(':'), QLatin1Char('.'));
    const QTime time = QTime::fromString(t, QStringLiteral("hh.mm"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void TWnReportDialog::sendPages(const ReportDocument &document, int tag, bool printerDialog)
{
    if (document.pageCount() > 0)
        send(document, tag == 0, printerDialog);
}

void TWnReportDialog::send(const ReportDocument &document, bool preview, bool printerDialog)
{
    // A replaced sender takes over completely: neither the settings nor a printer is touched after
    // it.
    if (m_sender) {
        m_sender(document, preview, printerDialog);
        return;
    }
    const QString name = DeskReportLook::of(settings()).printer;
    if (preview) {
        ReportPreview::preview(document, this);
        return;
    }
    if (!printerDialog) {
        ReportOutput::print(document, name);
        return;
    }
    QPrinter printer;
    // An empty name leaves QPrinter on its own default; otherwise the settings' printer is only
    // the dialog's starting choice, which the user can change before confirming.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportOutput::print(document, printer);
}

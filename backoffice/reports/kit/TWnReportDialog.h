#pragma once

#include "FormBase.h"
#include "TDataForm.h"

#include <QColor>
#include <QDateTime>
#include <functional>

class Database;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class ReportDocument;
struct ListingOptions;

// The look the back office's settings give a report: company name, band colour, frame
// width and the default printer.
struct DeskReportLook {
    QString companyName;
    QColor bandColor;
    double frameWidth = 0.2;
    QString printer;

    static DeskReportLook of(const TGlobalSettings &settings);
    // The listings' options of this look, printed now.
    ListingOptions listing() const;
};

// A report dialog of the back office: a data form with the form base's report frame
// (FormBase::BuildReportFrame: the tool bar "Anteprima" (tag 0), "Stampa" (tag 1),
// "Guida in linea" and "uscita dalla funzione", the pop-up menu with Ctrl+A, Ctrl+S and
// Alt+U) and its selections below, rows of field tables laid out by addRows. Both print
// buttons call Execute with their tag; a failure goes to the program's error dialog. What
// this class adds is the run: the checks of what was typed and where the finished
// document goes.
class TWnReportDialog : public TDataForm {
    Q_OBJECT
public:
    TWnReportDialog(const QString &caption, int helpContext, QWidget *parent = nullptr);

    virtual void Execute(int tag) = 0;

    QToolButton *previewButton() const { return m_frame.preview; }
    QToolButton *printButton() const { return m_frame.print; }

    // Where a finished document goes; tests replace it. The default previews (tag 0)
    // or prints: on the settings' printer at once, or through the printer dialog when
    // printerDialog is set (printing only when it is confirmed).
    using Sender = std::function<void(const ReportDocument &, bool preview, bool printerDialog)>;
    void setSender(Sender sender) { m_sender = std::move(sender); }

protected:
    // Every decode label named anew each time the dialog is shown (off by default).
    void setDecodeOnShow(bool on) { m_decodeOnShow = on; }
    void showEvent(QShowEvent *event) override;
    // The column of the selections.
    QFormLayout *form() const { return m_frame.column; }
    QHBoxLayout *tools() const { return m_frame.tools; }
    QLabel *decodeLabel(int n) const;
    // Rows of selections added to the column, unbound and found again by field; their
    // decode fields are a report's (FormBase::ReportDecode), their buttons calling lookup
    // with the field's n when one is given (else the form's table lookup).
    FormBase::FormFields addRows(const QList<FormBase::FormField> &rows, bool digitsOnly = false,
        const std::function<void(int n)> &lookup = {});
    // The period of rows laid out from FormBase::PeriodRows.
    static FormBase::PeriodEdits periodOf(const FormBase::FormFields &made);
    // A dialog opened without its database fails "<operation>: archivio non disponibile".
    static void checkArchive(const Database *db, const char *operation);
    // The date of the edit; a bad one beeps, takes the focus and throws the message.
    static QDate checkedDate(QLineEdit *edit);
    // The whole days of two date edits: from 00:00 of the first to 23:59:59 of the
    // second, each checked as checkedDate does.
    static std::pair<QDateTime, QDateTime> checkedDays(QLineEdit *from, QLineEdit *to);
    // The code typed in a decode field; 0 (no selection) when it is empty or no whole
    // number.
    static int typedCode(const QLineEdit *edit);
    // The period of the edits: the dates checked first, then the times ("Ora errata o
    // mancante", the bad one taking the focus).
    static std::pair<QDateTime, QDateTime> checkedPeriod(const FormBase::PeriodEdits &period);
    // A listing's look from the settings; printed now.
    ListingOptions listingOptions() const;
    // "hh.mm" or "hh:mm"; nullopt when it does not convert.
    static std::optional<QTime> readTime(const QString &text);
    void send(const ReportDocument &document, bool preview, bool printerDialog);
    // Sends the document for the button of `tag` (0 previews); a document without pages
    // has nothing to print and goes nowhere.
    void sendPages(const ReportDocument &document, int tag, bool printerDialog);

private:
    FormBase::ReportFrame m_frame;
    Sender m_sender;
    bool m_decodeOnShow = false;
};

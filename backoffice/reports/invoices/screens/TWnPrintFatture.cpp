/*
 * Builds the invoice print dialogs and carries a print from the click to the optional step that
 * makes a provisional run definitive. The base class draws the shared fields, reads them into one
 * parameter record, checks it and hands it to Stampa, which a derived kind forwards to its own
 * report function together with the chosen output. The result record then decides what the
 * operator sees: no data, a marking failure, or the question about the provisional run. Base
 * construction must finish before a kind adds its own check box, because the grid that receives it
 * is made there.
 */
#include "TWnPrintFatture.h"

#include "ChoiceGroup.h"
#include "CustomerDecodeRow.h"
#include "DatasetErrors.h"
#include "DbError.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "InvoiceDialogFrame.h"
#include "InvoiceRunControl.h"
#include "PrintMenu.h"
#include "ReportError.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "StatusHint.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmPrintFatture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

const QString TWnPrintFatture::QuestionProvvisoria
    = QStringLiteral("E' presente un'elaborazione provvisoria.\n\rPassare a quella definitiva?");
const QString TWnPrintFatture::ErroreNumeratori = QStringLiteral(
    "Errore: verificare numeratori fattura, potrebbe essere necessario rielaborare");
const QString TWnPrintFatture::Terminata = QStringLiteral("Elaborazione terminata con successo");
const QString TWnPrintFatture::NessunDato = QStringLiteral("Nessun dato da stampare");

namespace {
// Blank, non-numeric or overflowing text gives 0, which the callers read as "no customer" or "no
// year": " 42 " gives 42, "4x" gives 0.
int readInt(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The preview window, and the print dialog on the settings' printer.
class SystemInvoiceOutput : public TInvoiceOutput {
public:
    explicit SystemInvoiceOutput(QWidget *parent)
        : m_parent(parent)
    {
    }
    // Returns whether the operator printed from the preview, not whether it was merely opened. The
    // lambda may hold a reference to the local flag because exec() blocks until the window closes,
    // and both live in this call.
    bool preview(const ReportDocument &document) override
    {
        ReportPreview window(document, m_parent);
        bool printed = false;
        QObject::connect(&window, &ReportPreview::printed, &window, [&printed] { printed = true; });
        window.fitWidth();
        window.exec();
        return printed;
    }
    // A cancelled dialog returns false and prints nothing. An empty printer name leaves the one
    // QPrinter picks by default.
    bool print(const ReportDocument &document, const QString &printerName) override
    {
        QPrinter printer;
        if (!printerName.isEmpty())
            printer.setPrinterName(printerName);
        // In Qt a range of 0 to 0 means the whole document, so that is what prints unless the
        // operator enters pages.
        printer.setFromTo(0, 0);
        QPrintDialog dialog(&printer, m_parent);
        // Setting the limits also enables the page range choice in the dialog.
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ReportOutput::print(document, printer);
        return true;
    }

private:
    QWidget *m_parent;
};

// Ties the busy cursor to a scope. Qt stacks override cursors, so each set needs its restore, and
// the destructor gives it on an early return or an exception too.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

using FormBase::AddButton;

// The parts are built in dependency order: the tool buttons go into the frame's own row, and the
// hint label must exist before it is registered as the status panel. No virtual method runs here.
// Stampa and CercaCliente are reached only from the clicks connected below, when the derived
// object is complete.
TWnPrintFatture::TWnPrintFatture(TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look,
    const Kind &kind, QWidget *parent)
    : TDataForm(parent)
    , m_dm(dm)
    , m_print(print)
    , m_look(look)
{
    const InvoiceDialogFrame frame(
        *this, QLatin1String(kind.objectName), kind.title, kind.helpContext);
    QVBoxLayout *col = frame.column;
    buildToolPanel(frame.tools);

    QGroupBox *options = NewChoiceGroup<QRadioButton>(QStringLiteral(" Opzioni: "), this,
        {{&m_unprinted, QStringLiteral("Fatture non stampate")},
            {&m_all, QStringLiteral("Tutte le fatture")}},
        0);
    options->setObjectName(QStringLiteral("RGOpzioni"));
    col->addWidget(options);
    col->addWidget(buildSelection(kind.customerTable));
    col->addStretch(1);

    m_hint = newStatusHint(this);
    col->addWidget(m_hint);
    setStatusPanel(m_hint);
    buildMenu();
    resize(520, 300);
}

void TWnPrintFatture::buildToolPanel(QHBoxLayout *tools)
{
    QWidget *panel = tools->parentWidget();
    QPushButton *preview = AddButton(panel, tools, QStringLiteral("SbStampa"),
        QStringLiteral("Anteprima"), QStringLiteral("Anteprima"), 0);
    QPushButton *printButton
        = AddButton(panel, tools, QStringLiteral("SpeedButton2"), QStringLiteral("Stampa"), 1);
    QPushButton *exit = AddButton(panel, tools, QStringLiteral("SpeedButton1"), QString(),
        QStringLiteral("uscita dalla funzione"), 1);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tools->addStretch(1);
    connect(preview, &QPushButton::clicked, this, [this] { SbStampaClick(0); });
    connect(printButton, &QPushButton::clicked, this, [this] { SbStampaClick(1); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Lays out one grid of five rows: number range, year, customer, the marking option, and a nested
// grid left empty for a kind's own option. The controls are fetched back by field key after the
// layout has created them, so the keys in the rows and in the lookups must agree.
QWidget *TWnPrintFatture::buildSelection(int customerTable)
{
    using FormBase::CaptionRow, FormBase::FormField, FormBase::SpinRow;
    auto *fields = new QWidget(this);
    auto *g = new QGridLayout(fields);
    FormField from
        = SpinRow(QStringLiteral("Nr. Fattura da:"), QStringLiteral("RxEtFattDa"), 0, 999999999);
    FormField to = SpinRow(QStringLiteral("a: "), QStringLiteral("RxEtFattA"), 0, 999999999);
    to.column = 2;
    const FormBase::FormFields range = FormBase::LayOutFields(fields, g, nullptr,
        {from, to, CaptionRow(1, 0, QStringLiteral("Anno"), QStringLiteral("anno")),
            CaptionRow(2, 0, QStringLiteral("Cliente"), QStringLiteral("cliente"))});
    // The cast holds because both rows were described with SpinRow.
    m_from = static_cast<QSpinBox *>(range.control(from.field));
    m_to = static_cast<QSpinBox *>(range.control(to.field));
    for (QSpinBox *s : {m_from, m_to})
        s->setFixedWidth(110);
    // The last column takes the width left, the range's end at its start.
    g->setAlignment(m_to, Qt::AlignLeft);
    g->addLayout(buildYearRow(fields), 1, 1, 1, 3);

    const FormBase::DecodeParts customer = AddCustomerDecode(fields,
        QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti"), customerTable,
        [this] { CercaCliente(); });
    m_customer = customer.edit;
    m_customerLabel = customer.label;
    g->addLayout(FormBase::DecodeLine(customer), 2, 1, 1, 3);

    m_mark = FormBase::LayOutFields(fields, g, nullptr,
        {FormBase::OptionRow(
            QStringLiteral("Dopo la stampa, considera le fatture come già stampate"),
            QStringLiteral("FLAGST"), QStringLiteral("CBFlagSt"), 3, 0, 4)})
                 .check(QStringLiteral("FLAGST"));
    // Marking is on by default, so the operator has to clear the box to print without marking.
    m_mark->setChecked(true);
    m_extra = new QGridLayout;
    g->addLayout(m_extra, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
    return fields;
}

// The arrows go through SpinAnno instead of changing the text directly, which lets them recover
// from a year that cannot be read.
QHBoxLayout *TWnPrintFatture::buildYearRow(QWidget *fields)
{
    m_year = new QLineEdit(QString::number(SystemClock::today().year()), fields);
    m_year->setObjectName(QStringLiteral("EtAnno"));
    m_year->setFixedWidth(70);
    FormBase::TypeDigitsOnly(m_year);
    auto *down = new QToolButton(fields);
    down->setArrowType(Qt::DownArrow);
    auto *up = new QToolButton(fields);
    up->setArrowType(Qt::UpArrow);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(m_year);
    yearRow->addWidget(down);
    yearRow->addWidget(up);
    yearRow->addStretch(1);
    connect(down, &QToolButton::clicked, this, [this] { SpinAnno(-1); });
    connect(up, &QToolButton::clicked, this, [this] { SpinAnno(1); });
    return yearRow;
}

void TWnPrintFatture::buildMenu()
{
    const PrintMenu menu(this);
    menu.menu->setObjectName(QStringLiteral("PopupMenu1"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request carries a position relative to the dialog, while popup() wants screen
    // coordinates, hence the mapping.
    connect(this, &QWidget::customContextMenuRequested, this,
        [this, popup = menu.menu](const QPoint &at) { popup->popup(mapToGlobal(at)); });
    connect(menu.preview, &QAction::triggered, this, [this] { SbStampaClick(0); });
    connect(menu.print, &QAction::triggered, this, [this] { SbStampaClick(1); });
    connect(menu.back, &QAction::triggered, this, &QDialog::reject);
}

TWnPrintFatture::~TWnPrintFatture() = default;

// Usable only after buildSelection has made m_extra, which holds for the kinds because their
// member initializers run after the base constructor. The name serves as both the lookup key and
// the third OptionRow argument. The cell is fixed at row 0, column 0, so a second call would land
// on the first box.
QCheckBox *TWnPrintFatture::addExtraCheck(const char *name, const QString &text)
{
    const QString field = QLatin1String(name);
    return FormBase::LayOutFields(
        this, m_extra, nullptr, {FormBase::OptionRow(text, field, field, 0, 0, 1)})
        .check(field);
}

// An output given through setOutput wins and stays owned by the caller. Otherwise the system one
// is created at the first request and kept for the later prints of this dialog.
TInvoiceOutput &TWnPrintFatture::output()
{
    if (m_output)
        return *m_output;
    if (!m_systemOutput)
        m_systemOutput = std::make_unique<SystemInvoiceOutput>(this);
    return *m_systemOutput;
}

// Takes the fields as they stand, without judging them. An unreadable year or customer arrives as
// 0, and ControllaParametri decides whether that is acceptable.
TParametriStampaFatture TWnPrintFatture::Parametri() const
{
    TParametriStampaFatture p;
    p.TutteLeFatture = m_all->isChecked();
    p.SegnaStampate = m_mark->isChecked();
    p.Anno = readInt(m_year->text());
    p.DaNumero = m_from->value();
    p.ANumero = m_to->value();
    p.Cliente = readInt(m_customer->text());
    return p;
}

// Both range ends start at 0, so typing only the first one is refused: from 5 to 0 fails the first
// test. A range of 0 to 0 passes for unprinted invoices, but with all invoices it also needs a
// customer, otherwise the request would have no limit except the year.
void TWnPrintFatture::ControllaParametri() const
{
    const TParametriStampaFatture p = Parametri();
    if (p.DaNumero > p.ANumero)
        throw EParametri("ATTENZIONE!!! Intervallo nr. fatture errato");
    if (p.Anno == 0)
        throw EParametri("ATTENZIONE!!! Occorre inserire un anno");
    if (p.TutteLeFatture && p.DaNumero == 0 && p.ANumero == 0 && p.Cliente == 0)
        throw EParametri("ATTENZIONE!!! Occorre selezionare un cliente\n\roppure un intervallo "
                         "di nr. fatture");
}

// Does not validate by itself, so a caller other than SbStampaClick has to run ControllaParametri
// first. The fields are read again here, and any tag other than 0 counts as a print.
void TWnPrintFatture::AvviaStampa(int tag)
{
    const TEsitoStampaFatture esito = Stampa(Parametri(), tag == 0);
    if (esito.fatture == 0) {
        // Nothing in the range: say so rather than leave the operator waiting for a print.
        prompter().showInformation(NessunDato);
        return;
    }
    // A marking failure does not end the method: the invoices were already output, so the
    // provisional run is still offered for confirmation afterwards.
    if (!esito.erroreSegnatura.isEmpty()) {
        qWarning().noquote() << "TWnPrintFatture.SegnaStampate:" << esito.erroreSegnatura;
        prompter().showError(
            QStringLiteral("Le fatture sono state stampate ma non è stato possibile segnarle "
                           "come stampate:\nerrore del database (il dettaglio è nel registro)"));
    }
    if (esito.provvisoria)
        ConfermaProvvisoria();
}

// Refusals carry a text meant for the operator and are shown as they are; other exceptions go to
// the common dataset report. The last handler takes everything because an exception must not
// travel out of a slot into Qt's event loop.
void TWnPrintFatture::SbStampaClick(int tag)
{
    try {
        ControllaParametri();
        AvviaStampa(tag);
    } catch (const EParametri &e) {
        prompter().showError(QString::fromUtf8(e.what()));
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

// Steps from the year in the field when it forms a valid date with 1 January, otherwise from the
// current year. The format wants four digits: "2024" with -1 gives 2023, while "24" is invalid, so
// with today in 2025 a step of +1 gives 2026.
void TWnPrintFatture::SpinAnno(int delta)
{
    QDate d = QDate::fromString(
        QStringLiteral("01/01/") + m_year->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = SystemClock::today();
    m_year->setText(QString::number(d.year() + delta));
}

// The tool panel is off during the lookup, so its print buttons cannot start a run on a
// half-chosen customer. A result of 0 leaves the code already typed. The decode comes after the
// text is set, so that the label follows the new code.
void TWnPrintFatture::CercaCliente()
{
    EnableToolPanel(false);
    if (m_search) {
        const int chosen = m_search(readInt(m_customer->text()));
        if (chosen != 0)
            m_customer->setText(QString::number(chosen));
    } else {
        ATTIVA_DECOD(3);
    }
    m_customer->setFocus();
    DecodeFields(3);
    EnableToolPanel(true);
}

// Declining, having no data module or finding inconsistent counters each stop here with the dialog
// still open; only a completed change closes it through accept(). An exception from the counter
// check is not handled here and reaches SbStampaClick when the run began there. The kind travels
// as an int because the header only forward-declares TDmPrintFatture and so cannot name its nested
// enum.
void TWnPrintFatture::ConfermaElaborazione(int genere)
{
    if (!prompter().askConfirmYesNo(QuestionProvvisoria))
        return;
    if (!m_print)
        return;
    if (!m_print->NumeratoriCoerenti()) {
        prompter().showError(ErroreNumeratori);
        return;
    }
    {
        // The inner block ends before the success message, so the operator gets the normal cursor
        // back by the time that message appears.
        WaitCursor wait;
        ShowStatusText(m_hint, QStringLiteral("Elaborazione in corso..."));
        try {
            m_print->ConfermaProvvisoria(TDmPrintFatture::Genere(genere));
        } catch (const std::exception &e) {
            // The operator reads the cause; the statement goes to the log.
            ShowStatusText(m_hint, QString());
            prompter().showError(RunFailureText(QStringLiteral("TWnPrintFatture.Conferma"),
                QStringLiteral("Passaggio a definitiva non eseguito: le fatture restano "
                               "provvisorie"),
                e));
            return;
        }
        // The failure path clears the hint for itself before returning, so neither outcome leaves
        // the "in corso" text behind.
        ShowStatusText(m_hint, QString());
    }
    prompter().showInformation(Terminata);
    accept();
}

// --- The kinds ---

TWnPrintFattureBadgeBuoni::TWnPrintFattureBadgeBuoni(TDmRpFatture *dm, TDmPrintFatture *print,
    const TFattureLook &look, int gruppiFatturaRicevute, QWidget *parent)
    : TWnPrintFatture(dm, print, look,
        {"WnPrintFattureBadgeBuoni", QStringLiteral("Stampa fatture buoni badge"), HelpContext, 20},
        parent)
    , m_detail(addExtraCheck("CbDettaglio", QStringLiteral("Stampa dettaglio")))
    , m_gruppi(gruppiFatturaRicevute)
{
}

TEsitoStampaFatture TWnPrintFattureBadgeBuoni::Stampa(
    const TParametriStampaFatture &params, bool anteprima)
{
    // The detail box is read at the time of the print, so changing it between a preview and a
    // print takes effect. The group setting stays the one given at construction.
    return StampaFattureBadgeBuoni(
        *m_dm, params, m_look, anteprima, output(), m_detail->isChecked(), m_gruppi);
}

// Called by the base after a print that included a provisional invoice; it only supplies the kind
// to the shared confirmation.
void TWnPrintFattureBadgeBuoni::ConfermaProvvisoria()
{
    ConfermaElaborazione(int(TDmPrintFatture::Genere::BadgeBuoni));
}

TWnPrintFattureTicket::TWnPrintFattureTicket(
    TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look, QWidget *parent)
    : TWnPrintFatture(dm, print, look,
        {"WnPrintFattureTicket", QStringLiteral("Stampa fatture ticket"), HelpContext, 23}, parent)
    , m_double(addExtraCheck("cbxDoppioSconto", QStringLiteral("Utilizza doppio sconto")))
{
}

// The box picks between two separate report functions with the same arguments, so a change to the
// ticket report may be needed in both.
TEsitoStampaFatture TWnPrintFattureTicket::Stampa(
    const TParametriStampaFatture &params, bool anteprima)
{
    if (m_double->isChecked())
        return StampaFattureTicketSc(*m_dm, params, m_look, anteprima, output());
    return StampaFattureTicket(*m_dm, params, m_look, anteprima, output());
}

void TWnPrintFattureTicket::ConfermaProvvisoria()
{
    ConfermaElaborazione(int(TDmPrintFatture::Genere::Ticket));
}

// Adds no option of its own, so the row kept for one stays empty.
TWnPrintFattureVersamenti::TWnPrintFattureVersamenti(
    TDmRpFatture *dm, TDmPrintFatture *print, const TFattureLook &look, QWidget *parent)
    : TWnPrintFatture(dm, print, look,
        {"WnPrintFattureVersamenti", QStringLiteral("Stampa fatture versamenti"), HelpContext, 20},
        parent)
{
}

TEsitoStampaFatture TWnPrintFattureVersamenti::Stampa(
    const TParametriStampaFatture &params, bool anteprima)
{
    return StampaFattureVersamenti(*m_dm, params, m_look, anteprima, output());
}

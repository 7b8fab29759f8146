#include "TWnReportDialog.h"

#include "CheckedStrToDate.h"
#include "DeskLookups.h"
#include "FormUtility.h"
#include "ListingBands.h"
#include "OperationError.h"
#include "PrintMenu.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "SystemClock.h"
#include "TFRM_ALBGM.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TWnReportDialog::TWnReportDialog(const QString &caption, int helpContext, QWidget *parent)
    : TDataForm(parent)
{
    setWindowTitle(caption);
    setHelpContext(helpContext);
    auto *root = new QVBoxLayout(this);
    QHBoxLayout *bar = newToolPanel();
    QWidget *panel = bar->parentWidget();
    auto tool = [&](const QString &text, const QString &hint) {
        auto *b = new QToolButton(panel);
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    m_preview = tool(QStringLiteral("Anteprima"), QStringLiteral("Anteprima"));
    m_preview->setProperty("Tag", 0);
    m_print = tool(QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    m_print->setProperty("Tag", 1);
    QToolButton *help = tool(QStringLiteral("Guida in linea"), QStringLiteral("Guida in linea"));
    help->setEnabled(false); // no help files in this installation
    QToolButton *exit = tool(QStringLiteral("Uscita"), QStringLiteral("uscita dalla funzione"));
    bar->addStretch();
    root->addWidget(panel);
    connect(m_preview, &QToolButton::clicked, this, [this] { run(0); });
    connect(m_print, &QToolButton::clicked, this, [this] { run(1); });
    connect(exit, &QToolButton::clicked, this, &QDialog::reject);

    const PrintMenu menu(this);
    connect(menu.preview, &QAction::triggered, this, [this] { run(0); });
    connect(menu.print, &QAction::triggered, this, [this] { run(1); });
    connect(menu.back, &QAction::triggered, this, &QDialog::reject);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this, popup = menu.menu](const QPoint &p) { popup->popup(mapToGlobal(p)); });

    auto *body = new QWidget(this);
    m_form = new QFormLayout(body);
    root->addWidget(body);
}

void TWnReportDialog::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (m_decodeOnShow)
        DecodeFields(0);
}

void TWnReportDialog::run(int tag)
{
    // A disabled preview (the text print) still runs through its key, as the print.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Execute(tag);
}

QLineEdit *TWnReportDialog::addDecodeField(
    int n, const QString &caption, int table, bool digitsOnly, std::function<void()> lookup)
{
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("FIELD_DECOD%1").arg(n));
    edit->setProperty("Tag", n);
    edit->setMaximumWidth(90);
    if (digitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    auto *button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QStringLiteral("BTN_DECOD%1").arg(n));
    button->setMaximumWidth(30);
    button->setFocusPolicy(Qt::NoFocus);
    auto *label = new QLabel(QStringLiteral("...."), row);
    label->setObjectName(QStringLiteral("LBL_DECOD%1").arg(n));
    label->setProperty("Tag", table);
    label->setMinimumWidth(220);
    h->addWidget(edit);
    h->addWidget(button);
    h->addWidget(label, 1);
    form()->addRow(caption, row);
    connect(button, &QPushButton::clicked, this, [this, n, lookup] {
        if (lookup)
            lookup();
        else
            ATTIVA_DECOD(n);
    });
    return edit;
}

QLabel *TWnReportDialog::decodeLabel(int n) const
{
    return findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
}

void TWnReportDialog::addPeriodRow(
    const QString &caption, QLineEdit *&date, QLineEdit *&time, const QString &hhmm)
{
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    date = new QLineEdit(SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")), row);
    date->setMaximumWidth(110);
    KeyFilter::install(date, KeyFilter::Date);
    time = new QLineEdit(hhmm, row);
    time->setInputMask(QStringLiteral("99.99"));
    time->setMaximumWidth(60);
    h->addWidget(date);
    h->addWidget(time);
    h->addStretch();
    form()->addRow(caption, row);
}

TWnReportDialog::PeriodEdits TWnReportDialog::addPeriod(const QString &fromTime)
{
    PeriodEdits p;
    addPeriodRow(QStringLiteral("Periodo dal"), p.fromDate, p.fromTime, fromTime);
    addPeriodRow(QStringLiteral("al"), p.toDate, p.toTime, QStringLiteral("23.59"));
    return p;
}

QLineEdit *TWnReportDialog::addMerchClassField(int n)
{
    // The lookup needs the edit that addDecodeField is about to make.
    auto field = std::make_shared<QLineEdit *>(nullptr);
    *field = addDecodeField(n, QStringLiteral("Class. merceologica"), 5, false, [this, n, field] {
        QLineEdit *edit = *field;
        TFRM_ALBGM &tree = lookups().Albgm();
        tree.SelectedGroup.clear();
        tree.exec();
        if (!tree.SelectedGroup.isEmpty() && tree.SelectedGroup != edit->text()) {
            edit->setText(tree.SelectedGroup);
            DecodeFields(n);
        }
        edit->setFocus();
    });
    return *field;
}

void TWnReportDialog::addDateRange(QLineEdit *&from, QLineEdit *&to)
{
    auto *period = new QWidget(this);
    auto *h = new QHBoxLayout(period);
    h->setContentsMargins(0, 0, 0, 0);
    from = new QLineEdit(period);
    from->setObjectName(QStringLiteral("EdDataInizio"));
    from->setMaximumWidth(110);
    to = new QLineEdit(period);
    to->setObjectName(QStringLiteral("EdDataFine"));
    to->setMaximumWidth(110);
    KeyFilter::install(from, KeyFilter::Date);
    KeyFilter::install(to, KeyFilter::Date);
    h->addWidget(from);
    h->addWidget(new QLabel(QStringLiteral("al"), period));
    h->addWidget(to);
    h->addStretch();
    form()->addRow(QStringLiteral("Periodo dal"), period);
}

void TWnReportDialog::addDateRows(QLineEdit *&from, QLineEdit *&to)
{
    const QString today = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
    from = new QLineEdit(today, this);
    from->setObjectName(QStringLiteral("DEInizio"));
    from->setMaximumWidth(110);
    KeyFilter::install(from, KeyFilter::Date);
    form()->addRow(QStringLiteral("Periodo dal"), from);
    to = new QLineEdit(today, this);
    to->setObjectName(QStringLiteral("DEFine"));
    to->setMaximumWidth(110);
    KeyFilter::install(to, KeyFilter::Date);
    form()->addRow(QStringLiteral("al"), to);
}

std::pair<QDateTime, QDateTime> TWnReportDialog::checkedPeriod(const PeriodEdits &p)
{
    const QDate inizio = checkedDate(p.fromDate);
    const QDate fine = checkedDate(p.toDate);
    for (QLineEdit *e : {p.fromTime, p.toTime})
        if (!readTime(e->text())) {
            QApplication::beep();
            e->setFocus();
            throw RefusedError(QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante"));
        }
    return {QDateTime(inizio, *readTime(p.fromTime->text())),
        QDateTime(fine, *readTime(p.toTime->text()))};
}

ListingOptions DeskReportLook::listing() const
{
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
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

int TWnReportDialog::typedCode(const QLineEdit *edit)
{
    bool ok = false;
    const int code = edit->text().trimmed().toInt(&ok);
    return ok ? code : 0;
}

std::optional<QTime> TWnReportDialog::readTime(const QString &text)
{
    QString t = text.trimmed();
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
    if (!name.isEmpty())
        printer.setPrinterName(name);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportOutput::print(document, printer);
}

/*
 * Lets the operator choose receipts or invoices, all or by number range, and shows their text or
 * prints them again. Both Anteprima and Stampa go through openDocuments, which turns the radios
 * and edits into a query on the data module. The preview then builds the text at once, while the
 * print hands the query to the shared batch and returns. The two buttons stay off until the batch
 * reports that it has finished.
 */
#include "TFRM_REPDOCUMENTI.h"

#include "ChoiceGroup.h"
#include "DeferredReceiptBatch.h"
#include "DeskSaleDocuments.h"
#include "FormBase.h"
#include "PrinterPort.h"
#include "Query.h"
#include "SaleDocPrinters.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmPrintRicevutePark.h"

#include <QDate>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace desk {

const QString TFRM_REPDOCUMENTI::NessunDocumento = QStringLiteral("Nessun documento da ristampare");

namespace {
// A document line as the operator reads it: the printer's control codes left out.
QString readable(const QString &line)
{
    // Characters are tested one at a time: ESC (0x1B) and DEL (0x7F) are dropped, while a space
    // (0x20) and accented letters stay.
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out += c;
    }
    return out;
}
} // namespace

TFRM_REPDOCUMENTI::TFRM_REPDOCUMENTI(TDmPrintRicevutePark &dm, DeskSaleDocuments &docs,
    const IniFile &ini, TDeskPrompter &prompter, SerialPort *port, QWidget *parent)
    : StampaLottoDialog(QStringLiteral("FRM_REPDOCUMENTI"), QStringLiteral("Ristampa documenti"),
        dm, docs, ini, prompter, port, parent)
{
    QWidget *panel = tools()->parentWidget();
    m_preview = FormBase::AddButton(
        panel, tools(), QStringLiteral("BTN_OK"), QStringLiteral("Anteprima"), QString());
    // Enter shows the documents chosen.
    m_preview->setDefault(true);
    m_print = FormBase::AddButton(
        panel, tools(), QStringLiteral("SpeedButton3"), QStringLiteral("Stampa"), QString());
    tools()->addStretch(1);
    QVBoxLayout *col = column();

    col->addWidget(NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo documento: "), this,
        {{&m_ricevute, QStringLiteral("&Ricevute")}, {&m_fatture, QStringLiteral("&Fatture")}}, 0));

    // The range's edits follow its button in the same row.
    const ChoiceGroup criteri = NewChoiceGroup<QRadioButton>(QStringLiteral(" Criteri: "), this,
        {{&m_tutte, QStringLiteral("&Tutte")}, {&m_range, QStringLiteral("&Da num. ")}}, 0);
    using FormBase::FormField;
    const FormBase::FormFields range = FormBase::LayOutLine(criteri.group, criteri.row, nullptr,
        {FormField {.field = QStringLiteral("EdNumDa"), .name = QStringLiteral("EdNumDa")},
            FormField {.label = QStringLiteral("&a num."),
                .field = QStringLiteral("EdNumA"),
                .name = QStringLiteral("EdNumA")}});
    m_da = range.edit(QStringLiteral("EdNumDa"));
    m_a = range.edit(QStringLiteral("EdNumA"));
    for (QLineEdit *e : {m_da, m_a}) {
        FormBase::TypeDigitsOnly(e, 9);
    }
    col->addWidget(criteri.group);

    // The two criteria exclude each other, so either choice toggles m_tutte and one connection
    // covers both.
    connect(m_tutte, &QRadioButton::toggled, this, &TFRM_REPDOCUMENTI::criteriaChanged);
    connect(m_preview, &QPushButton::clicked, this, &TFRM_REPDOCUMENTI::Anteprima);
    connect(m_print, &QPushButton::clicked, this, &TFRM_REPDOCUMENTI::Stampa);
    // Gives back the buttons Stampa turned off, whatever the outcome. A batch that stopped without
    // an error text is reported as "Stampa interrotta".
    connect(&m_stampa.batch(), &DeferredReceiptBatch::finished, this,
        [this](bool completed, const QString &error) {
            m_print->setEnabled(true);
            m_preview->setEnabled(true);
            if (!completed)
                this->prompter().showError(
                    error.isEmpty() ? QStringLiteral("Stampa interrotta") : error);
        });
    // Puts the edits in the state of the initial choice, since the connection above reacts only to
    // later changes. It needs m_da and m_a already created.
    criteriaChanged();
}

TFRM_REPDOCUMENTI::~TFRM_REPDOCUMENTI() = default;

void TFRM_REPDOCUMENTI::criteriaChanged()
{
    const bool range = m_range->isChecked();
    for (QLineEdit *e : {m_da, m_a}) {
        e->setEnabled(range);
        if (!range)
            e->clear();
        QPalette p = e->palette();
        // The background is set by hand so that the edits look like part of the panel while the
        // range is not chosen, and white when they can be typed in.
        p.setColor(QPalette::Base, range ? QColor(Qt::white) : palette().color(QPalette::Button));
        e->setPalette(p);
    }
}

int TFRM_REPDOCUMENTI::openDocuments()
{
    // With "Tutte" both bounds go out as 0. An edit left empty also reads as 0, so "12" and an
    // empty second edit give 12 and 0.
    const int from = m_range->isChecked() ? m_da->text().toInt() : 0;
    const int to = m_range->isChecked() ? m_a->text().toInt() : 0;
    return m_dm.OpenDocumentsToReprint(
        m_fatture->isChecked() ? QStringLiteral("FA") : QStringLiteral("RI"),
        SystemClock::today().year(), from, to);
}

QStringList TFRM_REPDOCUMENTI::PreviewText()
{
    QStringList text;
    // An empty list is how Anteprima learns that there is nothing to show.
    if (openDocuments() == 0)
        return text;
    DeskDocumentSwitches switches;
    Query &q = m_dm.QyRistampa();
    // The keys first: building a document reopens the module's sale datasets.
    QList<std::pair<int, int>> keys;
    for (q.first(); !q.eof(); q.next())
        keys.append({q.value(QStringLiteral("PROGRESSIVO")).toInt(),
            q.value(QStringLiteral("FRAZIONAMENTO")).toInt()});
    for (const auto &[progressivo, part] : keys) {
        // The separator goes only between documents, as three lines: two documents of 30 lines
        // each give 30 + 3 + 30 = 63 lines.
        if (!text.isEmpty())
            text << QString() << QString(40, QLatin1Char('-')) << QString();
        for (const QString &line :
            m_docs.DocumentText(m_docs.SaleInput(progressivo, part), switches))
            text << readable(line);
    }
    return text;
}

void TFRM_REPDOCUMENTI::Anteprima()
{
    const QStringList text = PreviewText();
    if (text.isEmpty()) {
        prompter().showMessage(NessunDocumento);
        return;
    }
    // The window lives on the stack: exec returns when it is closed, and its controls are
    // destroyed with it.
    QDialog preview(this);
    preview.setObjectName(QStringLiteral("AnteprimaDocumenti"));
    preview.setWindowTitle(QStringLiteral("Anteprima"));
    auto *l = new QVBoxLayout(&preview);
    // The documents as printed: the whole height, the printer's characters lined up.
    auto *edit = static_cast<QPlainTextEdit *>(
        FormBase::NewFieldControl(&preview, FormBase::ColumnRow({}, {}, FormBase::RowKind::Memo)));
    edit->setMaximumHeight(QWIDGETSIZE_MAX);
    edit->setPlainText(text.join(QLatin1Char('\n')));
    edit->setReadOnly(true);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->addWidget(edit);
    QPushButton *close
        = FormBase::AddPlainButton(&preview, l, {.name = {}, .text = QStringLiteral("Chiudi")});
    connect(close, &QPushButton::clicked, &preview, &QDialog::accept);
    preview.resize(560, 520);
    preview.exec();
}

void TFRM_REPDOCUMENTI::Stampa()
{
    // Tested before openDocuments, which would reopen the very query that was handed to the
    // running batch.
    if (m_stampa.batch().running())
        return;
    const int n = openDocuments();
    if (n == 0) {
        prompter().showMessage(NessunDocumento);
        return;
    }
    // Both buttons go off, because the preview uses the same query as the print. This is done
    // before Start, so that a batch ending at once still finds its buttons turned on again by the
    // finished handler.
    m_print->setEnabled(false);
    m_preview->setEnabled(false);
    try {
        m_stampa.batch().Start(DeferredReceiptBatch::Mode::Reprint, m_dm.QyRistampa(), n,
            m_stampa.port(), m_stampa.timer());
    } catch (...) {
        // When Start throws, the buttons are given back here without waiting for the finished
        // signal, and the error goes on to the caller.
        m_print->setEnabled(true);
        m_preview->setEnabled(true);
        throw;
    }
}

} // namespace desk

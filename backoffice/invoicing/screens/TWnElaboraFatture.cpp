/*
 * Extends the common invoice run form with a receipt range and ties it to the voucher and badge
 * invoicing module. The base form holds the other fields, and the overrides here add the range to
 * its parameters, start the run through m_dm and supply customer names.
 */
#include "TWnElaboraFatture.h"

#include "FormBase.h"
#include "OperationError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Empty, unreadable or overflowing text counts as 0, so " 12 " gives 12 and "12a" gives 0.
int readInt(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

TWnElaboraFatture::TWnElaboraFatture(
    TDmElaboraFatture *dm, int gruppiFatturaRicevute, QWidget *parent)
    : InvoiceRunForm(
        {QStringLiteral("WnElaboraFatture"), QStringLiteral("Elaborazione fatture buoni badge"),
            HelpContext, QStringLiteral("Cliente/i (es. 2, 5, .., 31)"),
            QStringLiteral("Selezionare uno o più clienti o nessuno per considerarli tutti"),
            QStringLiteral("Esclusione clienti"), QStringLiteral("TAB_CLI")},
        parent)
    , m_dm(dm)
    , m_summingMode(gruppiFatturaRicevute)
{
    using FormBase::DialogRow, FormBase::RowKind;
    QWidget *fields = fieldGrid()->parentWidget();
    // The row is reserved once and used twice, to keep the caption and the range on the same line.
    const int row = takeFieldRow();
    FormBase::LayOutFields(fields, fieldGrid(), nullptr,
        {DialogRow(QStringLiteral("Nr. Ricevuta da:"), {}, RowKind::Caption, 0, {}, row)});
    auto *range = new QHBoxLayout;
    const FormBase::FormFields receipts = FormBase::LayOutLine(fields, range, nullptr,
        {
            DialogRow({}, QStringLiteral("EtNrRicDa"), RowKind::DigitsOnly, 90),
            DialogRow(QStringLiteral("a:"), QStringLiteral("EtNrRicA"), RowKind::DigitsOnly, 90),
            FormBase::StretchRow(),
        });
    m_receiptFrom = receipts.edit(QStringLiteral("EtNrRicDa"));
    m_receiptTo = receipts.edit(QStringLiteral("EtNrRicA"));
    fieldGrid()->addLayout(range, row, 1, 1, 3);
    // Without a module the numbering counts as not unified.
    finishFields(m_dm && m_dm->UnifiedNumbering());
}

TWnElaboraFatture::~TWnElaboraFatture() = default;

ElaboraFattureParams TWnElaboraFatture::readParams() const
{
    ElaboraFattureParams p = InvoiceRunForm::readParams();
    p.receiptFrom = readInt(m_receiptFrom);
    p.receiptTo = readInt(m_receiptTo);
    p.summingMode = m_summingMode;
    return p;
}

InvoiceRunOutcome TWnElaboraFatture::start(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    // The form can be built and shown without a module, but a run cannot do without one.
    if (!m_dm)
        throw OperationError(
            QStringLiteral("TWnElaboraFatture: il modulo di fatturazione non è attivo"));
    return m_dm->Start(params, ui);
}

QString TWnElaboraFatture::partyDescription(const QString &code) const
{
    // The dots stand in for the name when there is no module to ask.
    return m_dm ? m_dm->CustomerDescription(code) : QStringLiteral("....");
}

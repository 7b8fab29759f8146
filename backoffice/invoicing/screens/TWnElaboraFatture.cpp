#include "TWnElaboraFatture.h"

#include "FormUtility.h"
#include "OperationError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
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
    QWidget *fields = fieldGrid()->parentWidget();
    const auto digits = [fields](const char *name) {
        auto *e = new QLineEdit(fields);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(90);
        KeyFilter::install(e, KeyFilter::Digits);
        return e;
    };
    m_receiptFrom = digits("EtNrRicDa");
    m_receiptTo = digits("EtNrRicA");
    const int row = takeFieldRow();
    fieldGrid()->addWidget(new QLabel(QStringLiteral("Nr. Ricevuta da:"), fields), row, 0);
    auto *range = new QHBoxLayout;
    range->addWidget(m_receiptFrom);
    range->addWidget(new QLabel(QStringLiteral("a:"), fields));
    range->addWidget(m_receiptTo);
    range->addStretch(1);
    fieldGrid()->addLayout(range, row, 1, 1, 3);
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
    if (!m_dm)
        throw OperationError(
            QStringLiteral("TWnElaboraFatture: il modulo di fatturazione non è attivo"));
    return m_dm->Start(params, ui);
}

QString TWnElaboraFatture::partyDescription(const QString &code) const
{
    return m_dm ? m_dm->CustomerDescription(code) : QStringLiteral("....");
}
